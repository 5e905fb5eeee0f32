// SPDX-License-Identifier: MIT
#include "sem_palpites.h"

#include <limits>

// Each try draws a fresh seed and asks the generator for a proven board. A success lays its mines
// at once and ends the loop; a failure that returns an empty mine list ends every try.
bool coloca_minas_sem_palpites(mapa_jogo &tabuleiro, int coluna, int linha,
                               const std::function<uint64_t()> &semente, const opcoes_gerador &o) {
  for (int i = 0; i < TENTATIVAS_SEM_PALPITES; i++) {
    resultado_gerador r =
        gera_sem_palpites(tabuleiro.get_n_colunas(), tabuleiro.get_n_linhas(),
                          tabuleiro.get_bombas_total(), coluna, linha, semente(), o);
    if (r.sucesso) return tabuleiro.poe_bombas(r.minas);
    if (r.minas.empty()) return false;  // the mines cannot fit: no seed will do
  }
  return false;
}

std::function<void(mapa_jogo &, int, int)> colocacao_sem_palpites(std::function<uint64_t()> semente,
                                                                  bool *recuou,
                                                                  const opcoes_gerador &o) {
  // The seed source is moved into the lambda and the flag pointer is copied, so the placement can
  // outlive the caller's function object.
  return [semente = std::move(semente), recuou, o](mapa_jogo &m, int coluna, int linha) {
    if (coloca_minas_sem_palpites(m, coluna, linha, semente, o)) return;
    *recuou = true;
    // Falling back to the board's random placement keeps the game going; `*recuou` tells the
    // caller the board is unproven.
    m.inicializa_bombas(coluna, linha);
  };
}

posicao posicao_mostrada(const mapa_jogo &tabuleiro) {
  posicao p;
  p.colunas = tabuleiro.get_n_colunas();
  p.linhas = tabuleiro.get_n_linhas();
  p.minas = tabuleiro.get_bombas_total();
  p.celulas.reserve(static_cast<size_t>(p.colunas) * p.linhas);
  // Cells are pushed column by column, so index i = c * linhas + l, the layout procura_segura
  // decodes. With 3 rows, (c=2, l=1) is index 7.
  for (int c = 0; c < p.colunas; c++)
    for (int l = 0; l < p.linhas; l++) {
      int e = tabuleiro.aberto(c, l);
      p.celulas.push_back(e == BLOCO_FECHADO     ? COBERTA
                          : e == BLOCO_PROTEGIDO ? BANDEIRA
                                                 : tabuleiro.valor_bloco(c, l));
    }
  return p;
}

bool procura_segura(const posicao &p, int perto_coluna, int perto_linha, int &coluna, int &linha) {
  resultado_resolucao r = resolve(p);
  // A result whose size differs from the position's is taken as no answer.
  if (r.celulas.size() != p.celulas.size()) return false;
  // A covered cell before any flagged one: a wrong flag is the last news.
  for (int procura : {COBERTA, BANDEIRA}) {
    long long melhor = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < p.celulas.size(); i++) {
      if (p.celulas[i] != procura || r.celulas[i] != decisao::SEGURA) continue;
      int c = static_cast<int>(i) / p.linhas, l = static_cast<int>(i) % p.linhas;
      // The squared distance keeps the same order as the true distance. The strict < below keeps
      // the lowest index on a tie: from (0,0), (1,1) scores 2 and beats (2,0) at 4.
      long long dc = c - perto_coluna, dl = l - perto_linha, d = dc * dc + dl * dl;
      if (d < melhor) {
        melhor = d;
        coluna = c;
        linha = l;
      }
    }
    // The flagged pass runs only when the covered pass found no cell.
    if (melhor != std::numeric_limits<long long>::max()) return true;
  }
  return false;
}
