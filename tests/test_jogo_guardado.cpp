// SPDX-License-Identifier: MIT
// The game kept at exit and continued at the next start: real positions taken,
// written, read back and played on; the reader against damaged and hostile
// files; the file set aside, kept or removed.
#include "jogo_guardado.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "pastas.h"
#include "substituicao.h"

namespace {

using texto = std::vector<std::string>;

const long long MS = 1000000;

// 4 x 3, two mines (difficulty 2 deals 2 on 12 cells). Numbers once uncovered:
//   * 1 0 0
//   1 1 1 1
//   0 0 1 *
const texto MINAS = {"*...", "....", "...*"};

std::string le_ficheiro(const std::string &nome) {
  std::ifstream f(nome, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
void escreve_ficheiro(const std::string &nome, const std::string &conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}
bool existe(const std::string &nome) {
  struct stat st;
  return lstat(nome.c_str(), &st) == 0;
}

// A board and its game, built from a settings file of these values.
struct mesa {
  std::unique_ptr<mapa_jogo> mapa;
  std::unique_ptr<partida> jogo;
  mesa(int colunas, int linhas, int bombas) {
    mapa = acesso_mapa::novo(colunas, linhas, bombas);
    jogo = std::make_unique<partida>(*mapa);
    jogo->nova();
  }
  // One act: 'U' uncover, 'F' flag, 'C' chord.
  void faz(char acto, int c, int l, long long agora = 0) {
    if (acto == 'U') jogo->descobre(c, l, agora);
    if (acto == 'F') jogo->alterna_bandeira(c, l, agora);
    if (acto == 'C') jogo->acorde(c, l, agora);
  }
};

struct acto {
  char tipo;
  int c, l;
};

// Everything a player can see of a board and its game, as text.
std::string retrato(const mesa &m) {
  std::ostringstream s;
  for (const std::string &l : acesso_mapa::estados(*m.mapa)) s << l << "\n";
  for (int l = 0; l < m.mapa->get_n_linhas(); l++) {
    for (int c = 0; c < m.mapa->get_n_colunas(); c++) s << m.mapa->valor_bloco(c, l) << ",";
    s << "\n";
  }
  const estado_partida &e = m.jogo->estado;
  s << "bombas " << m.mapa->get_bombas_total() << " bandeiras " << m.mapa->get_n_bandeiras()
    << " vazios " << m.mapa->get_espacos_vazios() << " fim " << e.fim_jogo << " tempo " << e.tempo
    << " tamanho " << e.tamanho_jogo << " dificuldade " << e.dificuldade_jogo << " sem_palpites "
    << e.sem_palpites << " pista_usada " << e.pista_usada;
  return s.str();
}

// `origem`'s game kept, written, read back and put on `destino`'s board.
void continua(const mesa &origem, mesa &destino) {
  jogo_guardado j, lido;
  ASSERT_TRUE(tira_jogo(*origem.mapa, origem.jogo->estado, j));
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(texto_jogo(j), lido, motivo)) << motivo << "\n" << texto_jogo(j);
  repoe_jogo(lido, *destino.mapa, *destino.jogo);
}

class JogoGuardado : public DirTemporario {
 protected:
  // The slot a test's game owned is not the next test's.
  void SetUp() override {
    DirTemporario::SetUp();
    larga_jogo_guardado();
  }
  void TearDown() override {
    larga_jogo_guardado();
    DirTemporario::TearDown();
  }
};

TEST_F(JogoGuardado, PositionsComeBackExactlyAndPlayOnAsTheGameLeftDoes) {
  // The game's mode and hint come back too, into a game of the other mode.
  struct caso {
    const char *nome;
    std::vector<acto> antes, depois;
    bool sem_palpites, pista_usada;
  } casos[] = {
      {"a flood, a right flag and a wrong one",
       {{'U', 2, 0}, {'F', 0, 0}, {'F', 0, 1}},
       {{'F', 0, 1}, {'U', 0, 2}},
       true,
       true},
      {"the first uncovering on a flag: mines laid, nothing uncovered",
       {{'F', 1, 1}, {'U', 1, 1}},
       {{'F', 1, 1}, {'U', 2, 0}, {'U', 0, 2}},
       true,
       false},
      {"a chord around a satisfied number, then a loss",
       {{'U', 2, 0}, {'F', 0, 0}, {'C', 1, 0}},
       {{'U', 3, 2}},
       false,
       true},
      {"a wrong flag makes the chord lose",
       {{'U', 2, 0}, {'F', 0, 1}},
       {{'C', 1, 0}},
       false,
       false},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    mesa deixada(4, 3, 2);
    deixada.jogo->set_coloca_minas(
        [](mapa_jogo &m, int, int) { acesso_mapa::poe_minas(m, MINAS); });
    deixada.jogo->estado.sem_palpites = k.sem_palpites;
    deixada.jogo->estado.pista_usada = k.pista_usada;
    for (const acto &a : k.antes) deixada.faz(a.tipo, a.c, a.l, 1500 * MS);
    deixada.jogo->actualiza_tempo(2345 * MS);
    // Continued on a board the settings made another size.
    mesa continuada(10, 10, 15);
    continuada.jogo->estado.sem_palpites = !k.sem_palpites;
    continuada.jogo->estado.pista_usada = !k.pista_usada;
    continua(deixada, continuada);
    EXPECT_EQ(retrato(continuada), retrato(deixada));
    // The game left's clock stands still over the quit and the start, as the
    // continued one's does until its next act.
    deixada.jogo->pausa(2345 * MS);
    deixada.jogo->retoma(3000 * MS);
    for (const acto &a : k.depois) {
      deixada.faz(a.tipo, a.c, a.l, 3000 * MS);
      continuada.faz(a.tipo, a.c, a.l, 3000 * MS);
    }
    EXPECT_NE(continuada.jogo->estado.fim_jogo, EM_JOGO);
    EXPECT_EQ(retrato(continuada), retrato(deixada));
  }
}

// A seeded game of the board's own random mines, played a while, continued,
// then won on both boards alike: the win carries the saved size and difficulty.
TEST_F(JogoGuardado, ASeededGameContinuedIsWonWithItsOwnSizeAndDifficulty) {
  srand(7);
  mesa deixada(8, 9, 10);  // size 0, difficulty 1: 10 mines
  deixada.faz('U', 4, 4, 0);
  int flags = 0;
  for (int c = 0; c < 8 && flags < 3; c++)
    for (int l = 0; l < 9 && flags < 3; l++)
      if (deixada.mapa->aberto(c, l) == BLOCO_FECHADO && deixada.mapa->existe_bomba(c, l)) {
        deixada.faz('F', c, l, MS);
        flags++;
      }
  deixada.jogo->actualiza_tempo(61234 * MS);
  ASSERT_EQ(deixada.jogo->estado.fim_jogo, EM_JOGO);
  mesa continuada(29, 27, 195);  // size 4, difficulty 4
  continua(deixada, continuada);
  EXPECT_EQ(retrato(continuada), retrato(deixada));
  EXPECT_EQ(continuada.jogo->estado.tamanho_jogo, 0);
  EXPECT_EQ(continuada.jogo->estado.dificuldade_jogo, 1);
  EXPECT_EQ(continuada.jogo->estado.tempo, 61234);
  deixada.jogo->pausa(61234 * MS);
  deixada.jogo->retoma(70000 * MS);
  for (int c = 0; c < 8; c++)
    for (int l = 0; l < 9; l++)
      if (!deixada.mapa->existe_bomba(c, l)) {
        deixada.faz('U', c, l, 70000 * MS);
        continuada.faz('U', c, l, 70000 * MS);
      }
  EXPECT_EQ(continuada.jogo->estado.fim_jogo, GANHO);
  EXPECT_EQ(continuada.jogo->estado.tempo, 61234);
  EXPECT_EQ(retrato(continuada), retrato(deixada));
}

TEST_F(JogoGuardado, OnlyAGameInProgressIsKept) {
  mesa m(4, 3, 2);
  m.jogo->set_coloca_minas([](mapa_jogo &t, int, int) { acesso_mapa::poe_minas(t, MINAS); });
  jogo_guardado j;
  m.faz('F', 0, 0);
  EXPECT_FALSE(tira_jogo(*m.mapa, m.jogo->estado, j)) << "flags only: no mines yet";
  m.faz('U', 2, 0);
  EXPECT_TRUE(tira_jogo(*m.mapa, m.jogo->estado, j));
  m.faz('U', 0, 2);
  ASSERT_EQ(m.jogo->estado.fim_jogo, GANHO);
  EXPECT_FALSE(tira_jogo(*m.mapa, m.jogo->estado, j)) << "won";
  m.jogo->nova();
  m.faz('U', 2, 0);
  m.faz('U', 3, 2);
  ASSERT_EQ(m.jogo->estado.fim_jogo, PERDIDO);
  EXPECT_FALSE(tira_jogo(*m.mapa, m.jogo->estado, j)) << "lost";
}

TEST_F(JogoGuardado, AContinuedClockWaitsForTheNextActOnTheBoard) {
  mesa deixada(4, 3, 2);
  deixada.jogo->set_coloca_minas([](mapa_jogo &t, int, int) { acesso_mapa::poe_minas(t, MINAS); });
  deixada.faz('U', 2, 0, 0);
  deixada.jogo->actualiza_tempo(5000 * MS);
  mesa m(4, 3, 2);
  continua(deixada, m);
  partida &p = *m.jogo;
  p.actualiza_tempo(90000 * MS);
  p.pausa(91000 * MS);  // the options menu opens and closes
  p.retoma(92000 * MS);
  EXPECT_FALSE(p.relogio_a_correr());
  m.faz('U', -1, 0, 93000 * MS);  // outside the board
  m.faz('C', 4, 0, 93000 * MS);
  p.actualiza_tempo(94000 * MS);
  EXPECT_EQ(p.estado.tempo, 5000);
  m.faz('F', 0, 0, 100000 * MS);  // a flag is an act too
  EXPECT_TRUE(p.relogio_a_correr());
  p.actualiza_tempo(100250 * MS);
  EXPECT_EQ(p.estado.tempo, 5250);
}

// The continued game is played once: the next new game, and the settings
// written at exit, are the board the player had before it.
TEST_F(JogoGuardado, TheNextNewGameIsTheSettingsBoardNotTheContinuedOne) {
  mesa deixada(4, 3, 2);
  deixada.jogo->set_coloca_minas([](mapa_jogo &t, int, int) { acesso_mapa::poe_minas(t, MINAS); });
  deixada.faz('U', 2, 0);
  mesa m(10, 10, 15);  // size 1, difficulty 1
  continua(deixada, m);
  EXPECT_EQ(m.mapa->get_n_colunas(), 4);
  EXPECT_TRUE(m.mapa->get_dimensoes_mudaram());
  EXPECT_EQ(m.mapa->get_tamanho_mapa(), 1) << "the options menu still marks the player's choice";
  EXPECT_EQ(m.mapa->get_dificuldade(), 1);
  m.jogo->nova();
  EXPECT_EQ(m.mapa->get_n_colunas(), 10);
  EXPECT_EQ(m.mapa->get_n_linhas(), 10);
  EXPECT_EQ(m.mapa->get_bombas_total(), 14);
  EXPECT_EQ(m.jogo->estado.tamanho_jogo, 1);

  mesa n(10, 10, 15);
  continua(deixada, n);
  ASSERT_TRUE(n.mapa->acaba());
  EXPECT_NE(le_ficheiro(FICHEIRO_OPCOES).find("n_colunas=10\nn_linhas=10\nn_bombas=14\n"),
            std::string::npos)
      << le_ficheiro(FICHEIRO_OPCOES);

  mesa o(10, 10, 15);
  continua(deixada, o);
  o.mapa->set_tamanho_mapa(3);  // picked in the menu during the continued game
  o.jogo->nova();
  EXPECT_EQ(o.mapa->get_n_colunas(), 22);
  EXPECT_EQ(o.mapa->get_n_linhas(), 20);
}

// 5 x 3 at difficulty 0 (1 mine, flagged at the top left); three cells
// uncovered, eleven mine-free cells still to uncover; a no-guess game, no
// hint, not a replay, not paused, its first cell (2, 1).
const std::string BASE =
    "brastavel-jogo 3\n"
    "# a comment\n"
    "colunas=5\nlinhas=3\ntamanho=0\ndificuldade=0\ntempo=4321\n"
    "minas=1\nbandeiras=0\npor_descobrir=11\nsem_palpites=1\npista_usada=0\n"
    "repetido=0\nem_pausa=0\npersonalizado=0\nprimeira_coluna=2\nprimeira_linha=1\n"
    "F1...\n"
    "11...\n"
    ".....\n";
// The same game as the build before wrote it: no replay, pause, custom board
// or first cell.
const std::string BASE_2 =
    "brastavel-jogo 2\n"
    "# a comment\n"
    "colunas=5\nlinhas=3\ntamanho=0\ndificuldade=0\ntempo=4321\n"
    "minas=1\nbandeiras=0\npor_descobrir=11\nsem_palpites=1\npista_usada=0\n"
    "F1...\n"
    "11...\n"
    ".....\n";
// A custom board (2 mines on 5 x 3, no difficulty's count) with a question
// mark on a mine-free cell and one on a mine.
const std::string PERSONALIZADO =
    "brastavel-jogo 3\n"
    "colunas=5\nlinhas=3\ntamanho=0\ndificuldade=0\ntempo=4321\n"
    "minas=2\nbandeiras=1\npor_descobrir=10\nsem_palpites=0\npista_usada=0\nrepetido=0\n"
    "em_pausa=0\npersonalizado=1\n"
    "F1...\n"
    "11.q.\n"
    "....Q\n";
// The same game as the previous build wrote it: no mode, no hint.
const std::string BASE_1 =
    "brastavel-jogo 1\n"
    "# a comment\n"
    "colunas=5\nlinhas=3\ntamanho=0\ndificuldade=0\ntempo=4321\n"
    "minas=1\nbandeiras=0\npor_descobrir=11\n"
    "F1...\n"
    "11...\n"
    ".....\n";

TEST_F(JogoGuardado, TheDocumentedFormatReadsAsWritten) {
  jogo_guardado j;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, j, motivo)) << motivo;
  EXPECT_EQ(j.colunas, 5);
  EXPECT_EQ(j.linhas, 3);
  EXPECT_EQ(j.tamanho_mapa, 0);
  EXPECT_EQ(j.dificuldade, 0);
  EXPECT_EQ(j.tempo, 4321);
  EXPECT_TRUE(j.sem_palpites);
  EXPECT_FALSE(j.pista_usada);
  auto celula = [&](int c, int l) { return j.celulas[c * 3 + l]; };
  EXPECT_EQ(celula(0, 0).estado, BLOCO_PROTEGIDO);
  EXPECT_EQ(celula(0, 0).valor, BOMBA);
  EXPECT_EQ(celula(1, 0).estado, BLOCO_ABERTO);
  EXPECT_EQ(celula(1, 0).valor, 1);
  EXPECT_EQ(celula(1, 1).valor, 1);
  EXPECT_EQ(celula(1, 2).estado, BLOCO_FECHADO);
  EXPECT_EQ(celula(1, 2).valor, 0);
  EXPECT_FALSE(j.repetido);
  EXPECT_FALSE(j.em_pausa);
  EXPECT_EQ(j.primeira_coluna, 2);
  EXPECT_EQ(j.primeira_linha, 1);
  std::string escrito = texto_jogo(j);
  EXPECT_EQ(escrito.substr(0, 17), "brastavel-jogo 3\n");
  jogo_guardado outra;
  ASSERT_TRUE(le_texto_jogo(escrito, outra, motivo)) << motivo;
  EXPECT_EQ(texto_jogo(outra), escrito);
}

