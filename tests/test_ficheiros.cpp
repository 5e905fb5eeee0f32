// SPDX-License-Identifier: MIT
// The settings file: reading, checking and rewriting options.cfg.
#include "ficheiros.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dir_temporario.h"
#include "pastas.h"
#include "jogador.h"

namespace {

using namespace jogador;

const char *const PADRAO =
    "tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\n"
    "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";

using Parametros = DirTemporario;

TEST_F(Parametros, MissingFileIsCreatedWithTheSevenDefaultLines) {
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(le(FICHEIRO_OPCOES), PADRAO);
  EXPECT_EQ(f.ler_n_colunas(), 10);
  EXPECT_EQ(f.ler_n_bombas(), 15);
}

struct CasoLeitura {
  const char *conteudo;
  int colunas, linhas, bombas, tamanho;
};

TEST_F(Parametros, ReadsKeysExactlyWithStrtolBaseZero) {
  const CasoLeitura casos[] = {
      {"", 10, 10, 15, 240},                                    // empty: defaults
      {"n_colunas=0x10\n", 16, 10, 15, 240},                    // hexadecimal
      {"n_colunas=010\n", 8, 10, 15, 240},                      // octal
      {"n_colunas=08\n", 0, 10, 15, 240},                       // octal stops at 8
      {"n_colunas = 12\n", 10, 10, 15, 240},                    // key "n_colunas " matches nothing
      {"N_COLUNAS=12\n", 10, 10, 15, 240},                      // case matters
      {"n_linhas=3\nn_linhas=7\n", 10, 7, 15, 240},             // last one wins
      {"n_bombas=-3\n", 10, 10, -3, 240},                       // any integer
      {"tamanho=300\ntamanho=\n", 10, 10, 15, 300},             // key with no value: no change
      {"==n_linhas=6\r\n", 10, 6, 15, 240},                     // leading '=' skipped, CR ignored
      {"n_linhas=abc\n", 10, 10, 15, 240},                      // no number: the value stays
      {"n_linhas=  +9x\n", 10, 9, 15, 240},                     // spaces, sign, trailing junk
      {"junk\nn_bombas\nfoo=1\nn_bombas=20", 10, 10, 20, 240},  // noise, no final newline
      {"tamanho_bloco=30\ntamanho=200\n", 10, 10, 15, 200},     // "tamanho" is not a prefix match
      // Beyond the int range: held at its nearest end, never wrapped.
      {"n_colunas=99999999999999999999\n", INT_MAX, 10, 15, 240},
      {"n_linhas=-99999999999999999999\n", 10, INT_MIN, 15, 240},
      {"n_bombas=0xffffffffff\n", 10, 10, INT_MAX, 240},
      {"tamanho=4294967297\n", 10, 10, 15, INT_MAX},  // 2^32 + 1 would wrap to 1
      {"tamanho=-2147483648\n", 10, 10, 15, INT_MIN},
  };
  for (const CasoLeitura &c : casos) {
    SCOPED_TRACE(c.conteudo);
    escreve(FICHEIRO_OPCOES, c.conteudo);
    ficheiros f;
    f.le_parametros();
    EXPECT_EQ(f.ler_n_colunas(), c.colunas);
    EXPECT_EQ(f.ler_n_linhas(), c.linhas);
    EXPECT_EQ(f.ler_n_bombas(), c.bombas);
    EXPECT_EQ(f.ler_tamanho(), c.tamanho);
    EXPECT_EQ(le(FICHEIRO_OPCOES), c.conteudo) << "reading never rewrites the file";
  }
}

TEST_F(Parametros, LongLineIsReadAsSeveralLines) {
  // 999 characters fill one read; the rest of the line is read as a line of its own.
  escreve(FICHEIRO_OPCOES, std::string(999, 'x') + "n_linhas=5\n");
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_linhas(), 5);
}

TEST_F(Parametros, WriteBringsBackTheStandardOrder) {
  escreve(FICHEIRO_OPCOES, "extra=1\ntamanho_moldura=7\nn_colunas=12\n");
  ficheiros f;
  f.le_parametros();
  f.altera_n_bombas(30);
  f.grava_parametros();
  EXPECT_EQ(le(FICHEIRO_OPCOES),
            "tamanho=240\nn_colunas=12\nn_linhas=10\nn_bombas=30\n"
            "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=7\nextra=1\n");
}

