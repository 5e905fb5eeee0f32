// SPDX-License-Identifier: MIT
// The no-guess generator: the first click's rules, the exact mine count, every
// board served won by the solver from the first click, and the mines spread
// evenly over the board.
#include "gerador.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "escolhas.h"
#include "resolvedor.h"

namespace {

int minas_para(int celulas, double densidade) {
  return static_cast<int>(static_cast<long double>(celulas) * densidade);
}

// The game's densities, read from its own table of choices.
const std::vector<double> DENSIDADES = [] {
  std::vector<double> v;
  for (const escolhas::dificuldade &d : escolhas::DIFICULDADES) v.push_back(d.densidade);
  return v;
}();

bool vizinhas(int a, int b, int linhas) {
  return std::abs(a / linhas - b / linhas) <= 1 && std::abs(a % linhas - b % linhas) <= 1;
}

}  // namespace

// Centre, edge and corner clicks on two sizes at every density: the clicked
// cell and its neighbours hold no mine, the count is exact, and the solver
// wins every board served.
TEST(Gerador, PrimeiroCliqueEProva) {
  struct tamanho {
    int colunas, linhas;
  } tamanhos[] = {{8, 9}, {16, 14}};
  int tabuleiros = 0;
  for (auto t : tamanhos)
    for (double d : DENSIDADES) {
      int n = t.colunas * t.linhas, minas = minas_para(n, d);
      const int cliques[3][2] = {
          {t.colunas / 2, t.linhas / 2}, {t.colunas - 1, t.linhas / 2}, {0, 0}};
      for (auto &c : cliques)
        for (uint64_t semente = 1; semente <= 4; semente++) {
          resultado_gerador r = gera_sem_palpites(t.colunas, t.linhas, minas, c[0], c[1], semente);
          int primeira = c[0] * t.linhas + c[1];
          ASSERT_TRUE(r.sucesso) << t.colunas << "x" << t.linhas << " " << d;
          ASSERT_EQ(static_cast<int>(r.minas.size()), n);
          int conta = 0;
          for (int i = 0; i < n; i++) {
            conta += r.minas[i];
            if (vizinhas(i, primeira, t.linhas)) {
              EXPECT_FALSE(r.minas[i]) << "cell " << i;
            }
          }
          EXPECT_EQ(conta, minas);
          EXPECT_TRUE(ganha_so_com_deducoes(t.colunas, t.linhas, r.minas, primeira));
          tabuleiros++;
        }
    }
  EXPECT_EQ(tabuleiros, 120);
}

// Boards too full for the first click's neighbours, empty boards, a board no
// layout makes winnable (it fails when its time is up, with an ordinary
// layout), and what cannot be placed at all.
TEST(Gerador, CasosLimite) {
  enum { SERVE, FALHA, NADA };
  struct caso {
    const char *nome;
    int colunas, linhas, minas, coluna, linha;
    int resultado;
    bool vizinhos_livres;  // the first cell's neighbours clear too
  } casos[] = {
      {"no mine", 9, 9, 0, 4, 4, SERVE, true},
      {"1 x 1 without mines", 1, 1, 0, 0, 0, SERVE, true},
      {"4 x 4, every cell but the first a mine", 4, 4, 15, 3, 3, SERVE, false},
      {"just room for the corner's 2 x 2", 5, 5, 21, 0, 0, SERVE, true},
      {"just room for an edge's 2 x 3", 5, 5, 19, 2, 0, SERVE, true},
      {"3 x 3, 6 mines: never winnable", 3, 3, 6, 0, 0, FALHA, false},
      {"more mines than cells - 1", 4, 4, 16, 0, 0, NADA, false},
      {"negative count", 4, 4, -1, 0, 0, NADA, false},
      {"click off the board", 4, 4, 2, 4, 0, NADA, false},
      {"no rows", 4, 0, 0, 0, 0, NADA, false},
  };
  opcoes_gerador depressa;
  depressa.tempo_max_ms = 50;
  for (const caso &k : casos) {
    resultado_gerador r =
        gera_sem_palpites(k.colunas, k.linhas, k.minas, k.coluna, k.linha, 5, depressa);
    EXPECT_EQ(r.sucesso, k.resultado == SERVE) << k.nome;
    if (k.resultado == NADA) {
      EXPECT_TRUE(r.minas.empty()) << k.nome;
      continue;
    }
    int n = k.colunas * k.linhas, primeira = k.coluna * k.linhas + k.linha, conta = 0;
    ASSERT_EQ(static_cast<int>(r.minas.size()), n) << k.nome;
    for (int i = 0; i < n; i++) {
      conta += r.minas[i];
      if (i == primeira || (k.vizinhos_livres && vizinhas(i, primeira, k.linhas))) {
        EXPECT_FALSE(r.minas[i]) << k.nome << ", cell " << i;
      }
    }
    EXPECT_EQ(conta, k.minas) << k.nome;
    EXPECT_EQ(ganha_so_com_deducoes(k.colunas, k.linhas, r.minas, primeira), k.resultado == SERVE)
        << k.nome;
  }
}

