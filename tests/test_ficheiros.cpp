#include "ficheiros.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dir_temporario.h"

#include <algorithm>

namespace {

void escreve(const char *nome, const std::string &conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

std::string le(const char *nome) {
  std::ifstream f(nome, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// ---- running as a player, not as root ----

// Root writes through any permission, so where permissions matter the operation
// runs in a child process as the user nobody (as itself when not root). The
// child's stderr and exit status come back.
const uid_t NOBODY = 65534;
const gid_t NOGROUP = 65534;

struct filho {
  int estado;        // exit status, -1 when it did not exit normally
  std::string erro;  // what it wrote on stderr
};

filho como_jogador(const std::function<int()> &corpo) {
  int tubo[2];
  if (pipe(tubo) != 0) return {-1, "pipe"};
  pid_t pid = fork();
  if (pid == 0) {
    close(tubo[0]);
    dup2(tubo[1], 2);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOGROUP) != 0 ||
                           setuid(NOBODY) != 0)) {
      fprintf(stderr, "cannot become nobody\n");
      _exit(99);
    }
    _exit(corpo());
  }
  close(tubo[1]);
  filho f{-1, ""};
  char buf[512];
  for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) f.erro.append(buf, n);
  close(tubo[0]);
  int estado;
  waitpid(pid, &estado, 0);
  if (WIFEXITED(estado)) f.estado = WEXITSTATUS(estado);
  return f;
}

// Gives a file or folder made by the test to the player of `como_jogador`.
void do_jogador(const char *nome) {
  if (geteuid() == 0) {
    EXPECT_EQ(lchown(nome, NOBODY, NOGROUP), 0) << nome;
  }
}

// A file of the player, with mode `m`.
void ficheiro_do_jogador(const char *nome, const std::string &conteudo, mode_t m) {
  escreve(nome, conteudo);
  chmod(nome, m);
  do_jogador(nome);
}

// The names in the current folder, sorted.
std::vector<std::string> nomes() {
  std::vector<std::string> v;
  for (auto &e : std::filesystem::directory_iterator(".")) v.push_back(e.path().filename());
  std::sort(v.begin(), v.end());
  return v;
}

bool sem_temporarios() {
  for (const std::string &n : nomes())
    if (n.find(".tmp-") != std::string::npos) return false;
  return true;
}

mode_t modo(const char *nome) {
  struct stat st;
  return stat(nome, &st) == 0 ? st.st_mode & 07777 : 0;
}

const char *const PADRAO =
    "tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\n"
    "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";

using Parametros = DirTemporario;

TEST_F(Parametros, MissingFileIsCreatedWithTheSevenDefaultLines) {
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(le("options.cfg"), PADRAO);
  EXPECT_EQ(f.ler_n_colunas(), 10);
  EXPECT_EQ(f.ler_n_bombas(), 15);
}

struct CasoLeitura {
  const char *conteudo;
  int colunas, linhas, bombas, tamanho;
};

