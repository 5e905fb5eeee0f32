// SPDX-License-Identifier: MIT
// The statistics file: its text both ways, the hostile lines it leaves out
// one by one, every figure the rules can write read back, a damaged file and
// damaged lines set aside, and games ending at the same moment all counted.
#include "estatisticas.h"
#include "jogador.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dir_temporario.h"
#include "figuras.h"
#include "jogo_guardado.h"
#include "pastas.h"
#include "substituicao.h"

namespace {

const std::string CABECA = "brastavel-statistics 1\n";

std::string le(const std::string &nome) {
  std::ifstream f(nome);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(TextoEstatisticas, RoundTripKeepsEveryBoardApart) {
  tabela_estatisticas t;
  conta_partida(t[{16, 14, 40, false}], {true, false, 83450, 50});
  conta_partida(t[{16, 14, 40, true}], {false, true, 0, 0});
  conta_partida(t[{37, 35, 300, false}], {true, true, 1000, 7});  // a custom board
  std::string texto = texto_estatisticas(t), motivo;
  EXPECT_EQ(texto.rfind(CABECA, 0), 0u);
  tabela_estatisticas lida;
  std::vector<linha_recusada> recusadas;
  ASSERT_TRUE(le_texto_estatisticas(texto, lida, motivo, recusadas)) << motivo;
  EXPECT_TRUE(recusadas.empty());
  ASSERT_EQ(lida.size(), 3u);
  EXPECT_EQ(texto_estatisticas(lida), texto);
  const chave_tabuleiro normal{16, 14, 40, false}, sem_palpites{16, 14, 40, true};
  EXPECT_EQ(lida[normal].melhor_tempo_ms, 83450);
  EXPECT_EQ(lida[sem_palpites].com_pista, 1);
}

// What is no statistics file at all is refused whole, keeping nothing.
TEST(TextoEstatisticas, RefusesWhatIsNoStatisticsFile) {
  const std::string BOA = "16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n";
  const struct {
    const char *porque;
    std::string texto;
  } CASOS[] = {
      {"empty", ""},
      {"no version line", BOA},
      {"another version", "brastavel-statistics 2\n" + BOA},
  };
  for (const auto &c : CASOS) {
    tabela_estatisticas t;
    std::vector<linha_recusada> recusadas;
    std::string motivo;
    EXPECT_FALSE(le_texto_estatisticas(c.texto, t, motivo, recusadas)) << c.porque;
    EXPECT_TRUE(t.empty() && recusadas.empty()) << c.porque;
    EXPECT_FALSE(motivo.empty()) << c.porque;
  }
}

// A bad board line costs that line only: the boards around it are read, and
// it is listed with its number and why.
TEST(TextoEstatisticas, ABadLineCostsThatLineOnly) {
  const std::string ANTES = "8 9 7 0 3 1 0 1 0 1 5000 5000 900\n";
  const std::string BOA = "16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n";
  const struct {
    const char *porque;
    std::string linha;
  } CASOS[] = {
      {"twelve numbers", "16 14 40 0 12 5 1 4 2 3 83450 600000\n"},
      {"fourteen", "16 14 40 0 12 5 1 4 2 3 83450 600000 1234 1\n"},
      {"two spaces", "16  14 40 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"a letter", "16 14 4x 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"a number too long", "16 14 40 0 1234567890123456789 5 1 4 2 3 83450 600000 1234\n"},
      {"mode 2", "16 14 40 2 12 5 1 4 2 3 83450 600000 1234\n"},
      {"no columns", "0 14 40 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"mines fill the board", "4 4 16 0 1 0 0 0 0 0 -1 0 0\n"},
      {"more wins than games", "16 14 40 0 4 5 1 4 2 3 83450 600000 1234\n"},
      {"a streak beyond the best", "16 14 40 0 12 5 1 4 4 3 83450 600000 1234\n"},
      {"wins hinted beyond the hints", "16 14 40 0 12 5 0 4 2 3 83450 600000 1234\n"},
      {"no best with wins", "16 14 40 0 12 5 1 4 2 3 -1 600000 1234\n"},
      {"a best time past the bound", "16 14 40 0 1 1 0 1 1 1 1000000000 1000000000 1\n"},
      {"a sum under the best", "16 14 40 0 12 5 1 4 2 3 83450 1000 1234\n"},
      {"a best 3BV/s without wins", "16 14 40 0 12 0 0 0 0 0 -1 0 5\n"},
      {"a negative best 3BV/s", "16 14 40 0 12 5 1 4 2 3 83450 600000 -1\n"},
      {"the board again", ANTES},
      {"a NUL", std::string("16 14 40 0 12 5 1 4 2 3 83450 600000 12\0"
                            "4\n",
                            42)},
  };
  for (const auto &c : CASOS) {
    tabela_estatisticas t;
    std::vector<linha_recusada> recusadas;
    std::string motivo;
    ASSERT_TRUE(
        le_texto_estatisticas(CABECA + ANTES + c.linha + "# after\n" + BOA, t, motivo, recusadas))
        << c.porque << ": " << motivo;
    EXPECT_EQ(t.size(), 2u) << c.porque;
    EXPECT_EQ((t[{8, 9, 7, false}].jogadas), 3) << c.porque;
    EXPECT_EQ((t[{16, 14, 40, false}].melhor_tempo_ms), 83450) << c.porque;
    ASSERT_EQ(recusadas.size(), 1u) << c.porque;
    EXPECT_EQ(recusadas[0].numero, 3) << c.porque;
    EXPECT_EQ(recusadas[0].texto + "\n", c.linha) << c.porque;
    EXPECT_FALSE(recusadas[0].porque.empty()) << c.porque;
  }
  tabela_estatisticas t;
  std::vector<linha_recusada> recusadas;
  std::string motivo;
  EXPECT_TRUE(le_texto_estatisticas(CABECA + "# a note\n\n" + BOA, t, motivo, recusadas)) << motivo;
  EXPECT_TRUE(recusadas.empty());
}

// Every figure the counting rules can write is one the reader takes back:
// the slowest win (a 3BV/s under a thousandth), a clock past any file's
// bound, sums of many such wins, a count at its bound, the fastest rate.
TEST(TextoEstatisticas, EveryFigureTheRulesWriteReadsBack) {
  const long long M = MAX_CONTAGEM_ESTATISTICAS;
  figuras_tabuleiro no_limite;
  no_limite.jogadas = M;
  const struct {
    const char *caso;
    chave_tabuleiro c;
    figuras_tabuleiro antes;
    partida_terminada p;
    int vezes;
  } CASOS[] = {
      {"3BV 2 in over 2,000 s", {8, 9, 7, false}, {}, {true, false, 2000001, 2}, 1},
      {"a board left running for weeks", {8, 9, 7, false}, {}, {true, false, 1500000000, 40}, 1},
      {"the clock at its end", {8, 9, 7, false}, {}, {true, false, INT_MAX, 40}, 1},
      {"a negative clock", {8, 9, 7, false}, {}, {true, false, -5, 40}, 1},
      {"2,000 wins of eleven days", {8, 9, 7, false}, {}, {true, false, 999999999, 40}, 2000},
      {"a count at its bound", {8, 9, 7, false}, no_limite, {false, false, 0, 0}, 1},
      {"the fastest rate", {1000, 1000, 0, false}, {}, {true, false, 0, 1000000}, 1},
  };
  for (const auto &c : CASOS) {
    tabela_estatisticas t;
    t[c.c] = c.antes;
    for (int i = 0; i < c.vezes; i++) conta_partida(t[c.c], c.p);
    tabela_estatisticas lida;
    std::vector<linha_recusada> recusadas;
    std::string motivo;
    ASSERT_TRUE(le_texto_estatisticas(texto_estatisticas(t), lida, motivo, recusadas)) << c.caso;
    EXPECT_TRUE(recusadas.empty()) << c.caso << ": " << recusadas[0].porque;
    EXPECT_EQ(texto_estatisticas(lida), texto_estatisticas(t)) << c.caso;
  }
}

// The player's folder is the test's own, whatever a test before left set.
class FicheiroEstatisticas : public DirTemporario {
 protected:
  void SetUp() override {
    DirTemporario::SetUp();
    usa_pastas("", "");
  }
};

TEST_F(FicheiroEstatisticas, AFileThatIsNoneIsSetAsideWhole) {
  std::ofstream(FICHEIRO_ESTATISTICAS) << "brastavel-statistics 9\n1 2 3\n";
  std::string nota;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(actualiza_estatisticas(
      [](tabela_estatisticas &t) {
        conta_partida(t[{8, 9, 7, false}], {false, false, 0, 0});
      },
      nota))
      << nota;
  std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("damaged"), std::string::npos) << erros;
  EXPECT_NE(nota.find(".damaged"), std::string::npos) << nota;
  EXPECT_EQ(le(std::string(FICHEIRO_ESTATISTICAS) + ".damaged"), "brastavel-statistics 9\n1 2 3\n");
  tabela_estatisticas t;
  ASSERT_TRUE(le_estatisticas(t, nota));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->second.jogadas, 1);
}

// A damaged line is added to statistics.txt.damaged and said; the other
// boards and the game counted stay, and the line is gone from the file.
TEST_F(FicheiroEstatisticas, DamagedLinesAreSetAsideOneByOne) {
  const std::string BOA = "16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n";
  const std::string MA = "8 9 7 0 1 2 0 0 0 0 -1 0 0\n";  // more wins than games
  std::ofstream(std::string(FICHEIRO_ESTATISTICAS) + ".damaged") << "an older file\n";
  std::ofstream(FICHEIRO_ESTATISTICAS) << CABECA << MA << BOA;
  std::string nota;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(actualiza_estatisticas(
      [](tabela_estatisticas &t) {
        conta_partida(t[{8, 9, 7, false}], {false, false, 0, 0});
      },
      nota));
  std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("line 2 damaged (line 2: wins beyond the games)"), std::string::npos)
      << erros;
  EXPECT_EQ(le(std::string(FICHEIRO_ESTATISTICAS) + ".damaged"), "an older file\n" + MA);
  tabela_estatisticas t;
  ASSERT_TRUE(le_estatisticas(t, nota));
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ((t[{16, 14, 40, false}].jogadas), 12);
  EXPECT_EQ((t[{8, 9, 7, false}].jogadas), 1);
  EXPECT_EQ(le(FICHEIRO_ESTATISTICAS).find(MA), std::string::npos);
}

