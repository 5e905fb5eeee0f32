// SPDX-License-Identifier: MIT
// The window scale's choice: precedence of its sources, the desktop's texts
// read or ignored, and the window kept within the screen.
#include <gtest/gtest.h>

#include "escala.h"

using namespace escala;

namespace {

// The default 10 x 10 window on a roomy screen, nothing set.
entradas_escala nada() { return {0, 0, nullptr, nullptr, 480, 240, 3840, 2160}; }

struct caso {
  const char *nome;
  int linha_comandos, definicao;
  const char *gdk, *dpi;
  int n;
  origem_escala origem;
};

}  // namespace

TEST(Escala, SourcesInTheirOrder) {
  const caso casos[] = {
      {"nothing set", 0, 0, nullptr, nullptr, 1, ORIGEM_OMISSAO},
      {"command line", 3, 0, nullptr, nullptr, 3, ORIGEM_LINHA_COMANDOS},
      {"setting", 0, 2, nullptr, nullptr, 2, ORIGEM_DEFINICOES},
      {"GDK_SCALE", 0, 0, "2", nullptr, 2, ORIGEM_GDK_SCALE},
      {"GDK_SCALE above the largest", 0, 0, "7", nullptr, 4, ORIGEM_GDK_SCALE},
      {"Xft.dpi 96", 0, 0, nullptr, "96", 1, ORIGEM_XFT_DPI},
      {"Xft.dpi 120 rounds down", 0, 0, nullptr, "120", 1, ORIGEM_XFT_DPI},
      {"Xft.dpi 144 is a half, rounds up", 0, 0, nullptr, "144", 2, ORIGEM_XFT_DPI},
      {"Xft.dpi 192", 0, 0, nullptr, "192", 2, ORIGEM_XFT_DPI},
      {"Xft.dpi 288", 0, 0, nullptr, "288", 3, ORIGEM_XFT_DPI},
      {"Xft.dpi 384", 0, 0, nullptr, "384", 4, ORIGEM_XFT_DPI},
      {"Xft.dpi 768 capped", 0, 0, nullptr, "768", 4, ORIGEM_XFT_DPI},
      {"Xft.dpi with a fraction", 0, 0, nullptr, "191.5", 2, ORIGEM_XFT_DPI},
      {"Xft.dpi tiny is still 1", 0, 0, nullptr, "20", 1, ORIGEM_XFT_DPI},
      {"command line over the rest", 1, 3, "2", "384", 1, ORIGEM_LINHA_COMANDOS},
      {"setting over the desktop", 0, 1, "3", "288", 1, ORIGEM_DEFINICOES},
      {"GDK_SCALE over Xft.dpi", 0, 0, "1", "192", 1, ORIGEM_GDK_SCALE},
      {"escala=0 is automatic", 0, 0, nullptr, "192", 2, ORIGEM_XFT_DPI},
      {"a setting out of range is automatic", 0, 9, "3", nullptr, 3, ORIGEM_GDK_SCALE},
      {"a command line out of range is ignored", 5, 0, nullptr, nullptr, 1, ORIGEM_OMISSAO},
  };
  for (const caso &c : casos) {
    entradas_escala e = nada();
    e.linha_comandos = c.linha_comandos;
    e.definicao = c.definicao;
    e.gdk_scale = c.gdk;
    e.xft_dpi = c.dpi;
    escolha_escala r = escolhe_escala(e);
    EXPECT_EQ(r.n, c.n) << c.nome;
    EXPECT_EQ(r.pedida, c.n) << c.nome;
    EXPECT_FALSE(r.reduzida) << c.nome;
    EXPECT_EQ(r.origem, c.origem) << c.nome;
  }
}