TEST_F(Parametros, ReadsKeysExactlyWithStrtolBaseZero) {
  const CasoLeitura casos[] = {
      {"", 10, 10, 15, 240},                                // empty: defaults
      {"n_colunas=0x10\n", 16, 10, 15, 240},                // hexadecimal
      {"n_colunas=010\n", 8, 10, 15, 240},                  // octal
      {"n_colunas=08\n", 0, 10, 15, 240},                   // octal stops at 8
      {"n_colunas = 12\n", 10, 10, 15, 240},                // key "n_colunas " matches nothing
      {"N_COLUNAS=12\n", 10, 10, 15, 240},                  // case matters
      {"n_linhas=3\nn_linhas=7\n", 10, 7, 15, 240},          // last one wins
      {"n_bombas=-3\n", 10, 10, -3, 240},                   // any integer
      {"tamanho=300\ntamanho=\n", 10, 10, 15, 300},          // key with no value: no change
      {"==n_linhas=6\r\n", 10, 6, 15, 240},                 // leading '=' skipped, CR ignored
      {"n_linhas=abc\n", 10, 0, 15, 240},                   // no digits: 0
      {"n_linhas=  +9x\n", 10, 9, 15, 240},                 // spaces, sign, trailing junk
      {"junk\nn_bombas\nfoo=1\nn_bombas=20", 10, 10, 20, 240},  // noise, no final newline
      {"tamanho_bloco=30\ntamanho=200\n", 10, 10, 15, 200},  // "tamanho" is not a prefix match
      // Beyond the int range: held at its nearest end, never wrapped.
      {"n_colunas=99999999999999999999\n", INT_MAX, 10, 15, 240},
      {"n_linhas=-99999999999999999999\n", 10, INT_MIN, 15, 240},
      {"n_bombas=0xffffffffff\n", 10, 10, INT_MAX, 240},
      {"tamanho=4294967297\n", 10, 10, 15, INT_MAX},  // 2^32 + 1 would wrap to 1
      {"tamanho=-2147483648\n", 10, 10, 15, INT_MIN},
  };
  for (const CasoLeitura &c : casos) {
    SCOPED_TRACE(c.conteudo);
    escreve("options.cfg", c.conteudo);
    ficheiros f;
    f.le_parametros();
    EXPECT_EQ(f.ler_n_colunas(), c.colunas);
    EXPECT_EQ(f.ler_n_linhas(), c.linhas);
    EXPECT_EQ(f.ler_n_bombas(), c.bombas);
    EXPECT_EQ(f.ler_tamanho(), c.tamanho);
    EXPECT_EQ(le("options.cfg"), c.conteudo) << "reading never rewrites the file";
  }
}

TEST_F(Parametros, LongLineIsReadAsSeveralLines) {
  // 999 characters fill one read; the rest of the line is read as a line of its own.
  escreve("options.cfg", std::string(999, 'x') + "n_linhas=5\n");
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_linhas(), 5);
}

TEST_F(Parametros, WriteBringsBackTheStandardOrder) {
  escreve("options.cfg", "extra=1\ntamanho_moldura=7\nn_colunas=12\n");
  ficheiros f;
  f.le_parametros();
  f.altera_n_bombas(30);
  f.grava_parametros();
  EXPECT_EQ(le("options.cfg"),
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
  const Caso casos[] = {
      {"defaults only: the seven lines, byte for byte", PADRAO, ""},
      {"unknown keys in their order, duplicates too",
       "zeta=1\nn_colunas=10\nalfa= 2 \nzeta=3\n", "zeta=1\nalfa= 2 \nzeta=3\n"},
      {"keys that only look like the game's", "N_COLUNAS=12\nn_colunas =12\n",
       "N_COLUNAS=12\nn_colunas =12\n"},
      {"lines that are no key=value are not settings", "# note\njunk\nvazio=\n=\nfica=1\n",
       "fica=1\n"},
      {"a last line without newline, and a CR kept", "a=1\r\nb=2", "a=1\r\nb=2\n"},
      {"a later key at its default is not written", "escala=0\ncontinuar=1\nsem_palpites=0\n",
       ""},
      {"later keys away from their defaults, in their order",
       "sem_palpites=1\noutra=5\nescala=3\ncontinuar=0\n",
       "outra=5\ncontinuar=0\nescala=3\nsem_palpites=1\n"},
      {"out of range: the default, not written", "escala=5\ncontinuar=2\nsem_palpites=-1\n", ""},
      {"a line of 999 bytes and its newline is whole", longa + "\nk=2\n", longa + "\nk=2\n"},
      {"so is one at the end of the file", longa, longa + "\n"},
      {"a longer line is no setting of the player's", longa + "x=1\nk=2\n", "k=2\n"},
      {"a line with a NUL byte is not kept", std::string("a=1\0b\nk=2\n", 10), "k=2\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve("options.cfg", c.antes);
    testing::internal::CaptureStderr();
    ficheiros f;
    f.le_parametros();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(f.grava_parametros());
    EXPECT_EQ(le("options.cfg"), PADRAO + c.depois_dos_sete);
  }
}

TEST_F(Parametros, TheOtherLinesAreThoseOfTheFileAtTheWrite) {
  escreve("options.cfg", "velha=1\n");
  ficheiros f;
  f.le_parametros();
  f.altera_n_colunas(12);
  // Edited by the player while the game ran: the game's keys are the game's,
  // the other lines the file's as it is now.
  escreve("options.cfg", "n_colunas=30\nnova=2\nvelha=1\n");
  ASSERT_TRUE(f.grava_parametros());
  std::string sete = PADRAO;
  sete.replace(sete.find("n_colunas=10"), 12, "n_colunas=12");
  EXPECT_EQ(le("options.cfg"), sete + "nova=2\nvelha=1\n");
  // Gone meanwhile: the lines read at the start.
  remove("options.cfg");
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le("options.cfg"), sete + "velha=1\n");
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
      {"escala=5\n", 1, 0, 0, "options.cfg: escala=5 is outside 0..4; the default 0 is used"},
      {"escala=-1\n", 1, 0, 0, "escala=-1 is outside 0..4"},
      {"continuar=2\n", 1, 0, 0, "continuar=2 is outside 0..1; the default 1 is used"},
      {"sem_palpites=99999999999\n", 1, 0, 0, "sem_palpites=2147483647 is outside 0..1"},
      {"sem_palpites=sim\n", 1, 0, 0, ""},  // no digits: 0, in range
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.conteudo);
    escreve("options.cfg", c.conteudo);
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
  EXPECT_EQ(le("options.cfg"), std::string(PADRAO) + "continuar=0\nescala=2\n");
  f.altera_escala(0);
  f.altera_continuar(1);
  ASSERT_TRUE(f.grava_parametros());
  EXPECT_EQ(le("options.cfg"), PADRAO);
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
    std::filesystem::remove_all("options.cfg");
    if (c.pasta) {
      mkdir("options.cfg", 0755);
    } else {
      escreve("options.cfg", "n_colunas=13\n");
      chmod("options.cfg", 0200);
      do_jogador("options.cfg");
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
    EXPECT_NE(f.erro.find(c.pasta ? "Is a directory" : "Permission denied"), std::string::npos)
        << f.erro;
    EXPECT_NE(f.erro.find("settings were not saved"), std::string::npos) << f.erro;
    if (!c.pasta) {
      chmod("options.cfg", 0600);
      EXPECT_EQ(le("options.cfg"), "n_colunas=13\n");
    }
    EXPECT_TRUE(sem_temporarios());
  }
}

