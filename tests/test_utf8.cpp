// SPDX-License-Identifier: MIT
// UTF-8 text counted and cut by characters: every letter of the game's
// languages is one character whatever its bytes, a cut never splits one, and
// a malformed byte is one character of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utf8.h"

using utf8::SUBSTITUTO;

namespace {

struct Caso {
  const char *texto;
  std::vector<int> codigos;
};

const Caso CASOS[] = {
    {"", {}},
    {"OK 8x9", {'O', 'K', ' ', '8', 'x', '9'}},
    {"Zażółć", {'Z', 'a', 0x17C, 0xF3, 0x142, 0x107}},
    {"ещё", {0x435, 0x449, 0x451}},
    {"«…»—", {0xAB, 0x2026, 0xBB, 0x2014}},
    {"\xF0\x9F\x92\xA3!", {0x1F4A3, '!'}},
    // Malformed: a stray continuation byte, a sequence cut short (at the end
    // and before an ASCII byte), overlong forms, a surrogate, past U+10FFFF,
    // bytes that never start a sequence.
    {"a\x80z", {'a', SUBSTITUTO, 'z'}},
    {"\xC3", {SUBSTITUTO}},
    {"\xC3(", {SUBSTITUTO, '('}},
    {"\xE2\x80", {SUBSTITUTO, SUBSTITUTO}},
    {"\xC0\x80", {SUBSTITUTO, SUBSTITUTO}},
    {"\xE0\x80\xAF", {SUBSTITUTO, SUBSTITUTO, SUBSTITUTO}},
    {"\xED\xA0\x80", {SUBSTITUTO, SUBSTITUTO, SUBSTITUTO}},
    {"\xF4\x90\x80\x80", {SUBSTITUTO, SUBSTITUTO, SUBSTITUTO, SUBSTITUTO}},
    {"\xFF\xFE", {SUBSTITUTO, SUBSTITUTO}},
};

TEST(Utf8, EachCharacterIsOneCodePointAndEachMalformedByteOneSubstitute) {
  for (const Caso &c : CASOS) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(utf8::codigos(c.texto), c.codigos);
    EXPECT_EQ(utf8::caracteres(c.texto), c.codigos.size());
  }
}

// Every cut is a prefix of the text holding exactly its first n characters.
TEST(Utf8, ACutKeepsTheFirstCharactersWhole) {
  for (const Caso &c : CASOS) {
    const std::string texto = c.texto;
    for (size_t n = 0; n <= c.codigos.size() + 1; n++) {
      SCOPED_TRACE(texto + " cut to " + std::to_string(n));
      std::string corte = utf8::corta(texto, n);
      EXPECT_EQ(texto.compare(0, corte.size(), corte), 0);
      std::vector<int> esperados(c.codigos.begin(),
                                 c.codigos.begin() + std::min(n, c.codigos.size()));
      EXPECT_EQ(utf8::codigos(corte), esperados);
    }
  }
  EXPECT_EQ(utf8::corta("Größe", 3), "Grö");
  EXPECT_EQ(utf8::corta("Съешь", 2), "Съ");
}

TEST(Utf8, PaddedToAWidthInCharacters) {
  EXPECT_EQ(utf8::preenche("Espaço", 8), "Espaço  ");
  EXPECT_EQ(utf8::preenche("Пробел", 6), "Пробел");
  EXPECT_EQ(utf8::preenche("Пробел", 3), "Пробел");
  EXPECT_EQ(utf8::preenche("", 2), "  ");
}

// Every code point the typeface draws, and the edges of each encoded length,
// come back from their bytes.
TEST(Utf8, EncodedAndDecodedBackAlike) {
  for (int c : {0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF, 0xA0, 0x17F, 0x45F, 0x2026,
                0x20AC}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(utf8::codigos(utf8::codifica(c)), std::vector<int>{c});
  }
  EXPECT_EQ(utf8::codifica(0xD800), utf8::codifica(SUBSTITUTO));
  EXPECT_EQ(utf8::codifica(0x110000), utf8::codifica(SUBSTITUTO));
  EXPECT_EQ(utf8::codifica(0x451), "ё");
}

}  // namespace
