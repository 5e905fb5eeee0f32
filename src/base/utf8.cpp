// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace utf8 {

namespace {

// The character starting at byte `i` of `s`: its code point, and how many
// bytes it takes (1 for a malformed byte, which stands for SUBSTITUTO).
int le(const std::string &s, size_t i, size_t &bytes) {
  // The cast to unsigned char keeps bytes 0x80 to 0xFF from going negative before the range tests.
  const unsigned b = static_cast<unsigned char>(s[i]);
  bytes = 1;
  // Continuation bytes (0x80 to 0xBF), C0, C1 and bytes from F5 up give 0, so that byte alone is
  // malformed.
  size_t n = b < 0x80                ? 1
             : b >= 0xC2 && b < 0xE0 ? 2
             : b >= 0xE0 && b < 0xF0 ? 3
             : b >= 0xF0 && b < 0xF5 ? 4
                                     : 0;
  if (n == 1) return static_cast<int>(b);
  // A sequence cut off by the string's end leaves `bytes` at 1, so decoding resumes at the very
  // next byte.
  if (n == 0 || i + n > s.size()) return SUBSTITUTO;
  // The mask keeps the lead byte's payload bits. For "é" (C3 A9): C3 & 0x1F = 3, then 3 << 6 |
  // 0x29 = 0xE9.
  int c = static_cast<int>(b & (0x7F >> n));
  for (size_t k = 1; k < n; k++) {
    const unsigned seguinte = static_cast<unsigned char>(s[i + k]);
    if ((seguinte & 0xC0) != 0x80) return SUBSTITUTO;
    c = c << 6 | static_cast<int>(seguinte & 0x3F);
  }
  // The shortest form only, and no surrogate or value past the last plane.
  static const int MENOR[5] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 decodes to 0, below 0x800, so it is rejected as an overlong form.
  if (c < MENOR[n] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return SUBSTITUTO;
  bytes = n;
  return c;
}

}  // namespace

std::vector<int> codigos(const std::string &texto) {
  std::vector<int> r;
  // `le` sets `n` to at least 1 before `i += n`, so the loop always advances.
  for (size_t i = 0, n = 0; i < texto.size(); i += n) r.push_back(le(texto, i, n));
  return r;
}

size_t caracteres(const std::string &texto) {
  size_t conta = 0;
  for (size_t i = 0, n = 0; i < texto.size(); i += n, conta++) le(texto, i, n);
  return conta;
}

std::string corta(const std::string &texto, size_t n) {
  size_t i = 0;
  for (size_t bytes = 0; i < texto.size() && n > 0; i += bytes, n--) le(texto, i, bytes);
  return texto.substr(0, i);
}

std::string preenche(const std::string &texto, size_t n) {
  size_t tem = caracteres(texto);
  // Padding is counted in characters: "ação" is six bytes but four characters, so a width of 6
  // adds two spaces.
  return tem >= n ? texto : texto + std::string(n - tem, ' ');
}

std::string codifica(int c) {
  if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = SUBSTITUTO;
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Worked example: 0x1F600 gives the bytes F0 9F 98 80.
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace utf8
