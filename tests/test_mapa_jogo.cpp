// SPDX-License-Identifier: MIT
#include "mapa_jogo.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "pastas.h"

namespace {

// Writes the settings file from scratch with the three board keys, then extra exactly as given, so
// extra must end in its own newline. The stream is a temporary, so it is closed and flushed before
// the next statement builds a mapa_jogo.
void escreve_parametros(int colunas, int linhas, int bombas, const std::string &extra = "") {
  std::ofstream(FICHEIRO_OPCOES) << "n_colunas=" << colunas << "\nn_linhas=" << linhas
                                 << "\nn_bombas=" << bombas << "\n"
                                 << extra;
}

// Reads the whole file so a test can compare what was written byte for byte, key order included.
std::string le(const char *nome) {
  std::ifstream f(nome);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

using Tabuleiro = DirTemporario;

// With no settings file the board is 10 x 10, marked size 1 and difficulty 1. The first game lays
// 14 mines, so 100 - 14 = 86 cells are free and there is one flag for each mine.
TEST_F(Tabuleiro, DefaultsWhenNoSettingsFile) {
  mapa_jogo m;
  EXPECT_EQ(m.get_n_colunas(), 10);
  EXPECT_EQ(m.get_n_linhas(), 10);
  EXPECT_EQ(m.get_tamanho_mapa(), 1);
  EXPECT_EQ(m.get_dificuldade(), 1);
  EXPECT_EQ(m.get_tamanho(), 240);
  EXPECT_EQ(m.get_tam_bloco(), 20);
  EXPECT_EQ(m.get_tam_moldura(), 20);
  EXPECT_EQ(m.get_n_lados(), 4);
  m.inicializa_mapa();
  EXPECT_EQ(m.get_bombas_total(), 14);
  EXPECT_EQ(m.get_n_bandeiras(), 14);
  EXPECT_EQ(m.get_espacos_vazios(), 86);
  // The file is already there before any acaba call, holding the defaults. Its n_bombas is 15, not
  // the 14 the game laid.
  EXPECT_EQ(le(FICHEIRO_OPCOES),
            "tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\n"
            "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n");
}

// Columns and rows of each size index, 0 to 4.
const int DIMS[5][2] = {{8, 9}, {13, 11}, {16, 14}, {22, 20}, {29, 27}};
// MINAS[t][d] is the mine count of the size t board at difficulty d, for example 12 on the 8 x 9
// board at difficulty 2.
const int MINAS[5][5] = {{7, 10, 12, 15, 18},
                         {14, 20, 25, 30, 35},
                         {22, 31, 40, 47, 56},
                         {44, 61, 79, 92, 110},
                         {78, 109, 140, 164, 195}};

// Every size x difficulty pair, played or only picked in the menu, is written at
// exit and comes back at the next start as the same board and difficulty.
TEST_F(Tabuleiro, EverySizeAndDifficultyComesBackAfterARestart) {
  // 5 sizes by 5 difficulties, each played or not: 50 rounds, each from a freshly written file.
  for (int t = 0; t < 5; t++)
    for (int d = 0; d < 5; d++)
      for (bool jogado : {true, false}) {
        SCOPED_TRACE(testing::Message() << "size " << t << " difficulty " << d
                                        << (jogado ? " played" : " picked, not played"));
        escreve_parametros(10, 10, 15);  // the default board, size index 1
        {
          // The inner block ends m's life before lido is built, and acaba is the call that writes
          // the file lido reads.
          mapa_jogo m;
          m.set_tamanho_mapa(t);
          m.set_dificuldade(d);
          if (jogado) {
            m.inicializa_mapa();
            EXPECT_EQ(m.get_n_colunas(), DIMS[t][0]);
            EXPECT_EQ(m.get_n_linhas(), DIMS[t][1]);
            EXPECT_EQ(m.get_bombas_total(), MINAS[t][d]);
          }
          // An ASSERT, because after a failed write the checks below would read the previous
          // round's file.
          ASSERT_TRUE(m.acaba());
        }
        // A new object knows only what acaba left in the file, so this stands for the next start.
        mapa_jogo lido;
        EXPECT_EQ(lido.get_tamanho_mapa(), t);
        EXPECT_EQ(lido.get_dificuldade(), d);
        lido.inicializa_mapa();
        EXPECT_EQ(lido.get_n_colunas(), DIMS[t][0]);
        EXPECT_EQ(lido.get_n_linhas(), DIMS[t][1]);
        EXPECT_EQ(lido.get_bombas_total(), MINAS[t][d]);
      }
}

TEST_F(Tabuleiro, ConstructionFromSettings) {
  struct Caso {
    const char *nome;
    int colunas, linhas, bombas;
    std::string extra;
    // Expected columns, rows, size index and difficulty index read from the file, then the mines
    // the first game actually lays.
    int esp_colunas, esp_linhas, esp_tamanho, esp_dificuldade, esp_bombas_jogo;
  };
  // A count that is a difficulty's count is laid as it stands, like 25 on 13 x 11 (MINAS[1][2]).
  // Otherwise the game lays the count of the difficulty marked: 18 on 10 x 10 lays 17, a negative
  // count lays difficulty 0's 10, and 100 on the 37 x 35 cap lays 129.
  const Caso casos[] = {
      {"13x11 with 25 mines", 13, 11, 25, "", 13, 11, 1, 2, 25},
      // Hard on the smallest board: 12 mines is 16 % but no other difficulty gives 12.
      {"8x9 with 12 mines", 8, 9, 12, "", 8, 9, 0, 2, 12},
      {"8x9 with 11 mines: by percentage", 8, 9, 11, "", 8, 9, 0, 1, 10},
      {"50x50 is bounded", 50, 50, 100, "", 37, 35, 4, 0, 129},
      {"10x10 difficulty 2", 10, 10, 18, "", 10, 10, 1, 2, 17},
      {"10x10 difficulty 3", 10, 10, 21, "", 10, 10, 1, 3, 20},
      {"10x10 with 15 mines (the defaults)", 10, 10, 15, "", 10, 10, 1, 1, 14},
      {"below 1 becomes 1", 0, -5, 3, "", 1, 1, 0, 0, 0},
      {"mines not below cells are cut", 4, 4, 40, "", 4, 4, 0, 4, 4},
      {"negative mines are none", 10, 10, -7, "", 10, 10, 1, 0, 10},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve_parametros(c.colunas, c.linhas, c.bombas, c.extra);
    mapa_jogo m;
    EXPECT_EQ(m.get_n_colunas(), c.esp_colunas);
    EXPECT_EQ(m.get_n_linhas(), c.esp_linhas);
    EXPECT_EQ(m.get_tamanho_mapa(), c.esp_tamanho);
    EXPECT_EQ(m.get_dificuldade(), c.esp_dificuldade);
    m.inicializa_mapa();
    EXPECT_EQ(m.get_n_colunas(), c.esp_colunas) << "the first game keeps the saved size";
    EXPECT_EQ(m.get_n_linhas(), c.esp_linhas);
    // No change is reported, because the first game keeps the file's board even when it was
    // clamped to 1 x 1 or to 37 x 35.
    EXPECT_FALSE(m.get_dimensoes_mudaram());
    EXPECT_EQ(m.get_bombas_total(), c.esp_bombas_jogo);
    // Free cells are the cells less the mines laid, e.g. 13 x 11 = 143 less 25 is 118.
    EXPECT_EQ(m.get_espacos_vazios(), c.esp_colunas * c.esp_linhas - c.esp_bombas_jogo);
  }
}

// A value that is no number leaves the default (never a 1 x 1 board), and
// every note quotes the line as the file has it.
TEST_F(Tabuleiro, AnUnreadableDimensionKeepsItsDefaultAndNotesQuoteTheLine) {
  // "abc" cannot be read, so it keeps the default 10. "0x40" is read as a number above 35, so it
  // is clamped to MAX_LINH instead of falling back.
  std::ofstream(FICHEIRO_OPCOES) << "n_colunas=abc\nn_linhas=0x40\n";
  // Capture starts before the constructor, which reads the file and writes the notes.
  testing::internal::CaptureStderr();
  mapa_jogo m;
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.get_n_colunas(), 10);
  EXPECT_EQ(m.get_n_linhas(), MAX_LINH);
  EXPECT_NE(erro.find("\"n_colunas=abc\" is not a number; n_colunas stays 10"), std::string::npos)
      << erro;
  EXPECT_NE(erro.find("\"n_linhas=0x40\" is outside 1..35; 35 is used"), std::string::npos) << erro;
}

// Panel, cell and frame sizes outside what makes a window or a playable board
// fall back to their defaults, with a note on stderr.
TEST_F(Tabuleiro, LayoutValuesOutsideTheirRangeFallBackToDefaults) {
  // Each line is appended after the default board keys, so one layout value differs per case.
  struct Caso {
    const char *linha;
    int tamanho, bloco, moldura;
    const char *nota;  // part of the note, "" none
  };
  // The edge cases show the accepted ranges: tamanho 240..1024, tamanho_bloco 16..64 and
  // tamanho_moldura 1..128. A value outside its range, the 20-digit one too, takes the default
  // 240, 20 or 20.
  const Caso casos[] = {
      {"tamanho=0", 240, 20, 20, "\"tamanho=0\" is too small to play"},
      {"tamanho=100", 240, 20, 20, "\"tamanho=100\" is too small"},
      {"tamanho=239", 240, 20, 20, "too small"},
      {"tamanho=240", 240, 20, 20, ""},
      {"tamanho=1024", 1024, 20, 20, ""},
      {"tamanho=1025", 240, 20, 20, "\"tamanho=1025\" is too large for a window"},
      {"tamanho_bloco=5000", 240, 20, 20,
       "\"tamanho_bloco=5000\" is too large for a window (16..64); "
       "the default 20 is used"},
      {"tamanho_bloco=1", 240, 20, 20, "\"tamanho_bloco=1\" is too small to play"},
      {"tamanho_bloco=-4", 240, 20, 20, "too small"},
      {"tamanho_bloco=15", 240, 20, 20, "too small"},
      {"tamanho_bloco=16", 240, 16, 20, ""},
      {"tamanho_bloco=64", 240, 64, 20, ""},
      {"tamanho_bloco=65", 240, 20, 20, "too large"},
      {"tamanho_moldura=0", 240, 20, 20, "\"tamanho_moldura=0\" is too small"},
      {"tamanho_moldura=1", 240, 20, 1, ""},
      {"tamanho_moldura=128", 240, 20, 128, ""},
      {"tamanho_moldura=5000", 240, 20, 20, "too large"},
      {"tamanho_bloco=99999999999999999999", 240, 20, 20,
       "\"tamanho_bloco=99999999999999999999\" is too large"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.linha);
    escreve_parametros(10, 10, 15, std::string(c.linha) + "\n");
    testing::internal::CaptureStderr();
    mapa_jogo m;
    std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.get_tamanho(), c.tamanho);
    EXPECT_EQ(m.get_tam_bloco(), c.bloco);
    EXPECT_EQ(m.get_tam_moldura(), c.moldura);
    // An empty nota means an accepted value, which must leave stderr empty.
    if (*c.nota == '\0') {
      EXPECT_EQ(erro, "");
    } else {
      // Every note starts with the program name and the file name before its own text.
      EXPECT_NE(erro.find("brastavel: options.cfg: "), std::string::npos) << erro;
      EXPECT_NE(erro.find(c.nota), std::string::npos) << erro;
    }
  }
}