// A game the previous build kept is continued as an ordinary game with no
// hint (what that build could play), and written back in the new version.
TEST_F(JogoGuardado, APreviousVersionsFileIsAnOrdinaryGameWithNoHint) {
  jogo_guardado j, novo;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE_1, j, motivo)) << motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, novo, motivo)) << motivo;
  EXPECT_FALSE(j.sem_palpites);
  EXPECT_FALSE(j.pista_usada);
  novo.sem_palpites = false;
  novo.primeira_coluna = novo.primeira_linha = -1;
  EXPECT_EQ(texto_jogo(j), texto_jogo(novo));
  mesa m(4, 3, 2);
  m.jogo->estado.sem_palpites = m.jogo->estado.pista_usada = true;
  repoe_jogo(j, *m.mapa, *m.jogo);
  EXPECT_FALSE(m.jogo->estado.sem_palpites);
  EXPECT_FALSE(m.jogo->estado.pista_usada);
}

// The build before's file: not a replay, not paused, its first cell not
// known (a second chance after it starts with every cell covered); written
// back without the first cell, and read so again.
TEST_F(JogoGuardado, TheBuildBeforesFileIsNotPausedNorAReplay) {
  jogo_guardado j;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE_2, j, motivo)) << motivo;
  EXPECT_TRUE(j.sem_palpites);
  EXPECT_FALSE(j.repetido);
  EXPECT_FALSE(j.em_pausa);
  EXPECT_FALSE(j.personalizado);
  EXPECT_EQ(j.primeira_coluna, -1);
  EXPECT_EQ(j.primeira_linha, -1);
  std::string escrito = texto_jogo(j);
  EXPECT_EQ(escrito.find("primeira_"), std::string::npos) << escrito;
  jogo_guardado outra;
  ASSERT_TRUE(le_texto_jogo(escrito, outra, motivo)) << motivo;
  EXPECT_TRUE(mesmo_jogo(j, outra));
}

