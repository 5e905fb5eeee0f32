// SPDX-License-Identifier: MIT
// The frame round the board: a rounded slate rail, mitred at the corners.
//
// The engine repeats one column of the horizontal edge along both the top and
// the bottom, and one row of the vertical edge down both sides, so the rail's
// cross-section is symmetric: lit along its middle, dark at both rims.
#include "arte.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int F = disposicao::PADRAO.moldura;  // frame width

const Cor RAIL_ARESTA = {20, 30, 46};
const Cor RAIL_CORPO = {66, 96, 136};
const Cor RAIL_BRILHO = {186, 208, 234};

// The rail's colour at u, from 0 (one rim) to 1 (the other).
Cor perfil(double u) {
  double s = 2 * u - 1;
  double z = std::sqrt(std::fmax(0.0, 1 - s * s));
  Cor c = mistura(RAIL_ARESTA, RAIL_CORPO, std::pow(z, 0.7));
  c = mistura(c, RAIL_BRILHO, 0.75 * std::exp(-(s * s) / (0.2 * 0.2)));
  if (std::fabs(s) > 0.9) c = mistura(c, RAIL_ARESTA, 0.6);
  return c;
}

// A corner, mitred like a picture frame: every pixel lies on whichever rail's
// outer rim is nearer, at that distance across the rail. `dir` and `baixo` say
// whether its outer rims are on the right and at the bottom.
BITMAP *canto(bool dir, bool baixo) {
  BITMAP *b = nova_tela(F, F, COR_FUNDO);
  for (int y = 0; y < F; y++)
    for (int x = 0; x < F; x++) {
      int dx = dir ? F - 1 - x : x, dy = baixo ? F - 1 - y : y;
      putpixel(b, x, y, px(perfil((std::min(dx, dy) + 0.5) / F)));
    }
  return b;
}

// One edge, w x h, with the profile running across its `F` pixels.
BITMAP *aresta(int w, int h) {
  BITMAP *b = nova_tela(w, h, COR_FUNDO);
  for (int i = 0; i < F; i++) {
    int c = px(perfil((i + 0.5) / F));
    if (w == 1)
      putpixel(b, 0, i, c);
    else
      putpixel(b, i, 0, c);
  }
  return b;
}

}  // namespace

void gera_moldura(const std::string &dir) {
  using namespace recursos;
  grava_e_liberta(dir, IMG_MOLDURA_SUP_ESQ, canto(false, false));
  grava_e_liberta(dir, IMG_MOLDURA_SUP_DIR, canto(true, false));
  grava_e_liberta(dir, IMG_MOLDURA_INF_ESQ, canto(false, true));
  grava_e_liberta(dir, IMG_MOLDURA_INF_DIR, canto(true, true));
  grava_e_liberta(dir, IMG_MOLDURA_HORIZONTAL, aresta(1, F));
  grava_e_liberta(dir, IMG_MOLDURA_VERTICAL, aresta(F, 1));
}
