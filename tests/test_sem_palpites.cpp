// SPDX-License-Identifier: MIT
// The no-guess mode on the board: boards dealt at the first uncovering are won
// by uncovering only proven cells, through the rules of play and the board's
// own flood; the hint's choice of a proven cell; a board that cannot be dealt.
#include "sem_palpites.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "partida.h"

namespace {

class SemPalpites : public DirTemporario {
 protected:
  // A new game on colunas x linhas at a difficulty, no-guess boards dealt from
  // a counter of seeds.
  void nova(int colunas, int linhas, int dificuldade) {
    mapa = acesso_mapa::novo(colunas, linhas, 15, 1);
    mapa->set_dificuldade(dificuldade);
    jogo = std::make_unique<partida>(*mapa);
    jogo->set_coloca_minas([this](mapa_jogo &m, int c, int l) {
      colocada = coloca_minas_sem_palpites(m, c, l, [this] { return ++sementes; });
    });
    jogo->nova();
  }

  std::unique_ptr<mapa_jogo> mapa;
  std::unique_ptr<partida> jogo;
  uint64_t sementes = 0;
  bool colocada = false;
};

struct caso {
  int colunas, linhas, dificuldade, coluna, linha;
};

// Every table size's corner and centre at the densest difficulty, and a
// middle one: the first click opens an area, and proven cells alone (nearest
// the last click, as the hint picks them) win the game.
TEST_F(SemPalpites, DealtBoardsAreWonByProvenCellsAlone) {
  const caso casos[] = {{8, 9, 4, 0, 0},     {8, 9, 4, 7, 8},    {8, 9, 4, 4, 4},
                        {16, 14, 2, 8, 7},   {16, 14, 4, 0, 13}, {22, 20, 4, 21, 0},
                        {29, 27, 4, 14, 13}, {29, 27, 4, 0, 26}};
  for (const caso &k : casos) {
    SCOPED_TRACE(std::to_string(k.colunas) + "x" + std::to_string(k.linhas) + " at (" +
                 std::to_string(k.coluna) + ", " + std::to_string(k.linha) + ")");
    nova(k.colunas, k.linhas, k.dificuldade);
    ASSERT_TRUE(jogo->estado.sem_palpites);
    jogo->descobre(k.coluna, k.linha, 0);
    ASSERT_TRUE(colocada);
    EXPECT_EQ(mapa->valor_bloco(k.coluna, k.linha), 0) << "the first click opens no area";
    int minas = 0;
    for (int c = 0; c < k.colunas; c++)
      for (int l = 0; l < k.linhas; l++) minas += mapa->existe_bomba(c, l);
    EXPECT_EQ(minas, mapa->get_bombas_total());
    int c = k.coluna, l = k.linha, passos = 0;
    while (jogo->estado.fim_jogo == EM_JOGO && passos++ < k.colunas * k.linhas) {
      ASSERT_TRUE(procura_segura(posicao_mostrada(*mapa), c, l, c, l)) << "stuck: a guess needed";
      ASSERT_EQ(mapa->aberto(c, l), BLOCO_FECHADO);
      jogo->descobre(c, l, 0);
    }
    EXPECT_EQ(jogo->estado.fim_jogo, GANHO);
  }
}

// A board too full to leave the first cell's area clear and still be proven is
// never dealt: the placement says so and leaves the board as it was.
TEST_F(SemPalpites, ABoardThatCannotBeProvenIsNotLaid) {
  auto quadro = acesso_mapa::novo(2, 2, 15);
  mapa_jogo &m = *quadro;
  m.set_dificuldade(4);
  m.inicializa_mapa();
  // 2 x 2 at 25 %: one mine, which the click's only number cannot place.
  ASSERT_EQ(m.get_bombas_total(), 1);
  uint64_t n = 0;
  opcoes_gerador depressa;
  depressa.tempo_max_ms = 50;
  EXPECT_FALSE(coloca_minas_sem_palpites(
      m, 0, 0, [&n] { return ++n; }, depressa));
  for (int c = 0; c < 2; c++)
    for (int l = 0; l < 2; l++) EXPECT_FALSE(m.existe_bomba(c, l));
  EXPECT_LE(n, static_cast<uint64_t>(TENTATIVAS_SEM_PALPITES));
}

// A new game handed the no-guess placement: a board that can be dealt is
// dealt proven and nothing is recorded; one that cannot still gets its mines,
// at random and never under the first cell, and the fall back is recorded for
// the caller to read after the act.
TEST_F(SemPalpites, ThePlacementRecordsWhenItFellBack) {
  struct {
    int colunas, linhas, dificuldade;
    bool recua;
  } casos[] = {{8, 9, 2, false}, {2, 2, 4, true}};
  for (const auto &k : casos) {
    SCOPED_TRACE(std::to_string(k.colunas) + "x" + std::to_string(k.linhas));
    auto quadro = acesso_mapa::novo(k.colunas, k.linhas, 15);
    mapa_jogo &m = *quadro;
    m.set_dificuldade(k.dificuldade);
    partida p(m);
    uint64_t n = 0;
    bool recuou = false;
    opcoes_gerador depressa;
    depressa.tempo_max_ms = 50;
    p.nova(colocacao_sem_palpites([&n] { return ++n; }, &recuou, depressa));
    EXPECT_FALSE(recuou) << "nothing is dealt before the first uncovering";
    p.descobre(0, 0, 0);
    EXPECT_EQ(recuou, k.recua);
    EXPECT_GE(n, 1u) << "the no-guess generator was asked";
    EXPECT_FALSE(m.existe_bomba(0, 0));
    int minas = 0;
    for (int c = 0; c < m.get_n_colunas(); c++)
      for (int l = 0; l < m.get_n_linhas(); l++) minas += m.existe_bomba(c, l);
    EXPECT_EQ(minas, m.get_bombas_total());
    // The next game with no placement handed is dealt by the board's own.
    n = 0;
    p.nova();
    p.descobre(0, 0, 0);
    EXPECT_EQ(n, 0u);
  }
}

TEST_F(SemPalpites, MinesAreLaidOnlyWhenTheyFitTheBoard) {
  auto quadro = acesso_mapa::novo(3, 2, 15);
  mapa_jogo &m = *quadro;
  m.set_dificuldade(4);
  m.inicializa_mapa();
  ASSERT_EQ(m.get_bombas_total(), 1);
  EXPECT_FALSE(m.poe_bombas(std::vector<char>(5, 0)));  // one entry short
  EXPECT_FALSE(m.poe_bombas({1, 0, 0, 0, 0, 1}));       // two mines
  EXPECT_TRUE(m.poe_bombas({0, 0, 0, 0, 0, 1}));        // cell (2, 1)
  EXPECT_EQ(acesso_mapa::estados(m), (std::vector<std::string>{"###", "###"}));
  EXPECT_TRUE(m.existe_bomba(2, 1));
  EXPECT_EQ(m.valor_bloco(1, 0), 1);
  EXPECT_EQ(m.valor_bloco(0, 0), 0);
}

// One row of cells, left to right, as the position's column-major cells.
posicao fila(int minas, std::vector<int> celulas) {
  posicao p;
  p.colunas = static_cast<int>(celulas.size());
  p.linhas = 1;
  p.minas = minas;
  p.celulas = std::move(celulas);
  return p;
}

TEST(Pista, APickedCellIsProvenAndNearestThePointer) {
  const int C = COBERTA, F = BANDEIRA;
  struct {
    const char *nome;
    posicao p;
    int perto;
    int esperada;  // column, or -1 for none
  } casos[] = {
      // No mine left: every covered cell is free; the nearest, the first on a tie.
      {"nearest", fila(0, {C, C, C, C, C}), 3, 3},
      {"nearest from off the board", fila(0, {C, C, C, C, C}), -4, 0},
      {"tie goes to the first", fila(0, {C, 0, C}), 1, 0},
      // The 1 has one covered neighbour: a mine; the cell past it is free.
      {"deduced", fila(1, {1, C, C}), 0, 2},
      // A proven cell under a flag: a wrong flag, named when nothing else is.
      {"wrong flag", fila(1, {1, C, F}), 0, 2},
      {"covered before flagged", fila(1, {C, F, 0, C}), 1, 3},
      // The flag is not taken for a mine: the 1's mine may be either side.
      {"flags not trusted", fila(1, {F, 1, C}), 2, -1},
      {"a guess needed", fila(1, {C, C}), 0, -1},
  };
  for (auto &k : casos) {
    SCOPED_TRACE(k.nome);
    int c = -9, l = -9;
    bool achou = procura_segura(k.p, k.perto, 0, c, l);
    EXPECT_EQ(achou, k.esperada >= 0);
    if (achou) {
      EXPECT_EQ(c, k.esperada);
      EXPECT_EQ(l, 0);
    }
  }
}

TEST_F(SemPalpites, ThePositionShownIsWhatThePlayerSees) {
  auto quadro = acesso_mapa::novo(4, 2, 15);
  mapa_jogo &m = *quadro;
  m.inicializa_mapa();
  acesso_mapa::desenha(m, {"*F..", "...."});
  m.revela_espacos(3, 1);
  // The flood stops at the flag and at the 1 of (1, 1): (0, 1) stays covered.
  posicao p = posicao_mostrada(m);
  EXPECT_EQ(p.colunas, 4);
  EXPECT_EQ(p.linhas, 2);
  EXPECT_EQ(p.minas, 1);
  EXPECT_EQ(p.celulas, (std::vector<int>{COBERTA, COBERTA, BANDEIRA, 1, 0, 0, 0, 0}));
}

// The mode of a game is fixed at its start, from the setting; a new game
// forgets the last one's hint.
TEST_F(SemPalpites, ANewGameTakesTheModeOfTheSetting) {
  nova(8, 9, 0);
  EXPECT_TRUE(jogo->estado.sem_palpites);
  jogo->estado.pista_usada = true;
  mapa->set_sem_palpites(0);
  EXPECT_TRUE(jogo->estado.sem_palpites);
  jogo->nova();
  EXPECT_FALSE(jogo->estado.sem_palpites);
  EXPECT_FALSE(jogo->estado.pista_usada);
}

}  // namespace
