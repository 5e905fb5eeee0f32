// SPDX-License-Identifier: MIT
// libFuzzer target, the statistics file's reader: any bytes as the file's
// text. Whatever it accepts (its bad lines left out) must be written back as
// it reads, read again to the same table with no bad line, and take one more
// game of every kind without breaking its own checks.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "estatisticas.h"
#include "figuras.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string texto(reinterpret_cast<const char *>(data), size), motivo;
  tabela_estatisticas t;
  std::vector<linha_recusada> recusadas;
  if (!le_texto_estatisticas(texto, t, motivo, recusadas)) {
    // every refusal says why, and keeps nothing
    if (motivo.empty() || !t.empty() || !recusadas.empty()) abort();
    return 0;
  }
  for (const linha_recusada &r : recusadas)
    if (r.porque.empty() || r.numero < 2) abort();
  std::string escrito = texto_estatisticas(t);
  tabela_estatisticas outra;
  if (!le_texto_estatisticas(escrito, outra, motivo, recusadas) || !recusadas.empty() ||
      texto_estatisticas(outra) != escrito)
    abort();
  // Far from the bounds, one game more of each kind stays readable.
  for (auto &[c, f] : t) {
    if (f.jogadas > MAX_CONTAGEM_ESTATISTICAS / 2 || f.soma_tempos_ms > MAX_CONTAGEM_ESTATISTICAS)
      continue;
    conta_partida(f, {true, false, 1000, 5});
    conta_partida(f, {true, true, 900, 5});
    conta_partida(f, {false, false, 0, 0});
  }
  if (!le_texto_estatisticas(texto_estatisticas(t), outra, motivo, recusadas) || !recusadas.empty())
    abort();
  return 0;
}