// The statistics screen never waits for the lock: with another game holding
// it (stopped, say), the file is read as it is, its bad lines left out but
// not set aside, and nothing is written.
TEST_F(FicheiroEstatisticas, ReadingNeverWaitsForTheLock) {
  const std::string BOA = "16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n";
  const std::string MA = "8 9 7 0 1 2 0 0 0 0 -1 0 0\n";
  std::ofstream(FICHEIRO_ESTATISTICAS) << CABECA << MA << BOA;
  int tubo[2], pronto[2];
  ASSERT_EQ(pipe(tubo), 0);
  ASSERT_EQ(pipe(pronto), 0);
  pid_t outro = fork();
  if (outro == 0) {  // the other game: holds the lock until told to stop
    close(tubo[1]);
    tranca_ficheiro tr(FICHEIRO_ESTATISTICAS);
    char c = tr.obtida() ? 1 : 0;
    if (write(pronto[1], &c, 1) != 1) _exit(1);
    _exit(read(tubo[0], &c, 1) < 0 ? 1 : 0);
  }
  char obtida = 0;
  ASSERT_EQ(read(pronto[0], &obtida, 1), 1);
  ASSERT_EQ(obtida, 1);
  tabela_estatisticas t;
  std::string nota;
  testing::internal::CaptureStderr();
  bool lida = le_estatisticas(t, nota);
  testing::internal::GetCapturedStderr();
  close(tubo[1]);
  waitpid(outro, nullptr, 0);
  ASSERT_TRUE(lida) << nota;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ((t[{16, 14, 40, false}].jogadas), 12);
  EXPECT_EQ(le(FICHEIRO_ESTATISTICAS), CABECA + MA + BOA) << "nothing written without the lock";
}

