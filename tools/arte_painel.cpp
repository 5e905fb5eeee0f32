// SPDX-License-Identifier: MIT
// The side panel: the two buttons, the clock and the two counters.
#include "arte.h"

namespace {

using namespace disposicao;
using namespace recursos;

// Clock digits: as wide as the gaps between the places of the layout's clock
// row, so that the six digits and two separators sit edge to edge.
constexpr int RELOGIO_L = RELOGIO_X[1] - RELOGIO_X[0], SEPARADOR_L = RELOGIO_X[3] - RELOGIO_X[2];
constexpr int RELOGIO_A = IMAGENS[IMG_DIGITO_0].h;

// The three counter-digit sizes: one normal digit, two medium or three small
// ones fill the same display window (see the layout notes in contador()). The
// sizes are the manifest's; the blank of the small size is never drawn.
struct Tamanho {
  id_imagem zero, branco;
  double margem_x, margem_y, esp;
};
const Tamanho TAMANHOS[3] = {{IMG_NUM_0, IMG_NUM_BLANK, 3.5, 2.5, 3.8},
                             {IMG_NUM_M_0, IMG_NUM_BLANK_M, 2.8, 2.0, 3.2},
                             {IMG_NUM_S_0, N_IMAGENS, 2.0, 1.8, 2.5}};

// A small dark mine, as on the board, centred on (cx, cy) with body radius r.
void icone_mina(BITMAP *b, double cx, double cy, double r, Cor corpo) {
  forma_aa(b, corpo, [=](BITMAP *m) {
    m_disco(m, cx, cy, r);
    double l = r * 1.55, d = r * 1.1, e = r * 0.38;
    m_traco(m, cx, cy - l, cx, cy + l, e);
    m_traco(m, cx - l, cy, cx + l, cy, e);
    m_traco(m, cx - d, cy - d, cx + d, cy + d, e * 0.9);
    m_traco(m, cx + d, cy - d, cx - d, cy + d, e * 0.9);
  });
  forma_aa(b, {250, 250, 250},
           [=](BITMAP *m) { m_disco(m, cx - r * 0.35, cy - r * 0.35, r * 0.3); });
}

// The two panel buttons, each filling the area where it takes clicks.
void botoes(const std::string &dir) {
  const zona &n = NOVO_JOGO, &o = OPCOES;
  BITMAP *b = nova_tela(n.w, n.h, COR_FUNDO);
  botao(b, 0, 0, n.w - 1, n.h - 1);
  const std::string novo = "NEW GAME";
  int x = (n.w - (26 + 12 + largura_texto(novo, 3))) / 2;
  icone_mina(b, x + 13, n.h / 2.0, 7.5, {20, 26, 36});
  rotulo_botao(b, novo, x + 38, (n.h - 3 * GLIFO_A) / 2, 3);
  grava_e_liberta(dir, IMG_BOTAO_GO, b);

  b = nova_tela(o.w, o.h, COR_FUNDO);
  botao(b, 0, 0, o.w - 1, o.h - 1);
  rotulo_botao(b, "OPTIONS", centra_texto("OPTIONS", 2, 0, o.w - 1), 5, 2);
  grava_e_liberta(dir, IMG_BOTAO_OPTIONS, b);
}

// The clock: a plate with a display under the layout's digit row.
void relogio(const std::string &dir) {
  const zona &r = RELOGIO;
  BITMAP *b = nova_tela(r.w, r.h, COR_FUNDO);
  placa(b, 0, 0, r.w - 1, r.h - 1);
  janela_lcd(b, 9, 3, r.w - 10, r.h - 4);
  const int x0 = RELOGIO_X[0] - r.x, y0 = RELOGIO_Y - r.y;
  const Cor legenda = {150, 64, 44};
  const char *nomes[3] = {"MIN", "SEC", "1/100"};
  for (int par = 0; par < 3; par++) {
    int x1 = x0 + par * (2 * RELOGIO_L + SEPARADOR_L);
    std::string n = nomes[par];
    texto(b, n, centra_texto(n, 1, x1, x1 + 2 * RELOGIO_L - 1), y0 + RELOGIO_A + 2, 1, legenda);
  }
  grava_e_liberta(dir, IMG_RELOGIO_FUNDO, b);

  for (int d = 0; d <= 9; d++) {
    b = nova_tela(RELOGIO_L, RELOGIO_A, LCD_FUNDO);
    digito_7seg(b, 5.5, 3, RELOGIO_L - 5.5, RELOGIO_A - 3, 4.6, d);
    grava_e_liberta(dir, id_imagem(IMG_DIGITO_0 + d), b);
  }
  b = nova_tela(SEPARADOR_L, RELOGIO_A, LCD_FUNDO);
  for (double y : {RELOGIO_A * 0.33, RELOGIO_A * 0.67}) {
    forma_aa(
        b, LCD_ACESO, [=](BITMAP *m) { m_disco(m, 3, y, 3.2); }, 0.22);
    forma_aa(b, LCD_ACESO, [=](BITMAP *m) { m_ret_redondo(m, 1, y - 2, 5, y + 2, 1); });
  }
  grava_e_liberta(dir, IMG_DIGITO_SEP, b);
}

// The background of counter k with its plate from x = p1 to p2 (the rest panel
// colour) and its display window from x = j1. Digits go to the layout's digit
// row; the window spans all the places the three digit sizes and their blanks
// use.
BITMAP *contador(int k, int p1, int p2, int j1, const std::string &nome) {
  const zona &f = CONTADORES[k].fundo;
  BITMAP *b = nova_tela(f.w, f.h, COR_FUNDO);
  placa(b, p1, 0, p2, f.h - 1);
  janela_lcd(b, j1, 14, j1 + 61, 56);
  int cx1 = p1 + 4, cx2 = j1 - 4;
  texto(b, nome, centra_texto(nome, 1, cx1, cx2), 51, 1, TINTA);
  return b;
}

void icone_bandeira(BITMAP *b, double cx) {
  forma_aa(b, {40, 36, 34}, [=](BITMAP *m) {
    m_retangulo(m, cx + 2, 11, cx + 4.5, 40);
    m_ret_redondo(m, cx - 6, 38, cx + 12, 41, 1);
    m_ret_redondo(m, cx - 10, 41, cx + 16, 45, 1.5);
  });
  forma_aa(b, {210, 32, 30}, [=](BITMAP *m) {
    m_poligono(m, {cx + 2.5, 10, cx + 2.5, 29, cx - 14, 19.5});
  });
  forma_aa(
      b, {255, 130, 120},
      [=](BITMAP *m) {
        m_poligono(m, {cx + 2.5, 10, cx + 2.5, 14, cx - 5, 14});
      },
      0.55);
}

void icone_blocos(BITMAP *b, int x, int y) {
  // A small heap of covered cells, lit like the board's.
  const Cor cima = {198, 208, 224}, baixo = {166, 179, 200};
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) {
      int x1 = x + i * 15, y1 = y + j * 15;
      gradiente_v(b, x1, y1, x1 + 14, y1 + 14, cima, baixo);
      relevo(b, x1, y1, x1 + 14, y1 + 14, 2, {240, 245, 252}, {96, 108, 132});
    }
  rect(b, x - 1, y - 1, x + 30, y + 30, px({88, 80, 74}));
}

