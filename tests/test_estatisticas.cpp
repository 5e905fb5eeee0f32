// SPDX-License-Identifier: MIT
// The statistics file: its text both ways, the hostile lines it refuses, a
// damaged file set aside, and games ending at the same moment all counted.
#include "estatisticas.h"
#include "jogador.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dir_temporario.h"
#include "figuras.h"
#include "pastas.h"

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
  ASSERT_TRUE(le_texto_estatisticas(texto, lida, motivo)) << motivo;
  ASSERT_EQ(lida.size(), 3u);
  EXPECT_EQ(texto_estatisticas(lida), texto);
  const chave_tabuleiro normal{16, 14, 40, false}, sem_palpites{16, 14, 40, true};
  EXPECT_EQ(lida[normal].melhor_tempo_ms, 83450);
  EXPECT_EQ(lida[sem_palpites].com_pista, 1);
}

TEST(TextoEstatisticas, RefusesEveryBadShapeSayingWhichLine) {
  const std::string BOA = "16 14 40 0 12 5 1 4 2 3 83450 600000 1234\n";
  const struct {
    const char *porque;
    std::string texto;
  } CASOS[] = {
      {"empty", ""},
      {"no version line", BOA},
      {"another version", "brastavel-statistics 2\n" + BOA},
      {"twelve numbers", CABECA + "16 14 40 0 12 5 1 4 2 3 83450 600000\n"},
      {"fourteen", CABECA + "16 14 40 0 12 5 1 4 2 3 83450 600000 1234 1\n"},
      {"two spaces", CABECA + "16  14 40 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"a letter", CABECA + "16 14 4x 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"a number too long", CABECA + "16 14 40 0 1234567890123 5 1 4 2 3 83450 600000 1234\n"},
      {"mode 2", CABECA + "16 14 40 2 12 5 1 4 2 3 83450 600000 1234\n"},
      {"no columns", CABECA + "0 14 40 0 12 5 1 4 2 3 83450 600000 1234\n"},
      {"mines fill the board", CABECA + "4 4 16 0 1 0 0 0 0 0 -1 0 0\n"},
      {"more wins than games", CABECA + "16 14 40 0 4 5 1 4 2 3 83450 600000 1234\n"},
      {"a streak beyond the best", CABECA + "16 14 40 0 12 5 1 4 4 3 83450 600000 1234\n"},
      {"wins hinted beyond the hints", CABECA + "16 14 40 0 12 5 0 4 2 3 83450 600000 1234\n"},
      {"no best with wins", CABECA + "16 14 40 0 12 5 1 4 2 3 -1 600000 1234\n"},
      {"a sum under the best", CABECA + "16 14 40 0 12 5 1 4 2 3 83450 1000 1234\n"},
      {"a best 3BV/s without wins", CABECA + "16 14 40 0 12 0 0 0 0 0 -1 0 5\n"},
      {"a board twice", CABECA + BOA + BOA},
      {"a NUL", CABECA + std::string("16 14 40 0 12 5 1 4 2 3 83450 600000 12\0"
                                     "4\n",
                                     42)},
  };
  for (const auto &c : CASOS) {
    tabela_estatisticas t;
    std::string motivo;
    EXPECT_FALSE(le_texto_estatisticas(c.texto, t, motivo)) << c.porque;
    EXPECT_TRUE(t.empty()) << c.porque;
    EXPECT_FALSE(motivo.empty()) << c.porque;
  }
  tabela_estatisticas t;
  std::string motivo;
  EXPECT_TRUE(le_texto_estatisticas(CABECA + "# a note\n\n" + BOA, t, motivo)) << motivo;
}

using FicheiroEstatisticas = DirTemporario;

TEST_F(FicheiroEstatisticas, DamagedFileIsSetAsideNeverWrittenOver) {
  std::ofstream(FICHEIRO_ESTATISTICAS) << "brastavel-statistics 1\n1 2 3\n";
  std::string nota;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(actualiza_estatisticas(
      [](tabela_estatisticas &t) {
        conta_partida(t[{8, 9, 7, false}], {false, false, 0, 0});
      },
      nota));
  std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("damaged"), std::string::npos) << erros;
  EXPECT_NE(nota.find(".damaged"), std::string::npos) << nota;
  EXPECT_EQ(le(std::string(FICHEIRO_ESTATISTICAS) + ".damaged"), "brastavel-statistics 1\n1 2 3\n");
  tabela_estatisticas t;
  ASSERT_TRUE(le_estatisticas(t, nota));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->second.jogadas, 1);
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

}  // namespace
