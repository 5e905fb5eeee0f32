// SPDX-License-Identifier: MIT
// Whether a font draws a text: every character a glyph of its own, with ink,
// never the library's stand-in ('^', or nothing when the font has no '^') nor
// a blank. A text comes as UTF-8, from a table of a test or from the
// translations (every msgstr of a .po file).
#pragma once

#include <allegro.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "utf8.h"

// Whether one of `f`'s ranges holds code point `c`.
inline bool na_fonte(FONT *f, int c) {
  for (int r = 0; r < get_font_ranges(f); r++)
    if (c >= get_font_range_begin(f, r) && c <= get_font_range_end(f, r)) return true;
  return false;
}

// The pixels `f` draws for code point `c` alone, row by row, in a box larger
// than any of its glyphs.
inline std::vector<bool> pixels_de(FONT *f, int c) {
  const std::string s = utf8::codifica(c);
  BITMAP *b = create_bitmap_ex(8, 64, 64);
  clear_to_color(b, 0);
  textout_ex(b, f, s.c_str(), 8, 8, 1, -1);
  std::vector<bool> r;
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++) r.push_back(getpixel(b, x, y) != 0);
  destroy_bitmap(b);
  return r;
}

// The spaces, drawn blank on purpose.
inline bool espaco(int c) { return c == ' ' || c == 0xA0; }

// The characters of `texto` that `f` would not draw as glyphs of their own:
// outside its ranges, or blank and not a space. Control characters (a line
// break in a message) are not drawn and not counted.
inline std::vector<int> sem_glifo(FONT *f, const std::string &texto) {
  std::vector<int> falta;
  for (int c : utf8::codigos(texto)) {
    if (c < 0x20 || espaco(c)) continue;
    bool tem = na_fonte(f, c);
    if (tem) {
      tem = false;
      for (bool p : pixels_de(f, c)) tem = tem || p;
    }
    if (!tem) falta.push_back(c);
  }
  return falta;
}

// `codigos` as "U+00E9 'é'", for a failure's message.
inline std::string nomeia(const std::vector<int> &codigos) {
  std::string r;
  for (int c : codigos) {
    char t[16];
    std::snprintf(t, sizeof t, "U+%04X", c);
    r += std::string(r.empty() ? "" : ", ") + t + " '" + utf8::codifica(c) + "'";
  }
  return r;
}

// Every translated text of a .po file's contents (each msgstr and msgstr[n],
// its continuation lines joined, the C escapes undone), but the header's.
inline std::vector<std::string> traducoes(const std::string &po) {
  std::vector<std::string> r;
  std::istringstream in(po);
  std::string linha, *aberta = nullptr, msgid;
  bool em_msgid = false;
  const auto citado = [](const std::string &l) {
    std::string s;
    size_t a = l.find('"'), b = l.rfind('"');
    for (size_t i = a + 1; a != std::string::npos && i < b; i++) {
      if (l[i] != '\\' || i + 1 >= b) {
        s += l[i];
        continue;
      }
      char e = l[++i];
      s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    return s;
  };
  while (std::getline(in, linha)) {
    if (linha.rfind("msgid ", 0) == 0) {
      msgid = citado(linha);
      em_msgid = true;
      aberta = nullptr;
    } else if (linha.rfind("msgstr", 0) == 0) {
      em_msgid = false;
      r.push_back(citado(linha));
      aberta = &r.back();
      if (msgid.empty()) r.back() = "";  // the header's: the catalogue's own data
    } else if (!linha.empty() && linha[0] == '"') {
      if (em_msgid) msgid += citado(linha);
      if (aberta != nullptr && !msgid.empty()) *aberta += citado(linha);
    } else {
      em_msgid = false;
      aberta = nullptr;
    }
  }
  return r;
}
