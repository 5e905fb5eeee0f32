// SPDX-License-Identifier: MIT
// The rules of play on text boards: each act of the player, what ends a game,
// and the game clock, driven by plain calls with the time given by hand.
#include "partida.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"

namespace {

using texto = std::vector<std::string>;

// The mines of most cases, on 4 x 3. Numbers once uncovered:
//   * 1 0 0
//   1 1 1 1
//   0 0 1 *
const texto MINAS = {"*...", "....", "...*"};

// One unit of estado.tempo in the clock's time values: a time 1234 * MS past the start reads back
// as tempo 1234.
const long long MS = 1000000;

// Each call to nova makes a fresh board, game and mine-laying hook.
class Partida : public DirTemporario {
 protected:
  // A new game on a board of the text's size, whose first uncovering lays the
  // text's mines.
  void nova(const texto &minas) {
    // The board takes the text's size; the last argument to novo is always 1 here.
    mapa = acesso_mapa::novo(static_cast<int>(minas[0].size()), static_cast<int>(minas.size()), 1);
    jogo = std::make_unique<partida>(*mapa);
    // The hook ignores the clicked cell and lays the text's mines. It records where it was called,
    // so tests can check it ran once and at which cell. minas is captured by value so the hook
    // outlives the argument.
    jogo->set_coloca_minas([this, minas](mapa_jogo &m, int c, int l) {
      colocacoes.push_back({c, l});
      acesso_mapa::poe_minas(m, minas);
    });
    // The game starts only after the hook is in place.
    jogo->nova();
  }
  // One act: 'U' uncover, 'F' flag, 'C' chord.
  void faz(char acto, int c, int l, long long agora = 0) {
    // Any other letter does nothing.
    if (acto == 'U') jogo->descobre(c, l, agora);
    if (acto == 'F') jogo->alterna_bandeira(c, l, agora);
    if (acto == 'C') jogo->acorde(c, l, agora);
  }
  texto estados() const { return acesso_mapa::estados(*mapa); }

  // Declared before jogo, so jogo, which is built on *mapa, is destroyed first.
  std::unique_ptr<mapa_jogo> mapa;
  std::unique_ptr<partida> jogo;
  // The cell of each call to the mine-laying hook, in call order.
  std::vector<std::pair<int, int>> colocacoes;
};

// One act for the case tables: tipo is a letter for faz or an ACTO_ value for aplica.
struct acto {
  char tipo;
  int c, l;
};

// On MINAS, uncovering (2,0) opens the 0 and its flood of six cells: (1..3,0) and (1..3,1).
TEST_F(Partida, EachActOnTheBoardAndWhatEndsTheGame) {
  struct caso {
    const char *nome;
    std::vector<acto> actos;
    texto esperado;
    int fim;
  } casos[] = {
      {"an empty cell floods", {{'U', 2, 0}}, {"#100", "#111", "####"}, EM_JOGO},
      {"the last free cell wins and flags the mines",
       {{'U', 2, 0}, {'U', 0, 2}},
       {"F100", "1111", "001F"},
       GANHO},
      {"a mine loses and shows every mine",
       {{'U', 2, 0}, {'U', 0, 0}},
       {"*100", "#111", "###*"},
       PERDIDO},
      {"a loss uncovers the wrong flags, keeps the right ones",
       {{'U', 2, 0}, {'F', 0, 1}, {'F', 3, 2}, {'U', 0, 0}},
       {"*100", "1111", "###F"},
       PERDIDO},
      {"a chord uncovers the other neighbours of a satisfied number",
       {{'U', 2, 0}, {'F', 0, 0}, {'C', 1, 0}},
       {"F100", "1111", "####"},
       EM_JOGO},
      {"a chord with too few flags does nothing",
       {{'U', 2, 0}, {'C', 1, 1}},
       {"#100", "#111", "####"},
       EM_JOGO},
      {"a chord on a wrong flag uncovers the mine and loses",
       {{'U', 2, 0}, {'F', 0, 1}, {'C', 1, 0}},
       {"*100", "1111", "###*"},
       PERDIDO},
      {"a chord on a covered cell or outside the board does nothing",
       {{'U', 2, 0}, {'F', 0, 0}, {'C', 0, 1}, {'C', -1, 0}, {'C', 4, 2}},
       {"F100", "#111", "####"},
       EM_JOGO},
      {"a flag comes off again",
       {{'U', 2, 0}, {'F', 0, 2}, {'F', 0, 2}},
       {"#100", "#111", "####"},
       EM_JOGO},
      {"no flag is put once they are all placed",
       {{'U', 2, 0}, {'F', 0, 0}, {'F', 3, 2}, {'F', 0, 2}},
       {"F100", "#111", "###F"},
       EM_JOGO},
      {"an uncovered or flagged cell does not uncover",
       {{'U', 2, 0}, {'F', 0, 0}, {'U', 0, 0}, {'U', 1, 0}},
       {"F100", "#111", "####"},
       EM_JOGO},
      {"after a loss no act changes the board",
       {{'U', 2, 0}, {'U', 0, 0}, {'U', 0, 2}, {'F', 1, 2}, {'C', 1, 1}},
       {"*100", "#111", "###*"},
       PERDIDO},
      // The 1 at (1, 0) has its flag: a chord there would uncover (0, 1).
      {"after a loss a satisfied number does not chord",
       {{'U', 2, 0}, {'F', 0, 0}, {'U', 3, 2}, {'C', 1, 0}},
       {"F100", "#111", "###*"},
       PERDIDO},
      {"a flagged first cell lays the mines and stays covered",
       {{'F', 2, 0}, {'U', 2, 0}},
       {"##F#", "####", "####"},
       EM_JOGO},
  };
  // Every case starts a new game on MINAS, and every act is given time 0.
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    nova(MINAS);
    for (const acto &a : k.actos) faz(a.tipo, a.c, a.l);
    EXPECT_EQ(estados(), k.esperado);
    EXPECT_EQ(jogo->estado.fim_jogo, k.fim);
    // The clock runs exactly while the game is in play. That holds even when the only uncovering
    // fell on a flag, because that uncovering laid the mines.
    EXPECT_EQ(jogo->relogio_a_correr(), k.fim == EM_JOGO);
  }
}

