// The options screens, the initials dialogue, the high-score background, the
// version number, the two flags and the maker's logo.
#include "arte.h"

#include <algorithm>

namespace {

constexpr int P = 240;  // panel width: the options and score screens cover it

const Cor LUZ = {236, 230, 222};     // embossed highlight on the background
const Cor PAPEL = {240, 234, 220};   // the score table's and dialogue's paper
const Cor MARCADOR = {214, 56, 36};  // the marker of the chosen option

void grava(const std::string &caminho, BITMAP *b) {
  grava_gif(caminho, b);
  destroy_bitmap(b);
}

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

// The texts of one language.
struct Lingua {
  const char *titulo, *dificuldade, *tamanho, *recordes, *voltar;
  const char *dificuldades[5];
};

const Lingua INGLES = {"OPTIONS", "DIFFICULTY", "BOARD SIZE", "HIGH SCORES", "BACK",
                       {"EASY", "NORMAL", "HARD", "EXPERT", "INSANE"}};
const Lingua PORTUGUES = {"OPÇÕES", "DIFICULDADE", "TAMANHO", "RECORDES", "VOLTAR",
                          {"FÁCIL", "NORMAL", "DIFÍCIL", "PERITO", "LOUCO"}};
const char *const TAMANHOS[5] = {"8x9", "13x11", "16x14", "22x20", "29x27"};

// The columns of a row of five choices, as the menu's buttons take clicks:
// x 10 + 44k to 53 + 44k, the last one to 231.
int coluna_x1(int k) { return 10 + 44 * k; }
int coluna_x2(int k) { return k == 4 ? 231 : 53 + 44 * k; }

// A row of five choices whose buttons take clicks from y to y + 17. The labels
// fill the top seven rows; rows y + 8 to y + 15 are left bare, since the engine
// clears them across the screen and draws the marker of the chosen column
// there; the bottom two rows are a groove split at the columns' bounds.
void fila(BITMAP *b, int y, const char *const rotulos[5]) {
  for (int k = 0; k < 5; k++) {
    int x1 = coluna_x1(k), x2 = coluna_x2(k);
    hline(b, x1 + 1, y + 16, x2 - 1, px({150, 140, 130}));
    hline(b, x1 + 1, y + 17, x2 - 1, px(LUZ));
    std::string t = rotulos[k];
    gravado(b, t, centra_texto(t, 1, x1, x2), y, 1);
  }
}

BITMAP *opcoes(const Lingua &l) {
  BITMAP *b = nova_tela(P, P, COR_FUNDO);
  gravado_centrado(b, l.titulo, 11, 3);
  sulco(b, 10, 229, 40);
  gravado_centrado(b, l.dificuldade, 62, 2);
  fila(b, 83, l.dificuldades);
  gravado_centrado(b, l.tamanho, 115, 2);
  fila(b, 136, TAMANHOS);
  // The two wide buttons, exactly where the engine cuts them out to light them.
  botao(b, 9, 169, 229, 188);
  rotulo_botao(b, l.recordes, centra_texto(l.recordes, 2, 9, 229), 172, 2);
  botao(b, 9, 193, 229, 219);
  rotulo_botao(b, l.voltar, centra_texto(l.voltar, 2, 9, 229), 199, 2);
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

// The dialogue for a new high score. The engine prints the three initials at
// (73, 75), (111, 75) and (148, 75) in a font whose capitals are 15 x 21, so the
// dialogue is 236 wide to centre them, with a slot under each.
BITMAP *iniciais() {
  const int w = 236, h = 128;
  // Square corners: the dialogue is copied whole over the game.
  BITMAP *b = nova_tela(w, h, PAPEL);
  gradiente_v(b, 0, 0, w - 1, h - 1, {222, 216, 208}, {190, 182, 172});
  gradiente_v(b, 0, 0, w - 1, 33, {112, 152, 196}, {52, 88, 134});
  hline(b, 1, 1, w - 2, px({178, 206, 236}));
  hline(b, 0, 34, w - 1, px({26, 38, 58}));
  rect(b, 0, 0, w - 1, h - 1, px({26, 38, 58}));
  rotulo_botao(b, "NEW HIGH SCORE!", centra_texto("NEW HIGH SCORE!", 2, 0, w - 1), 10, 2);
  std::string pede = "ENTER YOUR INITIALS";
  texto(b, pede, centra_texto(pede, 1, 0, w - 1), 46, 1, TINTA);
  for (int x : {73, 111, 148}) {
    relevo(b, x - 7, 68, x + 21, 101, 1, {140, 130, 120}, {250, 246, 240});
    rectfill(b, x - 6, 69, x + 20, 100, px(PAPEL));
  }
  std::string enter = "THEN PRESS ENTER";
  texto(b, enter, centra_texto(enter, 1, 0, w - 1), 111, 1, TINTA);
  return b;
}

// The high-score table's background. The engine prints its heading at y 40 and
// fifteen rows 11 apart from y 52, from x 10, in an 8-pixel font (27 columns).
BITMAP *recordes() {
  BITMAP *b = nova_tela(P, P, COR_FUNDO);
  gravado_centrado(b, "HIGH SCORES", 9, 2);
  rect(b, 4, 34, 235, 221, px({118, 108, 98}));
  rectfill(b, 5, 35, 234, 220, px(PAPEL));
  hline(b, 8, 49, 231, px({190, 170, 130}));
  for (int i = 1; i < 15; i += 2) rectfill(b, 6, 51 + 11 * i, 233, 61 + 11 * i, px({230, 222, 204}));
  std::string sai = "CLICK OR PRESS ANY KEY";
  gravado(b, sai, centra_texto(sai, 1, 0, P - 1), 227, 1);
  return b;
}

BITMAP *bandeira_portugal() {
  BITMAP *b = nova_tela(30, 20, {218, 0, 0});
  rectfill(b, 0, 0, 11, 19, px({0, 102, 0}));
  forma_aa(b, {255, 222, 0}, [](BITMAP *m) {
    m_disco(m, 12, 10, 5.2);
  });
  forma_aa(b, {218, 0, 0}, [](BITMAP *m) { m_ret_redondo(m, 9.6, 7, 14.4, 13.6, 1.6); });
  forma_aa(b, {255, 255, 255}, [](BITMAP *m) { m_ret_redondo(m, 10.6, 8, 13.4, 12.4, 1); });
  return b;
}

BITMAP *bandeira_reino_unido() {
  BITMAP *b = nova_tela(30, 20, {1, 33, 105});
  forma_aa(b, {255, 255, 255}, [](BITMAP *m) {
    m_traco(m, -2, -1.3, 32, 21.3, 4.4);
    m_traco(m, 32, -1.3, -2, 21.3, 4.4);
  });
  forma_aa(b, {200, 16, 46}, [](BITMAP *m) {
    m_poligono(m, {0, 0, 1.2, 0, 13.5, 8.2, 12.3, 8.2});
    m_poligono(m, {30, 20, 28.8, 20, 16.5, 11.8, 17.7, 11.8});
    m_poligono(m, {30, 0, 30, 0.9, 17.7, 8.2, 16.2, 8.2});
    m_poligono(m, {0, 20, 0, 19.1, 12.3, 11.8, 13.8, 11.8});
  });
  forma_aa(b, {255, 255, 255}, [](BITMAP *m) {
    m_retangulo(m, 12, 0, 18, 20);
    m_retangulo(m, 0, 7, 30, 13);
  });
  forma_aa(b, {200, 16, 46}, [](BITMAP *m) {
    m_retangulo(m, 13.2, 0, 16.8, 20);
    m_retangulo(m, 0, 8.2, 30, 11.8);
  });
  return b;
}

// The maker's round badge: a slate disc with a brass rim and a K, on magenta so
// that it would show only the disc if it were ever drawn as a sprite.
BITMAP *logo() {
  BITMAP *b = nova_tela(48, 48, MAGENTA);
  // Anti-aliasing against magenta would tint the rim: blend over the rim's
  // own colour and cut the disc out of the magenta afterwards instead.
  BITMAP *d = nova_tela(48, 48, {150, 116, 52});
  forma_aa(d, {214, 176, 92}, [](BITMAP *m) { m_disco(m, 24, 24, 23); });
  forma_aa(d, {150, 116, 52}, [](BITMAP *m) { m_disco(m, 24, 24, 20.5); });
  forma_aa(d, [](int, int y) { return mistura({92, 128, 170}, {34, 56, 88}, y / 47.0); },
           [](BITMAP *m) { m_disco(m, 24, 24, 19.5); });
  auto k = [](double dx, double dy) {
    return [=](BITMAP *m) {
      m_traco(m, 18 + dx, 13 + dy, 18 + dx, 35 + dy, 4.6);
      m_traco(m, 19.5 + dx, 26 + dy, 31 + dx, 13 + dy, 4.6);
      m_traco(m, 23.5 + dx, 22.5 + dy, 32 + dx, 35 + dy, 4.6);
    };
  };
  forma_aa(d, {16, 24, 40}, k(1.2, 1.2), 0.8);
  forma_aa(d, {250, 246, 236}, k(0, 0));
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 48; x++) {
      double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
      if (dx * dx + dy * dy <= 23.0 * 23.0) putpixel(b, x, y, getpixel(d, x, y));
    }
  destroy_bitmap(d);
  return b;
}

}  // namespace

void gera_menus(const std::string &dir) {
  const std::string g = dir + "/gui/";
  grava(g + "options_bg_en.gif", opcoes(INGLES));
  grava(g + "options_bg_pt.gif", opcoes(PORTUGUES));
  grava(g + "icones/icone_seta_opcoes.gif", seta());
  grava(g + "version_num.gif", versao());
  grava(g + "high_scores_inserir_iniciais.gif", iniciais());
  grava(g + "high_scores_back.gif", recordes());
  grava(g + "icones/port_flag.gif", bandeira_portugal());
  grava(g + "icones/brit_flag.gif", bandeira_reino_unido());
  grava(g + "icones/kestrovane_icon.gif", logo());
}