// What a rewrite keeps of the file it read: the seven lines, every whole line
// of a key the game does not know, in its order and as written, then the
// later keys that differ from their defaults.
TEST_F(Parametros, ARewriteKeepsThePlayersOtherLines) {
  struct Caso {
    const char *nome;
    std::string antes;
    std::string depois_dos_sete;  // what follows the seven lines
  };
  const std::string longa = "chave=" + std::string(993, 'v');  // one whole read of 999 bytes
  std::string muitas;
  for (int i = 0; i < 3000; i++) muitas += "k" + std::to_string(i) + "=1\n";
  const Caso casos[] = {
      {"defaults only: the seven lines, byte for byte", PADRAO, ""},
      {"unknown keys in their order, duplicates too", "zeta=1\nn_colunas=10\nalfa= 2 \nzeta=3\n",
       "zeta=1\nalfa= 2 \nzeta=3\n"},
      {"keys that only look like the game's", "N_COLUNAS=12\nn_colunas =12\n",
       "N_COLUNAS=12\nn_colunas =12\n"},
      {"lines that are no key=value are not settings", "# note\njunk\nvazio=\n=\nfica=1\n",
       "fica=1\n"},
      {"a last line without newline, and a CR kept", "a=1\r\nb=2", "a=1\r\nb=2\n"},
      {"a later key at its default is not written", "escala=0\ncontinuar=1\nsem_palpites=0\n", ""},
      {"later keys away from their defaults, in their order",
       "sem_palpites=1\noutra=5\nescala=3\ncontinuar=0\n",
       "outra=5\ncontinuar=0\nescala=3\nsem_palpites=1\n"},
      {"out of range: the default, not written", "escala=5\ncontinuar=2\nsem_palpites=-1\n", ""},
      {"a line of 999 bytes and its newline is whole", longa + "\nk=2\n", longa + "\nk=2\n"},
      {"so is one at the end of the file", longa, longa + "\n"},
      {"a longer line is kept whole", longa + "x=1\nk=2\n", longa + "x=1\nk=2\n"},
      {"so is one of 5,000 bytes", "k=" + std::string(4998, 'w') + "\n",
       "k=" + std::string(4998, 'w') + "\n"},
      {"and 3,000 lines of them", muitas, muitas},
      {"a line with a NUL byte is not kept", std::string("a=1\0b\nk=2\n", 10), "k=2\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve(FICHEIRO_OPCOES, c.antes);
    testing::internal::CaptureStderr();
    ficheiros f;
    f.le_parametros();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(f.grava_parametros());
    EXPECT_EQ(le(FICHEIRO_OPCOES), PADRAO + c.depois_dos_sete);
  }
}

// A file past the size read is refused whole: its lines are never cut.
// The initials last stored: read from their line (never trusted), and a new
// one takes its place at the next write, after the player's other lines.
TEST_F(Parametros, TheLastInitialsAreKeptOnALineOfTheirOwn) {
  const struct {
    const char *linha;
    const char *lidas;
  } casos[] = {{"iniciais=ABC\n", "ABC"},
               {"iniciais=A_7\n", "A_7"},
               {"", "___"},
               {"iniciais=abc\n", "___"},
               {"iniciais=ABCD\n", "___"},
               {"iniciais=AB\n", "___"},
               {"iniciais=XYZ\niniciais=QRS\n", "QRS"}};
  for (const auto &c : casos) {
    escreve(FICHEIRO_OPCOES, std::string("outra=1\n") + c.linha);
    ficheiros f;
    f.le_parametros();
    EXPECT_EQ(f.ler_iniciais(), c.lidas) << c.linha;
  }
  escreve(FICHEIRO_OPCOES, "iniciais=ABC\noutra=1\n");
  ficheiros f;
  f.le_parametros();
  f.altera_iniciais("x!");  // not initials: nothing stored
  EXPECT_EQ(f.ler_iniciais(), "ABC");
  f.altera_iniciais("JOE");
  EXPECT_EQ(f.ler_iniciais(), "JOE");
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le(FICHEIRO_OPCOES), std::string(PADRAO) + "outra=1\niniciais=JOE\n");
}

