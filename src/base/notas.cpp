// SPDX-License-Identifier: MIT
#include "notas.h"

#include "utf8.h"

#include <stdarg.h>
#include <stdio.h>

#include <algorithm>

namespace notas {

// The captions not yet taken by the window. Notes come from the main thread
// only (the game has no other thread that writes files).
static std::vector<nota> &esperam() {
  static std::vector<nota> v;
  return v;
}

static std::string corta(const char *linha) {
  return utf8::corta(linha != nullptr ? linha : "", MAX_LINHA);
}

void diz(peso importancia, const char *linha1, const char *linha2, const char *formato, ...) {
  char texto[1024];
  va_list a;
  va_start(a, formato);
  vsnprintf(texto, sizeof texto, formato, a);
  va_end(a);
  fprintf(stderr, "brastavel: %s\n", texto);
  nota n{importancia, corta(linha1), corta(linha2), texto};
  for (const nota &e : esperam())
    if (e.linha1 == n.linha1 && e.linha2 == n.linha2) return;
  esperam().push_back(n);
}

std::vector<nota> toma() {
  std::vector<nota> v;
  v.swap(esperam());
  std::stable_sort(v.begin(), v.end(),
                   [](const nota &a, const nota &b) { return a.importancia > b.importancia; });
  return v;
}

bool ha(peso importancia) {
  for (const nota &e : esperam())
    if (e.importancia >= importancia) return true;
  return false;
}

}  // namespace notas
