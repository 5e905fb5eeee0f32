// SPDX-License-Identifier: MIT
// Boards that never need a guess. The mines are placed after the first
// click so that the click opens an area and the solver (resolvedor.h) can
// then win by uncovering, again and again, only cells it has proven free of
// mines, with the game's flood over empty cells. A layout that gets stuck is
// repaired (a mine moved between the stuck edge and the unexplored part) and
// the game goes on from there; once won, it is replayed from the first click
// as the proof, and a board is never served unproven.
// Plain C++, no Allegro.
#pragma once

#include <cstdint>
#include <vector>

struct opcoes_gerador {
  // Time allowed for one board; past it the result says it failed.
  double tempo_max_ms = 1000;
  // Search nodes for each complete deduction; a deduction that runs out
  // counts as stuck, so it is repaired like one.
  long long orcamento_resolvedor = 100000;
};

struct resultado_gerador {
  bool sucesso = false;
  // 1 where a mine lies, column-major: cell (coluna, linha) is
  // minas[coluna * linhas + linha]. Holds exactly the mines asked for, even
  // when generation failed (then it is an unproven layout with the first
  // cell free, for a caller that accepts one); empty when they cannot fit.
  std::vector<char> minas;
  int reparacoes = 0;  // mines moved
  int partidas = 0;    // games played by the solver, replays included
};

// Mines for a board of colunas x linhas (both >= 1) holding `minas`, the
// first click on (coluna, linha), drawn from `semente` (the same arguments
// give the same board, unless the time limit cut the work short).
// The first click opens an area: no mine on its cell or its neighbours
// (9 cells, 6 on an edge, 4 in a corner). When the other cells cannot hold
// all the mines, only the first cell is kept clear; then it shows a number
// and the board is served only if the solver can still win it from there.
// More mines than cells - 1 (or a size or a click off the board) fails at
// once with no layout.
resultado_gerador gera_sem_palpites(int colunas, int linhas, int minas, int coluna, int linha,
                                    uint64_t semente, const opcoes_gerador &o = {});

// Why a custom board of colunas x linhas with `minas` mines is refused in the
// no-guess mode, in a few words for the player, or nullptr when the generator
// serves it within its time from any first click. Measured over every
// density up to cells - 9 mines (bench/bench_densidade_limite): the density
// itself never stops it (the worst board took 17 ms of processor time at
// 37 x 35); what does is a board two cells wide or high with an odd mine
// count (its two cells across share every neighbour, so one mine between
// them is a guess) and a board of 9 cells or fewer (the first click's
// 3 x 3 holds the whole board, so its one mine cannot be kept from it).
const char *sem_palpites_recusa(int colunas, int linhas, int minas);
inline bool densidade_sem_palpites_servida(int colunas, int linhas, int minas) {
  return sem_palpites_recusa(colunas, linhas, minas) == nullptr;
}
