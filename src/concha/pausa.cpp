// SPDX-License-Identifier: MIT
// The player's pause (P, the window minimised, or its focus lost when asked
// for) and the second chance after a loss (A, or the New game button held).
#include "concha_interna.h"
#include "entrada.h"
#include "janela_x11.h"
#include "teclas.h"
#include "vorel7.h"

void pausa_jogo() {
  if (!concha.jogo.pausa_jogador(agora_relogio_ns())) return;
  concha.pausa = estado_concha::pausa_t();
  concha.rato = estado_concha::rato_t();
  concha.mg.set_pista(-1, -1);
}

void vigia_pausa() {
  bool minimizada = janela_toma_minimizada();
  bool sem_foco = janela_toma_foco_perdido() && concha.mapa.get_pausa_sem_foco();
  if (minimizada || sem_foco) pausa_jogo();
}

// The key or click that resumes is spent on it: the keys still held (a Shift,
// whose release would start a new game) and a button's release act on nothing.
static void retoma_jogo() {
  concha.jogo.retoma_jogador(agora_relogio_ns());
  concha.rato = estado_concha::rato_t();
  concha.pausa = estado_concha::pausa_t();
  descarta_teclas();
}

void passo_em_pausa() {
  if (accao_em_baixo(ACCAO_SAIR, vista.teclas)) concha.ciclo.sair = 1;
  bool tecla = !premidas.empty();  // a press: the release of the P that paused is none
  if (vista.b & 7) concha.pausa.botao_visto = true;
  bool clique = concha.pausa.botao_visto && (vista.b & 7) == 0;
  if ((tecla && !concha.ciclo.sair) || clique) retoma_jogo();
  desenha_passo(-1, -1, false, false);
  desenha_aviso_passo();
  apresenta(vista.b == 0);
}

void repete_jogo() {
  if (!concha.jogo.repete()) return;
  motor_grafico &mg = concha.mg;
  mg.reinicia_anims();
  mg.set_pista(-1, -1);
  mg.set_cor_moldura(0);
  fluxo_pontuacao_feito = false;
  mg.redesenha_jogo(-1, -1, tempo);
  mostra_aviso(recursos::IMG_AVISO_REPETIDO);
}
