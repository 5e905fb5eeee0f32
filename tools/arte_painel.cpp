// The side panel: the two buttons, the clock and the two counters.
#include "arte.h"

namespace {

// Clock digits: 31 wide so that the six digits and two 6-wide separators the
// engine places at x = 20, 51, 82, 88, 119, 150, 156 and 187 sit edge to edge.
constexpr int RELOGIO_L = 31, RELOGIO_A = 44, SEPARADOR_L = 6;

// The three counter-digit sizes: one normal digit, two medium or three small
// ones fill the same display window (see the layout notes in contador()).
struct Tamanho {
  const char *sufixo;
  int w, h;
  double margem_x, margem_y, esp;
};
const Tamanho TAMANHOS[3] = {
    {"", 22, 35, 3.5, 2.5, 3.8}, {"_m", 18, 28, 2.8, 2.0, 3.2}, {"_s", 13, 22, 2.0, 1.8, 2.5}};

void grava_e_liberta_gif(const std::string &caminho, BITMAP *b) {
  grava_gif(caminho, b);
  destroy_bitmap(b);
}

void grava_e_liberta_bmp(const std::string &caminho, BITMAP *b) {
  grava_bmp(caminho, b);
  destroy_bitmap(b);
}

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
  forma_aa(b, {250, 250, 250}, [=](BITMAP *m) { m_disco(m, cx - r * 0.35, cy - r * 0.35, r * 0.3); });
}

void botoes(const std::string &gui) {
  BITMAP *b = nova_tela(232, 57, COR_FUNDO);
  botao(b, 0, 0, 231, 56);
  const std::string novo = "NEW GAME";
  int x = (232 - (26 + 12 + largura_texto(novo, 3))) / 2;
  icone_mina(b, x + 13, 28.5, 7.5, {20, 26, 36});
  rotulo_botao(b, novo, x + 38, 18, 3);
  grava_e_liberta_gif(gui + "botao_go.gif", b);

  b = nova_tela(232, 25, COR_FUNDO);
  botao(b, 0, 0, 231, 24);
  rotulo_botao(b, "OPTIONS", centra_texto("OPTIONS", 2, 0, 231), 5, 2);
  grava_e_liberta_gif(gui + "botao_options.gif", b);
}

// The clock: a plate with a display whose digit row starts at (16, 7), the
// engine drawing the digits at y = 100 from x = 20 over a plate at (4, 93).
void relogio(const std::string &dir) {
  BITMAP *b = nova_tela(232, 67, COR_FUNDO);
  placa(b, 0, 0, 231, 66);
  janela_lcd(b, 9, 3, 222, 63);
  const int x0 = 16, y0 = 7;
  const Cor legenda = {150, 64, 44};
  const char *nomes[3] = {"MIN", "SEC", "1/100"};
  for (int par = 0; par < 3; par++) {
    int x1 = x0 + par * (2 * RELOGIO_L + SEPARADOR_L);
    std::string n = nomes[par];
    texto(b, n, centra_texto(n, 1, x1, x1 + 2 * RELOGIO_L - 1), y0 + RELOGIO_A + 2, 1, legenda);
  }
  grava_e_liberta_gif(dir + "/gui/relogio_fundo.gif", b);

  for (int d = 0; d <= 9; d++) {
    b = nova_tela(RELOGIO_L, RELOGIO_A, LCD_FUNDO);
    digito_7seg(b, 5.5, 3, RELOGIO_L - 5.5, RELOGIO_A - 3, 4.6, d);
    grava_e_liberta_gif(dir + "/digitos/v1-" + std::to_string(d) + ".gif", b);
  }
  b = nova_tela(SEPARADOR_L, RELOGIO_A, LCD_FUNDO);
  for (double y : {RELOGIO_A * 0.33, RELOGIO_A * 0.67}) {
    forma_aa(b, LCD_ACESO, [=](BITMAP *m) { m_disco(m, 3, y, 3.2); }, 0.22);
    forma_aa(b, LCD_ACESO, [=](BITMAP *m) { m_ret_redondo(m, 1, y - 2, 5, y + 2, 1); });
  }
  grava_e_liberta_gif(dir + "/digitos/v1-sep.gif", b);
}

// A counter background of width w with its plate from x = p1 to p2 (the rest
// panel colour) and its display window from x = j1, placed by the engine at
// panel y = 167. Digits go to panel y 185 to 219 (rows 18 to 52 here); the
// window spans all the places the three digit sizes and their blanks use.
BITMAP *contador(int w, int p1, int p2, int j1, const std::string &nome) {
  BITMAP *b = nova_tela(w, 69, COR_FUNDO);
  placa(b, p1, 0, p2, 68);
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
  forma_aa(b, {255, 130, 120}, [=](BITMAP *m) {
    m_poligono(m, {cx + 2.5, 10, cx + 2.5, 14, cx - 5, 14});
  }, 0.55);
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
  BITMAP *b = contador(117, 0, 113, 47, "FLAGS");
  icone_bandeira(b, 22);
  grava_e_liberta_gif(dir + "/gui/icones/icone_bandeira.gif", b);

  b = contador(116, 3, 115, 47, "CELLS");
  icone_blocos(b, 12, 13);
  grava_e_liberta_gif(dir + "/gui/icones/icone_blocos.gif", b);

  b = nova_tela(7, 7, LCD_FUNDO);
  forma_aa(b, mistura(LCD_ACESO, LCD_FUNDO, 0.15), [](BITMAP *m) {
    m_traco(m, 1, 1, 6, 6, 1.4);
    m_traco(m, 6, 1, 1, 6, 1.4);
  });
  grava_e_liberta_gif(dir + "/gui/icones/icone_x.gif", b);

  const std::string num = dir + "/gui/numeros/num_";
  for (const Tamanho &t : TAMANHOS) {
    for (int d = 0; d <= 9; d++) {
      b = nova_tela(t.w, t.h, LCD_FUNDO);
      digito_7seg(b, t.margem_x, t.margem_y, t.w - t.margem_x, t.h - t.margem_y, t.esp, d);
      grava_e_liberta_bmp(num + std::to_string(d) + t.sufixo + ".bmp", b);
    }
    grava_e_liberta_bmp(num + "blank" + t.sufixo + ".bmp", nova_tela(t.w, t.h, LCD_FUNDO));
  }
}

}  // namespace

void gera_painel(const std::string &dir) {
  botoes(dir + "/gui/");
  relogio(dir);
  contadores(dir);
}