// With question marks on, a right click (F) goes flag, question mark,
// nothing; a question mark is a covered cell for every rule.
// The act as one value: what `aplica` reports each act did, after the acts
// before it (the MINAS board; question marks on where asked).
TEST_F(Partida, EachActReportsWhatItDid) {
  struct caso {
    const char *nome;
    bool marcas;
    std::vector<::acto> antes;
    ::acto acto;
    // The cells this act uncovered: 6 for the first flood, and 4 for (0,2) with its flood into
    // (0,1), (1,2) and (2,2).
    int descobertas;
    // With marks on, turning a flag into a question mark reports BANDEIRA_TIRADA, and clearing the
    // mark reports INTERROGACAO_TIRADA.
    marca_acto marca;
    bool minas_postas;
    // The end this act brought. An act after a loss reports EM_JOGO, as the last case shows.
    int fim;
  } casos[] = {
      {"the first uncovering lays the mines and floods",
       false,
       {},
       {ACTO_DESCOBRE, 2, 0},
       6,
       MARCA_NENHUMA,
       true,
       EM_JOGO},
      {"a number uncovers one cell",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_DESCOBRE, 0, 1},
       1,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"an uncovered cell again does nothing",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_DESCOBRE, 2, 0},
       0,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"a flagged cell clicked stays covered",
       false,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_BANDEIRA, 0, 2}},
       {ACTO_DESCOBRE, 0, 2},
       0,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"a flag put",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_BANDEIRA, 0, 0},
       0,
       BANDEIRA_POSTA,
       false,
       EM_JOGO},
      {"a flag taken off",
       false,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_BANDEIRA, 0, 0}},
       {ACTO_BANDEIRA, 0, 0},
       0,
       BANDEIRA_TIRADA,
       false,
       EM_JOGO},
      {"with marks, the flag's place takes the mark",
       true,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_BANDEIRA, 0, 2}},
       {ACTO_BANDEIRA, 0, 2},
       0,
       BANDEIRA_TIRADA,
       false,
       EM_JOGO},
      {"with marks, the mark taken off",
       true,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_BANDEIRA, 0, 2}, {ACTO_BANDEIRA, 0, 2}},
       {ACTO_BANDEIRA, 0, 2},
       0,
       INTERROGACAO_TIRADA,
       false,
       EM_JOGO},
      {"a chord whose flags do not match does nothing",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_ACORDE, 1, 0},
       0,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"a chord uncovers the number's other neighbours",
       false,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_BANDEIRA, 0, 0}},
       {ACTO_ACORDE, 1, 0},
       1,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"a mine loses",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_DESCOBRE, 0, 0},
       0,
       MARCA_NENHUMA,
       false,
       PERDIDO},
      {"the last free cell wins",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_DESCOBRE, 0, 2},
       4,
       MARCA_NENHUMA,
       false,
       GANHO},
      {"off the board",
       false,
       {{ACTO_DESCOBRE, 2, 0}},
       {ACTO_DESCOBRE, 4, 0},
       0,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
      {"after the end",
       false,
       {{ACTO_DESCOBRE, 2, 0}, {ACTO_DESCOBRE, 0, 0}},
       {ACTO_BANDEIRA, 3, 2},
       0,
       MARCA_NENHUMA,
       false,
       EM_JOGO},
  };
  for (const caso &k : casos) {
    nova(MINAS);
    // Marks are set after nova and before any act.
    mapa->set_interrogacoes(k.marcas);
    for (const ::acto &a : k.antes) jogo->aplica(a, 0);
    efeito_acto e = jogo->aplica(k.acto, 0);
    EXPECT_EQ(e.descobertas, k.descobertas) << k.nome;
    EXPECT_EQ(e.marca, k.marca) << k.nome;
    EXPECT_EQ(e.minas_postas, k.minas_postas) << k.nome;
    EXPECT_EQ(e.fim, k.fim) << k.nome;
    // mudou is true exactly when at least one of the four effects is present.
    EXPECT_EQ(e.mudou(),
              k.descobertas > 0 || k.marca != MARCA_NENHUMA || k.minas_postas || k.fim != EM_JOGO)
        << k.nome;
  }
  nova(MINAS);
  // No mines are laid before the first uncovering, so no hint can be given.
  EXPECT_FALSE(jogo->aplica({ACTO_PISTA, 1, 1}, 0).pista) << "no hint before the mines";
  jogo->aplica({ACTO_DESCOBRE, 2, 0}, 0);
  EXPECT_TRUE(jogo->aplica({ACTO_PISTA, 1, 1}, 0).pista);
  EXPECT_TRUE(jogo->estado.pista_usada) << "a hint taken leaves the game unranked";
}

