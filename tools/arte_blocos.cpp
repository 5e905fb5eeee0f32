// SPDX-License-Identifier: MIT
// The cells of the board: covered, uncovered, mine, flag and the numbers.
#include "arte.h"

namespace {

constexpr int B = disposicao::PADRAO.bloco;  // cell side

// Covered cells: a raised slate tile lit from the top left.
const Cor TAMPA_CIMA = {198, 208, 224};
const Cor TAMPA_BAIXO = {166, 179, 200};
const Cor TAMPA_LUZ = {240, 245, 252};
const Cor TAMPA_SOMBRA = {96, 108, 132};
// Uncovered cells: a flat warm floor with a thin groove at the top and left.
const Cor CHAO = {222, 216, 206};
const Cor CHAO_SULCO = {172, 164, 152};

// The classic colours of the numbers, 1 to 8.
const Cor CORES_NUMEROS[8] = {{20, 50, 230}, {16, 128, 24}, {222, 28, 28}, {16, 20, 128},
                              {132, 16, 16}, {0, 128, 128}, {24, 24, 24},  {120, 120, 120}};

// `lado` pixels square; the bevel keeps its share of the side (2 of 20).
BITMAP *tampa(int lado = B) {
  BITMAP *b = nova_tela(lado, lado, TAMPA_CIMA);
  gradiente_v(b, 0, 0, lado - 1, lado - 1, TAMPA_CIMA, TAMPA_BAIXO);
  int esp = lado < 15 ? 1 : (lado + 5) / 10;
  relevo(b, 0, 0, lado - 1, lado - 1, esp, TAMPA_LUZ, TAMPA_SOMBRA);
  return b;
}

BITMAP *chao() {
  BITMAP *b = nova_tela(B, B, CHAO);
  hline(b, 0, 0, B - 1, px(CHAO_SULCO));
  vline(b, 0, 0, B - 1, px(CHAO_SULCO));
  return b;
}

// Drawn for a cell of `lado` pixels (the board's are 20).
void mina(BITMAP *b, double lado = B) {
  const Cor corpo = {28, 28, 34};
  const double k = lado / B;
  forma_aa(b, corpo, [k](BITMAP *m) {
    double c = 10.5 * k;
    m_disco(m, c, c, 5.2 * k);
    m_traco(m, c, 2.6 * k, c, 18.4 * k, 2.0 * k);
    m_traco(m, 2.6 * k, c, 18.4 * k, c, 2.0 * k);
    m_traco(m, 5.0 * k, 5.0 * k, 16.0 * k, 16.0 * k, 1.8 * k);
    m_traco(m, 16.0 * k, 5.0 * k, 5.0 * k, 16.0 * k, 1.8 * k);
  });
  forma_aa(b, {250, 250, 250}, [k](BITMAP *m) { m_disco(m, 8.6 * k, 8.6 * k, 1.7 * k); });
}

// `desbotada`: the flag in greys, for a flag shown as wrong.
void bandeira(BITMAP *b, bool desbotada = false) {
  forma_aa(b, desbotada ? Cor{120, 116, 112} : Cor{36, 36, 40}, [](BITMAP *m) {
    m_retangulo(m, 11, 3.5, 12.5, 15);
    m_retangulo(m, 7.5, 14, 16, 15.5);
    m_retangulo(m, 5.5, 15.5, 18, 17);
  });
  forma_aa(b, desbotada ? Cor{160, 150, 146} : Cor{214, 30, 30}, [](BITMAP *m) {
    m_poligono(m, {11.2, 3.2, 11.2, 10.8, 4.2, 7.0});
  });
  forma_aa(
      b, desbotada ? Cor{196, 190, 184} : Cor{255, 120, 110},
      [](BITMAP *m) {
        m_poligono(m, {11.2, 3.2, 11.2, 5.2, 7.6, 5.2});
      },
      0.6);
}

// The mine that lost the game: the floor under it in alarm red, so it stands
// out among the other mines of the reveal.
BITMAP *chao_detonado() {
  BITMAP *b = nova_tela(B, B, {236, 52, 40});
  gradiente_v(b, 0, 0, B - 1, B - 1, {250, 86, 64}, {204, 30, 24});
  hline(b, 0, 0, B - 1, px({150, 24, 20}));
  vline(b, 0, 0, B - 1, px({150, 24, 20}));
  return b;
}

// A flag that stood where no mine was: the flag, faded, on the uncovered
// floor, struck through with a red cross.
void cruz(BITMAP *b) {
  forma_aa(b, {200, 16, 16}, [](BITMAP *m) {
    m_traco(m, 3.0, 3.0, 17.0, 17.0, 1.7);
    m_traco(m, 17.0, 3.0, 3.0, 17.0, 1.7);
  });
}

}  // namespace

void gera_blocos(const std::string &dir) {
  using namespace recursos;
  BITMAP *b = tampa();
  grava_imagem(dir, IMG_BLOCO, b);
  bandeira(b);
  grava_e_liberta(dir, IMG_FLAG, b);

  // The question mark: the covered tile, the mark bold in deep blue.
  b = tampa();
  texto(b, "?", 5, 3, 2, {30, 52, 140});
  texto(b, "?", 6, 3, 2, {30, 52, 140});
  grava_e_liberta(dir, IMG_INTERROGACAO, b);

  b = chao();
  grava_imagem(dir, IMG_BLOCO_C, b);
  mina(b);
  grava_e_liberta(dir, IMG_BOMBA, b);

  b = chao_detonado();
  mina(b);
  grava_e_liberta(dir, IMG_BOMBA_DETONADA, b);

  b = chao();
  bandeira(b, true);
  cruz(b);
  grava_e_liberta(dir, IMG_FLAG_ERRADA, b);

  for (int n = 1; n <= 8; n++) {
    b = chao();
    // Bold: the glyph twice, a pixel apart, for strokes that read at a glance.
    texto(b, std::to_string(n), 5, 3, 2, CORES_NUMEROS[n - 1]);
    texto(b, std::to_string(n), 6, 3, 2, CORES_NUMEROS[n - 1]);
    grava_e_liberta(dir, id_imagem(IMG_UM + n - 1), b);
  }
}

BITMAP *celula_com_mina(int lado) {
  BITMAP *b = tampa(lado);
  mina(b, lado);
  return b;
}
