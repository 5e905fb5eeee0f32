// SPDX-License-Identifier: MIT
// The player's folder as the game uses it: nothing is made or written until
// the game's window is up, then the folder and a missing options.cfg.
#include "pastas.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dir_temporario.h"
#include "ficheiros.h"
#include "jogador.h"

namespace fs = std::filesystem;

namespace {

using namespace jogador;

const char *const PADRAO =
    "tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\n"
    "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";

// A game's start on a scratch home: XDG_DATA_HOME points into the test's
// folder (put back afterwards), the working folder is "jogo" in it.
class ArranqueDoJogo : public DirTemporario {
 protected:
  void SetUp() override {
    DirTemporario::SetUp();
    const char *x = getenv("XDG_DATA_HOME");
    tinha_ = x != nullptr;
    if (tinha_) xdg_ = x;
    setenv("XDG_DATA_HOME", d("xdg").c_str(), 1);
    fs::create_directories(d("jogo"));
    ASSERT_EQ(chdir(d("jogo").c_str()), 0);
  }
  void TearDown() override {
    if (tinha_)
      setenv("XDG_DATA_HOME", xdg_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    usa_pastas("", "");
    DirTemporario::TearDown();
  }
  std::string d(const std::string &rel) const { return (dir() / rel).string(); }
  std::string jogador(const std::string &nome) const { return d("xdg/brastavel/" + nome); }

 private:
  bool tinha_ = false;
  std::string xdg_;
};

TEST_F(ArranqueDoJogo, NothingIsWrittenUntilTheWindowIsUp) {
  ASSERT_TRUE(define_pastas_jogo());
  ficheiros f;  // as the board reads its settings, before main
  f.le_parametros();
  EXPECT_EQ(f.ler_n_colunas(), 10);
  EXPECT_FALSE(fs::exists(d("xdg/brastavel"))) << "no folder made";
  EXPECT_TRUE(fs::is_empty(d("jogo"))) << "nothing in the working folder";
  // The window is up.
  prepara_ficheiros_jogador();
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()), PADRAO);
  EXPECT_TRUE(fs::is_empty(d("jogo")));
}

TEST_F(ArranqueDoJogo, AnExistingSettingsFileIsLeftAsItIs) {
  fs::create_directories(d("xdg/brastavel"));
  escreve(jogador(FICHEIRO_OPCOES).c_str(), "n_colunas=12\nminha=1\n");
  ASSERT_TRUE(define_pastas_jogo());
  prepara_ficheiros_jogador();
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()), "n_colunas=12\nminha=1\n");
}

TEST_F(ArranqueDoJogo, AFolderThatCannotBeMadeIsSaidAndNothingElseIsTried) {
  escreve(d("xdg").c_str(), "a file where the folder should be");
  ASSERT_TRUE(define_pastas_jogo());
  testing::internal::CaptureStderr();
  prepara_ficheiros_jogador();
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("cannot make the folder for the settings and scores"), std::string::npos)
      << erro;
  EXPECT_EQ(erro.find("cannot save the settings"), std::string::npos) << erro;
  EXPECT_TRUE(fs::is_empty(d("jogo")));
}

// ---- the files of earlier versions, in the working folder ----

TEST_F(ArranqueDoJogo, AnEarlierVersionsFilesAreCopiedOnceAndStay) {
  escreve(FICHEIRO_OPCOES, "n_colunas=12\nminha=1\n");
  escreve(FICHEIRO_PONTUACOES, "OLD-1-1-00:10:00\n");
  ASSERT_TRUE(define_pastas_jogo());
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_colunas(), 12) << "read where the earlier version kept it";
  EXPECT_FALSE(fs::exists(d("xdg")));
  testing::internal::CaptureStderr();
  prepara_ficheiros_jogador();
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(erro, "brastavel: copied options.cfg and highscores.dta of an earlier version from " +
                      fs::canonical(d("jogo")).string() + " into " + d("xdg/brastavel") +
                      " (the old files stay where they were)\n");
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()), "n_colunas=12\nminha=1\n");
  EXPECT_EQ(le(jogador(FICHEIRO_PONTUACOES).c_str()), "OLD-1-1-00:10:00\n");
  EXPECT_EQ(le(FICHEIRO_OPCOES), "n_colunas=12\nminha=1\n") << "the old file stays";
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "OLD-1-1-00:10:00\n");
  // The next start finds the player's files: nothing copied, nothing said.
  escreve(FICHEIRO_OPCOES, "n_colunas=20\n");
  ASSERT_TRUE(define_pastas_jogo());
  testing::internal::CaptureStderr();
  prepara_ficheiros_jogador();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()), "n_colunas=12\nminha=1\n");
}