// A text that is not a plain number counts as unset: the next source decides.
TEST(Escala, GarbageTextsAreIgnored) {
  const char *gdk_lixo[] = {"", "abc", "0", "-2", "2x", " 2", "2.0", "1e9", "+2"};
  for (const char *g : gdk_lixo) {
    entradas_escala e = nada();
    e.gdk_scale = g;
    e.xft_dpi = "288";
    escolha_escala r = escolhe_escala(e);
    EXPECT_EQ(r.origem, ORIGEM_XFT_DPI) << "GDK_SCALE=\"" << g << "\"";
    EXPECT_EQ(r.n, 3) << "GDK_SCALE=\"" << g << "\"";
  }
  const char *dpi_lixo[] = {
      "",   "-5",     "1e9", "0",  "0.0", "abc", "96dpi", "9601", "99999999999999999999999",
      ".5", "96.0.0", "nan", "inf"};
  for (const char *d : dpi_lixo) {
    entradas_escala e = nada();
    e.xft_dpi = d;
    escolha_escala r = escolhe_escala(e);
    EXPECT_EQ(r.origem, ORIGEM_OMISSAO) << "Xft.dpi=\"" << d << "\"";
    EXPECT_EQ(r.n, 1) << "Xft.dpi=\"" << d << "\"";
  }
  // A huge but plain GDK_SCALE is a request for the largest scale.
  entradas_escala e = nada();
  e.gdk_scale = "99999999999999999999";
  EXPECT_EQ(escolhe_escala(e).n, 4);
}

TEST(Escala, TheWindowAlwaysFitsTheScreen) {
  struct {
    const char *nome;
    int pedida, jl, ja, el, ea, n;
  } casos[] = {
      {"37 x 35 board at 2 on 1280 x 1024", 2, 1020, 740, 1280, 1024, 1},
      {"37 x 35 board at 2 on 2560 x 1440", 2, 1020, 740, 2560, 1440, 1},
      {"37 x 35 board at 4 on 3840 x 2160", 4, 1020, 740, 3840, 2160, 2},
      {"exactly the screen's size fits", 2, 640, 512, 1280, 1024, 2},
      {"one pixel too high", 2, 640, 513, 1280, 1024, 1},
      {"10 x 10 board at 4 on 1920 x 1080", 4, 480, 240, 1920, 1080, 4},
      {"width decides", 3, 700, 240, 1920, 1080, 2},
      {"nothing fits: still 1", 3, 2000, 2000, 1280, 1024, 1},
      {"screen unknown", 4, 1020, 740, 0, 0, 4},
  };
  for (const auto &c : casos) {
    entradas_escala e = nada();
    e.linha_comandos = c.pedida;
    e.janela_l = c.jl;
    e.janela_a = c.ja;
    e.ecra_l = c.el;
    e.ecra_a = c.ea;
    escolha_escala r = escolhe_escala(e);
    EXPECT_EQ(r.n, c.n) << c.nome;
    EXPECT_EQ(r.pedida, c.pedida) << c.nome;
    EXPECT_EQ(r.reduzida, c.n < c.pedida) << c.nome;
    EXPECT_EQ(r.origem, ORIGEM_LINHA_COMANDOS) << c.nome;
  }
  // The reduction applies to a scale from the desktop just the same.
  entradas_escala e = nada();
  e.xft_dpi = "192";
  e.janela_l = 1020;
  e.janela_a = 740;
  e.ecra_l = 1280;
  e.ecra_a = 1024;
  escolha_escala r = escolhe_escala(e);
  EXPECT_EQ(r.n, 1);
  EXPECT_TRUE(r.reduzida);
  EXPECT_EQ(r.origem, ORIGEM_XFT_DPI);
}