void contadores(const std::string &dir) {
  BITMAP *b = contador(0, 0, 113, 47, "FLAGS");
  icone_bandeira(b, 22);
  grava_e_liberta(dir, IMG_ICONE_BANDEIRA, b);

  b = contador(1, 3, 115, 47, "CELLS");
  icone_blocos(b, 12, 13);
  grava_e_liberta(dir, IMG_ICONE_BLOCOS, b);

  b = nova_tela(IMAGENS[IMG_ICONE_X].w, IMAGENS[IMG_ICONE_X].h, LCD_FUNDO);
  forma_aa(b, mistura(LCD_ACESO, LCD_FUNDO, 0.15), [](BITMAP *m) {
    m_traco(m, 1, 1, 6, 6, 1.4);
    m_traco(m, 6, 1, 1, 6, 1.4);
  });
  grava_e_liberta(dir, IMG_ICONE_X, b);

  for (const Tamanho &t : TAMANHOS) {
    const int w = IMAGENS[t.zero].w, h = IMAGENS[t.zero].h;
    for (int d = 0; d <= 9; d++) {
      b = nova_tela(w, h, LCD_FUNDO);
      digito_7seg(b, t.margem_x, t.margem_y, w - t.margem_x, h - t.margem_y, t.esp, d);
      grava_e_liberta(dir, id_imagem(t.zero + d), b);
    }
    if (t.branco != N_IMAGENS) grava_e_liberta(dir, t.branco, nova_tela(w, h, LCD_FUNDO));
  }
}

}  // namespace

void gera_painel(const std::string &dir) {
  botoes(dir);
  relogio(dir);
  contadores(dir);
}
