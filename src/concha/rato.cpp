// SPDX-License-Identifier: MIT
// The pointer: the cell or button under it, and what a finished click does.
// A button acts on its release, where the release happened, so a press can
// still be slid off to a harmless place.
#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "vorel7.h"

void celula_do_rato(int &coluna, int &linha) {
  disposicao::geometria g = concha.mg.get_geometria();  // the window's: its cells may be smaller
  coluna = g.coluna_em(vista.x);
  linha = g.linha_em(vista.y);
}

int rato_sobre_celulas() {
  if (!vista.dentro) return 0;  // a pointer gone from the window points at no cell
  const mapa_jogo &m = concha.mapa;
  bool sobre = concha.mg.get_geometria().sobre_celulas(vista.x, vista.y, m.get_n_colunas(),
                                                       m.get_n_linhas());
  return sobre ? 1 : 0;
}

int botao_sob_rato(int menu) {
  using namespace disposicao;
  if (menu == 0) return botao_em(BOTOES_PAINEL, N_BOTOES_PAINEL, vista.x, vista.y);
  if (menu == 1) return botao_em(BOTOES_OPCOES, N_BOTOES_OPCOES, vista.x, vista.y);
  return 0;
}

// The panel's buttons, by their id (disposicao::BOTOES_PAINEL).
static const struct {
  int id;
  void (*accao)();
} ACCOES_PAINEL[] = {
    {1, comeca_jogo_novo},
    {2, corre_menu_opcoes},
};

void clica_painel(int id) {
  for (const auto &b : ACCOES_PAINEL)
    if (b.id == id) b.accao();
}

// Both buttons released in the same pass: the chord, or a panel button.
static bool largou_ambos(int coluna, int linha) {
  estado_concha::rato_t &r = concha.rato;
  if ((vista.b & 1) || (vista.b & 2) || !r.esq_premido || !r.dir_premido) return false;
  int id = botao_sob_rato(0);
  if (id != 0) {
    clica_painel(id);
  } else {
    executa_acto({ACTO_ACORDE, coluna, linha});
  }
  r.esq_premido = false;
  r.dir_premido = false;
  return true;
}

// One button released (`solto` 1 left, 2 right) while the other may be held:
// over a panel button it works the button; with the other button held it is
// the chord, after which a left release leaves the right latch to be set again
// by the next pass and a right release keeps the left one, so the left
// release still to come is a plain click; alone it is the button's own click
// (uncover, or flag).
static bool largou(int solto, int coluna, int linha) {
  estado_concha::rato_t &r = concha.rato;
  bool &latch = solto == 1 ? r.esq_premido : r.dir_premido;
  if ((vista.b & solto) || !latch) return false;
  int id = botao_sob_rato(0);
  bool segurado = agora_relogio_ns() - r.esq_desde_ns >= SEGURA_REPETE_NS;
  if (id == 1 && solto == 1 && segurado && concha.jogo.estado.fim_jogo == PERDIDO) {
    repete_jogo();  // the New game button held after a loss: the same board again
  } else if (id != 0) {
    clica_painel(id);
  } else if (vista.b & (3 - solto)) {
    executa_acto({ACTO_ACORDE, coluna, linha});
    if (solto == 1)
      r.dir_premido = false;
    else
      r.esq_premido = true;
  } else {
    executa_acto({solto == 1 ? ACTO_DESCOBRE : ACTO_BANDEIRA, coluna, linha});
  }
  latch = false;
  return true;
}

bool actos_do_rato(int &coluna, int &linha) {
  if ((vista.b & 1) && !concha.rato.esq_premido) concha.rato.esq_desde_ns = agora_relogio_ns();
  if (vista.b & 1) concha.rato.esq_premido = true;
  if (vista.b & 2) concha.rato.dir_premido = true;
  celula_do_rato(coluna, linha);
  if (!rato_sobre_celulas()) coluna = linha = -1;  // what lights is what a click acts on
  bool clicou = false;
  if (largou_ambos(coluna, linha)) clicou = true;
  if (largou(1, coluna, linha)) clicou = true;
  if (largou(2, coluna, linha)) clicou = true;
  if (clicou) conclui_colocacao();
  return clicou;
}