// A game quit while paused comes back paused, its board hidden until the
// player resumes it, then its clock runs from the saved time; a replay comes
// back unranked with its first cell, for another second chance.
TEST_F(JogoGuardado, APausedReplayComesBackPausedUnrankedWithItsFirstCell) {
  mesa m(4, 3, 2);
  m.jogo->set_coloca_minas([](mapa_jogo &mp, int, int) { acesso_mapa::poe_minas(mp, MINAS); });
  m.faz('U', 2, 0, 0);
  m.faz('U', 0, 0, 0);  // the mine: lost
  ASSERT_TRUE(m.jogo->repete());
  m.faz('F', 0, 2, 100 * MS);  // the clock starts at this act
  ASSERT_TRUE(m.jogo->pausa_jogador(600 * MS));
  jogo_guardado j;
  ASSERT_TRUE(tira_jogo(*m.mapa, m.jogo->estado, j));
  EXPECT_TRUE(j.em_pausa);
  EXPECT_TRUE(j.repetido);
  jogo_guardado lido;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(texto_jogo(j), lido, motivo)) << motivo;
  EXPECT_TRUE(mesmo_jogo(j, lido));
  EXPECT_EQ(lido.tempo, 500);
  mesa o(4, 3, 2);
  repoe_jogo(lido, *o.mapa, *o.jogo);
  EXPECT_TRUE(o.jogo->pausado());
  EXPECT_STREQ(nao_classificado(o.jogo->estado), "the same board was played again");
  o.faz('U', 3, 2, 1000 * MS);
  EXPECT_EQ(o.jogo->estado.fim_jogo, EM_JOGO) << "no act counts while paused";
  o.jogo->retoma_jogador(5000 * MS);
  o.jogo->actualiza_tempo(5250 * MS);
  EXPECT_EQ(o.jogo->estado.tempo, 750);
  o.faz('U', 0, 0, 5300 * MS);
  ASSERT_TRUE(o.jogo->repete());
  EXPECT_EQ(acesso_mapa::estados(*o.mapa), (texto{"#100", "#111", "####"}))
      << "the first cell (2, 0) kept through the file";
}

