// SPDX-License-Identifier: MIT
// The options menu, modal: its buttons as data, its passes, and the game
// clock paused while it is open.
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
};

void age_botao(int id, quando_botao quando) {
  for (const auto &b : BOTOES_MENU)
    if (b.quando == quando && id >= b.primeiro && id < b.primeiro + b.n) b.accao(id - b.primeiro);
}

}  // namespace

// One pass of the options menu: the keys taken and ignored, a finished click on
// Back or High scores worked, difficulty and size taken while a button is held,
// the menu drawn, then the frame shown when due.
void passo_menu_opcoes(bool &botao_premido) {
  le_entrada();
  if (vista.b & 3) botao_premido = true;
  if (vista.b == 0 && botao_premido) {
    age_botao(botao_sob_rato(1), AO_LARGAR);
    botao_premido = false;
  }
  if (vista.b != 0) age_botao(botao_sob_rato(1), ENQUANTO_PREMIDO);
  concha.mg.desenha_menu_opcoes(botao_sob_rato(1));
  concha.mg.desenha_entrada_estatisticas(botao_sob_rato(1) == disposicao::ID_OP_ESTATISTICAS);
  apresenta(vista.b == 0);
}

void corre_menu_opcoes() {
  concha.jogo.pausa(agora_relogio_ns());
  concha.ciclo.sair_op = 0;
  bool botao_premido = false;
  while (!concha.ciclo.sair_op) passo_menu_opcoes(botao_premido);
  descarta_teclas();
  concha.mg.reinicia_anims();
  concha.jogo.retoma(agora_relogio_ns());
}