// Picking a size gives that size's board at the next new game, whatever board
// is on screen; without a pick the board keeps its dimensions, even custom ones.
TEST_F(Tabuleiro, APickedSizeIsTheSizePlayed) {
  // Starting boards are the default 10 x 10, three table boards, the 37 x 35 cap and a 3 x 3 that
  // is on no table. The file gives 0 mines.
  const int inicio[][2] = {{10, 10}, {8, 9}, {13, 11}, {37, 35}, {3, 3}, {29, 27}};
  for (const auto &i : inicio)
    for (int t = 0; t < 5; t++) {
      SCOPED_TRACE(testing::Message() << i[0] << "x" << i[1] << " then size " << t);
      escreve_parametros(i[0], i[1], 0);
      mapa_jogo m;
      m.inicializa_mapa();
      m.set_dificuldade(3);  // a difficulty alone keeps the board's dimensions
      m.inicializa_mapa();
      EXPECT_EQ(m.get_n_colunas(), i[0]);
      EXPECT_EQ(m.get_n_linhas(), i[1]);
      EXPECT_FALSE(m.get_dimensoes_mudaram());
      m.set_tamanho_mapa(4 - t);  // the last pick counts
      m.set_tamanho_mapa(t);
      m.inicializa_mapa();
      EXPECT_EQ(m.get_n_colunas(), DIMS[t][0]);
      EXPECT_EQ(m.get_n_linhas(), DIMS[t][1]);
      EXPECT_EQ(m.get_tamanho_mapa(), t);
      // The difficulty 3 set before still holds, so the count comes from column 3 of MINAS for the
      // new size.
      EXPECT_EQ(m.get_bombas_total(), MINAS[t][3]);
      // The flag is true only when the picked size's dimensions differ from the start; 8 x 9
      // followed by size 0 gives false.
      EXPECT_EQ(m.get_dimensoes_mudaram(), i[0] != DIMS[t][0] || i[1] != DIMS[t][1]);
      // A third game with no new pick keeps the picked board and clears the flag.
      m.inicializa_mapa();
      EXPECT_EQ(m.get_n_colunas(), DIMS[t][0]) << "the next game keeps it";
      EXPECT_FALSE(m.get_dimensoes_mudaram());
    }
}

