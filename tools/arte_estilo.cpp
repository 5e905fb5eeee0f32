// SPDX-License-Identifier: MIT
// The shared look of buttons, plates and seven-segment displays.
#include "arte.h"

#include <cmath>

const Cor LCD_FUNDO = {22, 16, 14};
const Cor LCD_APAGADO = {54, 30, 24};
const Cor LCD_ACESO = {255, 82, 44};
const Cor TINTA = {72, 58, 46};

namespace {

const Cor BOTAO_CONTORNO = {26, 38, 58};
const Cor BOTAO_CIMA = {112, 152, 196};
const Cor BOTAO_BAIXO = {52, 88, 134};
const Cor BOTAO_BRILHO = {178, 206, 236};
const Cor ROTULO = {250, 246, 236};
const Cor ROTULO_SOMBRA = {18, 28, 46};

const Cor PLACA_CONTORNO = {118, 108, 98};
const Cor PLACA_CIMA = {222, 216, 208};
const Cor PLACA_BAIXO = {190, 182, 172};

// A vertical gradient between rows y1 and y2 as a paint for forma_aa.
std::function<Cor(int, int)> degrade(int y1, int y2, Cor cima, Cor baixo) {
  return [=](int, int y) {
    double t = y2 > y1 ? double(y - y1) / (y2 - y1) : 0.0;
    return mistura(cima, baixo, std::fmin(std::fmax(t, 0.0), 1.0));
  };
}

// Bits of the segments a to g (top, top right, bottom right, bottom, bottom
// left, top left, middle) lit for each digit.
const int SEGMENTOS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Paints into mask `m` the segments of `bits` in the box, each a hexagon laid
// out for strokes t thick and drawn `f` times that thickness, grown by `engorda`.
void segmentos(BITMAP *m, double x1, double y1, double x2, double y2, double t, int bits, double f,
               double engorda) {
  double h = t * f / 2 + engorda, g = 0.7 + t * (1 - f) / 2 - engorda;
  double ym = (y1 + y2) / 2;
  auto horizontal = [&](double yc) {
    m_poligono(m, {x1 + g, yc, x1 + g + h, yc - h, x2 - g - h, yc - h, x2 - g, yc, x2 - g - h,
                   yc + h, x1 + g + h, yc + h});
  };
  auto vertical = [&](double xc, double ya, double yb) {
    m_poligono(m, {xc, ya + g, xc + h, ya + g + h, xc + h, yb - g - h, xc, yb - g, xc - h,
                   yb - g - h, xc - h, ya + g + h});
  };
  double xl = x1 + t / 2, xr = x2 - t / 2, yt = y1 + t / 2, yb = y2 - t / 2;
  if (bits & 0x01) horizontal(yt);
  if (bits & 0x02) vertical(xr, yt, ym);
  if (bits & 0x04) vertical(xr, ym, yb);
  if (bits & 0x08) horizontal(yb);
  if (bits & 0x10) vertical(xl, ym, yb);
  if (bits & 0x20) vertical(xl, yt, ym);
  if (bits & 0x40) horizontal(ym);
}

}  // namespace

void botao(BITMAP *b, int x1, int y1, int x2, int y2) {
  forma_aa(b, BOTAO_CONTORNO, [=](BITMAP *m) { m_ret_redondo(m, x1, y1, x2 + 1, y2 + 1, 4); });
  forma_aa(b, degrade(y1 + 1, y2 - 1, BOTAO_CIMA, BOTAO_BAIXO),
           [=](BITMAP *m) { m_ret_redondo(m, x1 + 1, y1 + 1, x2, y2, 3); });
  forma_aa(
      b, BOTAO_BRILHO, [=](BITMAP *m) { m_retangulo(m, x1 + 4, y1 + 1, x2 - 3, y1 + 2); }, 0.8);
  forma_aa(
      b, BOTAO_CONTORNO, [=](BITMAP *m) { m_retangulo(m, x1 + 3, y2 - 1, x2 - 2, y2); }, 0.35);
}

void rotulo_botao(BITMAP *b, const std::string &txt, int x, int y, int escala) {
  int d = escala >= 3 ? 2 : 1;
  texto(b, txt, x + d, y + d, escala, ROTULO_SOMBRA);
  texto(b, txt, x, y, escala, ROTULO);
}

void placa(BITMAP *b, int x1, int y1, int x2, int y2) {
  forma_aa(b, PLACA_CONTORNO, [=](BITMAP *m) { m_ret_redondo(m, x1, y1, x2 + 1, y2 + 1, 4); });
  forma_aa(b, degrade(y1 + 1, y2 - 1, PLACA_CIMA, PLACA_BAIXO),
           [=](BITMAP *m) { m_ret_redondo(m, x1 + 1, y1 + 1, x2, y2, 3); });
  forma_aa(
      b, {246, 242, 236}, [=](BITMAP *m) { m_retangulo(m, x1 + 4, y1 + 1, x2 - 3, y1 + 2); }, 0.8);
}

void janela_lcd(BITMAP *b, int x1, int y1, int x2, int y2) {
  relevo(b, x1, y1, x2, y2, 1, {96, 88, 80}, {246, 240, 232});
  rect(b, x1 + 1, y1 + 1, x2 - 1, y2 - 1, px({40, 34, 32}));
  rectfill(b, x1 + 2, y1 + 2, x2 - 2, y2 - 2, px(LCD_FUNDO));
}

void digito_7seg(BITMAP *b, double x1, double y1, double x2, double y2, double esp, int digito) {
  int bits = digito >= 0 && digito <= 9 ? SEGMENTOS[digito] : 0;
  forma_aa(b, LCD_APAGADO, [=](BITMAP *m) { segmentos(m, x1, y1, x2, y2, esp, 0x7F, 1, 0); });
  if (!bits) return;
  forma_aa(
      b, LCD_ACESO, [=](BITMAP *m) { segmentos(m, x1, y1, x2, y2, esp, bits, 1, 1.0); }, 0.22);
  forma_aa(b, LCD_ACESO, [=](BITMAP *m) { segmentos(m, x1, y1, x2, y2, esp, bits, 1, 0); });
  forma_aa(
      b, {255, 176, 140}, [=](BITMAP *m) { segmentos(m, x1, y1, x2, y2, esp, bits, 0.3, 0); }, 0.5);
}