TEST(Gerador, MesmaSementeMesmoTabuleiro) {
  resultado_gerador a = gera_sem_palpites(16, 14, 56, 3, 5, 42);
  resultado_gerador b = gera_sem_palpites(16, 14, 56, 3, 5, 42);
  resultado_gerador c = gera_sem_palpites(16, 14, 56, 3, 5, 43);
  EXPECT_EQ(a.minas, b.minas);
  EXPECT_NE(a.minas, c.minas);
}

namespace {

// The mine rate of every cell outside the first 3 x 3 over `tabuleiros`
// boards clicked at (c, l), against the uniform rate: each cell within 4.5
// noise sigmas, chi-square per cell below 1.6, and the corners and the edge as
// groups (whose means have far less noise). Returns the mines moved.
long verifica_uniformes(int colunas, int linhas, double densidade, int c, int l, int tabuleiros) {
  const int n = colunas * linhas, minas = minas_para(n, densidade);
  std::vector<long> conta(n, 0);
  long reparacoes = 0;
  for (int s = 0; s < tabuleiros; s++) {
    resultado_gerador r = gera_sem_palpites(colunas, linhas, minas, c, l, 1000 + s);
    EXPECT_TRUE(r.sucesso);
    if (!r.sucesso) return reparacoes;
    reparacoes += r.reparacoes;
    for (int i = 0; i < n; i++) conta[i] += r.minas[i];
  }
  const int primeira = c * linhas + l;
  double u = static_cast<double>(minas) / (n - 9), esperado = u * tabuleiros;
  double sigma = std::sqrt(esperado * (1 - u)), qui = 0;
  double cantos = 0, borda = 0;
  int n_cantos = 0, n_borda = 0;
  for (int i = 0; i < n; i++) {
    if (vizinhas(i, primeira, linhas)) continue;
    EXPECT_LE(std::abs(conta[i] - esperado), 4.5 * sigma) << "cell " << i;
    qui += (conta[i] - esperado) * (conta[i] - esperado) / (sigma * sigma);
    int ci = i / linhas, li = i % linhas;
    bool canto = (ci == 0 || ci == colunas - 1) && (li == 0 || li == linhas - 1);
    bool na_borda = ci == 0 || ci == colunas - 1 || li == 0 || li == linhas - 1;
    if (canto) {
      cantos += conta[i];
      n_cantos++;
    } else if (na_borda) {
      borda += conta[i];
      n_borda++;
    }
  }
  qui /= n - 9;
  EXPECT_LT(qui, 1.6);
  double taxa_cantos = cantos / n_cantos / esperado, taxa_borda = borda / n_borda / esperado;
  EXPECT_NEAR(taxa_cantos, 1.0, 4.5 * sigma / esperado / std::sqrt(n_cantos));
  EXPECT_NEAR(taxa_borda, 1.0, 4.5 * sigma / esperado / std::sqrt(n_borda));
  std::printf(
      "%dx%d at %.0f %%: chi2/cell %.2f, corners %.3f, edge %.3f of uniform, %.1f mines moved"
      " per board\n",
      colunas, linhas, 100 * densidade, qui, taxa_cantos, taxa_borda,
      static_cast<double>(reparacoes) / tabuleiros);
  return reparacoes;
}

}  // namespace

// Repairs move mines around; they must not gather them anywhere. On 8 x 9 at
// 25 % (where most boards need repairs), clicked in the centre, over 1,000
// boards: every cell outside the first 3 x 3 against the uniform rate
// (within 4.5 noise sigmas; chi-square per cell near 1), and the corners and
// the edge as groups (whose means have far less noise). The full figure, on
// 10,000 boards per density, is in the benchmark.
TEST(Gerador, MinasUniformes) {
  long reparacoes = verifica_uniformes(8, 9, 0.25, 4, 4, 1000);
  EXPECT_GT(reparacoes, 1000) << "the boards should need repairs, or this tests nothing";
}