TEST_F(Parametros, AFileTooLargeIsLeftAsItIs) {
  std::string grande = "n_colunas=12\n";
  while (grande.size() <= 64 * 1024) grande += "linha=" + std::string(100, 'x') + "\n";
  escreve(FICHEIRO_OPCOES, grande);
  testing::internal::CaptureStderr();
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_colunas(), 10) << "the defaults, as for an unreadable file";
  EXPECT_FALSE(f.grava_parametros());
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("larger than any such file"), std::string::npos) << erro;
  EXPECT_EQ(le(FICHEIRO_OPCOES), grande);
}

TEST_F(Parametros, TheOtherLinesAreThoseOfTheFileAtTheWrite) {
  escreve(FICHEIRO_OPCOES, "velha=1\n");
  ficheiros f;
  f.le_parametros();
  f.altera_n_colunas(12);
  // Edited by the player while the game ran: the game's keys are the game's,
  // the other lines the file's as it is now.
  escreve(FICHEIRO_OPCOES, "n_colunas=30\nnova=2\nvelha=1\n");
  ASSERT_TRUE(f.grava_parametros());
  std::string sete = PADRAO;
  sete.replace(sete.find("n_colunas=10"), 12, "n_colunas=12");
  EXPECT_EQ(le(FICHEIRO_OPCOES), sete + "nova=2\nvelha=1\n");
  // Gone meanwhile: the lines read at the start.
  remove(FICHEIRO_OPCOES);
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le(FICHEIRO_OPCOES), sete + "velha=1\n");
}

TEST_F(Parametros, LaterKeysReadCheckedAndWritten) {
  struct Caso {
    const char *conteudo;
    int continuar, escala, sem_palpites;
    const char *nota;  // part of what stderr says, "" for nothing
  };
  const Caso casos[] = {
      {"", 1, 0, 0, ""},
      {"continuar=0\nescala=4\nsem_palpites=1\n", 0, 4, 1, ""},
      {"escala=1\nescala=0x2\n", 1, 2, 0, ""},
      {"escala=5\n", 1, 0, 0, "options.cfg: \"escala=5\" is outside 0..4; the default 0 is used"},
      {"escala=-1\n", 1, 0, 0, "\"escala=-1\" is outside 0..4"},
      {"continuar=2\n", 1, 0, 0, "\"continuar=2\" is outside 0..1; the default 1 is used"},
      {"sem_palpites=99999999999\n", 1, 0, 0, "\"sem_palpites=99999999999\" is outside 0..1"},
      {"sem_palpites=sim\n", 1, 0, 0, "\"sem_palpites=sim\" is not a number; sem_palpites stays 0"},
      {"escala=2\nescala=banana\n", 1, 2, 0, "\"escala=banana\" is not a number; escala stays 2"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.conteudo);
    escreve(FICHEIRO_OPCOES, c.conteudo);
    testing::internal::CaptureStderr();
    ficheiros f;
    f.le_parametros();
    std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.ler_continuar(), c.continuar);
    EXPECT_EQ(f.ler_escala(), c.escala);
    EXPECT_EQ(f.ler_sem_palpites(), c.sem_palpites);
    if (*c.nota == '\0')
      EXPECT_EQ(erro, "");
    else
      EXPECT_NE(erro.find(c.nota), std::string::npos) << erro;
  }
  // The writers' values, written when not the default.
  ficheiros f;
  f.altera_escala(2);
  f.altera_continuar(0);
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le(FICHEIRO_OPCOES), std::string(PADRAO) + "continuar=0\nescala=2\n");
  f.altera_escala(0);
  f.altera_continuar(1);
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le(FICHEIRO_OPCOES), PADRAO);
}

