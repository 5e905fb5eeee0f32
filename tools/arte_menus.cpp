// SPDX-License-Identifier: MIT
// The options screen, the initials dialogue, the two high-score backgrounds,
// the version number and the panel's notices.
#include "arte.h"

#include <algorithm>

#include "escolhas.h"

namespace {

using namespace disposicao;
using namespace recursos;

constexpr int P = PADRAO.painel;  // the options and score screens cover the panel

const Cor LUZ = {236, 230, 222};     // embossed highlight on the background
const Cor PAPEL = {240, 234, 220};   // the score table's and dialogue's paper
const Cor MARCADOR = {214, 56, 36};  // the marker of the chosen option

// Text pressed into the background: ink with a light edge below and right.
void gravado(BITMAP *b, const std::string &t, int x, int y, int escala) {
  texto(b, t, x + 1, y + 1, escala, LUZ);
  texto(b, t, x, y, escala, TINTA);
}

void gravado_centrado(BITMAP *b, const std::string &t, int y, int escala) {
  gravado(b, t, centra_texto(t, escala, 0, P - 1), y, escala);
}

// A thin groove across the screen at row y, from x1 to x2.
void sulco(BITMAP *b, int x1, int x2, int y) {
  hline(b, x1, y, x2, px({150, 140, 130}));
  hline(b, x1, y + 1, x2, px(LUZ));
}

// The label of column k of the row at y: centred over its marker, held
// inside the column that takes its clicks (with its light edge), clear of its
// first and last pixel, so that neighbours never touch.
void rotulo_coluna(BITMAP *b, int y, int k, const std::string &t) {
  const zona c = coluna(y, k);
  int meio = MARCADOR_X0 + MARCADOR_PASSO * k + MARCADOR_CENTRO;
  int x = centra_texto(t, 1, meio - 30, meio + 30);
  x = std::max(c.x + 1, std::min(x, c.x1() - 2 - largura_texto(t, 1)));
  gravado(b, t, x, y, 1);
}

// A choice of a row at y, in column k: its label in the top seven rows; rows
// y + 8 to y + 15 are left bare, since the engine clears them across the
// screen and draws the marker of the chosen column there; with `sulco`, the
// bottom two rows are a groove under the column.
void escolha(BITMAP *b, int y, int k, const std::string &t, bool sulco = true) {
  const zona c = coluna(y, k);
  if (sulco) {
    hline(b, c.x + 1, y + 16, c.x1() - 1, px({150, 140, 130}));
    hline(b, c.x + 1, y + 17, c.x1() - 1, px(LUZ));
  }
  rotulo_coluna(b, y, k, t);
}

// A size's label ("8x9") with the multiplication sign in place of the x, which
// the typeface draws as a capital X like every other lower-case letter.
std::string com_sinal_vezes(const std::string &rotulo) {
  std::string r;
  for (char c : rotulo) r += c == 'x' ? std::string("×") : std::string(1, c);
  return r;
}

// A row of the five choices of a table (escolhas.h), whose buttons take
// clicks from y over the layout's columns.
template <class Escolha>
void fila(BITMAP *b, int y, const Escolha (&tabela)[5]) {
  for (int k = 0; k < 5; k++) escolha(b, y, k, com_sinal_vezes(tabela[k].rotulo));
}

// A wide button filling its area, its label centred.
void botao_largo(BITMAP *b, const zona &r, const std::string &rotulo) {
  botao(b, r.x, r.y, r.x1(), r.y1());
  rotulo_botao(b, rotulo, centra_texto(rotulo, 2, r.x, r.x1()), r.y + (r.h - 2 * GLIFO_A) / 2, 2);
}

// A toggle: its name, then "OFF" and "ON" as two more choices in the last
// two columns of the rows below, with their markers and grooves alike.
void alternador(BITMAP *b, int y, int k0, const std::string &nome) {
  escolha(b, y, k0, "OFF");
  escolha(b, y, k0 + 1, "ON");
  // The name in the label rows too: the marker rows stay bare across the screen.
  gravado(b, nome, centra_texto(nome, 1, 0, coluna(y, k0).x - 1), y, 1);
}

BITMAP *opcoes() {
  BITMAP *b = nova_tela(P, P, COR_FUNDO);
  // The title sits high, to make room for the two toggles under it.
  gravado_centrado(b, "OPTIONS", 2, 3);
  sulco(b, 10, 229, 25);
  alternador(b, FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES, "NO GUESSING");
  alternador(b, FILA_INTERROGACOES_Y, COLUNA_INTERROGACOES, "QUESTION MARKS");
  gravado_centrado(b, "DIFFICULTY", 67, 2);
  fila(b, FILA_DIFICULDADE_Y, escolhas::DIFICULDADES);
  gravado_centrado(b, "BOARD SIZE", 115, 2);
  fila(b, FILA_TAMANHO_Y, escolhas::TAMANHOS);
  // The custom board's choice has no room for a groove above High scores.
  escolha(b, FILA_PERSONALIZADO_Y, COLUNA_PERSONALIZADO, "CUSTOM", false);
  // The two wide buttons, where they take clicks and where the engine cuts
  // them out to light them.
  botao_largo(b, interseccao(OP_RECORDES, OP_RECORDES_RECORTE), "HIGH SCORES");
  botao_largo(b, interseccao(OP_VOLTAR, OP_VOLTAR_RECORTE), "BACK");
  return b;
}

// The marker of the chosen difficulty and size: an arrow pointing up at the
// label, on the background colour the engine clears its rows to.
BITMAP *seta() {
  BITMAP *b = nova_tela(9, 7, COR_FUNDO);
  forma_aa(b, MARCADOR, [](BITMAP *m) { m_poligono(m, {4.5, 1.2, 9, 7, 0, 7}); });
  return b;
}

BITMAP *versao() {
  BITMAP *b = nova_tela(25, 9, COR_FUNDO);
  texto(b, "V1.0", 1, 1, 1, {120, 110, 100});
  return b;
}

// A dialogue's plate: paper shaded top to bottom, a blue title bar
// `titulo` pixels high with its line under it, a dark edge.
BITMAP *dialogo(int w, int h, int titulo) {
  BITMAP *b = nova_tela(w, h, PAPEL);
  gradiente_v(b, 0, 0, w - 1, h - 1, {222, 216, 208}, {190, 182, 172});
  gradiente_v(b, 0, 0, w - 1, titulo - 1, {112, 152, 196}, {52, 88, 134});
  hline(b, 1, 1, w - 2, px({178, 206, 236}));
  hline(b, 0, titulo, w - 1, px({26, 38, 58}));
  rect(b, 0, 0, w - 1, h - 1, px({26, 38, 58}));
  return b;
}

// The dialogue for a new high score. The engine prints the three initials at
// (73, 75), (111, 75) and (148, 75) in a font whose capitals are 15 x 21, so the
// dialogue is 236 wide to centre them, with a slot under each.
BITMAP *iniciais() {
  const int w = IMAGENS[IMG_HS_INICIAIS].w, h = IMAGENS[IMG_HS_INICIAIS].h;
  // Square corners: the dialogue is copied whole over the game.
  BITMAP *b = dialogo(w, h, 34);
  rotulo_botao(b, "NEW HIGH SCORE!", centra_texto("NEW HIGH SCORE!", 2, 0, w - 1), 10, 2);
  std::string pede = "ENTER YOUR INITIALS";
  texto(b, pede, centra_texto(pede, 1, 0, w - 1), 46, 1, TINTA);
  const int y = INICIAIS_Y;
  for (int x : INICIAIS_X) {
    relevo(b, x - 7, y - 7, x + 21, y + 26, 1, {140, 130, 120}, {250, 246, 240});
    rectfill(b, x - 6, y - 6, x + 20, y + 25, px(PAPEL));
  }
  // OK, which a click works as Enter does.
  const zona &ok = INICIAIS_OK;
  botao(b, ok.x, ok.y, ok.x1(), ok.y1());
  rotulo_botao(b, "OK", centra_texto("OK", 2, ok.x, ok.x1()), ok.y + (ok.h - 2 * GLIFO_A) / 2, 2);
  return b;
}

// The keyboard's focus: a frame two pixels thick in the dialogue's blue, on
// the mask colour (the engine draws its left and right halves apart, so it
// frames any choice up to its width).
BITMAP *foco() {
  BITMAP *b = nova_tela(FOCO_W, FOCO_H, MAGENTA);
  rect(b, 0, 0, FOCO_W - 1, FOCO_H - 1, px({52, 88, 134}));
  rect(b, 1, 1, FOCO_W - 2, FOCO_H - 2, px({112, 152, 196}));
  return b;
}

// A small button with a sign (- or +) or a word, filling its area.
void botao_pequeno(BITMAP *b, const zona &r, const std::string &t, int dx, int dy) {
  botao(b, r.x - dx, r.y - dy, r.x1() - dx, r.y1() - dy);
  rotulo_botao(b, t, centra_texto(t, 2, r.x - dx, r.x1() - dx), r.y - dy + (r.h - 2 * GLIFO_A) / 2,
               2);
}

// The custom board's dialogue, as the initials one: a blue title bar, three
// rows of a name, - , a sunken box for the value (the engine prints it) and
// +, two blank lines for the density and the reason of a refusal, and OK and
// Cancel. Its areas are the layout's, which is in window pixels: the picture
// is drawn at PERSONALIZADO's corner.
BITMAP *personalizado() {
  const zona &z = PERSONALIZADO;
  const int w = z.w, h = z.h, dx = z.x, dy = z.y;
  BITMAP *b = dialogo(w, h, 28);
  rotulo_botao(b, "CUSTOM BOARD", centra_texto("CUSTOM BOARD", 2, 0, w - 1), 7, 2);
  const char *const nomes[3] = {"COLUMNS", "ROWS", "MINES"};
  for (int k = 0; k < 3; k++) {
    zona v = pers_valor(k);
    gravado(b, nomes[k], 14, v.y - dy + (v.h - 2 * GLIFO_A) / 2, 2);
    relevo(b, v.x - dx, v.y - dy, v.x1() - dx, v.y1() - dy, 1, {140, 130, 120}, {250, 246, 240});
    rectfill(b, v.x - dx + 1, v.y - dy + 1, v.x1() - dx - 1, v.y1() - dy - 1, px(PAPEL));
    botao_pequeno(b, pers_menos(k), "-", dx, dy);
    botao_pequeno(b, pers_mais(k), "+", dx, dy);
  }
  hline(b, 10, PERS_DENSIDADE_Y - dy - 6, w - 11, px({150, 140, 130}));
  botao_pequeno(b, PERS_OK, "OK", dx, dy);
  botao_pequeno(b, PERS_CANCELAR, "CANCEL", dx, dy);
  return b;
}

// A high-score table's background, titled. The engine prints its heading at
// y 40 and fifteen rows 11 apart from y 52, from x 10, in an 8-pixel font (27
// columns).
BITMAP *recordes(const std::string &titulo) {
  BITMAP *b = nova_tela(P, P, COR_FUNDO);
  gravado_centrado(b, titulo, 9, 2);
  rect(b, 4, 34, 235, 221, px({118, 108, 98}));
  rectfill(b, 5, 35, 234, 220, px(PAPEL));
  hline(b, 8, 49, 231, px({190, 170, 130}));
  for (int i = 1; i < 15; i += 2) {
    int y = TABELA_Y - 1 + TABELA_PASSO * i;
    rectfill(b, 6, y, 233, y + TABELA_PASSO - 1, px({230, 222, 204}));
  }
  std::string sai = "CLICK OR PRESS ANY KEY";
  gravado(b, sai, centra_texto(sai, 1, 0, P - 1), 227, 1);
  return b;
}

// A notice shown on the panel in place of the clock: its plate and display
// window, with two lines lit on it.
BITMAP *aviso(const std::string &linha1, const std::string &linha2) {
  const zona &r = RELOGIO;
  BITMAP *b = nova_tela(r.w, r.h, COR_FUNDO);
  placa(b, 0, 0, r.w - 1, r.h - 1);
  janela_lcd(b, 9, 3, r.w - 10, r.h - 4);
  texto(b, linha1, centra_texto(linha1, 2, 9, r.w - 10), 14, 2, LCD_ACESO);
  texto(b, linha2, centra_texto(linha2, 2, 9, r.w - 10), 38, 2, LCD_ACESO);
  return b;
}

}  // namespace