// At exit the file holds the board the next game would have: the one in play,
// or what the menu picked and no game used yet.
TEST_F(Tabuleiro, AcabaWritesTheBoardTheNextGameWouldHave) {
  struct Caso {
    const char *nome;
    int tamanho, dificuldade;  // picked after the first game, -1 none
    int colunas, linhas, bombas;
  };
  // The board in play is the file's 10 x 10, and 25 is its difficulty 4 count. In the last case 13
  // x 11 with 20 mines is size 1 at the file's difficulty 1, although the 10 x 10 was already
  // marked size 1.
  const Caso casos[] = {
      {"nothing picked: the 10 x 10 board in play", -1, -1, 10, 10, 14},
      {"a difficulty picked, not played", -1, 4, 10, 10, 25},
      {"a size picked, not played", 3, -1, 22, 20, 61},
      {"both picked, not played", 0, 2, 8, 9, 12},
      {"the size already marked, picked", 1, -1, 13, 11, 20},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // Layout values away from their defaults show that acaba writes them back unchanged. The key
    // order is fixed: tamanho, the three board keys, then n_lados_peca, tamanho_bloco and
    // tamanho_moldura.
    escreve_parametros(10, 10, 15,
                       "tamanho=250\nn_lados_peca=6\ntamanho_bloco=22\ntamanho_moldura=18\n");
    mapa_jogo m;
    m.inicializa_mapa();
    if (c.tamanho >= 0) m.set_tamanho_mapa(c.tamanho);
    if (c.dificuldade >= 0) m.set_dificuldade(c.dificuldade);
    EXPECT_TRUE(m.acaba());
    std::ostringstream esperado;
    esperado << "tamanho=250\nn_colunas=" << c.colunas << "\nn_linhas=" << c.linhas
             << "\nn_bombas=" << c.bombas
             << "\nn_lados_peca=6\ntamanho_bloco=22\ntamanho_moldura=18\n";
    EXPECT_EQ(le(FICHEIRO_OPCOES), esperado.str());
  }
}

