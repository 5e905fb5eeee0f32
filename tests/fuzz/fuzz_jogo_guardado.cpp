// SPDX-License-Identifier: MIT
// libFuzzer target, the saved game's reader: any bytes as the file's text.
// Whatever it accepts must obey the rules (cells of their kinds, numbers that
// match the mines, counters that agree), be written back as it was read, and
// play on a real board without a fault.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "jogo_guardado.h"
#include "pastas.h"

namespace {

// The board reads (and may create) its settings in the player's folder: a
// scratch one, made once per process. The working directory stays, since
// libFuzzer reads its inputs by relative paths.
mapa_jogo &tabuleiro() {
  static mapa_jogo *m = [] {
    char modelo[] = "/tmp/brastavel-fuzz-jogo-XXXXXX";
    if (mkdtemp(modelo) == nullptr) abort();
    usa_pastas(modelo, "");
    return new mapa_jogo();
  }();
  return *m;
}

void confere_celulas(const jogo_guardado &j) {
  if (j.colunas < 1 || j.colunas > MAX_COLS || j.linhas < 1 || j.linhas > MAX_LINH) abort();
  if (j.celulas.size() != static_cast<size_t>(j.colunas) * j.linhas) abort();
  for (const bloco &b : j.celulas) {
    if (b.estado < BLOCO_FECHADO || b.estado > BLOCO_PROTEGIDO) abort();
    if (b.valor != BOMBA && (b.valor < 0 || b.valor > 8)) abort();
    if (b.valor == BOMBA && b.estado == BLOCO_ABERTO) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string texto(reinterpret_cast<const char *>(data), size), motivo;
  jogo_guardado j;
  if (!le_texto_jogo(texto, j, motivo)) {
    if (motivo.empty()) abort();  // every refusal says why
    return 0;
  }
  confere_celulas(j);
  std::string escrito = texto_jogo(j);
  jogo_guardado outra;
  if (!le_texto_jogo(escrito, outra, motivo) || texto_jogo(outra) != escrito) abort();

  mapa_jogo &m = tabuleiro();
  partida jogo(m);
  repoe_jogo(j, m, jogo);
  if (m.get_espacos_vazios() <= 0 || m.get_n_bandeiras() < 0) abort();
  // Played on: every cell uncovered in turn, from a place the input picks,
  // until the game ends (it must, one way or the other).
  int n = j.colunas * j.linhas;
  for (int k = 0; k < n && jogo.estado.fim_jogo == EM_JOGO; k++) {
    int i = static_cast<int>((size + static_cast<size_t>(k)) % static_cast<size_t>(n));
    jogo.acorde(i / j.linhas, i % j.linhas, 0);
    jogo.descobre(i / j.linhas, i % j.linhas, 0);
  }
  for (int k = 0; k < n && jogo.estado.fim_jogo == EM_JOGO; k++)
    if (m.protegido(k / j.linhas, k % j.linhas))
      jogo.alterna_bandeira(k / j.linhas, k % j.linhas, 0);
  for (int k = 0; k < n && jogo.estado.fim_jogo == EM_JOGO; k++)
    jogo.descobre(k / j.linhas, k % j.linhas, 0);
  if (jogo.estado.fim_jogo == EM_JOGO) abort();
  return 0;
}
