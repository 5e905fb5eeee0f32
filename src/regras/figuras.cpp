// SPDX-License-Identifier: MIT
#include "figuras.h"

#include <vector>

namespace {

// The cells of the board, one byte each, column-major.
struct grelha {
  int colunas, linhas;
  std::vector<char> v;
  grelha(int c, int l) : colunas(c), linhas(l), v(static_cast<size_t>(c) * l, 0) {}
  char &em(int c, int l) { return v[static_cast<size_t>(c) * linhas + l]; }
  bool dentro(int c, int l) const { return c >= 0 && c < colunas && l >= 0 && l < linhas; }
};

bool vazia(const mapa_jogo &m, int c, int l) { return m.valor_bloco(c, l) == 0; }

bool descoberta(const mapa_jogo &m, int c, int l) {
  return m.aberto(c, l) == BLOCO_ABERTO && !m.existe_bomba(c, l) && !m.bandeira_errada(c, l);
}

// Marks the opening holding the empty cell (c, l) and its bordering numbers
// in `marca`; true when any of its empty cells is uncovered.
bool marca_abertura(const mapa_jogo &m, grelha &marca, int c0, int l0) {
  bool feita = false;
  std::vector<std::pair<int, int>> pilha = {{c0, l0}};
  marca.em(c0, l0) = 1;
  while (!pilha.empty()) {
    auto [c, l] = pilha.back();
    pilha.pop_back();
    feita = feita || descoberta(m, c, l);
    for (int dc = -1; dc <= 1; dc++)
      for (int dl = -1; dl <= 1; dl++) {
        int nc = c + dc, nl = l + dl;
        if (!marca.dentro(nc, nl) || marca.em(nc, nl)) continue;
        marca.em(nc, nl) = 1;
        if (vazia(m, nc, nl)) pilha.push_back({nc, nl});
      }
  }
  return feita;
}

// The 3BV, or (`so_feito`) the part of it the board has done.
int conta_bbbv(const mapa_jogo &m, bool so_feito) {
  grelha marca(m.get_n_colunas(), m.get_n_linhas());
  int total = 0;
  for (int c = 0; c < marca.colunas; c++)
    for (int l = 0; l < marca.linhas; l++) {
      if (marca.em(c, l) || !vazia(m, c, l)) continue;
      bool feita = marca_abertura(m, marca, c, l);
      total += !so_feito || feita;
    }
  for (int c = 0; c < marca.colunas; c++)
    for (int l = 0; l < marca.linhas; l++)
      if (!marca.em(c, l) && !m.existe_bomba(c, l)) total += !so_feito || descoberta(m, c, l);
  return total;
}

}  // namespace

int bbbv(const mapa_jogo &mapa) { return conta_bbbv(mapa, false); }

int bbbv_feito(const mapa_jogo &mapa) { return conta_bbbv(mapa, true); }

long long bbbv_por_segundo_milesimos(int bbbv, int tempo_ms) {
  long long ms = tempo_ms < 10 ? 10 : tempo_ms;
  return static_cast<long long>(bbbv) * 1000000LL / ms;
}

novos_melhores conta_partida(figuras_tabuleiro &f, const partida_terminada &p) {
  novos_melhores n;
  // Every figure stays within what the statistics file holds (estatisticas.h):
  // a board played that often counts no more, a longer game counts with the
  // longest time, a slow win's 3BV/s may be 0.
  if (f.jogadas >= MAX_CONTAGEM_ESTATISTICAS) return n;
  f.jogadas++;
  if (p.pista) f.com_pista++;
  if (!p.ganha) {
    f.serie = 0;
    return n;
  }
  f.ganhas++;
  f.serie++;
  if (f.serie > f.melhor_serie) f.melhor_serie = f.serie;
  if (p.pista) return n;
  int tempo = p.tempo_ms < 0                        ? 0
              : p.tempo_ms > MAX_TEMPO_FICHEIROS_MS ? MAX_TEMPO_FICHEIROS_MS
                                                    : p.tempo_ms;
  f.ganhas_classificadas++;
  f.soma_tempos_ms += tempo;
  n.tempo = f.melhor_tempo_ms < 0 || tempo < f.melhor_tempo_ms;
  if (n.tempo) f.melhor_tempo_ms = tempo;
  long long v = bbbv_por_segundo_milesimos(p.bbbv, tempo);
  if (v > MAX_BBBV_S_MILESIMOS) v = MAX_BBBV_S_MILESIMOS;
  n.bbbv_s = v > f.melhor_bbbv_s_milesimos;
  if (n.bbbv_s) f.melhor_bbbv_s_milesimos = v;
  return n;
}