std::string troca(std::string t, const std::string &de, const std::string &para);

// A custom board's game keeps its mine count (no difficulty's) and its
// question marks, and comes back with both on the board and in the game.
TEST_F(JogoGuardado, ACustomBoardAndItsQuestionMarksComeBack) {
  jogo_guardado j;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(PERSONALIZADO, j, motivo)) << motivo;
  EXPECT_TRUE(j.personalizado);
  ASSERT_EQ(j.interrogadas.size(), 15u);
  EXPECT_EQ(j.interrogadas[3 * 3 + 1], 1);  // column 4, row 2: 'q'
  EXPECT_EQ(j.interrogadas[4 * 3 + 2], 1);  // column 5, row 3: 'Q', a mine
  EXPECT_EQ(j.celulas[4 * 3 + 2].valor, BOMBA);
  EXPECT_EQ(j.celulas[4 * 3 + 2].estado, BLOCO_FECHADO);
  mesa m(5, 3, 1);
  repoe_jogo(j, *m.mapa, *m.jogo);
  EXPECT_TRUE(m.jogo->estado.personalizado);
  EXPECT_STREQ(nao_classificado(m.jogo->estado), "a custom board");
  EXPECT_TRUE(m.mapa->interrogada(3, 1));
  EXPECT_TRUE(m.mapa->interrogada(4, 2));
  EXPECT_FALSE(m.mapa->interrogada(2, 1));
  jogo_guardado tirado;
  ASSERT_TRUE(tira_jogo(*m.mapa, m.jogo->estado, tirado));
  EXPECT_TRUE(mesmo_jogo(j, tirado));
  const std::string escrito = texto_jogo(tirado);
  EXPECT_NE(escrito.find("personalizado=1\nF1...\n11.q.\n....Q\n"), std::string::npos) << escrito;
  // A question mark taken off is another game for the saving rhythm.
  m.mapa->marca_interrogacao(3, 1, false);
  ASSERT_TRUE(tira_jogo(*m.mapa, m.jogo->estado, tirado));
  EXPECT_FALSE(mesmo_jogo(j, tirado));

  const struct {
    std::string texto;
    const char *motivo;
  } recusados[] = {
      {troca(PERSONALIZADO, "personalizado=1", "personalizado=2"),
       "personalizado=2 is outside 0..1"},
      {troca(PERSONALIZADO, "personalizado=1", "personalizado=0"), "2 mines where difficulty 0"},
      {troca(troca(PERSONALIZADO, "minas=2\nbandeiras=1", "minas=7\nbandeiras=6"), "11.q.",
             "11.Q."),
       "minas=7 is outside 1..6"},
  };
  for (const auto &k : recusados) {
    jogo_guardado r;
    EXPECT_FALSE(le_texto_jogo(k.texto, r, motivo)) << k.motivo;
    EXPECT_NE(motivo.find(k.motivo), std::string::npos) << motivo;
  }
}

