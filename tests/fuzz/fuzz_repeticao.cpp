// SPDX-License-Identifier: MIT
// libFuzzer target, the replay reader: any bytes as a replay file's text.
// Whatever it accepts must be written back as it was read, and play through
// on a board to the end it claims, at the time it claims, without a fault.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "pastas.h"
#include "repeticao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool pronto = [] {
    // The board's settings are given as values: no file is read, but the
    // player's folder is a scratch one all the same.
    char modelo[] = "/tmp/brastavel-fuzz-repeticao-XXXXXX";
    if (mkdtemp(modelo) == nullptr) abort();
    usa_pastas(modelo, "");
    return true;
  }();
  (void)pronto;
  std::string texto(reinterpret_cast<const char *>(data), size), motivo;
  repeticao r;
  if (!le_texto_repeticao(texto, r, motivo)) {
    if (motivo.empty()) abort();  // every refusal says why
    return 0;
  }
  std::string escrito = texto_repeticao(r);
  repeticao outra;
  if (!le_texto_repeticao(escrito, outra, motivo) || texto_repeticao(outra) != escrito) abort();
  ficheiros definicoes;
  mapa_jogo tabuleiro(definicoes);
  partida jogo(tabuleiro);
  reproducao passo(r, tabuleiro, jogo);
  while (passo.avanca()) {
  }
  if (jogo.estado.fim_jogo != r.fim || jogo.estado.tempo != r.tempo_ms) abort();
  if (bbbv(r.colunas, r.linhas, r.minas_em) < 1) abort();
  return 0;
}
