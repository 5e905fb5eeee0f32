// The player's folder as the game uses it: nothing is made or written until
// the game's window is up, then the folder and a missing options.cfg.
#include "pastas.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
  EXPECT_EQ(le(jogador("options.cfg").c_str()), PADRAO);
  EXPECT_TRUE(fs::is_empty(d("jogo")));
}

TEST_F(ArranqueDoJogo, AnExistingSettingsFileIsLeftAsItIs) {
  fs::create_directories(d("xdg/brastavel"));
  escreve(jogador("options.cfg").c_str(), "n_colunas=12\nminha=1\n");
  ASSERT_TRUE(define_pastas_jogo());
  prepara_ficheiros_jogador();
  EXPECT_EQ(le(jogador("options.cfg").c_str()), "n_colunas=12\nminha=1\n");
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

}  // namespace