std::string troca(std::string t, const std::string &de, const std::string &para) {
  size_t p = t.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  return p == std::string::npos ? t : t.replace(p, de.size(), para);
}

TEST_F(JogoGuardado, DamagedForeignAndHostileTextsAreRefusedWithTheirReason) {
  const std::string sem_versao = BASE.substr(17);
  struct caso {
    std::string texto;
    const char *motivo;
  } casos[] = {
      {"", "empty"},
      {BASE.substr(0, BASE.size() - 1), "cut short: the last line has no end"},
      {BASE.substr(0, BASE.size() - 6), "cut short: 2 of 3 rows"},
      {BASE.substr(0, 60), "cut short"},
      {"brastavel-jogo 4\n" + sem_versao, "another version"},
      {troca(BASE, "repetido=0", "repetido=2"), "repetido=2 is outside 0..1"},
      {troca(BASE, "em_pausa=0", "em_pausa=3"), "em_pausa=3 is outside 0..1"},
      {troca(BASE, "em_pausa=0\n", ""), "is not em_pausa=<number>"},
      {troca(BASE, "primeira_coluna=2", "primeira_coluna=5"), "primeira_coluna=5 is outside 0..4"},
      {troca(BASE, "primeira_linha=1", "primeira_linha=3"), "primeira_linha=3 is outside 0..2"},
      {troca(BASE, "primeira_linha=1\n", ""), "is not primeira_linha=<number>"},
      {troca(BASE, "primeira_coluna=2\nprimeira_linha=1", "primeira_coluna=0\nprimeira_linha=0"),
       "the first cell uncovered holds a mine"},
      {"brastavel-jogo 1.5\n" + sem_versao, "another version"},
      {troca(BASE, "sem_palpites=1\npista_usada=0\n", ""), "is not sem_palpites=<number>"},
      {troca(BASE, "pista_usada=0\n", ""), "is not pista_usada=<number>"},
      {troca(BASE, "sem_palpites=1\npista_usada=0", "pista_usada=0\nsem_palpites=1"),
       "is not sem_palpites=<number>"},
      {troca(BASE, "sem_palpites=1", "sem_palpites=2"), "sem_palpites=2 is outside 0..1"},
      {troca(BASE, "pista_usada=0", "pista_usada=10"), "pista_usada=10 is outside 0..1"},
      {troca(BASE_1, "por_descobrir=11\n", "por_descobrir=11\nsem_palpites=1\npista_usada=0\n"),
       "more than the board's 3 rows"},
      {troca(BASE, "brastavel-jogo 3", "brastavel-jogo 1"), "more than the board's 3 rows"},
      {troca(BASE, "brastavel-jogo 3", "brastavel-jogo 2"), "more than the board's 3 rows"},
      {troca(BASE, "personalizado=0\n", ""), "is not personalizado=<number>"},
      {"GIF89a\n" + sem_versao, "not a saved game"},
      {"tamanho=240\nn_colunas=10\n", "not a saved game"},
      {troca(BASE, "\n", "\r\n"), "line 1 is not text"},
      {troca(BASE, "tempo=4321",
             std::string("tempo=43\0"
                         "21",
                         10)),
       "line 7 is not text"},
      {troca(BASE, "# a comment", std::string(200, '#')), "line 2 is not text"},
      {BASE + std::string(5000, '.'), "larger than any saved game"},
      {troca(BASE, "tempo=4321\n", ""), "is not tempo=<number>"},
      {troca(BASE, "tempo=4321\n", "tempo=4321\ntempo=4321\n"), "is not minas=<number>"},
      {troca(BASE, "colunas=5", "colunas=-5"), "is not colunas=<number>"},
      {troca(BASE, "colunas=5", "colunas=05"), "is not colunas=<number>"},
      {troca(BASE, "colunas=5", "colunas= 5"), "is not colunas=<number>"},
      {troca(BASE, "colunas=5", "colunas=4294967301"), "is not colunas=<number>"},
      {troca(BASE, "colunas=5", "Colunas=5"), "is not colunas=<number>"},
      {troca(BASE, "colunas=5", "colunas=38"), "colunas=38 is outside 1..37"},
      {troca(BASE, "colunas=5", "colunas=0"), "colunas=0 is outside 1..37"},
      {troca(BASE, "linhas=3", "linhas=36"), "linhas=36 is outside 1..35"},
      {troca(BASE, "tamanho=0", "tamanho=5"), "tamanho=5 is outside 0..4"},
      {troca(BASE, "dificuldade=0", "dificuldade=9"), "dificuldade=9 is outside 0..4"},
      {troca(BASE, "tempo=4321", "tempo=1000000000"), "is not tempo=<number>"},
      {troca(BASE, "tamanho=0", "tamanho=1"), "size 1 is not the size of a 5 x 3 board"},
      {troca(BASE, "minas=1", "minas=3"), "3 mines where difficulty 0 deals 1 on 5 x 3"},
      {troca(troca(BASE, "dificuldade=0", "dificuldade=4"), "minas=1", "minas=3"),
       "the board holds 1 mine, not minas=3"},
      {troca(BASE, "bandeiras=0", "bandeiras=2"), "bandeiras=2 is outside 0..1"},
      {troca(BASE, "F1...", "*1..."), "do not leave bandeiras=0 of 1"},
      {troca(BASE, "11...", "11.f."), "2 flags on the board do not leave bandeiras=0 of 1"},
      {troca(BASE, "bandeiras=0", "bandeiras=1"), "1 flag on the board does not leave bandeiras=1"},
      {troca(BASE, "por_descobrir=11", "por_descobrir=10"),
       "11 mine-free cells are still to uncover"},
      {troca(BASE, ".....\n", "....*\n"), "the board holds 2 mines, not minas=1"},
      {troca(BASE, "F1...", "F2..."), "column 2, row 1 shows 2 but has 1 mine around it"},
      {troca(BASE, "11...", "10..."), "column 2, row 2 shows 0 but has 1"},
      {troca(BASE, "F1...", "F1.."), "row 1 has 4 cells, not 5"},
      {troca(BASE, "F1...", "F"), "row 1 has 1 cell, not 5"},
      {troca(BASE, "F1...", "F1...."), "row 1 has 6 cells, not 5"},
      {troca(BASE, "F1...", "F1.x."), "row 1 holds 'x', which is no cell"},
      {troca(BASE, "F1...", "F19.."), "row 1 holds '9'"},
      {troca(BASE, "F1...", "#1..."), "row 1 holds '#'"},
      {BASE + ".....\n", "line 21: more than the board's 3 rows"},
      {BASE + "\n", "more than the board's 3 rows"},
      {troca(troca(BASE, "por_descobrir=11", "por_descobrir=0"), "F1...\n11...\n.....",
             "F1000\n11000\n00000"),
       "already won"},
  };
  for (const caso &k : casos) {
    jogo_guardado j;
    std::string motivo;
    EXPECT_FALSE(le_texto_jogo(k.texto, j, motivo)) << k.motivo;
    EXPECT_NE(motivo.find(k.motivo), std::string::npos)
        << "expected \"" << k.motivo << "\", got \"" << motivo << "\"";
  }
  // A board of one row: the reason ends in the singular.
  jogo_guardado j;
  std::string motivo;
  EXPECT_FALSE(le_texto_jogo(
      troca(troca(troca(troca(BASE, "linhas=3", "linhas=1"), "dificuldade=0", "dificuldade=4"),
                  "por_descobrir=11", "por_descobrir=3"),
            "primeira_linha=1", "primeira_linha=0"),
      j, motivo));
  const std::string fim = "line 19: more than the board's 1 row";
  EXPECT_TRUE(motivo.size() >= fim.size() &&
              motivo.compare(motivo.size() - fim.size(), fim.size(), fim) == 0)
      << motivo;
}

