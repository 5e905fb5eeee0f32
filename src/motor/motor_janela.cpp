// SPDX-License-Identifier: MIT
// The engine's window and its scale: which scale each window takes, opening
// it through the platform layer, centring it, its icon.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "escala.h"
#include "icone_janela.h"
#include "idioma.h"
#include "janela_x11.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"
#include "notas.h"
#include "utf8.h"

void center_window() { janela_centra(); }

void motor_grafico::set_escala_pedida(int linha_comandos, int definicao) {
  escala_linha_comandos = linha_comandos;
  escala_definicao = definicao;
}

// The scale for the board's current window. The desktop's setting and the
// screen are read afresh for each window: the same inputs give the same scale,
// and a larger board may need a smaller one to fit (a smaller one gets back
// what was asked).
int motor_grafico::escolhe_escala_janela() {
  escala::entradas_escala e = {escala_linha_comandos, escala_definicao, NULL, NULL,
                               get_largura_janela(),  altura_janela,    0,    0};
  std::string dpi;
  if (com_janela) {
    e.gdk_scale = getenv("GDK_SCALE");
    dpi = janela_xft_dpi();
    e.xft_dpi = dpi.c_str();
    janela_tamanho_ecra(&e.ecra_l, &e.ecra_a);
  }
  escala::escolha_escala r = escala::escolhe_escala(e);
  if (r.reduzida && !reducao_dita) {
    fprintf(stderr,
            "brastavel: the %d x %d window at scale %d (%s) does not fit the %d x %d screen; "
            "scale %d is used\n",
            e.janela_l, e.janela_a, r.pedida, escala::nome_origem(r.origem), e.ecra_l, e.ecra_a,
            r.n);
    reducao_dita = true;
  }
  return r.n;
}

// The board's current window measured: its cells the settings' size, smaller
// when the window would not fit the screen at scale 1 (said once per size,
// on stderr and on the panel), and its height. Read afresh for each window:
// a smaller board gets the settings' size back.
void motor_grafico::mede_janela() {
  disposicao::geometria g = {tamanho, tam_moldura, bloco_pedido};
  const int colunas = tabuleiro->get_n_colunas(), linhas = tabuleiro->get_n_linhas();
  int ecra_l = 0, ecra_a = 0;
  if (com_janela) janela_tamanho_ecra(&ecra_l, &ecra_a);
  tam_bloco = escala::bloco_que_cabe(g, colunas, linhas, ecra_l, ecra_a, MIN_TAM_BLOCO);
  altura_janela = geometria().altura_janela(linhas);
  if (tam_bloco < bloco_pedido && tam_bloco != bloco_dito) {
    notas::diz(notas::IGNORADO, "CELLS DRAWN SMALLER:", "TO FIT THE SCREEN",
               "the %d x %d window (cells of %d pixels in options.cfg) does not fit the %d x %d "
               "screen; its cells are drawn %d pixels wide",
               g.largura_janela(colunas), g.altura_janela(linhas), bloco_pedido, ecra_l, ecra_a,
               tam_bloco);
    bloco_dito = tam_bloco;
  }
}

int motor_grafico::get_escala() const { return escala::atual(); }

// The background round the drawing in a window larger than it: the back
// buffer's, as the screen's 16-bit colour shows it.
static void cor_do_fundo(int &r, int &g, int &b) {
  int c = makecol16(198, 190, 181);
  r = getr16(c);
  g = getg16(c);
  b = getb16(c);
}

// The window at the board's size and the scale in force, resizable by the
// player; false when the video mode cannot be set (`allegro_error` says why).
bool motor_grafico::poe_janela() {
  int w = get_largura_janela(), escala = escala::atual();
  // Room for the picture at the largest scale the screen holds (a player may
  // enlarge the window up to it), never less than the scale it opens at.
  int ecra_l = 0, ecra_a = 0;
  janela_tamanho_ecra(&ecra_l, &ecra_a);
  escala_maxima = ecra_l > 0 && ecra_a > 0 ? escala::escala_que_cabe(w, altura_janela, ecra_l,
                                                                     ecra_a, escala::ESCALA_MAX)
                                           : escala;
  if (escala_maxima < escala) escala_maxima = escala;
  int r, g, b;
  cor_do_fundo(r, g, b);
  return janela_abre_redimensionavel(w * escala, altura_janela * escala, w * escala_maxima,
                                     altura_janela * escala_maxima, w, altura_janela, r, g, b);
}