void gera_menus(const std::string &dir) {
  grava_e_liberta(dir, IMG_OPTIONS_BG_EN, opcoes());
  grava_e_liberta(dir, IMG_SETA_OPCOES, seta());
  grava_e_liberta(dir, IMG_VERSION_NUM, versao());
  grava_e_liberta(dir, IMG_HS_INICIAIS, iniciais());
  grava_e_liberta(dir, IMG_HS_FUNDO, recordes("HIGH SCORES"));
  grava_e_liberta(dir, IMG_HS_FUNDO_SP, recordes("NO-GUESS SCORES"));
  grava_e_liberta(dir, IMG_AVISO_SEM_PISTA, aviso("NO SAFE CELL", "A GUESS IS NEEDED"));
  grava_e_liberta(dir, IMG_AVISO_QUALQUER, aviso("FIRST CLICK:", "ANY CELL IS SAFE"));
  grava_e_liberta(dir, IMG_AVISO_NAO_CLASSIFICADA, aviso("HINT USED:", "NOT RANKED"));
  grava_e_liberta(dir, IMG_AVISO_SEM_TABULEIRO, aviso("NO-GUESS FAILED:", "ORDINARY GAME"));
  grava_e_liberta(dir, IMG_AVISO_PAUSA, aviso("PAUSED", "ANY KEY OR CLICK"));
  grava_e_liberta(dir, IMG_AVISO_REPETIDO, aviso("SAME BOARD AGAIN:", "NOT RANKED"));
  grava_e_liberta(dir, IMG_AVISO_PERSONALIZADO, aviso("CUSTOM BOARD:", "NOT RANKED"));
  grava_e_liberta(dir, IMG_DIALOGO_PERSONALIZADO, personalizado());
  grava_e_liberta(dir, IMG_FOCO, foco());
}