// A board of the largest size and the longest time, within the file's bounds.
TEST_F(JogoGuardado, TheLargestBoardFitsTheFileBound) {
  mesa m(37, 35, 323);  // 1,295 cells at difficulty 4: 323 mines
  srand(3);
  m.faz('U', 18, 17);
  for (int c = 0; c < 37; c += 3) m.faz('F', c, 0);
  m.jogo->estado.tempo = 2000000000;  // a clock left running for weeks
  jogo_guardado j;
  ASSERT_TRUE(tira_jogo(*m.mapa, m.jogo->estado, j));
  EXPECT_EQ(j.tempo, MAX_TEMPO_JOGO);
  std::string t = texto_jogo(j);
  EXPECT_LE(t.size(), MAX_BYTES_JOGO);
  jogo_guardado lido;
  std::string motivo;
  EXPECT_TRUE(le_texto_jogo(t, lido, motivo)) << motivo;
}

TEST_F(JogoGuardado, TheFileIsReadLeftInPlaceAndRemovedOnRequest) {
  jogo_guardado j;
  EXPECT_EQ(le_jogo_guardado(j), SEM_JOGO_GUARDADO);
  EXPECT_TRUE(apaga_jogo_guardado()) << "nothing to remove is no failure";
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, j, motivo)) << motivo;
  ASSERT_TRUE(grava_jogo(j));
  EXPECT_EQ(le_ficheiro(FICHEIRO_JOGO), texto_jogo(j));
  jogo_guardado lido;
  EXPECT_EQ(le_jogo_guardado(lido), JOGO_GUARDADO_LIDO);
  EXPECT_EQ(texto_jogo(lido), texto_jogo(j));
  EXPECT_TRUE(existe(FICHEIRO_JOGO)) << "left in place: the continued game's own file now";
  EXPECT_TRUE(apaga_jogo_guardado());
  EXPECT_FALSE(existe(FICHEIRO_JOGO));
}

TEST_F(JogoGuardado, AFileThatCannotBeContinuedIsSetAsideWithANote) {
  const std::string posto = std::string(FICHEIRO_JOGO) + SUFIXO_POSTO_DE_PARTE;
  struct caso {
    const char *nome;
    void (*prepara)();
    const char *motivo;
  } casos[] = {
      {"damaged", [] { escreve_ficheiro(FICHEIRO_JOGO, troca(BASE, "minas=1", "minas=2")); },
       "2 mines where difficulty 0 deals 1"},
      {"too large", [] { escreve_ficheiro(FICHEIRO_JOGO, std::string(1 << 20, 'x')); },
       "larger than any saved game"},
      {"a FIFO, which must not block the start", [] { ASSERT_EQ(mkfifo(FICHEIRO_JOGO, 0600), 0); },
       "not a plain file"},
      {"a folder", [] { ASSERT_EQ(mkdir(FICHEIRO_JOGO, 0700), 0); }, "not a plain file"},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    escreve_ficheiro(posto, "an older one");
    k.prepara();
    testing::internal::CaptureStderr();
    jogo_guardado j;
    EXPECT_EQ(le_jogo_guardado(j), JOGO_GUARDADO_RECUSADO);
    std::string nota = testing::internal::GetCapturedStderr();
    EXPECT_NE(nota.find(FICHEIRO_JOGO), std::string::npos) << nota;
    EXPECT_NE(nota.find(k.motivo), std::string::npos) << nota;
    EXPECT_NE(nota.find("set aside as"), std::string::npos) << nota;
    EXPECT_FALSE(existe(FICHEIRO_JOGO));
    EXPECT_TRUE(existe(posto));
    std::error_code ec;
    std::filesystem::remove_all(posto, ec);
  }
}

