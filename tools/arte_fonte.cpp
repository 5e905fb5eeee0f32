// SPDX-License-Identifier: MIT
// The font datafile: the typeface at three times its size as an Allegro mono
// bitmap font, written in Allegro's datafile format (an unpacked file holding
// one FONT object with no properties), one range of glyphs for each run of
// code points the typeface draws.
#include "arte.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Each glyph: the ink of 5 x 7 typeface pixels plus one pixel of spacing on the
// right and one row below (a cedilla's, an ogonek's, a descender's), all at
// the scale.
constexpr int GW = (GLIFO_L + 1) * ESCALA_FONTE, GH = (GLIFO_A + 1) * ESCALA_FONTE;

void be16(std::string &s, int v) {
  s += char((v >> 8) & 0xFF);
  s += char(v & 0xFF);
}

void be32(std::string &s, long v) {
  be16(s, int((v >> 16) & 0xFFFF));
  be16(s, int(v & 0xFFFF));
}

// The glyph of code point c in the font's cell (the typeface's rows 0 to 7,
// a mark above a capital within them), packed one bit per pixel, rows padded
// to whole bytes, the leftmost pixel in the top bit.
std::string glifo(int c) {
  std::string s;
  be16(s, GW);
  be16(s, GH);
  for (int y = 0; y < GH; y++)
    for (int x0 = 0; x0 < GW; x0 += 8) {
      int byte = 0;
      for (int i = 0; i < 8; i++)
        if (x0 + i < GW && glifo_pixel_fonte(c, y, x0 + i)) byte |= 0x80 >> i;
      s += char(byte);
    }
  return s;
}

// One range of the font: mono, its first and last code points, its glyphs.
void junta_faixa(std::string &fonte, const faixa_glifos &f) {
  fonte += char(1);
  be32(fonte, f.primeiro);
  be32(fonte, f.ultimo);
  for (int c = f.primeiro; c <= f.ultimo; c++) {
    if (!glifo_existe(c)) {
      std::fprintf(stderr, "gera_arte: the font's range holds U+%04X, which has no glyph\n", c);
      std::exit(1);
    }
    fonte += glifo(c);
  }
}

}  // namespace

void gera_fonte(const std::string &dir) {
  const std::vector<faixa_glifos> faixas = faixas_glifos();
  std::string fonte;
  be16(fonte, 0);  // the current font format (a fixed height here means the old one)
  be16(fonte, int(faixas.size()));
  for (const faixa_glifos &f : faixas) junta_faixa(fonte, f);

  std::string dat = "slh.ALL.";  // an unpacked file holding a datafile
  be32(dat, 1);                  // one object
  dat += "FONT";
  be32(dat, long(fonte.size()));  // stored size
  be32(dat, long(fonte.size()));  // size once read
  dat += fonte;

  const std::string caminho = dir + "/" + recursos::FONTE;
  std::ofstream f(caminho, std::ios::binary);
  f.write(dat.data(), std::streamsize(dat.size()));
  if (!f) {
    std::fprintf(stderr, "gera_arte: cannot write %s\n", caminho.c_str());
    std::exit(1);
  }
}
