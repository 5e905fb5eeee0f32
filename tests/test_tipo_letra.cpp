// SPDX-License-Identifier: MIT
// The typeface of the labels the artwork tool draws: every letter of the game's
// languages has ink at scale 1 and looks like no other letter, its mark above
// or below it; a text is measured in characters; a character the typeface
// lacks stops the tool rather than leave a gap in a picture.
#include "arte.h"

#include "utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

class Allegro : public ::testing::Environment {
 public:
  void SetUp() override {
    set_uformat(U_UTF8);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(24);
  }
};
[[maybe_unused]] const auto *const allegro = ::testing::AddGlobalTestEnvironment(new Allegro);

// The pixels of `c` drawn alone at scale 1, its marks' rows above and below
// the capital included.
std::vector<bool> pixels_de(int c) {
  BITMAP *b = nova_tela(16, 20, {0, 0, 0});
  texto(b, utf8::codifica(c), 4, 6, 1, {255, 255, 255});
  std::vector<bool> r;
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++) r.push_back(getpixel(b, x, y) != px({0, 0, 0}));
  destroy_bitmap(b);
  return r;
}

std::string nome(int c) {
  char t[16];
  std::snprintf(t, sizeof t, "U+%04X", c);
  return t + (" '" + utf8::codifica(c) + "'");
}

// The same letter in either case, or letters drawn alike on purpose (the
// Latin and Cyrillic letters of one shape, and a few signs).
bool mesma_letra(int a, int b) {
  static const std::map<int, int> IGUAIS = {
      {0x410, 'A'}, {0x412, 'B'},   {0x421, 'C'},  {0x415, 'E'},  {0x41D, 'H'},  {0x406, 'I'},
      {0x408, 'J'}, {0x41A, 'K'},   {0x41C, 'M'},  {0x41E, 'O'},  {0x420, 'P'},  {0x405, 'S'},
      {0x422, 'T'}, {0x425, 'X'},   {0x400, 0xC8}, {0x401, 0xCB}, {0x407, 0xCF}, {0x110, 0xD0},
      {0xAD, '-'},  {0x2019, '\''}, {0x201A, ','},
  };
  const auto forma = [](int c) {
    c = static_cast<int>(towupper(static_cast<wint_t>(c)));
    auto i = IGUAIS.find(c);
    return i == IGUAIS.end() ? c : i->second;
  };
  return forma(a) == forma(b);
}

TEST(TipoLetra, EveryLetterOfTheLanguagesHasInkAndLooksLikeNoOther) {
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "towupper needs a UTF-8 locale";
  std::vector<int> todos;
  for (int c = 0x21; c <= 0x7E; c++) todos.push_back(c);
  for (int c = 0xA1; c <= 0x17F; c++) todos.push_back(c);
  for (int c = 0x400; c <= 0x45F; c++) todos.push_back(c);
  for (int c : utf8::codigos("«»„“”‘’‚–—…¿¡·€‹›")) todos.push_back(c);
  std::map<std::vector<bool>, int> vistos;
  for (int c : todos) {
    ASSERT_TRUE(glifo_existe(c)) << nome(c);
    std::vector<bool> p = pixels_de(c);
    EXPECT_NE(std::count(p.begin(), p.end(), true), 0) << nome(c) << " is blank";
    auto [i, novo] = vistos.emplace(p, c);
    EXPECT_TRUE(novo || mesma_letra(i->second, c)) << nome(c) << " looks like " << nome(i->second);
  }
  setlocale(LC_CTYPE, "C");
}

// Every run the typeface declares is drawn whole, and the font datafile holds
// exactly those runs.
TEST(TipoLetra, EveryDeclaredRunIsWhole) {
  int anterior = -1;
  for (const faixa_glifos &f : faixas_glifos()) {
    EXPECT_GT(f.primeiro, anterior) << "in code point order, apart";
    EXPECT_LE(f.primeiro, f.ultimo);
    for (int c = f.primeiro; c <= f.ultimo; c++) EXPECT_TRUE(glifo_existe(c)) << nome(c);
    anterior = f.ultimo;
  }
}

// Widths count characters, whatever their bytes.
TEST(TipoLetra, TextIsMeasuredInCharacters) {
  EXPECT_EQ(largura_texto("ÉÉ", 1), 11);
  EXPECT_EQ(largura_texto("ЁЖ", 2), largura_texto("AB", 2));
  EXPECT_EQ(largura_texto("„Größe“", 1), largura_texto("1234567", 1));
  EXPECT_EQ(largura_texto("", 3), 0);
}

// A mark above a capital sits over a blank row; one below, under the
// baseline; the capital itself is its base letter's.
TEST(TipoLetra, AMarkLeavesItsLetterWhole) {
  for (int c : {0xC1, 0x17B, 0x419, 0x401}) {  // Á Ż Й Ё
    SCOPED_TRACE(nome(c));
    int base = c == 0xC1 ? 'A' : c == 0x17B ? 'Z' : c == 0x419 ? 0x418 : 'E';
    bool acima = false;
    for (int k = 0; k < GLIFO_L; k++) {
      EXPECT_FALSE(glifo_pixel(c, -1, k));
      acima = acima || glifo_pixel(c, -2, k);
      for (int l = 0; l < GLIFO_A; l++) EXPECT_EQ(glifo_pixel(c, l, k), glifo_pixel(base, l, k));
    }
    EXPECT_TRUE(acima);
  }
  bool abaixo = false;
  for (int k = 0; k < GLIFO_L; k++) abaixo = abaixo || glifo_pixel(0x118, GLIFO_A, k);  // Ę
  EXPECT_TRUE(abaixo);
}

TEST(TipoLetraMorte, ACharacterWithoutAGlyphStopsTheTool) {
  BITMAP *b = nova_tela(40, 20, {0, 0, 0});
  EXPECT_EXIT(texto(b, "A→B", 0, 3, 1, {255, 255, 255}), ::testing::ExitedWithCode(1),
              "no glyph for U\\+2192 in \"A→B\"");
  destroy_bitmap(b);
}

}  // namespace