// ---- each running game's own file ----

TEST(LugaresJogo, SlotOneIsJogoTxtTheOthersAreNumbered) {
  EXPECT_EQ(nome_lugar_jogo(1), FICHEIRO_JOGO);
  EXPECT_EQ(nome_lugar_jogo(2), "jogo-2.txt");
  EXPECT_EQ(nome_lugar_jogo(MAX_LUGARES_JOGO), "jogo-16.txt");
}

// The choosing rule: the most recent valid game, a damaged one never.
TEST(LugaresJogo, TheMostRecentValidGameIsChosenAndTheOthersCounted) {
  struct caso {
    const char *nome;
    std::vector<jogo_a_espera> espera;
    int escolhido, outros;
  } casos[] = {
      {"none waiting", {}, 0, 0},
      {"one", {{1, 100, true}}, 1, 0},
      {"the most recent of two, whatever the slots' order", {{1, 100, true}, {2, 200, true}}, 2, 1},
      {"the most recent in a lower slot", {{1, 300, true}, {2, 200, true}}, 1, 1},
      {"a damaged one, even the most recent, is never chosen nor counted",
       {{1, 100, true}, {2, 900, false}, {3, 200, true}},
       3,
       1},
      {"only damaged ones", {{1, 100, false}, {2, 200, false}}, 0, 0},
      {"a tie goes to the lower slot", {{4, 500, true}, {2, 500, true}}, 2, 1},
      {"three valid: two left waiting", {{1, 1, true}, {5, 3, true}, {9, 2, true}}, 5, 2},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    int outros = -1;
    EXPECT_EQ(escolhe_jogo_a_continuar(k.espera, outros), k.escolhido);
    EXPECT_EQ(outros, k.outros);
  }
}

// The coalescing rule: at most one write per interval, no act waiting longer.
TEST(RitmoGravacao, AFastRunOfActsCostsOneWritePerIntervalAndNoneWaitsLonger) {
  const long long I = INTERVALO_GRAVACAO_NS;
  // Each step: an act at `acto` (or none, -1), then whether a write is due
  // at `agora`; when it is, it is done then.
  struct passo {
    long long acto, agora;
    bool devida;
  };
  struct caso {
    const char *nome;
    std::vector<passo> passos;
  } casos[] = {
      {"nothing done, nothing due", {{-1, 0, false}, {-1, 10 * I, false}}},
      {"the first act is written at once", {{5 * MS, 5 * MS, true}}},
      {"an act after a quiet spell is written at once", {{0, 0, true}, {3 * I, 3 * I, true}}},
      {"an act just after a write waits for the interval",
       {{0, 0, true}, {10 * MS, 10 * MS, false}, {-1, I - 1, false}, {-1, I, true}}},
      {"a run of acts: one write when the interval has passed, then quiet",
       {{0, 0, true},
        {1 * MS, 1 * MS, false},
        {50 * MS, 50 * MS, false},
        {200 * MS, 200 * MS, false},
        {-1, I, true},
        {-1, I + 1, false},
        {-1, 5 * I, false}}},
      {"a steady run: a write every interval",
       {{0, 0, true},
        {100 * MS, 100 * MS, false},
        {200 * MS, 200 * MS, false},
        {300 * MS, 300 * MS, true},
        {400 * MS, 400 * MS, false},
        {500 * MS, 500 * MS, false},
        {550 * MS, 550 * MS, true}}},
      {"an act long after the last write, then one at once after",
       {{0, 0, true}, {I + 1, I + 1, true}, {I + 2, I + 2, false}, {-1, 2 * I + 1, true}}},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    ritmo_gravacao r;
    for (size_t i = 0; i < k.passos.size(); i++) {
      const passo &p = k.passos[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      if (p.acto >= 0) r.acto(p.acto);
      EXPECT_EQ(r.devida(p.agora), p.devida);
      if (r.devida(p.agora)) r.gravou(p.agora);
      EXPECT_FALSE(r.devida(p.agora)) << "nothing due just after a write";
    }
  }
}

// Sets a file's last change to `s` seconds after an old date.
void data_de(const std::string &nome, int s) {
  timespec t[2] = {{1000000000 + s, 0}, {1000000000 + s, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, nome.c_str(), t, 0), 0) << nome;
}

// Waiting games: the most recent continued, the damaged set aside, a live
// game's never touched, a note while another waits; one continued at each
// start as each continued game ends.
TEST_F(JogoGuardado, EachStartContinuesTheMostRecentWaitingGameAndSaysAnotherWaits) {
  jogo_guardado a, b;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, a, motivo)) << motivo;
  ASSERT_TRUE(le_texto_jogo(troca(BASE, "tempo=", "tempo=7"), b, motivo)) << motivo;
  ASSERT_NE(texto_jogo(a), texto_jogo(b));
  escreve_ficheiro(FICHEIRO_JOGO, texto_jogo(a));
  escreve_ficheiro("jogo-3.txt", texto_jogo(b));
  escreve_ficheiro("jogo-2.txt", troca(BASE, "minas=1", "minas=2"));
  escreve_ficheiro("jogo-4.txt", texto_jogo(a));  // a live game's
  data_de(FICHEIRO_JOGO, 10);
  data_de("jogo-3.txt", 20);
  data_de("jogo-2.txt", 30);
  data_de("jogo-4.txt", 40);
  tranca_ficheiro vivo("jogo-4.txt", 0);
  ASSERT_TRUE(vivo.obtida());

  testing::internal::CaptureStderr();
  jogo_guardado lido;
  EXPECT_EQ(le_jogo_guardado(lido), JOGO_GUARDADO_LIDO);
  std::string nota = testing::internal::GetCapturedStderr();
  EXPECT_EQ(texto_jogo(lido), texto_jogo(b)) << "the most recent waiting game";
  EXPECT_EQ(caminho_jogo_proprio(), "jogo-3.txt");
  EXPECT_NE(nota.find("another game in progress is waiting for the next start"), std::string::npos)
      << nota;
  EXPECT_NE(nota.find("jogo-2.txt cannot be continued"), std::string::npos) << nota;
  EXPECT_TRUE(existe("jogo-2.txt.damaged"));
  EXPECT_EQ(le_ficheiro("jogo-4.txt"), texto_jogo(a)) << "a live game's file is left alone";
  EXPECT_TRUE(existe(FICHEIRO_JOGO));

  // The continued game writes its own file, no other.
  ASSERT_TRUE(grava_jogo(a));
  EXPECT_EQ(le_ficheiro("jogo-3.txt"), texto_jogo(a));
  // It ends: its file goes, and the next start continues the other.
  EXPECT_TRUE(apaga_jogo_guardado());
  EXPECT_FALSE(existe("jogo-3.txt"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(le_jogo_guardado(lido), JOGO_GUARDADO_LIDO);
  nota = testing::internal::GetCapturedStderr();
  EXPECT_EQ(caminho_jogo_proprio(), FICHEIRO_JOGO);
  EXPECT_EQ(nota.find("another game"), std::string::npos) << "none waits now: " << nota;
  EXPECT_TRUE(apaga_jogo_guardado());
  EXPECT_EQ(le_jogo_guardado(lido), SEM_JOGO_GUARDADO) << "the live game's file is not taken";
}

// A game that continued none claims the lowest slot that neither a live game
// holds nor a waiting game fills.
TEST_F(JogoGuardado, ANewGamesFirstSaveClaimsTheLowestFreeSlot) {
  jogo_guardado a;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, a, motivo)) << motivo;
  escreve_ficheiro(FICHEIRO_JOGO, "waiting\n");  // a waiting game (even a damaged one)
  tranca_ficheiro vivo("jogo-2.txt", 0);         // a live game yet to save
  ASSERT_TRUE(vivo.obtida());
  ASSERT_TRUE(grava_jogo(a));
  EXPECT_EQ(caminho_jogo_proprio(), "jogo-3.txt");
  EXPECT_EQ(le_ficheiro("jogo-3.txt"), texto_jogo(a));
  EXPECT_EQ(le_ficheiro(FICHEIRO_JOGO), "waiting\n");
  EXPECT_FALSE(existe("jogo-2.txt"));
  // Another save: the same file.
  ASSERT_TRUE(grava_jogo(a));
  EXPECT_FALSE(existe("jogo-4.txt"));
}