TEST_F(Parametros, UnreadableSettingsAreLeftAsTheyAre) {
  // A file that is there but cannot be read is never written over with the
  // defaults: not at start, not at exit.
  struct Caso {
    const char *nome;
    bool pasta;  // a folder in its place, else a write-only file
  };
  for (const Caso &c : {Caso{"a folder", true}, Caso{"a write-only file", false}}) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove_all(FICHEIRO_OPCOES);
    if (c.pasta) {
      mkdir(FICHEIRO_OPCOES, 0755);
    } else {
      escreve(FICHEIRO_OPCOES, "n_colunas=13\n");
      chmod(FICHEIRO_OPCOES, 0200);
      do_jogador(FICHEIRO_OPCOES);
    }
    do_jogador(".");
    filho f = como_jogador([] {
      ficheiros p;
      p.le_parametros();
      bool padrao = p.ler_n_colunas() == 10;
      bool gravou = p.grava_parametros();
      return padrao && !gravou ? 0 : 1;
    });
    EXPECT_EQ(f.estado, 0) << "defaults, and no write";
    EXPECT_NE(f.erro.find("cannot read the settings in options.cfg"), std::string::npos) << f.erro;
    EXPECT_NE(f.erro.find(c.pasta ? "not a plain file" : "Permission denied"), std::string::npos)
        << f.erro;
    EXPECT_NE(f.erro.find("settings were not saved"), std::string::npos) << f.erro;
    if (!c.pasta) {
      chmod(FICHEIRO_OPCOES, 0600);
      EXPECT_EQ(le(FICHEIRO_OPCOES), "n_colunas=13\n");
    }
    EXPECT_TRUE(sem_temporarios());
  }
}

TEST_F(Parametros, WriteKilledPartWayLeavesOldFile) {
  // A file-size limit stops the write part-way. The old file stays whole, no
  // temporary file is left, and the game is not killed by SIGXFSZ: it says why.
  ficheiro_do_jogador(FICHEIRO_OPCOES, "n_colunas=13\n", 0644);
  do_jogador(".");
  filho f = como_jogador([] {
    struct rlimit r = {40, 40};
    setrlimit(RLIMIT_FSIZE, &r);
    ficheiros p;
    return p.grava_parametros() ? 1 : 0;
  });
  EXPECT_EQ(f.estado, 0) << "exited normally, the write reported as failed";
  EXPECT_NE(f.erro.find("cannot save the settings in options.cfg: File too large"),
            std::string::npos)
      << f.erro;
  EXPECT_EQ(le(FICHEIRO_OPCOES), "n_colunas=13\n");
  EXPECT_TRUE(sem_temporarios());
}

// Games leaving at the same moment: the last one's settings win, and the file
// is always one game's whole file, whether it is replaced by a rename or, in a
// folder that takes no new file, written in place.
TEST_F(Parametros, GamesLeavingAtOnceNeverTearTheFile) {
  const int JOGOS = 24;
  // Game i's file, of a length of its own.
  auto conteudo = [](int i) {
    ficheiros f;
    f.altera_n_colunas(i * 1000003);
    f.altera_escala(i % 5);
    f.altera_continuar(i % 2);
    return f;
  };
  std::vector<std::string> possiveis;
  for (int i = 0; i < JOGOS; i++) {
    std::string nome = "c" + std::to_string(i);
    mkdir(nome.c_str(), 0755);
    ASSERT_EQ(chdir(nome.c_str()), 0);
    ASSERT_TRUE(conteudo(i).grava_parametros());
    possiveis.push_back(le(FICHEIRO_OPCOES));
    ASSERT_EQ(chdir(".."), 0);
  }
  for (bool no_lugar : {false, true}) {
    SCOPED_TRACE(no_lugar ? "written in place" : "renamed");
    escreve(FICHEIRO_OPCOES, possiveis[0]);
    do_jogador(FICHEIRO_OPCOES);
    do_jogador(".");
    if (no_lugar) chmod(".", 0555);
    filho f = como_jogador([&conteudo] {
      int partida[2];
      if (pipe(partida) != 0) return 2;
      for (int i = 0; i < JOGOS; i++) {
        if (fork() == 0) {
          close(partida[1]);
          char c;
          while (read(partida[0], &c, 1) < 0) {
          }
          _exit(conteudo(i).grava_parametros() ? 0 : 1);
        }
      }
      close(partida[1]);
      int falhas = 0, estado;
      while (wait(&estado) > 0) falhas += !WIFEXITED(estado) || WEXITSTATUS(estado) != 0;
      return falhas;
    });
    chmod(".", 0755);
    EXPECT_EQ(f.estado, 0) << f.erro;
    std::string final = le(FICHEIRO_OPCOES);
    EXPECT_NE(std::find(possiveis.begin(), possiveis.end(), final), possiveis.end()) << final;
    EXPECT_TRUE(sem_temporarios());
  }
}

}  // namespace
