// SPDX-License-Identifier: MIT
// The keys in the main loop, read from the key table (teclas.h): the ones
// that act while held, the hint, the pause, the second chance, and the
// board's keys in the order typed.
#include "concha_interna.h"
#include "entrada.h"
#include "teclas.h"
#include "vorel7.h"

void le_teclas() {
  bool &retido = concha.ciclo.sair_retido;
  if (retido && !accao_em_baixo(ACCAO_SAIR, vista.teclas)) retido = false;
  if (!retido && accao_em_baixo(ACCAO_SAIR, vista.teclas)) concha.ciclo.sair = 1;
  // Shift starts its game when tapped alone, in turn among the keys typed
  // (teclas_do_tabuleiro): never while held, nor with another key.
  if (accao_em_baixo(ACCAO_ILUMINA, vista.teclas) || (vista.b & 4)) concha.mg.ilumina_blocos();
  for (int codigo : premidas) {
    accao_tecla accao = accao_da_tecla(codigo);
    if (accao == ACCAO_PISTA) pede_pista();
    if (accao == ACCAO_PAUSA) pausa_jogo();
    if (accao == ACCAO_REPETE) repete_jogo();
    if (accao == ACCAO_REPETICAO) repete_ultimo_jogo();
    if (accao == ACCAO_GIF) grava_gif_ultimo_jogo();
    if (accao == ACCAO_FOTOGRAFIA) fotografa_ecra();
    if (accao == ACCAO_ESTATISTICAS) {
      mostra_estatisticas();
      break;  // the screen took the keys that came after
    }
  }
}

// One key of the board through the cursor: an arrow moves it, Enter and F
// are acts on its cell (Enter on an uncovered cell is the chord). A no-guess
// dealing it caused is told at once, before a later key of the pass may
// start another game.
static bool tecla_no_tabuleiro(accao_tecla accao) {
  acto a{ACTO_DESCOBRE, 0, 0, ORIGEM_TECLADO};
  if (!concha.cursor_celula.acto_da_tecla(static_cast<tecla_tabuleiro>(accao), concha.mapa, a))
    return false;
  executa_acto(a);
  conclui_colocacao();
  return true;
}

static bool e_do_tabuleiro(accao_tecla accao) {
  return accao >= ACCAO_ESQUERDA && accao <= ACCAO_BANDEIRA;
}

// The new games of the Shifts tapped alone whose release came after `apos`
// keys of the pass went down; whether there was one.
static bool toques_apos(int apos) {
  bool houve = false;
  for (const toque &t : tocadas_sozinhas) {
    if (t.apos != apos || accao_da_tecla(t.codigo) != ACCAO_NOVO_JOGO) continue;
    comeca_jogo_novo();
    concha.cursor_celula.mostrado = !t.rato_depois;
    houve = true;
  }
  return houve;
}

// Every key typed since the last pass, in order (a held arrow's repeats each
// move a cell): the board's keys act through the cursor, and a Shift tapped
// alone starts a new game where its release falls among them. The glow then
// follows the device used last: the cursor after one of these keys, the
// pointer after it moved or a button changed.
bool teclas_do_tabuleiro() {
  bool agiu = false;
  int ultima = -1;  // the last of `premidas` that used the keyboard on the board
  for (size_t i = 0; i <= premidas.size(); i++) {
    if (toques_apos(static_cast<int>(i))) ultima = static_cast<int>(i);
    if (i == premidas.size()) break;
    accao_tecla accao = accao_da_tecla(premidas[i]);
    if (!e_do_tabuleiro(accao)) continue;
    agiu = tecla_no_tabuleiro(accao) || agiu;
    ultima = static_cast<int>(i);
  }
  if (rato_mexeu_apos > ultima) concha.cursor_celula.mostrado = false;
  return agiu;
}

bool tecla_do_ciclo_em_baixo() {
  for (int i = 0; i < N_TECLAS_JOGO; i++)
    if (accao_enquanto_premida(TECLAS_JOGO[i].accao) && vista.teclas[TECLAS_JOGO[i].codigo])
      return true;
  return false;
}

bool tecla_abre_opcoes() {
  for (int codigo : premidas)
    if (accao_da_tecla(codigo) == ACCAO_OPCOES) return true;
  return false;
}
