// The generated artwork: every file of the asset directory loads the way the
// game loads it and at the size the game's layout needs, the pictures sit
// where the engine draws over them, the font is usable for the initials, and
// the generator's output never changes from one run to the next.
#include "dir_temporario.h"
#include "sgif.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string ARTE = BRASTAVEL_ARTE_DIR;

// Allegro as the game sets it up for loading: no display, 16-bit, every
// picture converted to the current depth.
class Allegro : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(16);
    set_color_conversion(COLORCONV_TOTAL);
  }
};
[[maybe_unused]] const auto *const allegro =
    ::testing::AddGlobalTestEnvironment(new Allegro);

struct Liberta {
  void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Imagem = std::unique_ptr<BITMAP, Liberta>;

// Loads a picture of the tree as the game does: BMPs with Allegro, GIFs with
// the project's GIF module.
Imagem carrega(const std::string &nome) {
  std::string caminho = ARTE + "/" + nome;
  bool gif = fs::path(nome).extension() == ".gif";
  return Imagem(gif ? load_gif(caminho.c_str(), nullptr) : load_bmp(caminho.c_str(), nullptr));
}

struct Ficheiro {
  std::string nome;
  int w, h;
};

// Every picture of the asset directory with its size. The cells, panel
// pieces and frame pieces have the sizes the engine copies; the others are
// drawn at their own size, and theirs fit the positions the engine uses
// (clock digits 31 apart, counter digits in the display windows, the options
// and score screens over the 240-pixel panel, the dialogue centred on its
// three initials).
std::vector<Ficheiro> ficheiros() {
  std::vector<Ficheiro> f;
  for (const char *c : {"bloco", "bloco_c", "bomba", "flag", "um", "dois", "tres", "quatro",
                        "cinco", "seis", "sete", "oito"})
    f.push_back({std::string("blocos/") + c + ".bmp", 20, 20});
  f.insert(f.end(), {{"gui/botao_go.gif", 232, 57},
                     {"gui/botao_options.gif", 232, 25},
                     {"gui/relogio_fundo.gif", 232, 67},
                     {"gui/icones/icone_bandeira.gif", 117, 69},
                     {"gui/icones/icone_blocos.gif", 116, 69},
                     {"gui/icones/icone_x.gif", 7, 7},
                     {"gui/options_bg_pt.gif", 240, 240},
                     {"gui/options_bg_en.gif", 240, 240},
                     {"gui/icones/icone_seta_opcoes.gif", 9, 7},
                     {"gui/icones/port_flag.gif", 30, 20},
                     {"gui/icones/brit_flag.gif", 30, 20},
                     {"gui/icones/kestrovane_icon.gif", 48, 48},
                     {"gui/version_num.gif", 25, 9},
                     {"gui/high_scores_inserir_iniciais.gif", 236, 128},
                     {"gui/high_scores_back.gif", 240, 240}});
  for (int d = 0; d <= 9; d++) {
    std::string n = "gui/numeros/num_" + std::to_string(d);
    f.insert(f.end(), {{n + ".bmp", 22, 35}, {n + "_m.bmp", 18, 28}, {n + "_s.bmp", 13, 22}});
  }
  f.insert(f.end(), {{"gui/numeros/num_blank.bmp", 22, 35},
                     {"gui/numeros/num_blank_m.bmp", 18, 28},
                     {"gui/numeros/num_blank_s.bmp", 13, 22}});
  for (const char *c : {"sup_esq", "sup_dir", "inf_esq", "inf_dir"})
    f.push_back({std::string("gui/moldura_") + c + ".gif", 20, 20});
  f.insert(f.end(), {{"gui/moldura_vertical.gif", 20, 1}, {"gui/moldura_horizontal.gif", 1, 20}});
  for (int d = 0; d <= 9; d++) f.push_back({"digitos/v1-" + std::to_string(d) + ".gif", 31, 44});
  f.push_back({"digitos/v1-sep.gif", 6, 44});
  return f;
}

int cor_fundo() { return makecol(198, 190, 181); }
int magenta() { return makecol(255, 0, 255); }

TEST(Arte, EveryPictureLoadsAtItsSize) {
  std::vector<Ficheiro> todos = ficheiros();
  ASSERT_EQ(todos.size(), 77u);
  for (const Ficheiro &f : todos) {
    SCOPED_TRACE(f.nome);
    Imagem b = carrega(f.nome);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, f.w);
    EXPECT_EQ(b->h, f.h);
    EXPECT_EQ(bitmap_color_depth(b.get()), 16);
  }
}

