// SPDX-License-Identifier: MIT
// The presenter: what reaches the window. Everything is drawn into the back
// buffer, each drawing marking its area; `desenha` draws the pointer on it,
// compares the marked areas with the frame last shown and copies only what
// differs, magnified to the window's scale.
#include <string.h>

#include "escala.h"
#include "janela_x11.h"
#include "motor_grafico.h"
#include "motor_interno.h"
#include "reamostra.h"

void motor_grafico::cria_buffer() {
  int w = get_largura_janela(), escala = escala::atual();
  troca(buffer, create_bitmap(w, altura_janela));
  troca(mostrado, create_bitmap(w, altura_janela));
  troca(ampliado, escala > 1 ? create_bitmap(w * escala, altura_janela * escala) : NULL);
  mostrado_valido = false;
  cor_fundo = makecol(198, 190, 181);
  clear_to_color(buffer, cor_fundo);
  // Text is drawn with the library's *_ex calls and a background of -1, so it
  // is always transparent; the deprecated global text mode is not needed.
}

// Everything on the panel lies inside its square, which `desenha_gui` marks
// first in a pass: areas within it need no comparing of their own.
void motor_grafico::marca(int x, int y, int w, int h) {
  const rectangulo &p = painel_tocado;
  if (x >= p.x && y >= p.y && x + w <= p.x + p.w && y + h <= p.y + p.h) return;
  tocados.push_back({x, y, w, h});
}

void motor_grafico::poe(BITMAP *img, int x, int y, int w, int h) {
  blit(img, buffer, 0, 0, x, y, w, h);
  marca(x, y, w, h);
}

void motor_grafico::poe_aceso(BITMAP *img, int x, int y, int nivel) {
  draw_lit_sprite(buffer, img, x, y, nivel);
  marca(x, y, img->w, img->h);
}

// Whether the area (clipped to the buffer) differs from the frame on the screen;
// grows the box (x0, y0)-(x1, y1) to hold the pixels that differ. Only those
// count, not the whole area: the panel is drawn whole every pass while the
// running clock changes two digits of it, and what is sent (magnified at a
// scale above 1) is then those digits.
static bool difere(BITMAP *a, BITMAP *b, int x, int y, int w, int h, int &x0, int &y0, int &x1,
                   int &y1) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > a->w) w = a->w - x;
  if (y + h > a->h) h = a->h - y;
  if (w <= 0 || h <= 0) return false;
  const size_t bpp = static_cast<size_t>(bitmap_color_depth(a) + 7) / 8;
  bool algum = false;
  for (int j = y; j < y + h; j++) {
    const unsigned char *pa = a->line[j] + x * bpp, *pb = b->line[j] + x * bpp;
    if (memcmp(pa, pb, w * bpp) == 0) continue;
    // The row's first and last differing pixels, looked for only as far as
    // the box does not hold them already.
    int i0 = 0, i1 = w - 1;
    while (x + i0 < x0 && memcmp(pa + i0 * bpp, pb + i0 * bpp, bpp) == 0) i0++;
    while (x + i1 >= x1 && memcmp(pa + i1 * bpp, pb + i1 * bpp, bpp) == 0) i1--;
    if (x + i0 < x0) x0 = x + i0;
    if (x + i1 + 1 > x1) x1 = x + i1 + 1;
    if (j < y0) y0 = j;
    if (j + 1 > y1) y1 = j + 1;
    algum = true;
  }
  return algum;
}

// Copies to the screen the box round every drawn area that differs from the
// frame already there.
bool motor_grafico::copia_alterado() {
  int x0 = buffer->w, y0 = buffer->h, x1 = 0, y1 = 0;
  if (!mostrado_valido) {
    x0 = y0 = 0;
    x1 = buffer->w;
    y1 = buffer->h;
  } else {
    for (const rectangulo &r : tocados)
      difere(buffer, mostrado, r.x, r.y, r.w, r.h, x0, y0, x1, y1);
  }
  tocados.clear();
  painel_tocado = {0, 0, 0, 0};
  if (x1 <= x0 || y1 <= y0) return false;
  int n = escala::atual(), w = x1 - x0, h = y1 - y0;
  bool para_janela = janela_aberta && !janela_sem_ecra();  // a destroyed one takes nothing
  if (n > 1) {
    // Magnified in memory, then sent as one copy: the screen bitmap of the X
    // driver updates the window once per call.
    amplia_regiao(buffer, ampliado, x0, y0, w, h, n);
    if (para_janela) blit(ampliado, screen, x0 * n, y0 * n, x0 * n, y0 * n, w * n, h * n);
  } else if (para_janela) {
    blit(buffer, screen, x0, y0, x0, y0, w, h);
  }
  blit(buffer, mostrado, x0, y0, x0, y0, x1 - x0, y1 - y0);
  mostrado_valido = true;
  return true;
}

void motor_grafico::desenha() {
  acompanha_janela();
  // The pointer is read once, then drawn and recorded at that one place: the
  // library may move it at any moment.
  rectangulo rato = {0, 0, 0, 0};
  BITMAP *seta = mouse_sprite;
  bool com_rato =
      seta != NULL && mouse_on_screen() && bitmap_color_depth(seta) == bitmap_color_depth(buffer);
  if (com_rato) {
    rato = {escala::pixel_reduzido(mouse_x, escala::atual()) - mouse_x_focus,
            escala::pixel_reduzido(mouse_y, escala::atual()) - mouse_y_focus, seta->w, seta->h};
    if (sob_rato == NULL || sob_rato->w < seta->w || sob_rato->h < seta->h)
      troca(sob_rato, create_bitmap(seta->w, seta->h));
    blit(buffer, sob_rato, rato.x, rato.y, 0, 0, rato.w, rato.h);
    draw_sprite(buffer, seta, rato.x, rato.y);
  }
  marca(rato.x, rato.y, rato.w, rato.h);
  marca(rato_anterior.x, rato_anterior.y, rato_anterior.w, rato_anterior.h);
  rato_anterior = rato;
  if (copia_alterado()) copias++;
  if (com_rato) blit(sob_rato, buffer, 0, 0, rato.x, rato.y, rato.w, rato.h);
}
