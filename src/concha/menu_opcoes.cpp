// SPDX-License-Identifier: MIT
// The options menu, modal: its buttons as data, its passes, and the game
// clock paused while it is open.
#include <stdlib.h>

#include "concha_interna.h"
#include "entrada.h"
#include "disposicao.h"
#include "escolhas.h"
#include "vorel7.h"

namespace {

// Back and High scores act on the release over them, like the panel's
// buttons; a choice is taken while a button is held over it, so sliding
// along a row picks as it goes.
enum quando_botao { AO_LARGAR, ENQUANTO_PREMIDO };

void volta(int) { concha.ciclo.sair_op = 1; }
void pontuacoes(int) { mostra_tabela_pontuacoes(); }
void dificuldade(int i) { concha.mapa.set_dificuldade(i); }
void tamanho(int i) { concha.mapa.set_tamanho_mapa(i); }
void sem_palpites(int i) { concha.mapa.set_sem_palpites(i); }
void estatisticas(int) { mostra_estatisticas(); }
void personalizado(int) { corre_dialogo_personalizado(); }
void interrogacoes(int i) { concha.mapa.set_interrogacoes(i != 0); }

// The menu's buttons by id (disposicao::BOTOES_OPCOES): a run of `n` ids
// from `primeiro`, the act given the index in the run.
const struct {
  int primeiro, n;
  quando_botao quando;
  void (*accao)(int indice);
} BOTOES_MENU[] = {
    {1, 1, AO_LARGAR, volta},
    {2, 1, AO_LARGAR, pontuacoes},
    {3, escolhas::N_DIFICULDADES, ENQUANTO_PREMIDO, dificuldade},
    {8, escolhas::N_TAMANHOS, ENQUANTO_PREMIDO, tamanho},
    {13, 2, ENQUANTO_PREMIDO, sem_palpites},
    {disposicao::ID_OP_ESTATISTICAS, 1, AO_LARGAR, estatisticas},
    {15, 1, AO_LARGAR, personalizado},
    {16, 2, ENQUANTO_PREMIDO, interrogacoes},
};

void age_botao(int id, quando_botao quando) {
  for (const auto &b : BOTOES_MENU)
    if (b.quando == quando && id >= b.primeiro && id < b.primeiro + b.n) b.accao(id - b.primeiro);
}

// Enter on the focus: the button's act, whichever way the mouse would work it.
void age_foco(int id) {
  age_botao(id, AO_LARGAR);
  age_botao(id, ENQUANTO_PREMIDO);
}

int centro_x(int id) {
  for (const disposicao::botao_zona &b : disposicao::BOTOES_OPCOES)
    if (b.id == id) return b.area.x + b.area.w / 2;
  return 0;
}

// The row of disposicao::FILAS_FOCO holding button `id` (0 when none does).
int fila_de(int id) {
  for (int f = 0; f < disposicao::N_FILAS_FOCO; f++) {
    const disposicao::fila_foco &r = disposicao::FILAS_FOCO[f];
    if (id >= r.primeiro && id < r.primeiro + r.n) return f;
  }
  return 0;
}

}  // namespace

int move_foco_opcoes(int foco, int tecla) {
  using disposicao::FILAS_FOCO;
  using disposicao::N_FILAS_FOCO;
  if (foco == 0) return FILAS_FOCO[0].primeiro;  // the first arrow shows it, top left
  int f = fila_de(foco);
  const disposicao::fila_foco &r = FILAS_FOCO[f];
  if (tecla == KEY_LEFT) return foco > r.primeiro ? foco - 1 : foco;
  if (tecla == KEY_RIGHT) return foco < r.primeiro + r.n - 1 ? foco + 1 : foco;
  int g = tecla == KEY_UP ? (f + N_FILAS_FOCO - 1) % N_FILAS_FOCO : (f + 1) % N_FILAS_FOCO;
  // In the next row, the choice nearest under (or over) the one left.
  int melhor = FILAS_FOCO[g].primeiro;
  for (int id = melhor; id < FILAS_FOCO[g].primeiro + FILAS_FOCO[g].n; id++)
    if (std::abs(centro_x(id) - centro_x(foco)) < std::abs(centro_x(melhor) - centro_x(foco)))
      melhor = id;
  return melhor;
}

// The keys of the menu, in the order typed: the arrows move the focus, Enter
// works the button under it, Esc leaves.
static void teclas_menu_opcoes(int &foco) {
  for (int codigo : premidas) {
    if (concha.ciclo.sair_op) break;
    if (codigo == KEY_UP || codigo == KEY_DOWN || codigo == KEY_LEFT || codigo == KEY_RIGHT)
      foco = move_foco_opcoes(foco, codigo);
    if ((codigo == KEY_ENTER || codigo == KEY_ENTER_PAD) && foco != 0) age_foco(foco);
    if (codigo == KEY_ESC) {
      concha.ciclo.sair_op = 1;
      concha.ciclo.sair_retido = true;  // not the main loop's Esc
    }
  }
}

// One pass of the options menu: the keys, a finished click on Back, High
// scores or Custom worked, the other choices taken while a button is held,
// the menu drawn, then the frame shown when due.
void passo_menu_opcoes(bool &botao_premido) {
  int foco = 0;
  passo_menu_opcoes(botao_premido, foco);
}

void passo_menu_opcoes(bool &botao_premido, int &foco) {
  le_entrada();
  teclas_menu_opcoes(foco);
  if (vista.b & 3) botao_premido = true;
  if (vista.b == 0 && botao_premido) {
    age_botao(botao_sob_rato(1), AO_LARGAR);
    botao_premido = false;
  }
  if (vista.b != 0) age_botao(botao_sob_rato(1), ENQUANTO_PREMIDO);
  concha.mg.desenha_menu_opcoes(botao_sob_rato(1), foco);
  concha.mg.desenha_entrada_estatisticas(botao_sob_rato(1) == disposicao::ID_OP_ESTATISTICAS);
  apresenta(vista.b == 0);
}

void corre_menu_opcoes() {
  concha.jogo.pausa(agora_relogio_ns());
  concha.ciclo.sair_op = 0;
  bool botao_premido = false;
  int foco = 0;
  while (!concha.ciclo.sair_op) passo_menu_opcoes(botao_premido, foco);
  descarta_teclas();
  concha.mg.reinicia_anims();
  concha.jogo.retoma(agora_relogio_ns());
}
