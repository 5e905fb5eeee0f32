// SPDX-License-Identifier: MIT
// The no-guess mode and the hint: how a new game is dealt, what the shell
// does when no proven board could be, and the H key.
#include <stdint.h>
#include <stdlib.h>

#include "concha_interna.h"
#include "sem_palpites.h"
#include "vorel7.h"

// A seed for the no-guess generator from the game's random source, so that
// BRASTAVEL_SEMENTE deals the same boards.
static uint64_t semente_do_jogo() {
  uint64_t a = static_cast<unsigned>(rand()), b = static_cast<unsigned>(rand());
  return (a << 32) ^ b;
}

void comeca_partida() {
  concha.partida_concha.recuou_sem_palpites = false;
  if (concha.mapa.get_sem_palpites())
    concha.jogo.nova(
        colocacao_sem_palpites(semente_do_jogo, &concha.partida_concha.recuou_sem_palpites));
  else
    concha.jogo.nova();
}

// When no proven board could be dealt (only a custom board too small or too
// full for one), the game is an ordinary one from then on, its result in the
// ordinary table, and the panel says so.
void conclui_colocacao() {
  if (!concha.partida_concha.recuou_sem_palpites) return;
  concha.partida_concha.recuou_sem_palpites = false;
  concha.jogo.estado.sem_palpites = false;
  mostra_aviso(recursos::IMG_AVISO_SEM_TABULEIRO);
}

// The covered cell nearest the pointer that the solver proves free of mines
// in the position shown lights up (a wrongly flagged one when no covered one
// is proven); with none, the panel says a guess is needed. Before the first
// uncovering every cell is safe, and the panel says that instead. A hint after
// it leaves the game unranked (nao_classificado).
void pede_pista() {
  if (fim_jogo != EM_JOGO) return;
  if (!minas_postas) {
    mostra_aviso(recursos::IMG_AVISO_QUALQUER);
    return;
  }
  concha.jogo.estado.pista_usada = true;
  int perto_c, perto_l, c, l;
  celula_do_rato(perto_c, perto_l);
  if (procura_segura(posicao_mostrada(concha.mapa), perto_c, perto_l, c, l)) {
    concha.mg.set_pista(c, l);
    executa_acto({ACTO_PISTA, c, l});
  } else
    mostra_aviso(recursos::IMG_AVISO_SEM_PISTA);
}