// A custom board is kept with the settings' own keys and personalizado=1,
// and comes back as it was, held inside its limits; the table's boards keep
// the file without the key.
TEST_F(Tabuleiro, ACustomBoardComesBackAfterARestartInsideItsLimits) {
  struct Caso {
    const char *nome;
    int colunas, linhas, minas;        // in the file, with personalizado=1
    int e_colunas, e_linhas, e_minas;  // the board the next game has
  };
  // The mine cap is the cell count less 9, the 3 x 3 a first click keeps: 37 x 35 = 1295 gives
  // 1286, and 2 x 5 = 10 gives 1. A side below 2 becomes 2 and a count below 1 becomes 1.
  const Caso casos[] = {
      {"the classic expert board", 30, 16, 99, 30, 16, 99},
      {"the largest, as full as a first click allows", 37, 35, 1286, 37, 35, 1286},
      {"one mine past the 3 x 3 the first click keeps", 37, 35, 1287, 37, 35, 1286},
      {"too large: 37 x 35", 50, 50, 100, 37, 35, 100},
      {"one column or row is two", 1, 1, 1, 2, 2, 1},
      {"no mine is one", 9, 9, 0, 9, 9, 1},
      {"a board of 10 cells holds one mine", 2, 5, 7, 2, 5, 1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    // The key personalizado=1 keeps the file's board as custom instead of matching it against the
    // size table.
    escreve_parametros(c.colunas, c.linhas, c.minas, "personalizado=1\n");
    {
      mapa_jogo m;
      // The constructor sets the custom state from the file, before any game starts.
      EXPECT_TRUE(m.get_personalizado());
      m.inicializa_mapa();
      EXPECT_EQ(m.get_n_colunas(), c.e_colunas);
      EXPECT_EQ(m.get_n_linhas(), c.e_linhas);
      EXPECT_EQ(m.get_bombas_total(), c.e_minas);
      EXPECT_EQ(m.get_espacos_vazios(), c.e_colunas * c.e_linhas - c.e_minas);
      EXPECT_TRUE(m.acaba());
    }
    // The file is written back with the clamped values and the default layout, with
    // personalizado=1 as the last key.
    std::ostringstream esperado;
    esperado << "tamanho=240\nn_colunas=" << c.e_colunas << "\nn_linhas=" << c.e_linhas
             << "\nn_bombas=" << c.e_minas
             << "\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\npersonalizado=1\n";
    EXPECT_EQ(le(FICHEIRO_OPCOES), esperado.str());
  }
}

TEST_F(Tabuleiro, ADifficultyOrASizePickedOverACustomBoard) {
  escreve_parametros(10, 10, 15);
  mapa_jogo m;
  // 30 x 16 is 480 cells, and 99 is no difficulty's count there, so no difficulty is marked.
  m.set_personalizado(30, 16, 99);
  EXPECT_EQ(m.get_dificuldade_marcada(), -1) << "99 of 480 is no difficulty's count";
  m.set_dificuldade(3);  // the custom board takes the difficulty's count: 100
  EXPECT_EQ(m.get_minas_personalizadas(), 100);
  EXPECT_EQ(m.get_dificuldade_marcada(), 3);
  m.inicializa_mapa();
  EXPECT_EQ(m.get_n_colunas(), 30);
  EXPECT_EQ(m.get_bombas_total(), 100);
  // Picking a size ends the custom board. The next game is 16 x 14 (DIMS[2]) with 47 mines
  // (MINAS[2][3]), and the saved file loses the key.
  m.set_tamanho_mapa(2);
  EXPECT_FALSE(m.get_personalizado());
  m.inicializa_mapa();
  EXPECT_EQ(m.get_n_colunas(), 16);
  EXPECT_EQ(m.get_bombas_total(), 47);
  EXPECT_TRUE(m.acaba());
  EXPECT_EQ(le(FICHEIRO_OPCOES).find("personalizado"), std::string::npos);
}

TEST_F(Tabuleiro, AcabaSaysWhenTheSettingsCannotBeWritten) {
  escreve_parametros(10, 10, 15);
  mapa_jogo m;
  m.inicializa_mapa();
  // A directory in the file's place makes acaba's write fail. acaba then returns false and names
  // the file on stderr.
  std::remove(FICHEIRO_OPCOES);
  mkdir(FICHEIRO_OPCOES, 0755);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m.acaba());
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("cannot save the settings in options.cfg"), std::string::npos) << erro;
}

