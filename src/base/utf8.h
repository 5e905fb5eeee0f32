// SPDX-License-Identifier: MIT
// Text is UTF-8 throughout: what a player reads may hold letters of any of
// the game's languages, each one to four bytes. Whatever counts or cuts text
// by characters (a line that fits a box, a column padded with spaces) counts
// them here, never by bytes, so that no letter is cut in two.
#pragma once

#include <string>
#include <vector>

namespace utf8 {

// The code point every malformed byte stands for (U+FFFD).
constexpr int SUBSTITUTO = 0xFFFD;

// The code points of `texto`, in order. A byte that does not start a whole,
// shortest-form sequence of a code point (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate, beyond U+10FFFF) is one character,
// SUBSTITUTO, and decoding goes on at the next byte.
std::vector<int> codigos(const std::string &texto);
// The number of characters of `texto`, counted as `codigos` counts them.
size_t caracteres(const std::string &texto);
// The first `n` characters of `texto` (all of it when it has no more): cut
// between characters, never inside one.
std::string corta(const std::string &texto, size_t n);
// `texto` followed by spaces up to `n` characters (as it is when it has `n`
// or more).
std::string preenche(const std::string &texto, size_t n);
// The UTF-8 bytes of code point `c` (SUBSTITUTO's for a surrogate or a value
// outside 0..U+10FFFF).
std::string codifica(int c);

}  // namespace utf8
