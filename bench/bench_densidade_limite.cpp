// SPDX-License-Identifier: MIT
// How dense a custom board the no-guess generator serves within its second:
// for boards from 4 x 4 to 37 x 35 and densities from 30 % up to the densest
// a first click leaves room for (cells - 9 mines), the share of seeds served
// and the worst processor time per board, first clicks cycling centre, edge,
// corner. The custom-board dialogue refuses what lies past the limit this
// shows (densidade_sem_palpites_servida, gerador.h), and prints whether each
// measured pair agrees with that rule.
//
//   bench_densidade_limite [--sementes N]     (default 20 seeds per pair)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gerador.h"

namespace {

double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct medida {
  int servidos = 0;
  double pior_ms = 0;
};

medida mede(int colunas, int linhas, int minas, int sementes) {
  medida m;
  const int cliques[3][2] = {{colunas / 2, linhas / 2}, {colunas / 2, 0}, {0, 0}};
  for (int s = 0; s < sementes; s++) {
    const int *c = cliques[s % 3];
    double t0 = cpu_ms();
    resultado_gerador r = gera_sem_palpites(colunas, linhas, minas, c[0], c[1], 1000 + s);
    m.pior_ms = std::max(m.pior_ms, cpu_ms() - t0);
    m.servidos += r.sucesso;
  }
  return m;
}

}  // namespace

int main(int argc, char **argv) {
  int sementes = 20;
  for (int i = 1; i + 1 < argc; i++)
    if (strcmp(argv[i], "--sementes") == 0) sementes = atoi(argv[i + 1]);
  const int tabuleiros[][2] = {{4, 4},   {5, 5},   {8, 8},   {9, 9},  {16, 16},
                               {30, 16}, {29, 27}, {37, 20}, {37, 35}};
  printf("board    mines  density  served   worst ms  rule\n");
  int desacordos = 0;
  for (const auto &t : tabuleiros) {
    int celulas = t[0] * t[1];
    for (int pct = 30; pct <= 95; pct += 5) {
      int minas = celulas * pct / 100;
      if (minas > celulas - 9 || minas < 1) continue;
      medida m = mede(t[0], t[1], minas, sementes);
      bool aceita = densidade_sem_palpites_servida(t[0], t[1], minas);
      bool todos = m.servidos == sementes;
      // The rule may refuse what was served (it keeps a margin), never the reverse.
      bool desacordo = aceita && !todos;
      desacordos += desacordo;
      printf("%2dx%-2d  %6d  %5.1f %%  %3d/%-3d  %8.1f  %s%s\n", t[0], t[1], minas,
             100.0 * minas / celulas, m.servidos, sementes, m.pior_ms,
             aceita ? "accepted" : "refused", desacordo ? "  <- accepted but not served" : "");
    }
  }
  printf("pairs the rule accepts that were not all served: %d\n", desacordos);
  return desacordos == 0 ? 0 : 1;
}