TEST_F(Partida, QuestionMarksCycleAndCountAsCovered) {
  // '?' where a covered cell holds a question mark.
  auto com_marcas = [this] {
    texto v = estados();
    // Covered cells that hold a question mark show '?' over their usual character.
    for (int l = 0; l < mapa->get_n_linhas(); l++)
      for (int c = 0; c < mapa->get_n_colunas(); c++)
        if (mapa->interrogada(c, l)) v[l][c] = '?';
    return v;
  };
  struct caso {
    const char *nome;
    bool marcas;
    std::vector<acto> actos;
    texto esperado;
    // bandeiras is the flags left: 2 for MINAS's two mines. A question mark takes none.
    int fim, bandeiras;
  } casos[] = {
      {"flag, then question mark, then nothing",
       true,
       {{'U', 2, 0}, {'F', 0, 2}, {'F', 0, 2}},
       {"#100", "#111", "?###"},
       EM_JOGO,
       2},
      {"three right clicks come back to a plain cell",
       true,
       {{'U', 2, 0}, {'F', 0, 2}, {'F', 0, 2}, {'F', 0, 2}},
       {"#100", "#111", "####"},
       EM_JOGO,
       2},
      {"the setting off: flag and nothing, as ever",
       false,
       {{'U', 2, 0}, {'F', 0, 2}, {'F', 0, 2}},
       {"#100", "#111", "####"},
       EM_JOGO,
       2},
      {"a question mark is uncovered by a click",
       true,
       {{'U', 2, 0}, {'F', 0, 1}, {'F', 0, 1}, {'U', 0, 1}},
       {"#100", "1111", "####"},
       EM_JOGO,
       2},
      // The 1 at (1, 0) sees its mine only under a question mark: no flag, no chord.
      {"a chord does not count a question mark as a flag",
       true,
       {{'U', 2, 0}, {'F', 0, 0}, {'F', 0, 0}, {'C', 1, 0}},
       {"?100", "#111", "####"},
       EM_JOGO,
       2},
      {"the flood opens a question-marked cell",
       true,
       {{'F', 2, 1}, {'F', 2, 1}, {'U', 2, 0}},
       {"#100", "#111", "####"},
       EM_JOGO,
       2},
      {"a question mark on a mine still loses when uncovered",
       true,
       {{'U', 2, 0}, {'F', 0, 0}, {'F', 0, 0}, {'U', 0, 0}},
       {"*100", "#111", "###*"},
       PERDIDO,
       2},
      {"with no flag left a covered cell takes the question mark",
       true,
       {{'U', 2, 0}, {'F', 0, 0}, {'F', 3, 2}, {'F', 0, 2}},
       {"F100", "#111", "?##F"},
       EM_JOGO,
       0},
      {"question marks on mines do not stop the win",
       true,
       {{'U', 2, 0}, {'F', 3, 2}, {'F', 3, 2}, {'U', 0, 2}},
       {"F100", "1111", "001F"},
       GANHO,
       0},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    nova(MINAS);
    mapa->set_interrogacoes(k.marcas);
    for (const acto &a : k.actos) faz(a.tipo, a.c, a.l);
    EXPECT_EQ(com_marcas(), k.esperado);
    EXPECT_EQ(jogo->estado.fim_jogo, k.fim);
    // A flag turned into a question mark goes back to the counter, so the counter reads 2 again.
    EXPECT_EQ(mapa->get_n_bandeiras(), k.bandeiras);
  }
}

