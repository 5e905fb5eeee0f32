// SPDX-License-Identifier: MIT
// The engine's window and its scale: which scale each window takes, opening
// it through the platform layer, centring it, its icon.
#include <stdio.h>
#include <stdlib.h>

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
