// SPDX-License-Identifier: MIT
// The font datafile: the typeface at three times its size as an Allegro mono
// bitmap font, written in Allegro's datafile format (an unpacked file holding
// one FONT object with no properties).
#include "arte.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int ESCALA = 3;
constexpr int PRIMEIRO = 32, ULTIMO = 126;  // the printable ASCII range
// Each glyph: the ink of 5 x 7 typeface pixels plus one pixel of spacing on the
// right and two rows below, all at the scale.
constexpr int GW = (GLIFO_L + 1) * ESCALA, GH = (GLIFO_A + 1) * ESCALA;

void be16(std::string &s, int v) {
  s += char((v >> 8) & 0xFF);
  s += char(v & 0xFF);
}

void be32(std::string &s, long v) {
  be16(s, int((v >> 16) & 0xFFFF));
  be16(s, int(v & 0xFFFF));
}

// The glyph of character c drawn into a bitmap, then packed one bit per pixel,
// rows padded to whole bytes, the leftmost pixel in the top bit.
std::string glifo(int c) {
  BITMAP *b = nova_tela(GW, GH, {0, 0, 0});
  texto(b, std::string(1, char(c)), 0, 0, ESCALA, {255, 255, 255});
  std::string s;
  be16(s, GW);
  be16(s, GH);
  for (int y = 0; y < GH; y++)
    for (int x0 = 0; x0 < GW; x0 += 8) {
      int byte = 0;
      for (int i = 0; i < 8; i++)
        if (x0 + i < GW && getpixel(b, x0 + i, y) != px({0, 0, 0})) byte |= 0x80 >> i;
      s += char(byte);
    }
  destroy_bitmap(b);
  return s;
}

}  // namespace

void gera_fonte(const std::string &dir) {
  std::string fonte;
  be16(fonte, 0);    // the current font format (a fixed height here means the old one)
  be16(fonte, 1);    // one range of glyphs
  fonte += char(1);  // mono
  be32(fonte, PRIMEIRO);
  be32(fonte, ULTIMO);
  for (int c = PRIMEIRO; c <= ULTIMO; c++) fonte += glifo(c);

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
