// SPDX-License-Identifier: MIT
// What the shell's rooms share among themselves and nobody else sees: the one
// state object, and the calls one room makes into another. The public names
// (vorel7.h) are references into the state object and thin calls into these.
#pragma once

#include <allegro.h>

#include "ficheiros.h"
#include "jogo_guardado.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "partida.h"
#include "teclado.h"

// ---- the state object (estado_concha.cpp) ----

// Every value of the shell that changes while the program runs, in one place,
// so that one call puts it back as a fresh start has it. The board comes
// first: the game and the engine keep its address.
struct estado_concha {
  mapa_jogo mapa;  // built from options.cfg (before main: see antes_do_tabuleiro)
  motor_grafico mg;
  partida jogo{mapa};
  cursor_teclado cursor_celula;

  // The loops and the window.
  struct ciclo_t {
    int sair = 0;                   // non-zero ends the main loop
    int sair_op = 0;                // non-zero ends the options menu
    int desenha = 0;                // the next frame is due at once (tests, tools)
    bool janela_perdida = false;    // the window could not be rebuilt: the run ends
    int tamanho_janela_antiga = 0;  // size index the window was last built for
    // The Esc that closed a menu may still be down back in the main loop: it
    // does not quit until it has been seen up.
    bool sair_retido = false;
  } ciclo;

  // The mouse buttons seen down since their last release.
  struct rato_t {
    bool esq_premido = false, dir_premido = false;
  } rato;

  // Frame pacing and the clock.
  struct ritmo_t {
    long long relogio_simulado_ns = -1;  // not negative: the clock of tests and tools
    int quietos = 0;                     // frames shown identical to the one before
    long long proximo_ns = 0;            // when the next frame is due
  } ritmo;

  // The notice shown in place of the clock (N_IMAGENS for none) and until when.
  struct aviso_t {
    recursos::id_imagem imagem = recursos::N_IMAGENS;
    long long ate_ns = 0;
  } aviso;

  // What the game in play has been through, beyond the rules' own state.
  struct partida_t {
    bool fluxo_pontuacao_feito = false;  // the won game's high-score flow ran
    bool recuou_sem_palpites = false;    // no proven board could be dealt; not yet told
  } partida_concha;

  // The game in progress as its file last knew it (written, or waiting to be
  // written as `ritmo` says).
  struct guarda_t {
    bool em_curso = false;  // false: no game to keep (the file removed or none)
    jogo_guardado ultimo;
    ritmo_gravacao ritmo;
  } guarda;

  // The keys held when the initials dialogue opened, until seen up.
  struct iniciais_t {
    bool tecla_retida[KEY_MAX] = {};
    // The initials shown are the last stored, selected: the first letter or
    // digit typed replaces them all.
    bool selecionadas = false;
    bool viu_botao = false;  // a button went down while the dialogue was open
  } iniciais;
};
extern estado_concha concha;

// ---- frame pacing and presentation (apresentacao.cpp) ----

// The clock of the game: the simulated one when set, else the monotonic one.
long long agora_relogio_ns();
// The X events handled and the input of this pass taken.
void le_entrada();
// The frame wait and the presentation of every loop (see apresentacao.cpp).
void apresenta(bool pode_dormir);
// The board, the panel and the clock drawn into the back buffer for this pass.
void desenha_passo(int coluna, int linha, bool clicou, bool tecla_agiu);
// The notice in place of the clock for a while, over whatever the pass drew.
void mostra_aviso(recursos::id_imagem a);
bool aviso_a_mostrar();
void apaga_aviso();
void desenha_aviso_passo();

// ---- the pointer and the mouse's acts (rato.cpp) ----

int rato_sobre_celulas();
int botao_sob_rato(int menu);
void clica_painel(int id);
// The cell under the pointer, possibly outside the board.
void celula_do_rato(int &coluna, int &linha);
// This pass's mouse: latches set, a finished click acted on. (coluna, linha)
// is then the cell the pointer lights (-1 off the cells). Returns whether a
// click finished.
bool actos_do_rato(int &coluna, int &linha);

// ---- the keys in the main loop (teclas_ciclo.cpp) ----

// The keys that act while held (quit, new game, light), and the hint.
void le_teclas();
// The board's keys and Shift in the order typed; whether a key acted on the board.
bool teclas_do_tabuleiro();
// Whether the options menu's key was typed in this pass (read before the pass
// opens any menu, whose passes take keys of their own).
bool tecla_abre_opcoes();
// A key held that the main loop acts on at every pass: no sleeping meanwhile.
bool tecla_do_ciclo_em_baixo();

// ---- the no-guess dealing and the hint (pista.cpp) ----

// How the game about to start is dealt: by the no-guess generator when the
// setting asks for it, else by the board's own random placement.
void comeca_partida();
// After an act on the board: a no-guess dealing that fell back is told.
void conclui_colocacao();
// The H key.
void pede_pista();

// ---- the end of a game and the high scores (fim_jogo.cpp, dialogos.cpp) ----

void fim_do_jogo(int coluna, int linha, bool clicou);
// The score table of the game in play: its mode is fixed at its start.
tabela_pontuacoes tabela_do_jogo();
int posicao_do_tempo();
int guarda_pontuacao(int posicao);
void mostra_tabela_pontuacoes();
// One pass of the initials dialogue while another game holds the score
// table's lock: it says it waits; false once Esc is typed or the session
// ends the game.
bool passo_espera_tranca(const char *iniciais);

// ---- the options menu (menu_opcoes.cpp) ----

void corre_menu_opcoes();
// One pass of the menu with the keyboard's focus (a button id of
// disposicao::BOTOES_OPCOES, 0 while no arrow was typed): it lasts across passes.
void passo_menu_opcoes(bool &botao_premido, int &foco);
// Where an arrow (`tecla`, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT) moves the
// menu's focus from button `foco`: along its row (stopping at the ends), or
// to the nearest choice of the row above or below (round the ends); from 0,
// to the first choice of the top row.
int move_foco_opcoes(int foco, int tecla);

// ---- the custom board's dialogue (dialogo_personalizado.cpp) ----

// Modal over the options menu; OK sets the next game's board
// (mapa_jogo::set_personalizado), Cancel leaves it. Ends too when the window's
// close button sets `sair_op`.
void corre_dialogo_personalizado();

// ---- start-up, new game, saved game (arranque.cpp) ----

void comeca_jogo_novo();
// Each pass: an act that changed the game is noted, and the game's file
// written (or removed, the game over or a new one started) when due.
void mantem_jogo_guardado();
// Whether an act waits to be written: the loop must not sleep meanwhile.
bool jogo_por_gravar();