// Only a plain file of the player's is copied, keeping its permissions: a
// link to a private file elsewhere is neither copied nor read for settings
// (its lines would reach the new options.cfg), and a private table stays
// private.
TEST_F(ArranqueDoJogo, OnlyThePlayersOwnPlainFilesAreCopiedKeepingTheirMode) {
  fs::create_directories(d("privado"));
  ficheiro_do_jogador(d("privado/segredo").c_str(), "n_colunas=12\nsenha=42\n", 0600);
  ASSERT_EQ(symlink(d("privado/segredo").c_str(), FICHEIRO_OPCOES), 0);
  ficheiro_do_jogador(FICHEIRO_PONTUACOES, "OLD-1-1-00:10:00\n", 0600);
  do_jogador(".");
  fs::create_directories(d("xdg"));
  do_jogador(d("xdg").c_str());
  chmod(dir().c_str(), 0755);
  filho f = como_jogador([] {
    umask(022);
    if (!define_pastas_jogo()) return 1;
    ficheiros p;
    p.le_parametros();
    prepara_ficheiros_jogador();
    p.grava_parametros();
    return p.ler_n_colunas() == 10 ? 0 : 2;
  });
  EXPECT_EQ(f.estado, 0) << f.erro;
  EXPECT_NE(f.erro.find("it is a link, not a plain file of yours"), std::string::npos) << f.erro;
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()).find("senha"), std::string::npos);
  EXPECT_EQ(le(jogador(FICHEIRO_PONTUACOES).c_str()), "OLD-1-1-00:10:00\n");
  EXPECT_EQ(modo(jogador(FICHEIRO_PONTUACOES).c_str()), 0600u);
  if (geteuid() == 0) {
    // Another user's file, left in the folder the game was started from.
    fs::remove(jogador(FICHEIRO_PONTUACOES));
    escreve(FICHEIRO_PONTUACOES, "ROO-1-1-00:10:00\n");
    ASSERT_EQ(chown(FICHEIRO_PONTUACOES, 0, 0), 0);
    filho g = como_jogador([] {
      if (!define_pastas_jogo()) return 1;
      prepara_ficheiros_jogador();
      return 0;
    });
    EXPECT_NE(g.erro.find("it is another user's file"), std::string::npos) << g.erro;
    EXPECT_FALSE(fs::exists(jogador(FICHEIRO_PONTUACOES)));
  }
}

TEST_F(ArranqueDoJogo, OnlyWhatThePlayersFolderLacksIsCopied) {
  fs::create_directories(d("xdg/brastavel"));
  escreve(jogador(FICHEIRO_OPCOES).c_str(), "n_colunas=9\n");
  escreve(FICHEIRO_OPCOES, "n_colunas=12\n");
  escreve(FICHEIRO_PONTUACOES, "OLD-1-1-00:10:00\n");
  ASSERT_TRUE(define_pastas_jogo());
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_colunas(), 9) << "the player's own settings";
  testing::internal::CaptureStderr();
  prepara_ficheiros_jogador();
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("copied highscores.dta of an earlier version"), std::string::npos) << erro;
  EXPECT_EQ(le(jogador(FICHEIRO_OPCOES).c_str()), "n_colunas=9\n");
  EXPECT_EQ(le(jogador(FICHEIRO_PONTUACOES).c_str()), "OLD-1-1-00:10:00\n");
}

TEST_F(ArranqueDoJogo, TheSameFolderUnderTwoNamesCopiesNothing) {
  // The player's folder is a link to the working folder.
  fs::create_directories(d("xdg"));
  fs::create_directory_symlink(d("jogo"), d("xdg/brastavel"));
  escreve(FICHEIRO_PONTUACOES, "OLD-1-1-00:10:00\n");
  ASSERT_TRUE(define_pastas_jogo());
  EXPECT_EQ(caminho_antigo(FICHEIRO_OPCOES), "");
  testing::internal::CaptureStderr();
  prepara_ficheiros_jogador();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "OLD-1-1-00:10:00\n");
  EXPECT_EQ(le(FICHEIRO_OPCOES), PADRAO) << "the missing settings made, once";
}

// What cannot be copied is said, and nothing of it is copied; run as a player,
// since root reads and writes through permissions.
TEST_F(ArranqueDoJogo, AFileThatCannotBeCopiedIsSaidAndNotHalfCopied) {
  struct Caso {
    const char *nome;
    std::function<void()> prepara;  // in the working folder, as root
    const char *ficheiro;           // the earlier version's file it is about
    const char *motivo;
  };
  const Caso casos[] = {
      {"an unreadable old settings file",
       [] { ficheiro_do_jogador(FICHEIRO_OPCOES, "n_colunas=12\n", 0200); }, FICHEIRO_OPCOES,
       "Permission denied"},
      {"an old table far too large",
       [] { ficheiro_do_jogador(FICHEIRO_PONTUACOES, std::string(2 << 20, 'x'), 0644); },
       FICHEIRO_PONTUACOES, "larger than any such file"},
      {"a player's folder that takes no file",
       [this] {
         ficheiro_do_jogador(FICHEIRO_PONTUACOES, "OLD-1-1-00:10:00\n", 0644);
         fs::create_directories(d("xdg/brastavel"));
         do_jogador(d("xdg/brastavel").c_str());
         chmod(d("xdg/brastavel").c_str(), 0500);
       },
       FICHEIRO_PONTUACOES, "Permission denied"},
  };
  chmod(dir().c_str(), 0755);  // the player reaches the folders by their full paths
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(d("xdg"));
    fs::remove_all(d("jogo"));
    fs::create_directories(d("xdg"));
    fs::create_directories(d("jogo"));
    do_jogador(d("xdg").c_str());
    do_jogador(d("jogo").c_str());
    ASSERT_EQ(chdir(d("jogo").c_str()), 0);
    c.prepara();
    filho f = como_jogador([] {
      if (!define_pastas_jogo()) return 1;
      prepara_ficheiros_jogador();
      return 0;
    });
    EXPECT_EQ(f.estado, 0) << f.erro;
    std::string esperado =
        std::string("cannot copy the ") +
        (std::string(c.ficheiro) == FICHEIRO_OPCOES ? "settings" : "high scores") +
        " of an earlier version from " + fs::canonical(d("jogo")).string() + "/" + c.ficheiro +
        " to " + jogador(c.ficheiro) + ": " + c.motivo + "; it stays where it was";
    EXPECT_NE(f.erro.find(esperado), std::string::npos) << f.erro;
    EXPECT_EQ(f.erro.find("copied "), std::string::npos) << f.erro;
    chmod(d("xdg/brastavel").c_str(), 0700);
    EXPECT_FALSE(fs::exists(jogador(FICHEIRO_PONTUACOES)));
    for (const auto &e : fs::directory_iterator(d("xdg/brastavel")))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

}  // namespace