// A window that does not fit at scale 1 takes smaller cells: the largest
// that fit, never under the least the settings accept.
TEST(Escala, CellsShrinkUntilTheWindowFitsTheScreen) {
  struct {
    const char *nome;
    disposicao::geometria g;
    int colunas, linhas, el, ea, bloco;
  } casos[] = {
      {"37 x 35 at 64 on 1280 x 1024: 1279 x 985", {240, 20, 64}, 37, 35, 1280, 1024, 27},
      {"... on 1920 x 1080: the height decides, 1131 x 1020",
       {240, 20, 64},
       37,
       35,
       1920,
       1080,
       29},
      {"... on a screen of its own size", {240, 20, 64}, 37, 35, 2648, 2280, 64},
      {"... one pixel narrower", {240, 20, 64}, 37, 35, 2647, 2280, 63},
      {"the default board fits", {240, 20, 20}, 10, 10, 1280, 1024, 20},
      {"a 3 x 3 board at 64 fits beside the panel", {240, 20, 64}, 3, 3, 480, 240, 64},
      {"nothing fits: the least", {240, 20, 64}, 37, 35, 640, 480, 16},
      {"a panel higher than the screen: the least", {1024, 20, 64}, 5, 5, 1400, 900, 16},
      {"a cell already the least stays", {240, 20, 16}, 37, 35, 640, 480, 16},
      {"a wide frame counts", {240, 128, 64}, 37, 35, 1920, 1080, 23},
      {"screen unknown", {240, 20, 64}, 37, 35, 0, 0, 64},
      {"screen height unknown", {240, 20, 64}, 37, 35, 1280, 0, 64},
  };
  for (const auto &c : casos)
    EXPECT_EQ(bloco_que_cabe(c.g, c.colunas, c.linhas, c.el, c.ea, 16), c.bloco) << c.nome;
}

TEST(Escala, TheCommandLineArgument) {
  const char *bons[] = {"1", "2", "3", "4", "04"};
  for (const char *t : bons) {
    int n = 0;
    EXPECT_EQ(le_argumento_escala(t, &n), nullptr) << t;
    EXPECT_EQ(n, t[1] ? t[1] - '0' : t[0] - '0') << t;
  }
  const char *maus[] = {"", "0", "5", "-1", "2.0", "2x", " 2", "abc", "99999999999999999999"};
  for (const char *t : maus) {
    int n = 7;
    const char *erro = le_argumento_escala(t, &n);
    ASSERT_NE(erro, nullptr) << t;
    EXPECT_STREQ(erro, "must be a whole number from 1 to 4");
    EXPECT_EQ(n, 7) << t;
  }
  int n = 7;
  EXPECT_NE(le_argumento_escala(nullptr, &n), nullptr);
}

// A window the player resized: the largest whole scale (up to the room's) at
// which the whole picture fits, and the picture centred, halves rounded
// down, never left of or above the window.
TEST(Escala, AResizedWindowTakesTheLargestScaleThatFitsCentred) {
  struct caso {
    int l, a, jl, ja, maximo;
    int n, x, y;
  } casos[] = {
      {480, 240, 480, 240, 4, 1, 0, 0},      // as opened
      {480, 240, 959, 480, 4, 1, 239, 120},  // one pixel short of 2 across
      {480, 240, 960, 479, 4, 1, 240, 119},  // one pixel short of 2 down
      {480, 240, 960, 480, 4, 2, 0, 0},      // twice the size: scale 2, no border
      {480, 240, 1001, 600, 4, 2, 20, 60},   // odd surplus: rounded down
      {480, 240, 3000, 3000, 4, 4, 540, 1020},
      {480, 240, 3000, 3000, 2, 2, 1020, 1260},  // the room holds 2 at most
      {480, 240, 5000, 5000, 9, 4, 1540, 2020},  // never above 4
      {480, 240, 300, 100, 4, 1, 0, 0},          // smaller than the picture: its top left
      {1020, 740, 1920, 1200, 4, 1, 450, 230},
  };
  for (const caso &k : casos) {
    int n = escala_que_cabe(k.l, k.a, k.jl, k.ja, k.maximo), x = -1, y = -1;
    centra(k.l, k.a, n, k.jl, k.ja, &x, &y);
    EXPECT_EQ(n, k.n) << k.jl << " x " << k.ja;
    EXPECT_EQ(x, k.x) << k.jl << " x " << k.ja;
    EXPECT_EQ(y, k.y) << k.jl << " x " << k.ja;
  }
}
