// SPDX-License-Identifier: MIT
// Text in the 5 x 7 typeface (its glyphs: arte_glifos.cpp), for every label.
#include "arte.h"

#include "utf8.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The code points of `t`; a character the typeface lacks stops the run: a
// label would otherwise show a gap where a letter was meant.
std::vector<int> codigos_desenhaveis(const std::string &t) {
  std::vector<int> r = utf8::codigos(t);
  for (int c : r)
    if (!glifo_existe(c)) {
      std::fprintf(stderr, "gera_arte: no glyph for U+%04X in \"%s\"\n", c, t.c_str());
      std::exit(1);
    }
  return r;
}

}  // namespace

int largura_texto(const std::string &t, int escala) {
  size_t n = utf8::caracteres(t);
  return n ? (int(n) * (GLIFO_L + 1) - 1) * escala : 0;
}

void texto(BITMAP *bmp, const std::string &t, int x, int y, int escala, Cor c) {
  int cor = px(c);
  for (int codigo : codigos_desenhaveis(t)) {
    for (int l = -3; l < GLIFO_A + 2; l++)
      for (int k = 0; k <= GLIFO_L; k++)
        if (glifo_pixel(codigo, l, k))
          rectfill(bmp, x + k * escala, y + l * escala, x + (k + 1) * escala - 1,
                   y + (l + 1) * escala - 1, cor);
    x += (GLIFO_L + 1) * escala;
  }
}

void texto_sombra(BITMAP *bmp, const std::string &t, int x, int y, int escala, Cor c, Cor sombra) {
  texto(bmp, t, x + 1, y + 1, escala, sombra);
  texto(bmp, t, x, y, escala, c);
}

int centra_texto(const std::string &t, int escala, int x1, int x2) {
  return x1 + (x2 - x1 + 1 - largura_texto(t, escala)) / 2;
}