TEST_F(Parametros, WriteKilledPartWayLeavesOldFile) {
  // A file-size limit stops the write part-way. The old file stays whole, no
  // temporary file is left, and the game is not killed by SIGXFSZ: it says why.
  ficheiro_do_jogador("options.cfg", "n_colunas=13\n", 0644);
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
  EXPECT_EQ(le("options.cfg"), "n_colunas=13\n");
  EXPECT_TRUE(sem_temporarios());
}

// ---- replacing a file, as a player ----

// Case `n` of a table runs in a folder of its own under `base`, owned by the
// player the case runs as, entered as the working directory.
bool entra_em_pasta_do_jogador(const std::filesystem::path &base, int n) {
  std::string pasta = base.string() + "/c" + std::to_string(n);
  mkdir(pasta.c_str(), 0755);
  do_jogador(pasta.c_str());
  return chdir(pasta.c_str()) == 0;
}

using Gravacao = DirTemporario;

// Each case: what the folder holds before, then substitui_ficheiro("alvo",
// "novo\n") run as a player in it; then what it holds.
struct CasoGravacao {
  const char *nome;
  std::function<void()> prepara;  // in the case's folder, as root
  bool resultado;
  const char *onde;  // the file that must hold `conteudo` afterwards
  std::string conteudo;
  mode_t modo;          // of `onde`, 0 not checked
  const char *motivo;   // part of the reason given on failure
  bool ligacao;         // "alvo" must still be a symbolic link
};