// No settings value, however large or negative, gives undefined behaviour (the
// sanitizer build runs this) or a board outside its bounds.
TEST_F(Tabuleiro, HostileSettingsValues) {
  // Every key the settings file holds.
  const char *const chaves[] = {"n_colunas",    "n_linhas",      "n_bombas",       "tamanho",
                                "n_lados_peca", "tamanho_bloco", "tamanho_moldura"};
  // Values past the range of long long, the int limits and one past them, hex and octal forms, -1,
  // 0 and 1, an empty value and one that is not a number.
  const char *const valores[] = {"99999999999999999999",
                                 "-99999999999999999999",
                                 "2147483647",
                                 "-2147483648",
                                 "2147483648",
                                 "0x7fffffff",
                                 "0xffffffff",
                                 "-1",
                                 "0",
                                 "1",
                                 "",
                                 "x",
                                 "037777777777"};
  for (const char *chave : chaves)
    for (const char *valor : valores) {
      SCOPED_TRACE(testing::Message() << chave << "=" << valor);
      // Every key at once too: the worst value everywhere.
      std::ofstream(FICHEIRO_OPCOES) << chave << "=" << valor << "\n";
      // Pass 0 has only this key in the file. Pass 1 rewrites the file with every key set to this
      // value.
      for (int todas = 0; todas < 2; todas++) {
        if (todas) {
          std::ofstream f(FICHEIRO_OPCOES);
          for (const char *k : chaves) f << k << "=" << valor << "\n";
        }
        // The notes are captured and dropped so that hundreds of rounds keep the test output
        // readable.
        testing::internal::CaptureStderr();
        mapa_jogo m;
        testing::internal::GetCapturedStderr();
        // Round 0 checks the object as constructed, before any game; round 1 checks it after a
        // further inicializa_mapa. Both then play the far corner.
        for (int jogo = 0; jogo < 2; jogo++) {
          int c = m.get_n_colunas(), l = m.get_n_linhas();
          EXPECT_TRUE(c >= 1 && c <= MAX_COLS && l >= 1 && l <= MAX_LINH);
          EXPECT_TRUE(m.get_tamanho() >= MIN_TAMANHO && m.get_tamanho() <= MAX_TAMANHO);
          EXPECT_TRUE(m.get_tam_bloco() >= MIN_TAM_BLOCO && m.get_tam_bloco() <= MAX_TAM_BLOCO);
          EXPECT_TRUE(m.get_tam_moldura() >= MIN_TAM_MOLDURA &&
                      m.get_tam_moldura() <= MAX_TAM_MOLDURA);
          EXPECT_TRUE(m.get_tamanho_mapa() >= 0 && m.get_tamanho_mapa() <= 4);
          EXPECT_TRUE(m.get_dificuldade() >= 0 && m.get_dificuldade() <= 4);
          if (jogo == 1) m.inicializa_mapa();
          // Mines stay below the cell count, so at least one cell is left free for the first
          // click.
          EXPECT_TRUE(m.get_bombas_total() >= 0 && m.get_bombas_total() < c * l);
          EXPECT_EQ(m.get_espacos_vazios(), c * l - m.get_bombas_total());
          if (jogo == 0) m.inicializa_mapa();
          // The far corner runs mine laying, flood, chord and win check at the clamped edge, where
          // indexing past the board would show up in the sanitizer build.
          m.inicializa_bombas(c - 1, l - 1);
          m.revela_espacos(c - 1, l - 1);
          m.revela_redor(c - 1, l - 1);
          m.verifica_vitoria();
        }
        // The result is not checked; what matters is that writing these values back stays defined.
        m.acaba();
      }
    }
}

