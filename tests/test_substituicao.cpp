// SPDX-License-Identifier: MIT
// A file replaced whole: permissions, links, a folder that takes no new file,
// a full disk, the temporary files of a killed game, and the game's two saves
// failing; the lock of a read-change-write.
#include "substituicao.h"

#include "estatisticas.h"
#include "ficheiros.h"
#include "jogo_guardado.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dir_temporario.h"
#include "pastas.h"
#include "jogador.h"

namespace {

using namespace jogador;

using Gravacao = DirTemporario;

// Each case: what the folder holds before, then substitui_ficheiro("alvo",
// "novo\n") run as a player in it; then what it holds.
struct CasoGravacao {
  const char *nome;
  std::function<void()> prepara;  // in the case's folder, as root
  bool resultado;
  const char *onde;  // the file that must hold `conteudo` afterwards
  std::string conteudo;
  mode_t modo;         // of `onde`, 0 not checked
  const char *motivo;  // part of the reason given on failure
  bool ligacao;        // "alvo" must still be a symbolic link
};

TEST_F(Gravacao, Cases) {
  const std::string curto = "v\n", longo = "velho e muito mais longo do que o novo\n";
  const CasoGravacao casos[] = {
      {"a new file: ordinary permissions", [] {}, true, "alvo", "novo\n", 0644, "", false},
      {"keeps 0600", [] { ficheiro_do_jogador("alvo", "velho\n", 0600); }, true, "alvo", "novo\n",
       0600, "", false},
      {"keeps 0664", [] { ficheiro_do_jogador("alvo", "velho\n", 0664); }, true, "alvo", "novo\n",
       0664, "", false},
      {"a read-only file stays", [] { ficheiro_do_jogador("alvo", "velho\n", 0444); }, false,
       "alvo", "velho\n", 0444, "the file is read-only", false},
      {"another user's file stays", [] { escreve("alvo", "velho\n"); }, false, "alvo", "velho\n",
       0644, geteuid() == 0 ? "Permission denied" : "", false},
      {"a link: its file is written",
       [] {
         mkdir("dados", 0755);
         do_jogador("dados");
         ficheiro_do_jogador("dados/real", "velho\n", 0640);
         ASSERT_EQ(symlink("dados/real", "alvo"), 0);
         do_jogador("alvo");
       },
       true, "dados/real", "novo\n", 0640, "", true},
      {"a chain of links",
       [] {
         ficheiro_do_jogador("real", "velho\n", 0644);
         ASSERT_EQ(symlink("real", "meio"), 0);
         ASSERT_EQ(symlink("meio", "alvo"), 0);
       },
       true, "real", "novo\n", 0644, "", true},
      {"a dangling link is refused", [] { ASSERT_EQ(symlink("ainda_nao", "alvo"), 0); }, false,
       nullptr, "", 0, "it is a link to ainda_nao, which is not a plain file of yours", true},
      {"a loop of links", [] { ASSERT_EQ(symlink("alvo", "alvo"), 0); }, false, "alvo", "", 0,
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
  EXPECT_EQ(nomes(), (std::vector<std::string>{FICHEIRO_OPCOES, "options.cfg.tmp-comprido",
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
      {"settings, read-only file", FICHEIRO_OPCOES, so_leitura(FICHEIRO_OPCOES),
       "the file is read-only"},
      {"settings, a folder in its place", FICHEIRO_OPCOES, pasta(FICHEIRO_OPCOES),
       "a folder has its name"},
      {"settings, read-only folder", FICHEIRO_OPCOES, pasta_so_leitura, "Permission denied"},
      {"score, read-only file", FICHEIRO_PONTUACOES, so_leitura(FICHEIRO_PONTUACOES),
       "the file is read-only"},
      {"score, a folder in its place", FICHEIRO_PONTUACOES, pasta(FICHEIRO_PONTUACOES),
       "not a plain file"},
      {"score, read-only folder", FICHEIRO_PONTUACOES, pasta_so_leitura, "Permission denied"},
  };
  int i = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(entra_em_pasta_do_jogador(dir(), i++));
    c.prepara();
    bool parametros = std::string(c.ficheiro) == FICHEIRO_OPCOES;
    filho f = como_jogador([parametros] {
      ficheiros p;
      bool ok = parametros ? p.grava_parametros()
                           : p.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45") >= 0;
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

// A link is written through only to the player's own plain file inside their
// home folder; its lock and temporary files never follow a link either.
TEST_F(Gravacao, ALinkLeadsOnlyToThePlayersOwnFileAtHome) {
  mkdir("casa", 0755);
  mkdir("fora", 0755);
  do_jogador("casa");
  do_jogador("fora");
  ficheiro_do_jogador("fora/real", "velho\n", 0644);
  ASSERT_EQ(symlink("../fora/real", "casa/para_fora"), 0);
  ASSERT_EQ(symlink("../fora/criado", "casa/pendente"), 0);
  ASSERT_EQ(symlink("../fora/tranca", "casa/tabela.lock"), 0);
  setenv("HOME", (dir() / "casa").c_str(), 1);
  filho f = como_jogador([] {
    bool fora = substitui_ficheiro("casa/para_fora", "novo\n");
    bool pendente = substitui_ficheiro("casa/pendente", "novo\n");
    tranca_ficheiro t("casa/tabela");
    return (fora ? 1 : 0) | (pendente ? 2 : 0);
  });
  EXPECT_EQ(f.estado, 0) << "a link out of the home folder, or to nothing, is refused";
  EXPECT_EQ(le("fora/real"), "velho\n");
  EXPECT_FALSE(std::filesystem::exists("fora/criado"));
  EXPECT_FALSE(std::filesystem::exists("fora/tranca")) << "the lock did not follow its link";
  if (geteuid() == 0) {
    // Inside the home folder, but another user's file.
    escreve("casa/de_outro", "velho\n");
    ASSERT_EQ(symlink("de_outro", "casa/ligacao"), 0);
    do_jogador("casa/ligacao");
    filho g = como_jogador([] { return substitui_ficheiro("casa/ligacao", "novo\n") ? 1 : 0; });
    EXPECT_EQ(g.estado, 0);
    EXPECT_EQ(le("casa/de_outro"), "velho\n");
  }
}

// The folders on the way down from the player's folder follow the rule of
// links too: one linked out of the home folder takes no file, no lock and no
// removal; one linked inside it is written through. The player's folder
// itself may be reached through any link (the player's choice).
TEST_F(Gravacao, AFolderOnTheWayLinkedOutOfHomeIsRefused) {
  for (const char *p : {"casa", "casa/dentro", "fora", "jogo", "jogo/replays", "xdg"}) {
    mkdir(p, 0755);
    do_jogador(p);
  }
  ficheiro_do_jogador("fora/velho", "velho\n", 0644);
  ASSERT_EQ(symlink("../fora", "jogo/ligado"), 0);
  ASSERT_EQ(symlink("../casa/dentro", "jogo/ali"), 0);
  ASSERT_EQ(symlink("../jogo", "xdg/brastavel"), 0);  // out of the home folder
  setenv("HOME", (dir() / "casa").c_str(), 1);
  usa_pastas((dir() / "xdg/brastavel").string(), "");
  filho f = como_jogador([] {
    std::string motivo, erro;
    std::string p = caminho_utilizador("");
    bool fora = substitui_ficheiro(p + "ligado/last.replay", "novo\n", &motivo);
    fprintf(stderr, "%s\n", motivo.c_str());
    bool apagou = apaga_ficheiro(p + "ligado/velho", erro);
    tranca_ficheiro t(p + "ligado/tabela");
    bool dentro = substitui_ficheiro(p + "ali/f", "novo\n") &&
                  substitui_ficheiro(p + "options.cfg", "novo\n") &&
                  substitui_ficheiro(p + "replays/last.replay", "novo\n");
    return (fora ? 1 : 0) | (apagou ? 2 : 0) | (dentro ? 0 : 4);
  });
  usa_pastas("", "");
  EXPECT_EQ(f.estado, 0) << f.erro;
  EXPECT_NE(f.erro.find("leads through a link to " + std::filesystem::canonical("fora").string() +
                        ", which is not inside your home folder"),
            std::string::npos)
      << f.erro;
  EXPECT_FALSE(std::filesystem::exists("fora/last.replay"));
  EXPECT_FALSE(std::filesystem::exists("fora/tabela.lock")) << "no lock file made out there";
  EXPECT_EQ(le("fora/velho"), "velho\n");
  EXPECT_EQ(le("casa/dentro/f"), "novo\n");
  EXPECT_EQ(le("jogo/options.cfg"), "novo\n");
  EXPECT_EQ(le("jogo/replays/last.replay"), "novo\n");
}

// Every file of the player's folder is read by one rule: a FIFO or a link to
// /dev/zero in its place neither hangs the game nor fills its memory; it is
// refused with a note and never written through.
TEST_F(Gravacao, EveryReaderRefusesWhatIsNoPlainFile) {
  usa_pastas("", "");  // each file in the working folder
  struct Leitor {
    const char *nome, *ficheiro;
    std::function<bool()> recusa;  // true when the reader refused it as it should
  };
  const Leitor LEITORES[] = {
      {"settings", FICHEIRO_OPCOES,
       [] {
         ficheiros f;
         f.le_parametros();
         return f.ler_n_colunas() == 10 && !f.grava_parametros();
       }},
      {"score table", FICHEIRO_PONTUACOES,
       [] {
         ficheiros f;
         return f.high_scores()[0].empty() &&
                f.adicionar_hs(TABELA_NORMAL, "ABC", 1, 1, "00:00:01") == HS_NAO_GUARDADO;
       }},
      {"statistics", FICHEIRO_ESTATISTICAS,
       [] {
         tabela_estatisticas t;
         std::string nota;
         return le_estatisticas(t, nota) && t.empty();
       }},
      {"saved game", FICHEIRO_JOGO,
       [] {
         jogo_guardado j;
         return le_jogo_guardado(j) != JOGO_GUARDADO_LIDO;
       }},
  };
  const struct {
    const char *nome;
    std::function<int(const char *)> poe;
    mode_t tipo;
  } ESPECIAIS[] = {
      {"a FIFO", [](const char *n) { return mkfifo(n, 0666); }, S_IFIFO},
      {"a link to /dev/zero", [](const char *n) { return symlink("/dev/zero", n); }, S_IFLNK},
  };
  int i = 0;
  for (const auto &l : LEITORES)
    for (const auto &e : ESPECIAIS) {
      SCOPED_TRACE(std::string(l.nome) + ", " + e.nome);
      ASSERT_TRUE(entra_em_pasta_do_jogador(dir(), i++));
      ASSERT_EQ(e.poe(l.ficheiro), 0);
      do_jogador(l.ficheiro);
      filho f = como_jogador([&l] {
        alarm(5);  // a reader that blocks or reads for ever is stopped, and fails
        return l.recusa() ? 0 : 1;
      });
      EXPECT_EQ(f.estado, 0) << f.erro;
      EXPECT_NE(f.erro.find("not a plain file"), std::string::npos) << f.erro;
      // Left where it was, or set aside whole: never a plain file in its place.
      struct stat st;
      std::string posto = std::string(l.ficheiro) + ".damaged";
      if (lstat(l.ficheiro, &st) != 0) {
        ASSERT_EQ(lstat(posto.c_str(), &st), 0);
      }
      EXPECT_EQ(st.st_mode & S_IFMT, e.tipo);
      ASSERT_EQ(chdir(dir().c_str()), 0);
    }
}

TEST_F(Gravacao, AFullDiskKeepsTheOldScores) {
  ficheiro_do_jogador(FICHEIRO_PONTUACOES, "AAA-1-1-00:00:01\n", 0644);
  do_jogador(".");
  filho f = como_jogador([] {
    struct rlimit r = {20, 20};  // room for the old line, not for two
    setrlimit(RLIMIT_FSIZE, &r);
    ficheiros p;
    return p.adicionar_hs(TABELA_NORMAL, "ABC", 2, 1, "01:23:45") == HS_NAO_GUARDADO ? 0 : 1;
  });
  EXPECT_EQ(f.estado, 0);
  EXPECT_NE(f.erro.find("the score ABC-2-1-01:23:45 was not stored in highscores.dta: File too "
                        "large"),
            std::string::npos)
      << f.erro;
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "AAA-1-1-00:00:01\n");
  EXPECT_TRUE(sem_temporarios());
}

// ---- the lock ----

using Tranca = DirTemporario;

// Whether a game in another process gets the lock of `caminho` within 100 ms.
bool outro_obtem(const char *caminho) {
  return como_jogador([caminho] {
           return tranca_ficheiro(caminho, 100).obtida() ? 0 : 1;
         }).estado == 0;
}

TEST_F(Tranca, GamesTakeTurnsAndAWaitEnds) {
  mkdir("dados", 0755);
  escreve("dados/real", "tabela\n");
  ASSERT_EQ(symlink("dados/real", "ligacao"), 0);
  do_jogador(".");
  do_jogador("dados");
  {
    tranca_ficheiro minha("ligacao");
    ASSERT_TRUE(minha.obtida()) << minha.motivo();
    EXPECT_TRUE(std::filesystem::exists("dados/real.lock")) << "beside the file the link leads to";
    EXPECT_FALSE(outro_obtem("dados/real")) << "held: the other waits, then gives up";
    filho f = como_jogador([] {
      tranca_ficheiro t("dados/real", 50);
      fputs(t.motivo().c_str(), stderr);
      return t.obtida() ? 1 : 0;
    });
    EXPECT_EQ(f.estado, 0);
    EXPECT_EQ(f.erro, "another game has held it too long");
  }
  EXPECT_TRUE(outro_obtem("dados/real")) << "released with the object";
  EXPECT_TRUE(std::filesystem::exists("dados/real.lock")) << "the lock file stays";
}

TEST_F(Tranca, AFolderThatTakesNoLockFileIsLockedItself) {
  escreve("alvo", "tabela\n");
  do_jogador(".");
  chmod(".", 0555);
  int pasta = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(pasta, 0);
  ASSERT_EQ(flock(pasta, LOCK_EX), 0);
  EXPECT_FALSE(outro_obtem("alvo"));
  flock(pasta, LOCK_UN);
  EXPECT_TRUE(outro_obtem("alvo"));
  close(pasta);
  chmod(".", 0755);
  EXPECT_FALSE(std::filesystem::exists("alvo.lock"));
}

TEST_F(Tranca, WritesInPlaceTakeTurns) {
  // A folder that takes no temporary file: the file is written in place, and
  // a write waits while another holds the file.
  ficheiro_do_jogador("alvo", "velho\n", 0644);
  do_jogador(".");
  chmod(".", 0555);
  int fd = open("alvo", O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(NOGROUP) != 0 || setuid(NOBODY) != 0)) _exit(99);
    _exit(substitui_ficheiro("alvo", "novo\n") ? 0 : 1);
  }
  usleep(200000);
  int estado;
  EXPECT_EQ(waitpid(pid, &estado, WNOHANG), 0) << "the write waits for the lock";
  EXPECT_EQ(le("alvo"), "velho\n");
  flock(fd, LOCK_UN);
  close(fd);
  ASSERT_EQ(waitpid(pid, &estado, 0), pid);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  chmod(".", 0755);
  EXPECT_EQ(le("alvo"), "novo\n");
}

// A dead game's temporary files are removed at the next start once old
// enough that no live game's save can still be writing them.
TEST_F(Gravacao, AbandonedTemporaryFilesOldEnoughAreRemovedAtStart) {
  struct caso {
    const char *nome;
    int idade_s;  // of the entry's last change
    enum { FICHEIRO, PASTA, LIGACAO } tipo;
    bool removido;
  } casos[] = {
      {"jogo.txt.tmp-Ab3xZ9", 60, caso::FICHEIRO, true},
      {"options.cfg.tmp-000000", 11, caso::FICHEIRO, true},
      {"jogo-2.txt.tmp-q1w2e3", 10, caso::FICHEIRO, true},
      {"jogo.txt.tmp-young1", 9, caso::FICHEIRO, false},  // a live game may be writing it
      {"jogo.txt.tmp-fresh2", 0, caso::FICHEIRO, false},
      {"jogo.txt.tmp-abc12", 60, caso::FICHEIRO, false},  // not six characters
      {"jogo.txt.tmp-abc1234", 60, caso::FICHEIRO, false},
      {".tmp-abcdef", 60, caso::FICHEIRO, false},  // no file's name before it
      {FICHEIRO_JOGO, 60, caso::FICHEIRO, false},
      {"notas.tmp.txt", 60, caso::FICHEIRO, false},
      {"pasta.tmp-abcdef", 60, caso::PASTA, false},
      {"ligacao.tmp-abcdef", 60, caso::LIGACAO, false},
  };
  ASSERT_EQ(mkdir("jogador", 0700), 0);
  time_t agora = time(nullptr);
  int esperados = 0;
  for (const caso &k : casos) {
    std::string c = std::string("jogador/") + k.nome;
    if (k.tipo == caso::FICHEIRO) escreve(c.c_str(), "x");
    if (k.tipo == caso::PASTA) {
      ASSERT_EQ(mkdir(c.c_str(), 0700), 0);
    }
    if (k.tipo == caso::LIGACAO) {
      ASSERT_EQ(symlink(FICHEIRO_JOGO, c.c_str()), 0);
    }
    timespec t[2] = {{agora - k.idade_s, 0}, {agora - k.idade_s, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, c.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << c;
    esperados += k.removido;
  }
  EXPECT_EQ(remove_temporarios_abandonados("jogador", 10), esperados);
  for (const caso &k : casos) {
    struct stat st;
    bool ha = lstat((std::string("jogador/") + k.nome).c_str(), &st) == 0;
    EXPECT_EQ(ha, !k.removido) << k.nome;
  }
}

// A partial GIF whose writer is gone (a G or F12 killed) is removed at the
// next start once old enough; a live writer's stays, and so does anything
// else.
TEST_F(Gravacao, PartialGifsOfADeadGameAreRemovedAtStart) {
  pid_t morto = fork();
  if (morto == 0) _exit(0);
  ASSERT_EQ(waitpid(morto, nullptr, 0), morto);
  std::string m = std::to_string(morto), vivo = std::to_string(getpid());
  struct caso {
    std::string nome;
    int idade_s;
    bool pasta, removido;
  } casos[] = {
      {"brastavel-20250101-120000.gif." + m + ".part", 60, false, true},
      {"brastavel-replay-20250101-120000-2.gif." + m + ".part", 10, false, true},
      {"brastavel-20250101-120001.gif." + m + ".part", 9, false, false},       // just left
      {"brastavel-20250101-120002.gif." + vivo + ".part", 600, false, false},  // being written
      {"brastavel-20250101-120003.gif." + m + ".partial", 60, false, false},
      {"brastavel-20250101-120004.gif.x" + m + ".part", 60, false, false},
      {".gif." + m + ".part", 60, false, false},
      {"brastavel-20250101-120005.gif", 60, false, false},
      {"pasta.gif." + m + ".part", 60, true, false},
  };
  ASSERT_EQ(mkdir("imagens", 0700), 0);
  time_t agora = time(nullptr);
  for (const caso &k : casos) {
    std::string c = "imagens/" + k.nome;
    if (k.pasta) {
      ASSERT_EQ(mkdir(c.c_str(), 0700), 0);
    } else {
      escreve(c.c_str(), "GIF89a");
    }
    timespec t[2] = {{agora - k.idade_s, 0}, {agora - k.idade_s, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, c.c_str(), t, 0), 0) << c;
  }
  EXPECT_EQ(remove_gifs_parciais_abandonados("imagens", 10), 2);
  for (const caso &k : casos) {
    struct stat st;
    EXPECT_EQ(lstat(("imagens/" + k.nome).c_str(), &st) == 0, !k.removido) << k.nome;
  }
}

}  // namespace
