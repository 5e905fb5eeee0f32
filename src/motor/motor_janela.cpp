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
#include "janela_x11.h"
#include "motor_grafico.h"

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

int motor_grafico::get_escala() const { return escala::atual(); }

bool motor_grafico::abre_janela() {
  int w = get_largura_janela(), escala = escala::atual();
  if (!janela_abre(w * escala, altura_janela * escala)) {
    fprintf(stderr, "brastavel: cannot open a %d x %d window in 16-bit colour: %s\n", w * escala,
            altura_janela * escala, allegro_error);
    return false;
  }
  janela_aberta = true;
  return true;
}

// The icon's pictures are read once, for every window the run opens.
void motor_grafico::poe_icone() {
  static const std::vector<unsigned long> icone = le_icone_janela();
  janela_poe_icone(icone.data(), static_cast<int>(icone.size()));
}

namespace {

// `texto` cut into lines of at most `largura` characters, at spaces where it
// can be (a path longer than a line is cut where it must).
void parte_em_linhas(const std::string &texto, size_t largura, std::vector<std::string> &linhas) {
  size_t i = 0;
  while (i < texto.size()) {
    size_t fim = std::min(texto.size(), i + largura);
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
  textout_ex(b, font, "Press a key or click to close.", margem, ultima, makecol(150, 180, 220), -1);
  // Each game pixel N x N, as the game itself is drawn.
  stretch_blit(b, screen, 0, 0, w, h, 0, 0, w * n, h * n);
  destroy_bitmap(b);
  return true;
}