// A board laid out by hand, for the play rules.
class Jogo : public DirTemporario {
 protected:
  // Builds a board the size of the text with 0 mines in the file and starts a game.
  // acesso_mapa::desenha then lays the text's mines and flags; every row must be as long as the
  // first.
  void prepara(const std::vector<std::string> &linhas) {
    escreve_parametros(static_cast<int>(linhas[0].size()), static_cast<int>(linhas.size()), 0);
    m = std::make_unique<mapa_jogo>();
    m->inicializa_mapa();
    acesso_mapa::desenha(*m, linhas);
  }
  // One string per board row, as acesso_mapa::estados renders the cells.
  std::vector<std::string> estados() const { return acesso_mapa::estados(*m); }
  // Replaced on each prepara, so every case starts from a new object.
  std::unique_ptr<mapa_jogo> m;
};

// 8 x 9 at difficulty 4 holds 18 mines, a quarter of its 72 cells.
TEST_F(Jogo, FirstCellNeverAMineAtAQuarterDensity) {
  escreve_parametros(10, 10, 15);
  mapa_jogo m;
  m.set_tamanho_mapa(0);
  m.set_dificuldade(4);
  // The first click falls on (seed % 8, seed % 9). Since 8 and 9 share no factor, seeds 0 to 71
  // already reach every cell, corners and edges included.
  for (unsigned semente = 0; semente < 300; semente++) {
    // A new game on each seed clears the previous mines before new ones are laid.
    m.inicializa_mapa();
    // srand just before the mines are laid, so each seed gives its own layout.
    srand(semente);
    int c = semente % 8, l = semente % 9;
    m.inicializa_bombas(c, l);
    EXPECT_FALSE(m.existe_bomba(c, l));
    int minas = 0;
    for (int i = 0; i < 8; i++)
      for (int j = 0; j < 9; j++) {
        minas += m.existe_bomba(i, j);
        if (m.existe_bomba(i, j)) continue;
        // Counts the mines among the up to 8 neighbours inside the board, the number valor_bloco
        // must give each free cell.
        int vizinhas = 0;
        for (int di = -1; di <= 1; di++)
          for (int dj = -1; dj <= 1; dj++)
            if (i + di >= 0 && i + di < 8 && j + dj >= 0 && j + dj < 9)
              vizinhas += m.existe_bomba(i + di, j + dj);
        EXPECT_EQ(m.valor_bloco(i, j), vizinhas);
      }
    // ASSERT stops at the first seed with a wrong count instead of repeating the failure for 300
    // seeds.
    ASSERT_EQ(minas, 18);
  }
}

// A 5 x 4 board with 2 mines and a flag on a free cell. The flood from (0,0) opens every one of
// the 18 free cells except the flagged one.
TEST_F(Jogo, FloodFromACornerStopsAtNumbersAndFlags) {
  prepara({"....*", "..F..", ".....", "*...."});
  EXPECT_EQ(m->revela_espacos(0, 0), 0);
  EXPECT_EQ(estados(), (std::vector<std::string>{"0001#", "00F11", "11000", "#1000"}));
  EXPECT_EQ(m->get_espacos_vazios(), 1) << "only the flagged cell";
  EXPECT_TRUE(m->protegido(2, 1));
  // The counter starts at the mine count, 2, and the flag drawn on the board takes one.
  EXPECT_EQ(m->get_n_bandeiras(), 2 - 1);
}

// The flag column cuts the board in two, so the flood from (0,0) never reaches the right two
// columns.
TEST_F(Jogo, FlagWallKeepsRegionCovered) {
  prepara({"..F..", "..F..", "..F.."});
  m->revela_espacos(0, 0);
  EXPECT_EQ(estados(), (std::vector<std::string>{"00F##", "00F##", "00F##"}));
}

// With no mine every cell is a 0, so one flood opens all 9 cells and the game is won.
TEST_F(Jogo, NoMinesOneClickWins) {
  prepara({"...", "...", "..."});
  EXPECT_EQ(m->revela_espacos(1, 1), 0);
  EXPECT_EQ(m->get_espacos_vazios(), 0);
  EXPECT_EQ(m->verifica_vitoria(), 1);
}