TEST_F(FicheiroEstatisticas, MissingFileIsAnEmptyTable) {
  tabela_estatisticas t;
  std::string nota;
  EXPECT_TRUE(le_estatisticas(t, nota));
  EXPECT_TRUE(t.empty());
}

// Games that end at the same moment, each in its own process, are all
// counted: every read-change-write is done under the file's lock.
TEST_F(FicheiroEstatisticas, GamesEndingAtOnceAreAllCounted) {
  const int JOGOS = 12;
  std::vector<int> estados = jogador::corre_juntos(JOGOS, [](int i) {
    std::string nota;
    bool ok = actualiza_estatisticas(
        [i](tabela_estatisticas &t) {
          conta_partida(t[{16, 14, 40, false}], {i % 2 == 0, false, 1000 + i, 10});
          usleep(20000);  // between the read and the write: unlocked, the games overlap
        },
        nota);
    return ok ? 0 : 1;
  });
  for (int e : estados) EXPECT_EQ(e, 0);
  tabela_estatisticas t;
  std::string nota;
  ASSERT_TRUE(le_estatisticas(t, nota)) << nota;
  const chave_tabuleiro c{16, 14, 40, false};
  const figuras_tabuleiro &f = t[c];
  EXPECT_EQ(f.jogadas, JOGOS);
  EXPECT_EQ(f.ganhas, JOGOS / 2);
  EXPECT_EQ(f.melhor_tempo_ms, 1000);
}