// Saved after every act: a failure that lasts is said once, not at each act,
// and again once it comes back after a save went through, or at the save at
// exit.
TEST_F(JogoGuardado, TheSameSaveFailureIsSaidOnce) {
  jogo_guardado a;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, a, motivo)) << motivo;
  ASSERT_TRUE(grava_jogo(a));
  ASSERT_EQ(remove(FICHEIRO_JOGO), 0);
  ASSERT_EQ(mkdir(FICHEIRO_JOGO, 0700), 0);
  struct passo {
    bool pasta;   // a folder in the file's place: the save fails
    bool dito;    // a note on stderr
    bool ultima;  // the save at exit: what it loses is said again
  } passos[] = {{true, true, false}, {true, false, false},  {true, false, false},
                {true, true, true},  {false, false, false}, {true, true, false},
                {false, false, true}};
  for (size_t i = 0; i < sizeof passos / sizeof passos[0]; i++) {
    SCOPED_TRACE("save " + std::to_string(i + 1));
    if (!passos[i].pasta && existe(FICHEIRO_JOGO)) {
      ASSERT_EQ(rmdir(FICHEIRO_JOGO), 0);
    }
    if (passos[i].pasta && !existe(FICHEIRO_JOGO)) {
      ASSERT_EQ(mkdir(FICHEIRO_JOGO, 0700), 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(grava_jogo(a, passos[i].ultima), !passos[i].pasta);
    std::string nota = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nota.find("cannot save the game in progress") != std::string::npos, passos[i].dito)
        << nota;
    if (!passos[i].pasta) {
      ASSERT_EQ(remove(FICHEIRO_JOGO), 0);
    }
  }
}

// A folder that could not be made is the cause said, not other games.
TEST_F(JogoGuardado, ASaveWithNoFolderSaysSo) {
  std::string pasta = (dir() / "sem/brastavel").string();
  jogo_guardado a;
  std::string motivo;
  ASSERT_TRUE(le_texto_jogo(BASE, a, motivo)) << motivo;
  usa_pastas(pasta, "");
  larga_jogo_guardado();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(grava_jogo(a));
  std::string nota = testing::internal::GetCapturedStderr();
  usa_pastas("", "");
  EXPECT_NE(nota.find("the folder " + pasta + "/ is not there (it could not be made)"),
            std::string::npos)
      << nota;
  EXPECT_EQ(nota.find("other games"), std::string::npos) << nota;
}

}  // namespace