// The game copies its pictures whole, so a transparent pixel (magenta once
// loaded) would show as magenta. Only the logo, never drawn, has a see-through
// surround.
TEST(Arte, OnlyTheLogoLetsTheBackgroundThrough) {
  for (const Ficheiro &f : ficheiros()) {
    SCOPED_TRACE(f.nome);
    Imagem b = carrega(f.nome);
    ASSERT_NE(b, nullptr);
    int n = 0;
    for (int y = 0; y < b->h; y++)
      for (int x = 0; x < b->w; x++) n += getpixel(b.get(), x, y) == magenta();
    if (f.nome == "gui/icones/kestrovane_icon.gif") {
      EXPECT_EQ(getpixel(b.get(), 0, 0), magenta());
      EXPECT_NE(getpixel(b.get(), 24, 24), magenta());
    } else {
      EXPECT_EQ(n, 0);
    }
  }
}

// The engine clears rows 91 and 144 downwards (as tall as the marker, plus
// one) across the panel before it draws the markers: the options screens keep
// those rows bare, or part of the picture would vanish there.
TEST(Arte, OptionsScreensLeaveTheMarkerRowsBare) {
  Imagem seta = carrega("gui/icones/icone_seta_opcoes.gif");
  ASSERT_NE(seta, nullptr);
  for (const char *nome : {"gui/options_bg_en.gif", "gui/options_bg_pt.gif"}) {
    SCOPED_TRACE(nome);
    Imagem b = carrega(nome);
    ASSERT_NE(b, nullptr);
    for (int y0 : {91, 144})
      for (int y = y0; y <= y0 + seta->h; y++)
        for (int x = 0; x < b->w; x++)
          ASSERT_EQ(getpixel(b.get(), x, y), cor_fundo()) << "at " << x << "," << y;
  }
}

// The engine lights the back and high-score buttons by cutting (9, 193)
// 221 x 27 and (9, 169) 221 x 20 out of the English options screen: each
// button must fill its cut exactly, bare background just outside it.
TEST(Arte, OptionsButtonsFillTheRectanglesTheEngineCuts) {
  Imagem b = carrega("gui/options_bg_en.gif");
  ASSERT_NE(b, nullptr);
  struct Corte {
    int x, y, w, h;
  };
  for (Corte c : {Corte{9, 193, 221, 27}, Corte{9, 169, 221, 20}}) {
    SCOPED_TRACE(c.y);
    int xm = c.x + c.w / 2, ym = c.y + c.h / 2;
    EXPECT_NE(getpixel(b.get(), c.x, ym), cor_fundo());
    EXPECT_NE(getpixel(b.get(), c.x + c.w - 1, ym), cor_fundo());
    EXPECT_NE(getpixel(b.get(), xm, c.y), cor_fundo());
    EXPECT_NE(getpixel(b.get(), xm, c.y + c.h - 1), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), c.x - 1, ym), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), c.x + c.w, ym), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), xm, c.y - 1), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), xm, c.y + c.h), cor_fundo());
  }
}

