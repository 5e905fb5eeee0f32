// SPDX-License-Identifier: MIT
// The shell's one state object, the names the rest of the game knows its parts
// by, and the call that puts it all back as a fresh start has it.
#include <new>

#include <unistd.h>

#include "concha_interna.h"
#include "pastas.h"
#include "vorel7.h"

// A program that settles nothing of its own (one written to the first
// version's interface) gets the game's folders, as the game does with no
// argument; one with no home folder at all cannot keep its files: it ends.
__attribute__((weak)) void antes_do_tabuleiro(int, char **) {
  if (!define_pastas_jogo()) _exit(1);
}

// The board below reads the player's settings while the program starts, so
// whatever a program must settle first (the game: its command line and
// folders; a test: a scratch folder) runs here, at the first priority, before
// any ordinary static object (glibc passes the arguments to initialisers).
__attribute__((constructor(101))) static void arranque_do_processo(int argc, char **argv) {
  antes_do_tabuleiro(argc, argv);
}

estado_concha concha;

// References into a static object are bound before any constructor runs, so
// these are good from the start whatever the order of the files.
mapa_jogo &mapa = concha.mapa;
motor_grafico &mg = concha.mg;
partida &jogo = concha.jogo;
cursor_teclado &cursor_celula = concha.cursor_celula;

const int fps = 60;
int &fim_jogo = concha.jogo.estado.fim_jogo;
bool &minas_postas = concha.jogo.estado.primeiro_click;
bool &primeiro_click = concha.jogo.estado.primeiro_click;  // minas_postas, the first version's name
int &tempo = concha.jogo.estado.tempo;
int &dificuldade_jogo = concha.jogo.estado.dificuldade_jogo;
int &tamanho_jogo = concha.jogo.estado.tamanho_jogo;
bool &fluxo_pontuacao_feito = concha.partida_concha.fluxo_pontuacao_feito;
bool &high_score_guardada =
    concha.partida_concha.fluxo_pontuacao_feito;  // the first version's name
int &tamanho_janela_antiga = concha.ciclo.tamanho_janela_antiga;
int &sair = concha.ciclo.sair;
int &sair_op = concha.ciclo.sair_op;
int &desenha = concha.ciclo.desenha;
bool &esq_premido = concha.rato.esq_premido;
bool &dir_premido = concha.rato.dir_premido;
long long &relogio_simulado_ns = concha.ritmo.relogio_simulado_ns;

void reinicia_estado_concha() {
  // The board cannot be assigned (it owns its cells by hand), so it is built
  // again in place: the game and the engine keep its address, and it reads
  // the settings file as at a start.
  concha.mapa.~mapa_jogo();
  new (&concha.mapa) mapa_jogo();
  concha.jogo.estado = estado_partida();
  concha.cursor_celula = cursor_teclado();
  concha.ciclo = estado_concha::ciclo_t();
  // The engine keeps the window it built for the board before: no size index
  // names it, so the next new game builds it for this board.
  concha.ciclo.tamanho_janela_antiga = -1;
  concha.rato = estado_concha::rato_t();
  concha.pausa = estado_concha::pausa_t();
  concha.ritmo = estado_concha::ritmo_t();
  concha.aviso = estado_concha::aviso_t();
  concha.partida_concha = estado_concha::partida_t();
  concha.repeticoes.grava = gravador();  // the GIF writer's board and engine are resources: kept
  concha.iniciais = estado_concha::iniciais_t();
  concha.registo = estado_concha::registo_t();
  concha.guarda = estado_concha::guarda_t();
  larga_jogo_guardado();
}