TEST_F(Partida, ACustomBoardIsNotRankedAsAHintedGameIsNot) {
  nova(MINAS);
  EXPECT_EQ(nao_classificado(jogo->estado), nullptr);
  // set_personalizado takes effect only at jogo->nova, which then plays 30 x 16 with 99 mines.
  mapa->set_personalizado(30, 16, 99);
  jogo->nova();
  // nao_classificado gives null for a ranked game and a reason otherwise.
  EXPECT_STREQ(nao_classificado(jogo->estado), "a custom board");
  EXPECT_EQ(fora_dos_melhores(jogo->estado), nullptr) << "its bests are its own";
  EXPECT_EQ(mapa->get_n_colunas(), 30);
  EXPECT_EQ(mapa->get_bombas_total(), 99);
  mapa->set_tamanho_mapa(0);  // a size picked ends the custom board
  jogo->nova();
  EXPECT_EQ(nao_classificado(jogo->estado), nullptr);
  // 8 columns: size 0's board.
  EXPECT_EQ(mapa->get_n_colunas(), 8);
}

TEST_F(Partida, TheFirstUncoveringOnTheBoardLaysTheMinesOnceAtItsCell) {
  nova(MINAS);
  // Two uncoverings just off the board, then a flag and a chord on it: none of these lays mines.
  faz('U', -1, 0);
  faz('U', 4, 1);
  faz('F', 1, 2);
  faz('C', 1, 2);
  EXPECT_TRUE(colocacoes.empty()) << "acts outside the board and flags lay no mines";
  EXPECT_FALSE(jogo->estado.primeiro_click);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_PARADO);
  // The first uncovering on the board, at 5 * MS, lays the mines at (2,0). The second, at (0,2),
  // does not call the hook again.
  faz('U', 2, 0, 5 * MS);
  faz('U', 0, 2, 6 * MS);
  EXPECT_EQ(colocacoes, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_TRUE(jogo->estado.primeiro_click);
  // (0,2) floods into (0,1) but stops at the flag on (1,2), which was put there before the mines.
  EXPECT_EQ(estados(), (texto{"#100", "1111", "0F##"})) << "the flag laid before stays";
}