TEST_F(Gravacao, Cases) {
  const std::string curto = "v\n", longo = "velho e muito mais longo do que o novo\n";
  const CasoGravacao casos[] = {
      {"a new file: ordinary permissions", [] {}, true, "alvo", "novo\n", 0644, "", false},
      {"keeps 0600", [] { ficheiro_do_jogador("alvo", "velho\n", 0600); }, true, "alvo",
       "novo\n", 0600, "", false},
      {"keeps 0664", [] { ficheiro_do_jogador("alvo", "velho\n", 0664); }, true, "alvo",
       "novo\n", 0664, "", false},
      {"a read-only file stays", [] { ficheiro_do_jogador("alvo", "velho\n", 0444); }, false,
       "alvo", "velho\n", 0444, "the file is read-only", false},
      {"another user's file stays", [] { escreve("alvo", "velho\n"); }, false, "alvo",
       "velho\n", 0644, geteuid() == 0 ? "Permission denied" : "", false},
      {"a link: its file is written",
       [] {
         mkdir("dados", 0755);
         do_jogador("dados");
         ficheiro_do_jogador("dados/real", "velho\n", 0640);
         symlink("dados/real", "alvo");
         do_jogador("alvo");
       },
       true, "dados/real", "novo\n", 0640, "", true},
      {"a chain of links",
       [] {
         ficheiro_do_jogador("real", "velho\n", 0644);
         symlink("real", "meio");
         symlink("meio", "alvo");
       },
       true, "real", "novo\n", 0644, "", true},
      {"a dangling link makes its file", [] { symlink("ainda_nao", "alvo"); }, true,
       "ainda_nao", "novo\n", 0644, "", true},
      {"a loop of links", [] { symlink("alvo", "alvo"); }, false, "alvo", "", 0,
       "Too many levels of symbolic links", true},
      {"a read-only folder, a writable file: written in place",
       [&] {
         ficheiro_do_jogador("alvo", longo, 0640);
         chmod(".", 0555);
       },
       true, "alvo", "novo\n", 0640, "", false},
      {"in place, growing",
       [&] {
         ficheiro_do_jogador("alvo", curto, 0644);
         chmod(".", 0555);
       },
       true, "alvo", "novo\n", 0644, "", false},
      {"a read-only folder and no file", [] { chmod(".", 0555); }, false, nullptr, "", 0,
       "Permission denied", false},
      {"a folder in its place", [] { mkdir("alvo", 0777); }, false, nullptr, "", 0,
       "a folder has its name", false},
  };
  int i = 0;
  for (const CasoGravacao &c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(entra_em_pasta_do_jogador(dir(), i++));
    c.prepara();
    filho f = como_jogador([] {
      umask(022);
      std::string motivo;
      bool ok = substitui_ficheiro("alvo", "novo\n", &motivo);
      fputs(motivo.c_str(), stderr);
      return ok ? 0 : 1;
    });
    chmod(".", 0755);
    EXPECT_EQ(f.estado, c.resultado ? 0 : 1) << f.erro;
    EXPECT_NE(f.erro.find(c.motivo), std::string::npos) << f.erro;
    if (c.onde != nullptr) {
      EXPECT_EQ(le(c.onde), c.conteudo);
      if (c.modo != 0) {
        EXPECT_EQ(modo(c.onde), c.modo);
      }
    }
    if (c.onde == nullptr && !c.ligacao) {
      struct stat st;
      bool ha = lstat("alvo", &st) == 0;
      EXPECT_TRUE(!ha || S_ISDIR(st.st_mode)) << "no file made";
    }
    struct stat st;
    EXPECT_EQ(lstat("alvo", &st) == 0 && S_ISLNK(st.st_mode), c.ligacao) << "the link is kept";
    EXPECT_TRUE(sem_temporarios());
    if (std::filesystem::exists("dados")) {
      ASSERT_EQ(chdir("dados"), 0);
      EXPECT_TRUE(sem_temporarios());
    }
    ASSERT_EQ(chdir(dir().c_str()), 0);
  }
}

TEST_F(Gravacao, RootKeepsAReadOnlyFileToo) {
  // No write bit at all: the player made it read-only, whoever runs the game.
  escreve("alvo", "velho\n");
  chmod("alvo", 0444);
  std::string motivo;
  EXPECT_FALSE(substitui_ficheiro("alvo", "novo\n", &motivo));
  EXPECT_EQ(motivo, "the file is read-only");
  EXPECT_EQ(le("alvo"), "velho\n");
  EXPECT_TRUE(sem_temporarios());
}