TEST_F(Jogo, UncoveringTwiceOrAFlagOrOutsideChangesNothing) {
  prepara({"*.F", "..."});
  // (1,0) touches the mine at (0,0), so it opens alone as a 1.
  m->revela_espacos(1, 0);
  auto antes = estados();
  int vazios = m->get_espacos_vazios();
  // The same cell again, the flag at (2,0), and four positions one step past each edge; each call
  // must return 0.
  for (auto [c, l] :
       std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {-1, 0}, {3, 0}, {0, 2}, {0, -1}})
    EXPECT_EQ(m->revela_espacos(c, l), 0);
  EXPECT_EQ(estados(), antes);
  EXPECT_EQ(m->get_espacos_vazios(), vazios);
}

// 'X' is a mine under a flag and 'F' a flag on a free cell.
TEST_F(Jogo, LossRevealShowsMinesAndWrongFlagsOnly) {
  prepara({"*.X.", "F..*", "....", ".*.."});
  int bandeiras = m->get_n_bandeiras(), vazios = m->get_espacos_vazios();
  // Uncovering the mine at (3,1) returns 1. The reveal shows every mine, opens the wrong flag at
  // (0,1) to its 1, keeps the right flag, and leaves both counters as they were.
  EXPECT_EQ(m->revela_espacos(3, 1), 1);
  EXPECT_EQ(estados(), (std::vector<std::string>{"*#F#", "1##*", "####", "#*##"}));
  EXPECT_EQ(m->get_n_bandeiras(), bandeiras);
  EXPECT_EQ(m->get_espacos_vazios(), vazios);
}

// What a lost game marks, as text: 'D' a mine the player uncovered, 'W' a
// flag that stood on a cell without a mine, '.' anything else.
static std::vector<std::string> marcas(const mapa_jogo &m) {
  // Every cell starts as '.'. The check below makes sure no cell is both a detonated mine and a
  // wrong flag.
  std::vector<std::string> v(m.get_n_linhas(), std::string(m.get_n_colunas(), '.'));
  for (int l = 0; l < m.get_n_linhas(); l++)
    for (int c = 0; c < m.get_n_colunas(); c++) {
      EXPECT_FALSE(m.mina_detonada(c, l) && m.bandeira_errada(c, l)) << c << "," << l;
      if (m.mina_detonada(c, l)) v[l][c] = 'D';
      if (m.bandeira_errada(c, l)) v[l][c] = 'W';
    }
  return v;
}

TEST_F(Jogo, ALossMarksTheMineUncoveredAndTheWrongFlagsOnly) {
  prepara({"*.X.", "F..*", "....", ".*.."});
  const std::vector<std::string> nada = {"....", "....", "....", "...."};
  // (2,2) touches the mines at (3,1) and (1,3), so it opens alone.
  m->revela_espacos(2, 2);
  // A flag on the free cell (1,2), which the loss must mark as wrong.
  m->protege(1, 2);
  EXPECT_EQ(marcas(*m), nada) << "playing: nothing marked";
  EXPECT_EQ(m->revela_espacos(3, 1), 1);
  // The flag on the mine at (2, 0) was right; those at (0, 1) and (1, 2) not.
  EXPECT_EQ(marcas(*m), (std::vector<std::string>{"....", "W..D", ".W..", "...."}));
  // The bloco record keeps its meaning: the wrong flags are uncovered cells.
  EXPECT_EQ(m->aberto(0, 1), BLOCO_ABERTO);
  // The right flag on the mine keeps its flagged state after the loss.
  EXPECT_EQ(m->aberto(2, 0), BLOCO_PROTEGIDO);
  m->inicializa_mapa();
  EXPECT_EQ(marcas(*m), nada) << "a new game clears the marks";
}