TEST_F(Partida, TheClockRunsFromTheFirstUncoveringPausesAndStopsAtTheEnd) {
  nova(MINAS);
  // The start of the clock, 1000 units in, so every time in the test is positive.
  const long long T0 = 1000 * MS;
  jogo->pausa(T0);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_PARADO) << "a stopped clock does not pause";
  faz('U', 2, 0, T0);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_A_CORRER);
  // 1234.6 units past T0 read 1234, and the 0.6 is carried. So 1235.1 reads 1235, where adding
  // only whole steps since the last update would give 1234 + 0.
  jogo->actualiza_tempo(T0 + 1234 * MS + 600000);
  EXPECT_EQ(jogo->estado.tempo, 1234);
  jogo->actualiza_tempo(T0 + 1235 * MS + 100000);
  EXPECT_EQ(jogo->estado.tempo, 1235) << "the remainder was kept";
  // Paused at 2000. The 7000 units until retoma are not counted, so the loss at 9500 stops the
  // clock at 2000 + 500.
  jogo->pausa(T0 + 2000 * MS);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_EM_PAUSA);
  jogo->actualiza_tempo(T0 + 9000 * MS);
  EXPECT_EQ(jogo->estado.tempo, 2000);
  jogo->retoma(T0 + 9000 * MS);
  faz('U', 0, 0, T0 + 9500 * MS);
  EXPECT_EQ(jogo->estado.fim_jogo, PERDIDO);
  EXPECT_EQ(jogo->estado.tempo, 2500) << "stopped at the act that lost";
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_PARADO);
  // After the end neither retoma nor a later update moves tempo.
  jogo->retoma(T0 + 9600 * MS);
  jogo->actualiza_tempo(T0 + 20000 * MS);
  EXPECT_EQ(jogo->estado.tempo, 2500) << "a stopped clock does not resume";
  // nova clears tempo, the end of the game and primeiro_click.
  jogo->nova();
  EXPECT_EQ(jogo->estado.tempo, 0);
  EXPECT_EQ(jogo->estado.fim_jogo, EM_JOGO);
  EXPECT_FALSE(jogo->estado.primeiro_click);
}

TEST_F(Partida, AGameSetFromItsStateGoesOnWhereItWas) {
  nova(MINAS);
  faz('U', 2, 0, 0);
  jogo->pausa(700 * MS);
  // The state is copied as a value; the board itself stays in mapa, shared by both games.
  estado_partida guardado = jogo->estado;
  partida outra(*mapa);
  outra.estado = guardado;
  // Paused at 700 and resumed at 50000, so 300 more units give 1000. The winning uncovering of
  // (0,2), 100 units later, stops the clock at 1100.
  outra.retoma(50000 * MS);
  outra.actualiza_tempo(50300 * MS);
  EXPECT_EQ(outra.estado.tempo, 1000);
  outra.descobre(0, 2, 50400 * MS);
  EXPECT_EQ(outra.estado.fim_jogo, GANHO);
  EXPECT_EQ(outra.estado.tempo, 1100);
}

// The player's pause: only a running clock pauses; while paused the clock
// stands, no act on the board counts and a modal screen's resume leaves it
// paused; resumed, the clock runs on from where it stood.
TEST_F(Partida, ThePlayersPauseStandsTheClockAndRefusesActsUntilResumed) {
  nova(MINAS);
  const long long T0 = 1000 * MS;
  EXPECT_FALSE(jogo->pausa_jogador(T0)) << "no game in progress yet";
  EXPECT_FALSE(jogo->pausado());
  faz('U', 2, 0, T0);
  // The clock started at T0, so the pause at T0 + 1000 * MS stands it at 1000.
  ASSERT_TRUE(jogo->pausa_jogador(T0 + 1000 * MS));
  EXPECT_TRUE(jogo->pausado());
  EXPECT_EQ(jogo->estado.tempo, 1000);
  const texto antes = estados();
  // Every act at (0,2), and the uncovering of the mine at (0,0), is refused while paused.
  for (char a : {'U', 'F', 'C'}) faz(a, 0, 2, T0 + 2000 * MS);
  faz('U', 0, 0, T0 + 2000 * MS);
  EXPECT_EQ(estados(), antes);
  EXPECT_EQ(jogo->estado.fim_jogo, EM_JOGO);
  // A modal screen's pausa and retoma pair leaves the player's pause in place.
  jogo->pausa(T0 + 3000 * MS);
  jogo->retoma(T0 + 3000 * MS);
  jogo->actualiza_tempo(T0 + 60000 * MS);
  EXPECT_TRUE(jogo->pausado()) << "the options menu's close does not resume it";
  EXPECT_EQ(jogo->estado.tempo, 1000);
  EXPECT_FALSE(jogo->pausa_jogador(T0 + 60000 * MS)) << "paused already";
  // Resumed at 90000; 250 units later the clock reads 1000 + 250, and the 89000 paused units are
  // not counted.
  jogo->retoma_jogador(T0 + 90000 * MS);
  EXPECT_FALSE(jogo->pausado());
  jogo->actualiza_tempo(T0 + 90250 * MS);
  EXPECT_EQ(jogo->estado.tempo, 1250);
  faz('U', 0, 0, T0 + 90300 * MS);
  EXPECT_EQ(jogo->estado.fim_jogo, PERDIDO);
  EXPECT_FALSE(jogo->pausa_jogador(T0 + 91000 * MS)) << "a finished game does not pause";
}