// The same on 16 x 14 at 30 %, where every board needs dozens of repairs and
// the last unexplored cells, where repairs send mines, are the far corners.
TEST(Gerador, MinasUniformesDensas) {
  long reparacoes = verifica_uniformes(16, 14, 0.30, 8, 7, 1000);
  EXPECT_GT(reparacoes, 10 * 1000) << "the boards should need repairs, or this tests nothing";
}

// Boards denser than the game's difficulties: every one served, with the
// first click's area clear and the exact count, won by the solver; and the
// repairs that make them do not undo each other: mines moved per board stay
// a fraction of what drawing the other end from the whole board took (30 x
// 16 at 30 %: 227 per board; 16 x 14 at 35 %: 1,277, over these seeds).
TEST(Gerador, TabuleirosDensos) {
  struct caso {
    int colunas, linhas;
    double densidade;
    double movidas_max;  // mines moved per board, on average
  } casos[] = {{30, 16, 0.30, 100}, {16, 14, 0.35, 200}, {37, 35, 0.35, 400}};
  opcoes_gerador folgado;
  folgado.tempo_max_ms = 20000;  // never reached: what is checked is the work
  for (const caso &k : casos) {
    SCOPED_TRACE(std::to_string(k.colunas) + "x" + std::to_string(k.linhas));
    int n = k.colunas * k.linhas, minas = minas_para(n, k.densidade);
    long movidas = 0;
    const int sementes = 30;
    for (int s = 1; s <= sementes; s++) {
      int c = s % 3 == 0 ? k.colunas / 2 : s % 3 == 1 ? k.colunas - 1 : 0;
      int l = s % 3 == 2 ? 0 : k.linhas / 2;
      resultado_gerador r = gera_sem_palpites(k.colunas, k.linhas, minas, c, l, s, folgado);
      ASSERT_TRUE(r.sucesso) << "seed " << s;
      movidas += r.reparacoes;
      int conta = 0;
      for (int i = 0; i < n; i++) {
        conta += r.minas[i];
        if (vizinhas(i, c * k.linhas + l, k.linhas)) {
          ASSERT_FALSE(r.minas[i]) << "cell " << i;
        }
      }
      EXPECT_EQ(conta, minas);
      if (s % 5 == 0) {
        EXPECT_TRUE(ganha_so_com_deducoes(k.colunas, k.linhas, r.minas, c * k.linhas + l));
      }
    }
    EXPECT_LT(static_cast<double>(movidas) / sementes, k.movidas_max);
  }
}

// The custom board's no-guess rule, and the generator agreeing with it: a
// board the rule accepts is served from every first click tried; one it
// refuses is not served from at least one (seeds fixed, so no luck either
// way). The density is no reason: full boards are accepted.
TEST(Gerador, ARefusedCustomBoardIsOneTheGeneratorCannotServe) {
  struct caso {
    int colunas, linhas, minas;
    const char *motivo;  // nullptr: accepted
  } casos[] = {
      {30, 16, 99, nullptr},
      {37, 35, 1286, nullptr},  // as full as the first click allows
      {16, 16, 192, nullptr},   // 75 %
      {2, 8, 4, nullptr},
      {8, 2, 6, nullptr},
      {3, 4, 3, nullptr},
      {2, 8, 3, "2 WIDE: MINES MUST BE EVEN"},
      {9, 2, 1, "2 WIDE: MINES MUST BE EVEN"},
      {3, 3, 1, "TOO SMALL FOR NO-GUESS"},
      {2, 4, 1, "TOO SMALL FOR NO-GUESS"},
      {1, 20, 2, "NO PROVEN BOARD"},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(std::to_string(k.colunas) + " x " + std::to_string(k.linhas) + ", " +
                 std::to_string(k.minas));
    const char *m = sem_palpites_recusa(k.colunas, k.linhas, k.minas);
    if (k.motivo == nullptr)
      EXPECT_EQ(m, nullptr) << m;
    else
      EXPECT_STREQ(m, k.motivo);
    EXPECT_EQ(densidade_sem_palpites_servida(k.colunas, k.linhas, k.minas), k.motivo == nullptr);
    // The large ones are measured by bench_densidade_limite; a board one cell
    // wide is no custom board at all.
    if (k.colunas * k.linhas > 300 || k.colunas < 2 || k.linhas < 2) continue;
    bool todos = true;  // stops at the first board not served
    for (int c = 0; c < k.colunas && todos; c++)
      for (int l = 0; l < k.linhas && todos; l++)
        todos = gera_sem_palpites(k.colunas, k.linhas, k.minas, c, l, 7 + c * 31 + l).sucesso;
    EXPECT_EQ(todos, k.motivo == nullptr);
  }
}