void regra(figuras_tabuleiro &f, const partida_terminada &p) { conta_partida(f, p); }

const chave_tabuleiro C16{16, 14, 40, false};

// The other game of a test: holds the statistics' lock (as one stopped
// would) until `solta` is called.
struct outro_jogo {
  int tubo[2], pronto[2];
  pid_t pid = -1;
  bool segura() {
    if (pipe(tubo) != 0 || pipe(pronto) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(tubo[1]);
      tranca_ficheiro tr(FICHEIRO_ESTATISTICAS);
      char c = tr.obtida() ? 1 : 0;
      if (write(pronto[1], &c, 1) != 1) _exit(1);
      _exit(read(tubo[0], &c, 1) < 0 ? 1 : 0);
    }
    char obtida = 0;
    return read(pronto[0], &obtida, 1) == 1 && obtida == 1;
  }
  void solta() {
    close(tubo[1]);
    waitpid(pid, nullptr, 0);
  }
};

int pendentes() {
  int n = 0;
  for (const std::string &nome : jogador::nomes())
    n += nome.find(".pendente-") != std::string::npos;
  return n;
}

// A finished game takes its kept file (jogo.txt) in the same step as it is
// counted: never both counted and continued.
TEST_F(FicheiroEstatisticas, AFinishedGameTakesItsKeptFile) {
  std::ofstream(FICHEIRO_JOGO) << "the game as kept\n";
  figuras_tabuleiro antes;
  std::string nota;
  EXPECT_EQ(conta_jogo({C16, {true, false, 5000, 30}}, regra, FICHEIRO_JOGO, antes, nota), CONTADA)
      << nota;
  EXPECT_FALSE(std::filesystem::exists(FICHEIRO_JOGO));
  EXPECT_EQ(pendentes(), 0);
  EXPECT_EQ(antes.jogadas, 0);
  tabela_estatisticas t;
  ASSERT_TRUE(le_estatisticas(t, nota));
  EXPECT_EQ(t[C16].ganhas, 1);
}