TEST_F(Gravacao, OldTemporaryFilesOfAKilledGameAreRemoved) {
  // A game killed between making its temporary file and renaming it; the next
  // save clears what is left, once it is old enough to be nobody's work.
  escreve("options.cfg.tmp-abc123", "restos\n");
  escreve("options.cfg.tmp-new123", "a save running now\n");
  escreve("options.cfg.tmp-comprido", "not ours\n");
  escreve("outro.tmp-abc123", "not ours\n");
  struct timeval velho[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
  for (const char *n : {"options.cfg.tmp-abc123", "options.cfg.tmp-comprido", "outro.tmp-abc123"})
    utimes(n, velho);
  ficheiros f;
  EXPECT_TRUE(f.grava_parametros());
  EXPECT_EQ(nomes(), (std::vector<std::string>{"options.cfg", "options.cfg.tmp-comprido",
                                               "options.cfg.tmp-new123", "outro.tmp-abc123"}));
}

// The game's two saves, failing: each says on stderr which file and why.
TEST_F(Gravacao, AFailedSaveSaysWhichFileAndWhy) {
  struct Caso {
    const char *nome;
    const char *ficheiro;
    std::function<void()> prepara;
    const char *motivo;
  };
  auto so_leitura = [](const char *nome) {
    return [nome] { ficheiro_do_jogador(nome, "AAA-1-1-00:00:01\n", 0444); };
  };
  auto pasta = [](const char *nome) { return [nome] { mkdir(nome, 0755); }; };
  auto pasta_so_leitura = [] { chmod(".", 0555); };
  const Caso casos[] = {
      {"settings, read-only file", "options.cfg", so_leitura("options.cfg"),
       "the file is read-only"},
      {"settings, a folder in its place", "options.cfg", pasta("options.cfg"),
       "a folder has its name"},
      {"settings, read-only folder", "options.cfg", pasta_so_leitura, "Permission denied"},
      {"score, read-only file", "highscores.dta", so_leitura("highscores.dta"),
       "the file is read-only"},
      {"score, a folder in its place", "highscores.dta", pasta("highscores.dta"),
       "Is a directory"},
      {"score, read-only folder", "highscores.dta", pasta_so_leitura, "Permission denied"},
  };
  int i = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(entra_em_pasta_do_jogador(dir(), i++));
    c.prepara();
    bool parametros = std::string(c.ficheiro) == "options.cfg";
    filho f = como_jogador([parametros] {
      ficheiros p;
      bool ok = parametros ? p.grava_parametros() : p.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45", 0);
      return ok ? 1 : 0;
    });
    chmod(".", 0755);
    EXPECT_EQ(f.estado, 0) << "reported as failed";
    EXPECT_NE(f.erro.find(c.ficheiro), std::string::npos) << f.erro;
    EXPECT_NE(f.erro.find(c.motivo), std::string::npos) << f.erro;
    if (!parametros) {
      EXPECT_NE(f.erro.find("ABC-2-1-01:23:45"), std::string::npos) << f.erro;
    }
    EXPECT_TRUE(sem_temporarios());
    ASSERT_EQ(chdir(dir().c_str()), 0);
  }
}

TEST_F(Gravacao, AFullDiskKeepsTheOldScores) {
  ficheiro_do_jogador("highscores.dta", "AAA-1-1-00:00:01\n", 0644);
  do_jogador(".");
  filho f = como_jogador([] {
    struct rlimit r = {20, 20};  // room for the old line, not for two
    setrlimit(RLIMIT_FSIZE, &r);
    ficheiros p;
    return p.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45", 0) ? 1 : 0;
  });
  EXPECT_EQ(f.estado, 0);
  EXPECT_NE(f.erro.find("the score ABC-2-1-01:23:45 was not stored in highscores.dta: File too "
                        "large"),
            std::string::npos)
      << f.erro;
  EXPECT_EQ(le("highscores.dta"), "AAA-1-1-00:00:01\n");
  EXPECT_TRUE(sem_temporarios());
}