// Every rectangle the engine copies a counter digit, blank or sign into, and
// every clock digit, lies on the display window of its background (all of
// the blank's colour), so no digit covers the plate round it.
TEST(Arte, DigitsLandOnTheirDisplayWindows) {
  Imagem n = carrega("gui/numeros/num_0.bmp"), m = carrega("gui/numeros/num_0_m.bmp"),
         s = carrega("gui/numeros/num_0_s.bmp"), sinal = carrega("gui/icones/icone_x.gif"),
         vazio = carrega("gui/numeros/num_blank.bmp");
  ASSERT_TRUE(n && m && s && sinal && vazio);
  const int lcd = getpixel(vazio.get(), 0, 0);

  struct Ret {
    int x, y, w, h;
  };
  auto sobre_lcd = [lcd](BITMAP *fundo, int fx, int fy, Ret r) {
    for (int y = r.y; y < r.y + r.h; y++)
      for (int x = r.x; x < r.x + r.w; x++)
        if (getpixel(fundo, x - fx, y - fy) != lcd) return false;
    return true;
  };

  struct Contador {
    const char *fundo;
    int fx, X, IX;
  };
  for (Contador c : {Contador{"gui/icones/icone_bandeira.gif", 4, 87, 57},
                     Contador{"gui/icones/icone_blocos.gif", 120, 202, 173}}) {
    SCOPED_TRACE(c.fundo);
    Imagem f = carrega(c.fundo);
    ASSERT_NE(f, nullptr);
    const int N = n->w, ym = 185 + (n->h - m->h) / 2, ys = 185 + (n->h - s->h) / 2;
    const int dm = N - m->w, ds = N - s->w;
    const Ret places[] = {
        {c.X - N, 185, N, n->h},  // one digit and its blanks
        {c.X, 185, N, n->h},
        {c.X + dm - 2 * m->w, ym, m->w, m->h},  // two digits and their blanks
        {c.X + dm - m->w, ym, m->w, m->h},
        {c.X + dm, ym, m->w, m->h},
        {c.X - 2 * s->w, 185, N, n->h},  // three digits and their blanks
        {c.X - m->w, 185, m->w, m->h},
        {c.X + ds - 2 * s->w, ys, 3 * s->w, s->h},
        {c.IX, 199, sinal->w, sinal->h},  // the sign
    };
    for (const Ret &r : places)
      EXPECT_TRUE(sobre_lcd(f.get(), c.fx, 167, r))
          << "place at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }

  Imagem relogio = carrega("gui/relogio_fundo.gif"), dig = carrega("digitos/v1-0.gif");
  ASSERT_TRUE(relogio && dig);
  EXPECT_TRUE(sobre_lcd(relogio.get(), 4, 93, {20, 100, 187 + dig->w - 20, dig->h}));
}

// The initials screen prints with the datafile's first object: a font in
// which every letter, digit and "_" has a glyph of its own, narrow enough that
// initials printed 37 pixels apart never touch.
TEST(Arte, FontIsTheDatafilesFirstObject) {
  std::string caminho = ARTE + "/doom_font.dat";
  DATAFILE *d = load_datafile(caminho.c_str());
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d[0].type, DAT_FONT);
  FONT *f = static_cast<FONT *>(d[0].dat);
  EXPECT_GE(text_height(f), 16);

  const std::string caracteres = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  std::set<std::vector<bool>> vistos;
  BITMAP *b = create_bitmap(64, 64);
  for (char c : caracteres) {
    SCOPED_TRACE(std::string(1, c));
    const char s[2] = {c, 0};
    EXPECT_LT(text_length(f, s), 37);
    clear_to_color(b, 0);
    textout_ex(b, f, s, 0, 0, makecol(255, 255, 255), -1);
    std::vector<bool> pixels;
    int tinta = 0;
    for (int y = 0; y < b->h; y++)
      for (int x = 0; x < b->w; x++) {
        pixels.push_back(getpixel(b, x, y) != 0);
        tinta += pixels.back();
      }
    EXPECT_GT(tinta, 10);
    EXPECT_TRUE(vistos.insert(pixels).second) << "looks like another character";
  }
  destroy_bitmap(b);
  unload_datafile(d);
}

// Runs the generator into `dir`; true when it exits with 0.
bool gera(const fs::path &dir) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(BRASTAVEL_GERA_ARTE, BRASTAVEL_GERA_ARTE, dir.c_str(), (char *)nullptr);
    _exit(127);
  }
  int estado = 0;
  return pid > 0 && waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) &&
         WEXITSTATUS(estado) == 0;
}

// Every regular file under `dir` with its bytes, by relative path.
std::map<std::string, std::string> conteudo(const fs::path &dir) {
  std::map<std::string, std::string> r;
  for (const auto &e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      std::ifstream f(e.path(), std::ios::binary);
      r[fs::relative(e.path(), dir).string()] =
          std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  return r;
}

class ArteGerada : public DirTemporario {};

TEST_F(ArteGerada, TwoRunsWriteIdenticalTrees) {
  ASSERT_TRUE(gera(dir() / "a" / "vorel"));
  ASSERT_TRUE(gera(dir() / "b" / "vorel"));
  auto a = conteudo(dir() / "a" / "vorel"), b = conteudo(dir() / "b" / "vorel");
  EXPECT_EQ(a.size(), 77u + 2u);  // the pictures, the font and the README
  for (const Ficheiro &f : ficheiros()) EXPECT_TRUE(a.count(f.nome)) << f.nome;
  EXPECT_TRUE(a.count("doom_font.dat"));
  EXPECT_TRUE(a.count("README.txt"));
  EXPECT_TRUE(a == b);
}

}  // namespace
