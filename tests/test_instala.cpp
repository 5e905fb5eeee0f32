// SPDX-License-Identifier: MIT
// The installed game's pieces that need no display: the folders' rule, the
// command line, the icon the artwork tool drew, and the packaging files that
// must tell the same licence and release.
#include <gtest/gtest.h>

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dir_temporario.h"
#include "pastas.h"
#include "ficheiros.h"

namespace fs = std::filesystem;

namespace {

// ---- the player's folder ----

TEST(PastaUtilizador, FollowsTheXdgConvention) {
  // Each case gives XDG_DATA_HOME, HOME and the expected folder, nullptr standing for an unset
  // variable: a trailing slash is dropped, an empty or relative XDG_DATA_HOME falls back to HOME's
  // .local/share, and with neither usable the answer is the empty string.
  struct caso {
    const char *xdg, *home, *esperado;
  } casos[] = {
      {"/dados", "/casa", "/dados/brastavel"},
      {"/dados/", "/casa", "/dados/brastavel"},
      {nullptr, "/casa", "/casa/.local/share/brastavel"},
      {"", "/casa", "/casa/.local/share/brastavel"},
      {"relativo/dados", "/casa", "/casa/.local/share/brastavel"},  // to be ignored
      {"/dados", nullptr, "/dados/brastavel"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  // Null pointers are printed as "(unset)" in the failure message, since streaming a null char
  // pointer is undefined.
  for (const caso &c : casos)
    EXPECT_EQ(pasta_utilizador_para(c.xdg, c.home), c.esperado)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
}

// TearDown calls usa_pastas with two empty strings before the base teardown, so the next test
// again finds both paths relative to the working directory, as
// UntilSettledBothAreTheWorkingDirectory expects.
class Pastas : public DirTemporario {
 protected:
  void TearDown() override {
    usa_pastas("", "");
    DirTemporario::TearDown();
  }
  // Joins a relative path onto the scratch folder and returns it as a string.
  std::string d(const std::string &rel) const { return (dir() / rel).string(); }
};

// cria_pasta makes every missing level, each private to its owner, and a second call on a folder
// that already exists still returns true.
TEST_F(Pastas, MakesEveryMissingFolderPrivate) {
  std::string erro;
  ASSERT_TRUE(cria_pasta(d("a/b/c"), erro)) << erro;
  for (const char *p : {"a", "a/b", "a/b/c"}) {
    struct stat s;
    ASSERT_EQ(stat(d(p).c_str(), &s), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file-type bits that st_mode
    // also carries.
    EXPECT_EQ(s.st_mode & 0777, 0700u) << p;
  }
  EXPECT_TRUE(cria_pasta(d("a/b/c"), erro)) << "an existing folder is fine";
}

// A plain file stands where a folder is needed: a folder under it fails with a message naming the
// file, and so does one at its own path, since a file is not a folder.
TEST_F(Pastas, ReportsWhatStandsInTheWay) {
  std::ofstream(d("ficheiro")) << "x";
  std::string erro;
  EXPECT_FALSE(cria_pasta(d("ficheiro/sub"), erro));
  EXPECT_NE(erro.find("ficheiro"), std::string::npos) << erro;
  EXPECT_FALSE(cria_pasta(d("ficheiro"), erro));
}

// The working directory is moved to "longe" so that any file written relative to it would show
// there; both files must land in "jogador" and "longe" must stay empty.
TEST_F(Pastas, FilesGoToThePlayersFolderAndNowhereElse) {
  fs::create_directories(d("jogador"));
  fs::create_directories(d("longe"));
  usa_pastas(d("jogador"), "");
  fs::current_path(d("longe"));
  ficheiros f;
  f.le_parametros();
  f.adicionar_hs(TABELA_NORMAL, "ABC", 0, 0, "00:01:00");
  EXPECT_TRUE(fs::exists(d("jogador/options.cfg")));
  EXPECT_TRUE(fs::exists(d("jogador/highscores.dta")));
  EXPECT_TRUE(fs::is_empty(d("longe")));
  ficheiros outro;  // a fresh read finds the stored result there
  // A stored result reads back as initials, difficulty, size and time joined by hyphens, ending in
  // a newline.
  EXPECT_EQ(outro.high_scores(TABELA_NORMAL)[0], "ABC-0-0-00:01:00\n");
}

// Before usa_pastas both lookups return their argument unchanged; afterwards each is joined to its
// folder with "/", and the backslashes of a data path are kept as given.
TEST_F(Pastas, UntilSettledBothAreTheWorkingDirectory) {
  EXPECT_EQ(caminho_utilizador(FICHEIRO_OPCOES), FICHEIRO_OPCOES);
  EXPECT_EQ(caminho_dados("vorel\\blocos\\bloco.bmp"), "vorel\\blocos\\bloco.bmp");
  usa_pastas("/u", "/d");
  EXPECT_EQ(caminho_utilizador(FICHEIRO_PONTUACOES), "/u/highscores.dta");
  EXPECT_EQ(caminho_dados("vorel\\doom_font.dat"), "/d/vorel\\doom_font.dat");
}

TEST_F(Pastas, DataFolderFromTheVariableThenBesideTheProgramThenInstalled) {
  // A build tree (program beside vorel/) and an installed tree (bin/ and
  // share/brastavel/vorel/), and a program with neither.
  fs::create_directories(d("build/vorel"));
  fs::create_directories(d("raiz/usr/bin"));
  fs::create_directories(d("raiz/usr/share/brastavel/vorel"));
  fs::create_directories(d("solto"));
  // rel is resolved from the program's own folder; inst is the last resort when no candidate holds
  // vorel.
  const std::string rel = "../share/brastavel", inst = "/configurado/share/brastavel";
  EXPECT_EQ(pasta_dados_para("/testes", d("build/brastavel"), rel, inst), "/testes");
  // An empty variable counts as unset, so the folder beside the program, which holds vorel, is
  // taken.
  EXPECT_EQ(pasta_dados_para("", d("build/brastavel"), rel, inst), d("build"));
  // bin/../share/brastavel holds vorel; the answer comes back without the "..".
  EXPECT_EQ(pasta_dados_para(nullptr, d("raiz/usr/bin/brastavel"), rel, inst),
            d("raiz/usr/share/brastavel"));
  // Neither beside the program nor at rel is there a vorel folder, so the installed path is
  // returned.
  EXPECT_EQ(pasta_dados_para(nullptr, d("solto/brastavel"), rel, inst), inst);
  EXPECT_EQ(pasta_dados_para(nullptr, "", rel, inst), inst);
}

// The whole rule as the game runs it, on a scratch home: HOME and
// XDG_DATA_HOME are set here and put back afterwards.
class PastasDoJogo : public Pastas {
 protected:
  // All three variables are saved before any test changes them, and TearDown puts them back before
  // the base teardown.
  void SetUp() override {
    Pastas::SetUp();
    guarda("HOME", home_);
    guarda("XDG_DATA_HOME", xdg_);
    guarda("BRASTAVEL_DADOS", dados_);
  }
  void TearDown() override {
    repoe("HOME", home_);
    repoe("XDG_DATA_HOME", xdg_);
    repoe("BRASTAVEL_DADOS", dados_);
    Pastas::TearDown();
  }

 private:
  // tinha tells an unset variable from one set to the empty string, so that repoe can unset rather
  // than set "".
  struct valor {
    bool tinha;
    std::string texto;
  } home_, xdg_, dados_;
  // The text is copied at once, since a later setenv may change what getenv's pointer shows.
  static void guarda(const char *nome, valor &v) {
    const char *s = getenv(nome);
    v = {s != nullptr, s ? s : ""};
  }
  static void repoe(const char *nome, const valor &v) {
    if (v.tinha)
      setenv(nome, v.texto.c_str(), 1);
    else
      unsetenv(nome);
  }
};

// define_pastas_jogo only settles the paths and creates nothing; prepara_pasta_utilizador then
// makes the default folder, after which pasta_utilizador_pronta turns true.
TEST_F(PastasDoJogo, HomeGivesTheDefaultFolderMadeWhenMissing) {
  setenv("HOME", d("casa").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  setenv("BRASTAVEL_DADOS", d("arte").c_str(), 1);
  ASSERT_TRUE(define_pastas_jogo());
  EXPECT_FALSE(fs::exists(d("casa"))) << "settling the folders makes none";
  EXPECT_FALSE(pasta_utilizador_pronta());
  EXPECT_TRUE(prepara_pasta_utilizador());
  EXPECT_TRUE(pasta_utilizador_pronta());
  EXPECT_TRUE(fs::is_directory(d("casa/.local/share/brastavel")));
  EXPECT_EQ(caminho_utilizador(FICHEIRO_OPCOES), d("casa/.local/share/brastavel/options.cfg"));
  EXPECT_EQ(caminho_dados("vorel"), d("arte/vorel"));
}

TEST_F(PastasDoJogo, XdgDataHomeWinsOverHome) {
  setenv("HOME", d("casa").c_str(), 1);
  setenv("XDG_DATA_HOME", d("xdg").c_str(), 1);
  ASSERT_TRUE(define_pastas_jogo());
  ASSERT_TRUE(prepara_pasta_utilizador());
  EXPECT_TRUE(fs::is_directory(d("xdg/brastavel")));
  EXPECT_FALSE(fs::exists(d("casa")));
  EXPECT_EQ(caminho_utilizador(FICHEIRO_PONTUACOES), d("xdg/brastavel/highscores.dta"));
}

// Settling still succeeds with a file at the XDG path; only preparing the folder fails, and it
// reports on stderr that results will not be kept, naming the path.
TEST_F(PastasDoJogo, AFolderThatCannotBeMadeIsReportedAndTheGameGoesOn) {
  std::ofstream(d("xdg")) << "a file where the folder should be";
  setenv("XDG_DATA_HOME", d("xdg").c_str(), 1);
  EXPECT_TRUE(define_pastas_jogo());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(prepara_pasta_utilizador());
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("will not be kept"), std::string::npos) << erro;
  EXPECT_NE(erro.find(d("xdg")), std::string::npos) << erro;
}

// ---- the icon ----

struct imagem_rgba {
  // px holds four bytes per pixel, row after row; for w = 16, pixel (2, 1) starts at byte (1 * 16
  // + 2) * 4 = 72, so x must stay below w and y below h.
  unsigned w = 0, h = 0;
  std::vector<png_byte> px;
  const png_byte *em(unsigned x, unsigned y) const { return &px[(y * w + x) * 4]; }
};

bool le_png(const std::string &caminho, imagem_rgba &i) {
  png_image p = {};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p, caminho.c_str())) return false;
  // The format is set to RGBA before PNG_IMAGE_SIZE so that the buffer is sized for four channels;
  // a row stride of 0 means rows packed one after another.
  p.format = PNG_FORMAT_RGBA;
  i.w = p.width;
  i.h = p.height;
  i.px.resize(PNG_IMAGE_SIZE(p));
  return png_image_finish_read(&p, nullptr, i.px.data(), 0, nullptr) != 0;
}

TEST(Icone, EverySizeIsACellWithAMineOnATransparentMargin) {
  for (unsigned lado : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    std::string n = std::to_string(lado);
    std::string caminho =
        std::string(BRASTAVEL_ICONES_DIR) + "/hicolor/" + n + "x" + n + "/apps/brastavel.png";
    imagem_rgba i;
    ASSERT_TRUE(le_png(caminho, i)) << caminho;
    ASSERT_EQ(i.w, lado);
    ASSERT_EQ(i.h, lado);
    // The transparent margin is a sixteenth of the side: one pixel at 16 and 22, sixteen at 256.
    unsigned m = lado / 16;
    if (m > 0) {
      EXPECT_EQ(i.em(0, 0)[3], 0) << lado << ": the margin is see-through";
      EXPECT_EQ(i.em(lado - 1, lado / 2)[3], 0) << lado;
    }
    // The cell is opaque to its edge; its lit top-left bevel is brighter than
    // the shaded bottom-right one.
    const png_byte *luz = i.em(m, lado / 2), *sombra = i.em(lado - 1 - m, lado / 2);
    EXPECT_EQ(luz[3], 255) << lado;
    EXPECT_EQ(sombra[3], 255) << lado;
    EXPECT_GT(luz[0] + luz[1] + luz[2], sombra[0] + sombra[1] + sombra[2]) << lado;
    // The mine's dark body covers the middle.
    const png_byte *meio = i.em(lado / 2 + lado / 10, lado / 2 + lado / 10);
    EXPECT_LT(meio[0] + meio[1] + meio[2], 3 * 60) << lado;
  }
}

// ---- the packaging files ----

std::string le_fonte(const std::string &relativo) {
  // A file that cannot be opened gives an empty string, which the licence test rejects.
  std::ifstream f(std::string(BRASTAVEL_FONTE) + "/" + relativo);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A DEP-5 field's value in the stanza that starts at `desde`: the rest of its
// first line, then its continuation lines without their leading space, " ."
// standing for an empty line. Empty when the stanza has no such field.
std::string campo_dep5(const std::string &texto, const std::string &nome, size_t desde = 0) {
  std::istringstream linhas(texto.substr(desde));
  std::string linha, valor;
  bool dentro = false;
  while (std::getline(linhas, linha)) {
    if (dentro) {
      // A continuation ends at an empty line or at a line that does not start with a space, that
      // is, at the next field.
      if (linha.empty() || linha[0] != ' ') break;
      // Lines "License: MIT", " Grant", " ." and " End" give "MIT\nGrant\n\nEnd".
      valor += "\n" + (linha == " ." ? std::string() : linha.substr(1));
    } else if (linha.empty()) {
      break;  // the stanza ends
    } else if (linha.compare(0, nome.size() + 2, nome + ": ") == 0) {
      valor = linha.substr(nome.size() + 2);
      dentro = true;
    }
  }
  return valor;
}

TEST(Pacote, TheCopyrightFileIsTheLicenceOfEveryFile) {
  std::string licenca = le_fonte("LICENSE"), copyright = le_fonte("data/copyright");
  ASSERT_FALSE(licenca.empty());
  EXPECT_EQ(campo_dep5(copyright, "Format"),
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  // The +1 passed below skips the newline, so the search starts at the "Files" line of the stanza
  // that covers every file.
  size_t todos = copyright.find("\nFiles: *\n");
  ASSERT_NE(todos, std::string::npos) << "no stanza for every file";
  EXPECT_EQ(campo_dep5(copyright, "License", todos + 1), "MIT");
  std::string titular = campo_dep5(copyright, "Copyright", todos + 1);
  EXPECT_NE(licenca.find("Copyright (c) " + titular + "\n"), std::string::npos)
      << "LICENSE does not name " << titular;
  // The standalone licence's text is the LICENSE file's, from its grant on.
  size_t texto = copyright.find("\nLicense: MIT\n ");
  ASSERT_NE(texto, std::string::npos) << "no text for the MIT licence";
  std::string corpo = campo_dep5(copyright, "License", texto + 1);
  // Dropping the first line removes "MIT"; the newline is added because the field value has none,
  // while LICENSE ends with one.
  corpo = corpo.substr(corpo.find('\n') + 1) + "\n";
  EXPECT_EQ(corpo, licenca.substr(licenca.find("Permission is hereby granted")));
}

// The changelog's newest entry and AppStream's newest release are the same
// release: version (also checked against the project's at configure time) and day.
TEST(Pacote, ChangelogAndAppStreamTellTheSameRelease) {
  std::string changelog = le_fonte("data/changelog");
  std::string metainfo = le_fonte("data/org.example.Brastavel.metainfo.xml");
  std::string versao = changelog.substr(0, changelog.find('\n'));
  // The first line must start with "brastavel (", eleven characters; for "brastavel (1.0)
  // unstable" the version is "1.0".
  ASSERT_EQ(versao.compare(0, 11, "brastavel ("), 0) << versao;
  versao = versao.substr(11, versao.find(')') - 11);
  // The first signature line belongs to the newest entry.
  size_t assinatura = changelog.find("\n -- ");
  ASSERT_NE(assinatura, std::string::npos);
  std::string data =
      changelog.substr(assinatura, changelog.find('\n', assinatura + 1) - assinatura);
  // " -- Name <address>  Wed, 16 Dec 2026 12:00:00 +0000": day, month, year.
  int dia = 0, ano = 0;
  char mes[4] = "";
  // The date starts after the two spaces that follow the address; the weekday is skipped, and all
  // three fields must be read.
  ASSERT_EQ(sscanf(data.c_str() + data.find(">  ") + 3, "%*3s, %d %3s %d", &dia, mes, &ano), 3)
      << data;
  const std::string meses = "JanFebMarAprMayJunJulAugSepOctNovDec";
  size_t m = meses.find(mes);
  // A match must start on a multiple of 3, so a hit straddling two names is refused; "Dec" sits at
  // 33, giving month 12.
  ASSERT_TRUE(m != std::string::npos && m % 3 == 0) << mes;
  char iso[48];
  snprintf(iso, sizeof iso, "%04d-%02d-%02d", ano, static_cast<int>(m / 3 + 1), dia);
  size_t release = metainfo.find("<release ");
  ASSERT_NE(release, std::string::npos);
  // Only the first release tag, up to its closing '>', is checked; it is the one taken as the
  // newest.
  std::string primeira = metainfo.substr(release, metainfo.find('>', release) - release);
  EXPECT_NE(primeira.find("version=\"" + versao + "\""), std::string::npos) << primeira;
  EXPECT_NE(primeira.find("date=\"" + std::string(iso) + "\""), std::string::npos)
      << primeira << " is not of " << iso;
}

}  // namespace
