// SPDX-License-Identifier: MIT
// A game's figures: 3BV on boards counted by hand, the part of it a lost
// game did, and the counting rules of the statistics.
#include "figuras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acesso_mapa.h"

namespace {

std::unique_ptr<mapa_jogo> tabuleiro(const std::vector<std::string> &linhas) {
  int colunas = static_cast<int>(linhas[0].size()), n = static_cast<int>(linhas.size());
  auto m = acesso_mapa::novo(colunas, n, 1);
  m->inicializa_mapa();
  acesso_mapa::desenha(*m, linhas);
  return m;
}

// Each board with its 3BV, counted by hand: openings (each with the numbers
// around it) plus the numbers next to no opening.
TEST(Bbbv, HandCountedBoards) {
  const struct {
    const char *porque;
    std::vector<std::string> linhas;
    int esperado;
  } CASOS[] = {
      {"one mine in a corner: one opening takes every other cell", {"*...", "....", "...."}, 1},
      {"a mine in the middle of 3x3: eight numbers, no opening", {"...", ".*.", "..."}, 8},
      {"a wall of mines splits two openings", {"..*..", "..*..", "..*.."}, 2},
      {"two mines make a number no opening touches", {"*.*", "...", "..."}, 2},
      {"a chequer of mines: every free cell a number alone", {"*.*", ".*.", "*.*"}, 4},
      {"no mine: the whole board is one opening", {"...", "..."}, 1},
      {"every cell but one a mine: one number", {"**", "*."}, 1},
  };
  for (const auto &c : CASOS) {
    auto m = tabuleiro(c.linhas);
    EXPECT_EQ(bbbv(*m), c.esperado) << c.porque;
  }
}

TEST(Bbbv, OpeningsJoinedOnlyThroughEmptyCells) {
  // The openings of the left and right edges are not joined through the
  // numbers between them; the middle number touches no empty cell, so it is
  // a click of its own: 2 + 1.
  auto m = tabuleiro({
      "...*...",
      ".......",
      "...*...",
  });
  EXPECT_EQ(bbbv(*m), 3);
}

TEST(Bbbv, DoneCountsAnOpeningOnceAnyOfItsEmptyCellsIsUncovered) {
  auto m = tabuleiro({"..*..", "..*..", "..*.."});
  ASSERT_EQ(bbbv(*m), 2);
  EXPECT_EQ(bbbv_feito(*m), 0);
  m->revela_espacos(1, 2);  // a number of the left opening only: not done
  EXPECT_EQ(bbbv_feito(*m), 0);
  m->revela_espacos(0, 0);
  EXPECT_EQ(bbbv_feito(*m), 1);
  m->revela_espacos(4, 0);
  EXPECT_EQ(bbbv_feito(*m), 2);
}

TEST(Bbbv, DoneCountsALoneNumberWhenUncoveredAndNotAWrongFlag) {
  auto m = tabuleiro({"*.*", ".*.", "*.*"});
  ASSERT_EQ(bbbv(*m), 4);
  m->revela_espacos(1, 0);
  EXPECT_EQ(bbbv_feito(*m), 1);
  m->protege(0, 1);         // a flag where no mine is...
  m->revela_espacos(1, 1);  // ...shown uncovered by the loss
  ASSERT_TRUE(m->bandeira_errada(0, 1));
  EXPECT_EQ(bbbv_feito(*m), 1);
}

TEST(Bbbv, WonBoardHasDoneItAll) {
  auto m = tabuleiro({"*....", ".....", "....*"});
  ASSERT_EQ(bbbv(*m), 1);
  m->revela_espacos(2, 1);
  ASSERT_TRUE(m->verifica_vitoria());
  EXPECT_EQ(bbbv_feito(*m), bbbv(*m));
}

TEST(Contagem, RulesOfOneBoard) {
  figuras_tabuleiro f;
  // won 10 s, 3BV 20: the first best time and 3BV/s.
  novos_melhores n = conta_partida(f, {true, false, 10000, 20});
  EXPECT_TRUE(n.tempo);
  EXPECT_TRUE(n.bbbv_s);
  EXPECT_EQ(f.melhor_bbbv_s_milesimos, 2000);
  // a hinted win, faster: counted, streak goes on, no best, no average.
  n = conta_partida(f, {true, true, 5000, 20});
  EXPECT_FALSE(n.tempo || n.bbbv_s);
  EXPECT_EQ(f.melhor_tempo_ms, 10000);
  EXPECT_EQ(f.serie, 2);
  // a slower win, better 3BV/s: only that best.
  n = conta_partida(f, {true, false, 12000, 30});
  EXPECT_FALSE(n.tempo);
  EXPECT_TRUE(n.bbbv_s);
  // a loss ends the streak, keeps the best.
  conta_partida(f, {false, false, 3000, 30});
  conta_partida(f, {true, false, 20000, 10});
  EXPECT_EQ(f.jogadas, 5);
  EXPECT_EQ(f.ganhas, 4);
  EXPECT_EQ(f.com_pista, 1);
  EXPECT_EQ(f.ganhas_classificadas, 3);
  EXPECT_EQ(f.serie, 1);
  EXPECT_EQ(f.melhor_serie, 3);
  EXPECT_EQ(f.melhor_tempo_ms, 10000);
  EXPECT_EQ(f.soma_tempos_ms, 42000);
  EXPECT_EQ(f.melhor_bbbv_s_milesimos, 2500);
}

// A tie is not a new best: neither the time nor the 3BV/s equalled is new.
TEST(Contagem, ATieIsNoNewBest) {
  figuras_tabuleiro f;
  conta_partida(f, {true, false, 10000, 20});
  novos_melhores n = conta_partida(f, {true, false, 10000, 20});
  EXPECT_FALSE(n.tempo);
  EXPECT_FALSE(n.bbbv_s);
  // The same rate at another time and 3BV: a new best time, the rate not.
  n = conta_partida(f, {true, false, 5000, 10});
  EXPECT_TRUE(n.tempo);
  EXPECT_FALSE(n.bbbv_s);
}

TEST(Contagem, AHintedLossCountsAsHintedAndPlayed) {
  figuras_tabuleiro f;
  conta_partida(f, {false, true, 0, 0});
  EXPECT_EQ(f.jogadas, 1);
  EXPECT_EQ(f.com_pista, 1);
  EXPECT_EQ(f.ganhas, 0);
  EXPECT_EQ(f.melhor_tempo_ms, -1);
}

TEST(Contagem, AWinInNoTimeHasABoundedRate) {
  EXPECT_EQ(bbbv_por_segundo_milesimos(1, 0), 100000);  // one hundredth at least
  EXPECT_EQ(bbbv_por_segundo_milesimos(45, 30000), 1500);
}

}  // namespace
