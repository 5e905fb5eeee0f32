// SPDX-License-Identifier: MIT
// The records' screens: the options menu's statistics button, a finished
// game's figures on the panel and the statistics screen. The shell gives
// the text; the pictures are the artwork tool's.
#include "idioma.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"

using namespace disposicao;
using namespace recursos;

void motor_grafico::desenha_entrada_estatisticas(bool realce) {
  BITMAP *b = img(IMG_BOTAO_ESTATISTICAS);
  draw_sprite(buffer, b, OP_ESTATISTICAS.x, OP_ESTATISTICAS.y);
  if (realce) {
    blender_brilho();
    draw_lit_sprite(buffer, b, OP_ESTATISTICAS.x, OP_ESTATISTICAS.y, 90);
  }
  marca(OP_ESTATISTICAS.x, OP_ESTATISTICAS.y, b->w, b->h);
}

void motor_grafico::desenha_figuras(const std::vector<std::string> &linhas) {
  BITMAP *f = img(IMG_FIGURAS_FUNDO);
  const int x = FIGURAS.x, y = FIGURAS.y;
  blit(f, buffer, 0, 0, x, y, f->w, f->h);
  // The title in the end's own colour, as the frame's tint: green won, red lost.
  int tinta = makecol(60, 44, 30),
      titulo = cor_moldura < 0 ? makecol(190, 30, 30) : makecol(30, 110, 40);
  for (size_t i = 0; i < linhas.size(); i++) {
    int ly = y + FIGURAS_Y + FIGURAS_PASSO * static_cast<int>(i);
    if (ly + 8 > y + f->h - 3) break;  // the plate holds what fits
    const char *t = linhas[i].c_str();
    if (i == 0)
      textout_centre_ex(buffer, font, t, x + f->w / 2, ly, titulo, -1);
    else
      textout_ex(buffer, font, t, x + FIGURAS_X, ly, tinta, -1);
  }
  marca(x, y, f->w, f->h);
}

void motor_grafico::desenha_estatisticas(const std::vector<std::string> &cima,
                                         const std::vector<std::string> &tabela,
                                         const std::string &aviso) {
  BITMAP *f = img(IMG_ESTATISTICAS_FUNDO);
  blit(f, buffer, 0, 0, 0, 0, f->w, f->h);
  marca(0, 0, f->w, f->h);
  int tinta = makecol(60, 44, 30);
  int y = ESTAT_CIMA_Y;
  for (size_t i = 0; i < cima.size() && y + 8 < ESTAT_CABECALHO_Y - 6; i++, y += ESTAT_PASSO)
    textout_ex(buffer, font, cima[i].c_str(), ESTAT_X, y, i == 0 ? makecol(30, 110, 40) : tinta,
               -1);
  if (!aviso.empty()) {  // in place of the line that says how to close the screen
    rectfill(buffer, 0, ESTAT_AVISO_Y - 3, f->w - 1, f->h - 1, cor_fundo);
    textout_centre_ex(buffer, font, aviso.c_str(), f->w / 2, ESTAT_AVISO_Y, makecol(190, 30, 30),
                      -1);
  }
  // TRANSLATORS: the statistics table's heading: each word stands over its
  // column (board, mines, M for no-guess, won/played, best time), at the same
  // places.
  textout_ex(buffer, font, _("BOARD MIN M WON/PLD BEST"), ESTAT_X, ESTAT_CABECALHO_Y,
             makecol(135, 99, 31), -1);
  for (int i = 0; i < ESTAT_LINHAS && i < static_cast<int>(tabela.size()); i++)
    textout_ex(buffer, font, tabela[i].c_str(), ESTAT_X, ESTAT_TABELA_Y + ESTAT_PASSO * i,
               makecol(50 + 10 * i, 160 - 8 * i, 50), -1);
}
