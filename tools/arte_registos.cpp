// SPDX-License-Identifier: MIT
// The records' pictures: the options menu's statistics button, the
// statistics screen's background and the plate of a finished game's figures.
#include "arte.h"

namespace {

using namespace disposicao;
using namespace recursos;

constexpr int P = PADRAO.painel;

const Cor LUZ = {236, 230, 222};
const Cor PAPEL = {240, 234, 220};
const Cor LINHA = {190, 170, 130};

// Text pressed into the background, as the menus' titles.
void gravado(BITMAP *b, const std::string &t, int x, int y, int escala) {
  texto(b, t, x + 1, y + 1, escala, LUZ);
  texto(b, t, x, y, escala, TINTA);
}

// A small slate button, as the menu's wide ones, with its label.
BITMAP *botao_estatisticas() {
  const zona &r = OP_ESTATISTICAS;
  BITMAP *b = nova_tela(r.w, r.h, COR_FUNDO);
  botao(b, 0, 0, r.w - 1, r.h - 1);
  rotulo_botao(b, "STATS", centra_texto("STATS", 1, 0, r.w - 1), (r.h - GLIFO_A) / 2, 1);
  return b;
}

// The statistics screen: titled, a paper with the current board's lines at
// the top, a rule, and the table of every board below with striped rows.
BITMAP *fundo_estatisticas() {
  BITMAP *b = nova_tela(P, P, COR_FUNDO);
  gravado(b, "STATISTICS", centra_texto("STATISTICS", 2, 0, P - 1), 9, 2);
  rect(b, 4, 34, 235, 221, px({118, 108, 98}));
  rectfill(b, 5, 35, 234, 220, px(PAPEL));
  hline(b, 8, ESTAT_CABECALHO_Y - 5, 231, px(LINHA));
  hline(b, 8, ESTAT_TABELA_Y - 3, 231, px(LINHA));
  for (int i = 1; i < ESTAT_LINHAS; i += 2) {
    int y = ESTAT_TABELA_Y - 1 + ESTAT_PASSO * i;
    rectfill(b, 6, y, 233, y + ESTAT_PASSO - 1, px({230, 222, 204}));
  }
  std::string sai = "R LAST  T BEST  ESC CLOSES";
  gravado(b, sai, centra_texto(sai, 1, 0, P - 1), 227, 1);
  return b;
}

// The figures' plate: a warm grey plate with a sunk paper for the lines.
BITMAP *fundo_figuras() {
  const int w = FIGURAS.w, h = FIGURAS.h;
  BITMAP *b = nova_tela(w, h, COR_FUNDO);
  placa(b, 0, 0, w - 1, h - 1);
  relevo(b, 2, 2, w - 3, h - 3, 1, {140, 130, 120}, {250, 246, 240});
  rectfill(b, 3, 3, w - 4, h - 4, px(PAPEL));
  return b;
}

}  // namespace

void gera_registos(const std::string &dir) {
  grava_e_liberta(dir, IMG_BOTAO_ESTATISTICAS, botao_estatisticas());
  grava_e_liberta(dir, IMG_ESTATISTICAS_FUNDO, fundo_estatisticas());
  grava_e_liberta(dir, IMG_FIGURAS_FUNDO, fundo_figuras());
}