// A 3 x 3 board whose centre shows 2, so the chord runs whenever exactly two flags stand around
// it, wherever they are.
TEST_F(Jogo, AChordThatLosesMarksEveryMineItReached) {
  struct Caso {
    const char *nome;
    std::vector<std::string> minas, bandeiras, marcas;
  };
  const Caso casos[] = {
      {"one wrong flag", {"*..", "...", "..*"}, {"F.F", "...", "..."}, {"..W", "...", "..D"}},
      {"two wrong flags, two mines",
       {"*.*", "...", "..."},
       {"...", "...", "F.F"},
       {"D.D", "...", "W.W"}},
      {"right flags", {"*..", "...", "..*"}, {"F..", "...", "..F"}, {"...", "...", "..."}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    prepara(c.minas);
    m->revela_espacos(1, 1);
    for (int l = 0; l < 3; l++)
      for (int col = 0; col < 3; col++)
        if (c.bandeiras[l][col] == 'F') m->protege(col, l);
    // In the first two cases the flags are misplaced, so the chord opens mines: each mine reached
    // is 'D' and each flag off a mine is 'W'. With the right flags the chord wins and marks
    // nothing.
    m->revela_redor(1, 1);
    EXPECT_EQ(marcas(*m), c.marcas);
  }
}

TEST_F(Jogo, Chording) {
  // The centre cell (1,1) shows 2.
  const std::vector<std::string> base = {"*..", ".2.", "..*"};
  struct Caso {
    const char *nome;
    std::vector<std::string> bandeiras;  // 'F' marks where flags go
    int resultado;
    std::vector<std::string> depois;
  };
  // The chord runs only when the flags around the centre number exactly 2; with 1 or 3 the board
  // stays as it was.
  const Caso casos[] = {
      {"right flags", {"F..", "...", "..F"}, 0, {"F10", "121", "01F"}},
      {"too few", {"F..", "...", "..."}, 0, {"F##", "#2#", "###"}},
      {"too many", {"F.F", "...", "..F"}, 0, {"F#F", "#2#", "##F"}},
      // (2,0) is a 0 wrongly flagged: the mine at (2,2) is uncovered and the
      // loss reveal shows the wrong flag.
      {"a wrong flag", {"F.F", "...", "..."}, 1, {"F10", "121", "01*"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    prepara(base);
    m->revela_espacos(1, 1);
    for (int l = 0; l < 3; l++)
      for (int col = 0; col < 3; col++)
        if (c.bandeiras[l][col] == 'F') m->protege(col, l);
    // The result is 1 when the chord uncovers a mine, otherwise 0.
    EXPECT_EQ(m->revela_redor(1, 1), c.resultado);
    EXPECT_EQ(estados(), c.depois);
  }
}

TEST_F(Jogo, ChordingOnCoveredFlaggedOrOutsideDoesNothing) {
  // (0,0) is flagged and (1,1) is still covered, so neither can chord.
  prepara({"*..", "...", "..."});
  m->protege(0, 0);
  EXPECT_EQ(m->revela_redor(1, 1), 0) << "covered";
  EXPECT_EQ(m->revela_redor(0, 0), 0) << "flagged";
  EXPECT_EQ(m->revela_redor(-1, 1), 0);
  EXPECT_EQ(m->revela_redor(1, 3), 0);
  // Only the flag differs from a board that is all covered.
  EXPECT_EQ(estados(), (std::vector<std::string>{"F##", "###", "###"}));
}

TEST_F(Jogo, VictoryFlagsTheRemainingMines) {
  // Three mines, with the one at (0,2) already flagged, so 2 flags are left.
  prepara({"*..", "..*", "X.."});
  EXPECT_EQ(m->verifica_vitoria(), 0);
  // Uncovers every free cell; a cell already opened by a flood returns 0.
  for (int c = 0; c < 3; c++)
    for (int l = 0; l < 3; l++)
      if (!m->existe_bomba(c, l)) m->revela_espacos(c, l);
  auto antes = estados();
  EXPECT_EQ(m->get_n_bandeiras(), 2);
  // Winning puts a flag on each unflagged mine, which uses the last 2 flags.
  EXPECT_EQ(m->verifica_vitoria(), 1);
  EXPECT_EQ(m->get_n_bandeiras(), 0);
  EXPECT_TRUE(m->protegido(0, 0));
  EXPECT_TRUE(m->protegido(2, 1));
  EXPECT_EQ(m->verifica_vitoria(), 1) << "again: no change";
  EXPECT_EQ(m->get_n_bandeiras(), 0);
}

TEST_F(Jogo, CellQueriesAndFlags) {
  prepara({"*..", "..."});
  m->protege(0, 0);
  // (2,1) has no mine around it, so it floods and also opens (1,0).
  m->revela_espacos(2, 1);
  // aberto gives 2 for a flag, 1 for an uncovered cell and 0 for a covered one.
  EXPECT_EQ(m->aberto(0, 0), 2);
  EXPECT_EQ(m->aberto(2, 1), 1);
  EXPECT_EQ(m->aberto(1, 0), 1) << "flooded";
  // One mine and one flag: the counter goes from 1 to 0, and back to 1 on desprotege.
  EXPECT_EQ(m->get_n_bandeiras(), 0);
  m->desprotege(0, 0);
  EXPECT_EQ(m->aberto(0, 0), 0);
  EXPECT_EQ(m->get_n_bandeiras(), 1);
}

}  // namespace