// A stopped game holding the lock freezes no one and drops no game: the
// game waits beside the file (its kept file taken already) and the next
// start counts it, once; meanwhile the bests it beat are told from the file.
TEST_F(FicheiroEstatisticas, ALockHeldByAStoppedGameDropsNoGame) {
  tabela_estatisticas t;
  conta_partida(t[C16], {true, false, 4000, 30});
  std::ofstream(FICHEIRO_ESTATISTICAS) << texto_estatisticas(t);
  std::ofstream(FICHEIRO_JOGO) << "the game as kept\n";
  outro_jogo outro;
  ASSERT_TRUE(outro.segura());
  figuras_tabuleiro antes;
  std::string nota;
  testing::internal::CaptureStderr();
  contagem c = conta_jogo({C16, {true, false, 3000, 30}}, regra, FICHEIRO_JOGO, antes, nota);
  std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_EQ(c, ADIADA) << nota;
  EXPECT_NE(erros.find("is counted at the next start"), std::string::npos) << erros;
  EXPECT_EQ(antes.melhor_tempo_ms, 4000) << "the bests, from the file as it is";
  EXPECT_FALSE(std::filesystem::exists(FICHEIRO_JOGO)) << "not to be continued";
  EXPECT_EQ(le(FICHEIRO_ESTATISTICAS), texto_estatisticas(t)) << "not written without the lock";
  EXPECT_EQ(pendentes(), 1);
  EXPECT_EQ(conta_jogos_pendentes(regra), 0) << "still held: it waits";
  outro.solta();
  testing::internal::CaptureStderr();
  EXPECT_EQ(conta_jogos_pendentes(regra), 1);
  EXPECT_EQ(conta_jogos_pendentes(regra), 0) << "counted once";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pendentes(), 0);
  ASSERT_TRUE(le_estatisticas(t, nota));
  EXPECT_EQ(t[C16].ganhas, 2);
  EXPECT_EQ(t[C16].melhor_tempo_ms, 3000);
}

// Games ending at once through the game's own path, and starts counting what
// waits at the same moment: every game counted once.
TEST_F(FicheiroEstatisticas, GamesEndingAndStartingAtOnceCountEachOnce) {
  const int JOGOS = 8;
  std::vector<int> estados = jogador::corre_juntos(2 * JOGOS, [](int i) {
    if (i % 2 == 1) return conta_jogos_pendentes(regra) >= 0 ? 0 : 1;
    figuras_tabuleiro antes;
    std::string nota;
    return conta_jogo({C16, {i % 4 == 0, false, 1000 + i, 10}}, regra, "", antes, nota) ==
                   NAO_CONTADA
               ? 1
               : 0;
  });
  for (int e : estados) EXPECT_EQ(e, 0);
  conta_jogos_pendentes(regra);  // any left waiting by a lock held too long
  tabela_estatisticas t;
  std::string nota;
  ASSERT_TRUE(le_estatisticas(t, nota)) << nota;
  EXPECT_EQ(t[C16].jogadas, JOGOS);
  EXPECT_EQ(t[C16].ganhas, JOGOS / 2);
  EXPECT_EQ(pendentes(), 0);
}

// The change a waiting file's name holds, both ways; what the game never
// writes is refused.
TEST(JogoTerminado, TextBothWays) {
  jogo_terminado j{{37, 35, 300, true}, {true, true, 999999999, 1295}}, lido;
  ASSERT_TRUE(le_jogo_terminado(texto_jogo_terminado(j), lido));
  EXPECT_EQ(texto_jogo_terminado(lido), "37,35,300,1,1,1,999999999,1295");
  for (const char *mau : {"", "37,35,300,1,1,1,5", "37,35,300,1,1,1,5,1,1", "0,35,3,0,0,0,0,0",
                          "8,9,72,0,0,0,0,0", "8,9,7,2,0,0,0,0", "8,9,7,0,2,0,0,0",
                          "8,9,7,0,1,0,-1,0", "8,9,7,0,1,0,0,73", "8,9,7,0,1,0,0,x"})
    EXPECT_FALSE(le_jogo_terminado(mau, lido)) << mau;
}

}  // namespace