bool motor_grafico::abre_janela() {
  int w = get_largura_janela(), escala = escala::atual();
  if (!poe_janela()) {
    fprintf(stderr, "brastavel: cannot open a %d x %d window in 16-bit colour: %s\n", w * escala,
            altura_janela * escala, allegro_error);
    return false;
  }
  janela_aberta = true;
  return true;
}

// The window the player resized: the largest scale at which the picture
// fits it, the picture centred; at a new scale the magnified image is made
// anew. Everything reaches the window again.
void motor_grafico::acompanha_janela() {
  int jl, ja;
  if (!janela_aberta || !janela_tamanho_mudou(&jl, &ja)) return;
  int w = get_largura_janela(), h = altura_janela;
  int n = escala::escala_que_cabe(w, h, jl, ja, escala_maxima), x, y;
  if (n != escala::atual()) {
    BITMAP *novo = n > 1 ? create_bitmap(w * n, h * n) : NULL;
    if (n > 1 && novo == NULL) {
      fprintf(stderr, "brastavel: no memory to draw the window at scale %d; it stays at %d\n", n,
              escala::atual());
      n = escala::atual();
    } else {
      escala::define_atual(n);
      troca(ampliado, novo);
    }
  }
  escala::centra(w, h, n, jl, ja, &x, &y);
  janela_poe_desenho(x, y, w * n, h * n);
  mostrado_valido = false;
}

// The icon's pictures are read once, for every window the run opens.
void motor_grafico::poe_icone() {
  static const std::vector<unsigned long> icone = le_icone_janela();
  janela_poe_icone(icone.data(), static_cast<int>(icone.size()));
}

namespace {

// `texto` cut into lines of at most `largura` characters (UTF-8: a letter is
// never cut in two), at spaces where it can be (a path longer than a line is
// cut where it must).
void parte_em_linhas(const std::string &texto, size_t largura, std::vector<std::string> &linhas) {
  size_t i = 0;
  while (i < texto.size()) {
    size_t fim = i + utf8::corta(texto.substr(i), largura).size();
    if (fim < texto.size()) {
      size_t espaco = texto.rfind(' ', fim);
      if (espaco != std::string::npos && espaco > i) fim = espaco;
    }
    linhas.push_back(texto.substr(i, fim - i));
    i = fim;
    while (i < texto.size() && texto[i] == ' ') i++;
  }
}

}  // namespace

bool motor_grafico::mostra_texto(const char *titulo, const std::vector<std::string> &textos) {
  if (!janela_aberta) {
    com_janela = true;
    mede_janela();
    escala::define_atual(escolhe_escala_janela());
    if (!abre_janela()) return false;
    janela_centra();
  }
  const int w = get_largura_janela(), h = altura_janela, n = escala::atual();
  const int margem = 8, passo = text_height(font) + 3;
  BITMAP *b = create_bitmap_ex(bitmap_color_depth(screen), w, h);
  if (b == NULL) return false;
  clear_to_color(b, makecol(16, 28, 52));
  std::vector<std::string> linhas;
  const size_t largura = static_cast<size_t>((w - 2 * margem) / text_length(font, "M"));
  for (const std::string &t : textos) {
    parte_em_linhas(t, largura, linhas);
    linhas.push_back("");
  }
  int y = margem;
  textout_ex(b, font, titulo, margem, y, makecol(255, 82, 44), -1);
  y += 2 * passo;
  const int ultima = h - margem - passo;  // the closing line's place
  for (const std::string &l : linhas) {
    if (y + passo > ultima) break;
    textout_ex(b, font, l.c_str(), margem, y, makecol(230, 230, 230), -1);
    y += passo;
  }
  textout_ex(b, font, _("Press a key or click to close."), margem, ultima, makecol(150, 180, 220),
             -1);
  // Each game pixel N x N, as the game itself is drawn.
  stretch_blit(b, screen, 0, 0, w, h, 0, 0, w * n, h * n);
  destroy_bitmap(b);
  return true;
}