// The second chance: only after a loss; the same mines, the first cell
// uncovered again with its flood, the clock at 0 waiting for the next act;
// not ranked; lost again the same way, the same board.
TEST_F(Partida, AfterALossTheSameBoardComesBackFromItsFirstCellUnranked) {
  nova(MINAS);
  EXPECT_FALSE(jogo->repete()) << "no game played";
  // The first uncovering at (2,0) and a flag at (0,2); the game is then lost on the mine at (3,2)
  // at 700.
  faz('U', 2, 0, 0);
  faz('F', 0, 2, 0);
  EXPECT_FALSE(jogo->repete()) << "a game in progress";
  faz('U', 3, 2, 700 * MS);
  ASSERT_EQ(jogo->estado.fim_jogo, PERDIDO);
  const texto perdido = estados();
  mapa->set_dificuldade(4);  // the options changed since: the lost board is what comes back
  ASSERT_TRUE(jogo->repete());
  // Only the first cell's flood comes back; the flag at (0,2) and the loss reveal are gone.
  EXPECT_EQ(estados(), (texto{"#100", "#111", "####"}));
  // The hook was not called again, so the mines are the same.
  EXPECT_EQ(colocacoes.size(), 1u) << "no mines laid anew";
  EXPECT_EQ(jogo->estado.fim_jogo, EM_JOGO);
  EXPECT_EQ(jogo->estado.tempo, 0);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_A_ESPERA);
  EXPECT_TRUE(jogo->estado.primeiro_click);
  EXPECT_STREQ(nao_classificado(jogo->estado), "the same board was played again");
  EXPECT_STREQ(fora_dos_melhores(jogo->estado), "SAME BOARD AGAIN") << "its mines were seen";
  // The flag counter is back to the mine count, 2.
  EXPECT_EQ(mapa->get_n_bandeiras(), 2);
  // In the replay the same flag and the same loss, at the same offsets, give the same board and
  // the same 700.
  faz('F', 0, 2, 5000 * MS);
  EXPECT_EQ(jogo->estado.relogio, RELOGIO_A_CORRER) << "the next act starts the clock";
  faz('U', 3, 2, 5700 * MS);
  EXPECT_EQ(estados(), perdido);
  EXPECT_EQ(jogo->estado.tempo, 700);
  ASSERT_TRUE(jogo->repete());
  EXPECT_TRUE(jogo->estado.repetido) << "a replay of a replay";
  // A first cell not known (a game kept by an older build): all covered.
  faz('U', 0, 0, 0);
  // The replay was just lost again on the mine at (0,0). Setting both fields to -1 leaves repete
  // no first cell to reopen.
  jogo->estado.primeira_coluna = jogo->estado.primeira_linha = -1;
  ASSERT_TRUE(jogo->repete());
  EXPECT_EQ(estados(), (texto{"####", "####", "####"}));
}

TEST_F(Partida, ANewGameRecordsTheIndexesItIsPlayedAt) {
  nova(MINAS);
  mapa->set_dificuldade(3);
  mapa->set_tamanho_mapa(2);
  // Setting the indexes on the board leaves the game's record unchanged until nova.
  EXPECT_NE(jogo->estado.dificuldade_jogo, 3);
  jogo->nova();
  EXPECT_EQ(jogo->estado.dificuldade_jogo, 3);
  EXPECT_EQ(jogo->estado.tamanho_jogo, 2);
  EXPECT_EQ(mapa->get_n_colunas(), 16) << "the size picked is the board played";
}

}  // namespace
