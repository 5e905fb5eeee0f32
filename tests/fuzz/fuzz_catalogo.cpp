// SPDX-License-Identifier: MIT
// libFuzzer target, the language catalogue's reader (idioma.h): any bytes as
// a .mo file. A refusal says why and keeps nothing; what is accepted answers
// lookups with NUL-terminated UTF-8 whose printf conversions match; and the
// printf and UTF-8 checks take any text.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "idioma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size), motivo;
  // The input as two texts, at its first NUL: the checks on their own.
  size_t nul = bytes.find('\0');
  std::string a = bytes.substr(0, nul), b = nul < size ? bytes.substr(nul + 1) : "";
  idioma::formatos_compativeis(a, b);
  idioma::utf8_valido(bytes);
  idioma::catalogo c;
  if (!c.le(bytes, motivo)) {
    if (motivo.empty() || c.tamanho() != 0) abort();
    return 0;
  }
  if ((c.tamanho() + c.recusadas()) * 8 > size) abort();  // each entry takes 8 bytes at least
  for (const char *id : {"GAME WON", "%s then %d", "%d cell", a.c_str()}) {
    const char *t = c.procura(id);
    if (t == nullptr) continue;
    std::string_view v(t, strlen(t));
    if (v.empty() || !idioma::utf8_valido(v) || !idioma::formatos_compativeis(id, v)) abort();
  }
  return 0;
}