std::vector<std::string> linhas(const std::string &texto) {
  std::vector<std::string> v;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string tabela_cheia() {
  std::string t;
  for (int i = 0; i < 15; i++) t += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "-1-1-00:00:00\n";
  return t;
}

using Pontuacoes = DirTemporario;

// Results in order, rank-numbered lines "Rnn" of sum 4 and rising times.
std::string resultados(int primeiro, int n) {
  std::string t;
  for (int i = primeiro; i < primeiro + n; i++) {
    char l[48];  // room for any int, so no truncation to warn of
    snprintf(l, sizeof l, "R%02d-2-2-00:00:%02d\n", i, i);
    t += l;
  }
  return t;
}

TEST_F(Pontuacoes, InsertionCases) {
  struct Caso {
    const char *nome;
    std::string antes;
    int posicao;
    std::string depois;  // the whole file
  };
  const std::string nova = "ABC-2-1-01:23:45\n";
  const std::string nul("\0AB-1-1-00:00:01\n", 17);
  const std::string cheia = tabela_cheia();
  const Caso casos[] = {
      {"empty file, at 0", "", 0, nova},
      {"full table, at 0", cheia, 0, nova + cheia.substr(0, 14 * 17)},
      {"after the last", resultados(0, 2), 2, resultados(0, 2) + nova},
      {"beyond the results: after the last", resultados(0, 1), 9, resultados(0, 1) + nova},
      {"between results", resultados(0, 2), 1, resultados(0, 1) + nova + resultados(1, 1)},
      {"an empty line ranks below the results", "\n" + resultados(0, 2), 0,
       nova + resultados(0, 2) + "\n"},
      {"malformed lines follow the results in their order", "X\n" + resultados(0, 1) + "\nY\n",
       1, resultados(0, 1) + nova + "X\n\nY\n"},
      {"a full table drops a malformed line, never a result", "\n" + resultados(0, 14), 14,
       resultados(0, 14) + nova},
      {"past 15 lines dropped at the rewrite", cheia + "EXTRA\n", 14,
       cheia.substr(0, 14 * 17) + nova},
      {"a line beginning with NUL is kept whole, on its own line", nul + resultados(0, 1), 1,
       resultados(0, 1) + nova + nul},
      {"a last line without newline is not joined to the next", "R00-2-2-00:00:00", 1,
       resultados(0, 1) + nova},
      {"a malformed last line without newline", resultados(0, 1) + "ZZ", 0,
       nova + resultados(0, 1) + "ZZ\n"},
      {"a line longer than the read buffer is one line",
       std::string(2500, 'x') + "\n" + resultados(0, 1), 1,
       resultados(0, 1) + nova + std::string(2500, 'x') + "\n"},
      {"past 4096 bytes a line keeps its first 4096", std::string(5000, 'y') + "\n", 0,
       nova + std::string(4096, 'y') + "\n"},
      {"negative position stores nothing", "X\n", -1, "X\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve("highscores.dta", c.antes);
    ficheiros f;
    EXPECT_EQ(f.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45", c.posicao), c.posicao >= 0);
    EXPECT_EQ(le("highscores.dta"), c.depois);
  }
}

TEST_F(Pontuacoes, ALineBeginningWithNulIsAnEntry) {
  const std::string nul("\0AB-1-1-00:00:01\n", 17);
  escreve("highscores.dta", "AAA-1-1-00:00:01\n" + nul + "CCC-1-1-00:00:02\n");
  ficheiros f;
  linha_hs *t = f.high_scores(TABELA_NORMAL);
  EXPECT_EQ(t[0], "AAA-1-1-00:00:01\n");
  EXPECT_EQ(t[1], nul);
  EXPECT_EQ(t[2], "CCC-1-1-00:00:02\n");
  EXPECT_TRUE(t[3].empty());
}

TEST_F(Pontuacoes, UnreadableTableIsNeverWrittenOver) {
  // Read as nobody, a table the player cannot read is an empty table on screen,
  // but storing a result there would wipe the fifteen lines it holds.
  ficheiro_do_jogador("highscores.dta", resultados(0, 3), 0200);
  do_jogador(".");
  filho f = como_jogador([] {
    ficheiros p;
    bool vazia = p.high_scores(TABELA_NORMAL)[0].empty();
    bool gravou = p.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45", 0);
    return vazia && !gravou ? 0 : 1;
  });
  EXPECT_EQ(f.estado, 0) << f.erro;
  EXPECT_NE(f.erro.find("cannot read the high scores in highscores.dta: Permission denied"),
            std::string::npos)
      << f.erro;
  EXPECT_NE(f.erro.find("the score ABC-2-1-01:23:45 was not stored"), std::string::npos)
      << f.erro;
  chmod("highscores.dta", 0644);
  EXPECT_EQ(le("highscores.dta"), resultados(0, 3));
}

TEST_F(Pontuacoes, FullTableAt14ReplacesOnlyTheLast) {
  std::string cheia = tabela_cheia();
  escreve("highscores.dta", cheia);
  ficheiros f;
  f.adicionar_hs(TABELA_NORMAL, "ZZZ", 0, 0, "09:09:09", 14);
  std::vector<std::string> antes = linhas(cheia), depois = linhas(le("highscores.dta"));
  ASSERT_EQ(depois.size(), 15u);
  for (int i = 0; i < 14; i++) EXPECT_EQ(depois[i], antes[i]);
  EXPECT_EQ(depois[14], "ZZZ-0-0-09:09:09");
}

TEST_F(Pontuacoes, PositionFifteenOrMoreStoresNothing) {
  std::string cheia = tabela_cheia();
  escreve("highscores.dta", cheia);
  ficheiros f;
  f.adicionar_hs(TABELA_NORMAL, "ZZZ", 0, 0, "09:09:09", 15);
  EXPECT_EQ(le("highscores.dta"), cheia);
}

TEST_F(Pontuacoes, TableIsKeptUntilAnInsertion) {
  escreve("highscores.dta", "AAA-1-1-00:10:00\n");
  ficheiros f;
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n");
  escreve("highscores.dta", "BBB-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n") << "second call does not read again";
  f.adicionar_hs(TABELA_NORMAL, "CCC", 1, 1, "00:05:00", 0);
  linha_hs *t = f.high_scores(TABELA_NORMAL);
  EXPECT_EQ(t[0], "CCC-1-1-00:05:00\n");
  EXPECT_EQ(t[1], "AAA-1-1-00:10:00\n") << "the insertion used the kept table";
  EXPECT_TRUE(t[2].empty());
}

TEST_F(Pontuacoes, TheNoGuessTableIsAFileOfItsOwn) {
  escreve("highscores.dta", "NNN-1-1-00:10:00\n");
  ficheiros f;
  EXPECT_TRUE(f.high_scores(TABELA_SEM_PALPITES)[0].empty()) << "no file of its own yet";
  EXPECT_TRUE(f.adicionar_hs(TABELA_SEM_PALPITES, "SPA", 2, 2, "00:20:00", 0));
  EXPECT_EQ(le("highscores_sp.dta"), "SPA-2-2-00:20:00\n");
  EXPECT_EQ(le("highscores.dta"), "NNN-1-1-00:10:00\n") << "the normal table untouched";
  // One object keeps both tables apart.
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "NNN-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_SEM_PALPITES)[0], "SPA-2-2-00:20:00\n");
  EXPECT_TRUE(f.high_scores(TABELA_SEM_PALPITES)[1].empty());
  EXPECT_TRUE(f.adicionar_hs(TABELA_NORMAL, "ABC", 0, 0, "00:30:00", 1));
  EXPECT_EQ(le("highscores.dta"), "NNN-1-1-00:10:00\nABC-0-0-00:30:00\n");
  EXPECT_EQ(le("highscores_sp.dta"), "SPA-2-2-00:20:00\n");
}

TEST_F(Pontuacoes, MissingFileIsAnEmptyTableTriedAgainLater) {
  ficheiros f;
  for (int i = 0; i < 15; i++) EXPECT_TRUE(f.high_scores(TABELA_NORMAL)[i].empty());
  escreve("highscores.dta", "AAA-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n");
}

TEST(LinhaHs, SplitsOnlyWellFormedLines) {
  struct Caso {
    const char *linha;
    bool valida;
  };
  const Caso casos[] = {
      {"ABC-2-1-01:23:45\n", true}, {"A_1-0-4-99:59:99", true}, {"", false},
      {"\n", false},                {"ABC-2-1-01:23", false},   {"ABC-x-1-01:23:45\n", false},
      {"ABC+2-1-01:23:45\n", false}, {"ABC-2-1-01-23-45\n", false},
      {"A\tC-2-1-01:23:45\n", false},  // an initial that cannot be shown
      {"A C-2-1-01:23:45\n", true},
  };
  for (const Caso &c : casos) {
    campos_hs campos;
    EXPECT_EQ(separa_linha_hs(c.linha, &campos), c.valida) << c.linha;
  }
  campos_hs nada;
  EXPECT_FALSE(separa_linha_hs(std::string("\0BC-2-1-01:23:45\n", 17), &nada)) << "NUL initial";
  campos_hs campos;
  ASSERT_TRUE(separa_linha_hs("ABC-2-1-01:23:45\n", &campos));
  EXPECT_STREQ(campos.iniciais, "ABC");
  EXPECT_EQ(campos.dificuldade, 2);
  EXPECT_EQ(campos.tamanho_mapa, 1);
  EXPECT_STREQ(campos.tempo, "01:23:45");
}

TEST(LinhaHs, TimeText) {
  const struct {
    int ms;
    const char *texto;
  } casos[] = {
      {0, "00:00:00"},          {83456, "01:23:45"},       {100000, "01:40:00"},
      {59990, "00:59:99"},      {5999990, "99:59:99"},     {6000000, "99:59:99"},
      {7200000, "99:59:99"},    {5999999, "99:59:99"},     {INT_MAX, "99:59:99"},
      // A negative count is a clock that overflowed or broke: the worst time.
      {-5, "99:59:99"},         {-1, "99:59:99"},          {INT_MIN, "99:59:99"},
  };
  for (const auto &c : casos) {
    char texto[9];
    texto_tempo_hs(c.ms, texto);
    EXPECT_STREQ(texto, c.texto) << c.ms;
  }
}

TEST(LinhaHs, Ranking) {
  auto tabela = [](std::vector<std::string> l) {
    std::vector<linha_hs> t(15);
    for (size_t i = 0; i < l.size(); i++) t[i] = l[i] + "\n";
    return t;
  };
  std::vector<linha_hs> vazia = tabela({});
  std::vector<linha_hs> tres = tabela({"AAA-4-4-05:00:00", "BBB-2-1-01:00:00", "CCC-2-1-02:00:00"});
  struct Caso {
    const char *nome;
    const std::vector<linha_hs> *t;
    int soma;
    const char *tempo;
    int posicao;
  };
  std::vector<linha_hs> cheia(15, "MMM-2-2-00:10:00\n");
  std::vector<linha_hs> torta = tabela({"AAA-2-1-01:00:00", "", "CCC-2-1-02:00:00"});
  torta[1] = "\n";
  std::vector<linha_hs> curta = tabela({"AAA-2-1-01:00:00", "Z", "CCC-0-0-02:00:00"});
  // An empty line first and 14 real results: a slow win still ranks last among
  // them and enters (the empty line is what falls off).
  std::vector<linha_hs> vazia_primeiro = tabela({""});
  vazia_primeiro[0] = "\n";
  for (int i = 1; i < 15; i++) vazia_primeiro[i] = "TOP-4-4-00:00:0" + std::to_string(i % 10) + "\n";
  std::vector<linha_hs> so_lixo = tabela({"X", "Y"});
  std::vector<linha_hs> com_nul = tabela({"AAA-2-1-01:00:00"});
  com_nul[0] = std::string("\0AA-4-4-00:00:00\n", 17);
  com_nul[1] = "BBB-2-1-01:00:00\n";
  const Caso casos[] = {
      {"empty table", &vazia, 0, "10:00:00", 0},
      {"larger sum beats any time", &tres, 4, "50:00:00", 1},
      {"same sum, faster", &tres, 3, "00:30:00", 1},
      {"same sum and time goes ahead", &tres, 3, "01:00:00", 1},
      {"between", &tres, 3, "01:30:00", 2},
      {"last with room", &tres, 3, "03:00:00", 3},
      {"smaller sum than all", &tres, 0, "00:00:01", 3},
      {"full table, beats none", &cheia, 4, "00:10:01", -1},
      {"full table, equal", &cheia, 4, "00:10:00", 0},
      // Malformed lines are skipped: the rank counts results only.
      {"empty line ranks below real results", &torta, 3, "09:00:00", 2},
      {"short line ranks below real results", &curta, 0, "09:00:00", 2},
      {"an empty line first moves no result", &vazia_primeiro, 0, "99:59:99", 14},
      {"only malformed lines", &so_lixo, 0, "99:59:99", 0},
      {"a NUL line is no result", &com_nul, 3, "01:00:00", 0},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(posicao_hs(c.t->data(), 15, c.soma, c.tempo), c.posicao) << c.nome;
}

}  // namespace
