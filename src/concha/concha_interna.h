// SPDX-License-Identifier: MIT
// What the shell's rooms share among themselves and nobody else sees: the one
// state object, and the calls one room makes into another. The public names
// (vorel7.h) are references into the state object and thin calls into these.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "ficheiros.h"
#include "jogo_guardado.h"
#include "mapa_jogo.h"
#include "notas.h"
#include "motor_grafico.h"
#include "partida.h"
#include "repeticao.h"
#include "teclado.h"

#include <memory>
#include <string>
#include <vector>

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
    long long esq_desde_ns = 0;  // when the left button was seen going down
  } rato;

  // The player's pause: a button seen down since it began (its release
  // resumes the game).
  struct pausa_t {
    bool botao_visto = false;
  } pausa;

  // Frame pacing and the clock.
  struct ritmo_t {
    long long relogio_simulado_ns = -1;  // not negative: the clock of tests and tools
    int quietos = 0;                     // frames shown identical to the one before
    long long proximo_ns = 0;            // when the next frame is due
  } ritmo;

  // The notice shown in place of the clock (N_IMAGENS for none) and until when.
  struct aviso_t {
    recursos::id_imagem imagem = recursos::N_IMAGENS;
    std::vector<std::string> texto;  // or lines of text (a file saved), when not empty
    long long ate_ns = 0;
  } aviso;

  // The notes for the player waiting to be shown on the panel (notas.h), the
  // most important first, and the one shown now until when.
  struct notas_t {
    std::vector<notas::nota> fila;
    bool mostrada = false;
    long long ate_ns = 0;
  } notas;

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

  // The game in play recorded act by act (repeticao.h), and the board and
  // engine the GIF writer draws a replay with in memory, made ready at its
  // first use. The engine is held as the game's own is, for the whole run:
  // its artwork is never released, only kept.
  struct repeticoes_t {
    gravador grava;
    std::unique_ptr<mapa_jogo> tabuleiro_gif;
    motor_grafico motor_gif;
    bool motor_gif_pronto = false;
  } repeticoes;

  // The keys held when the initials dialogue opened, until seen up.
  struct iniciais_t {
    bool tecla_retida[KEY_MAX] = {};
    // The initials shown are the last stored, selected: the first letter or
    // digit typed replaces them all.
    bool selecionadas = false;
    bool viu_botao = false;  // a button went down while the dialogue was open
  } iniciais;

  // The game's figures and its place in the statistics (registos.cpp).
  struct registo_t {
    int actos_uteis = 0, actos = 0;  // acts on the board that changed it; all of them
    bool contada = false;            // the game in play is in the statistics
    bool figuras_visiveis = false;   // the finished game's figures are shown
    bool figuras_novas = false;      // ... from this pass on: its input is the end's
    std::vector<std::string> figuras;
    // What they were made from, to make them again in another language.
    bool ganha = false, novo_tempo = false, novo_bbbv_s = false;
    int feito = 0, total = 0;
    std::string nota;  // the statistics file's last trouble, shown on their screen
  } registo;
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
// The same with lines of text (motor_grafico::desenha_aviso_texto).
void mostra_aviso_texto(const std::vector<std::string> &linhas);
bool aviso_a_mostrar();
void apaga_aviso();
void desenha_aviso_passo();
// A note the player must see before the window goes (a save that failed at
// the end, a start that cannot go on): drawn alone in the window, in the
// library's font, until a key, a click or the close button. Nothing is shown
// when the session itself ends the game (stderr has every note).
void mostra_notas_e_espera(const std::vector<notas::nota> &lista);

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

// ---- the player's pause and the second chance (pausa.cpp) ----

// The window minimised, or its focus lost when the settings ask for it: the
// game pauses.
void vigia_pausa();
// The P key: a game whose clock runs pauses.
void pausa_jogo();
// One pass of the main loop while paused: the first key or click resumes the
// game and does nothing else (Esc and Space still quit, the game kept paused).
void passo_em_pausa();
// The A key, or the New game button held a while: after a loss, the same
// board again (partida::repete), not ranked, said on the panel.
void repete_jogo();
// How long the New game button is held for the second chance.
constexpr long long SEGURA_REPETE_NS = 1000000000LL;

// ---- the end of a game and the high scores (fim_jogo.cpp, dialogos.cpp) ----

void fim_do_jogo(int coluna, int linha, bool clicou);
// The score table of the game in play: its mode is fixed at its start.
tabela_pontuacoes tabela_do_jogo();
int posicao_do_tempo();
int guarda_pontuacao(int posicao);
// The score table of the game in play; `marcada` (0 the best) is the line
// just stored, shown tinted, or -1.
void mostra_tabela_pontuacoes(int marcada = -1);
// After a screen closed by a key: the passes go on (showing what is drawn)
// until the quit keys are up, so that the Esc that closed it, still held,
// does not end the game when the main loop reads the keys held.
void espera_sair_solto();
// One pass of the initials dialogue while another game holds the score
// table's lock: it says it waits; false once Esc is typed or the session
// ends the game.
bool passo_espera_tranca(const char *iniciais);

// ---- the game's figures and the statistics (registos.cpp, ecra_estatisticas.cpp) ----

// An act of the player happened (`e`: what the rules report it did); acts
// off the board, hints and acts after the end count not, and an act counts
// as changing the board when it did anything.
void conta_acto(const acto &a, const efeito_acto &e, bool fim_antes);
// The game in play counted in the statistics once: at its end (won or
// lost), or when it is left in progress for a new game or at a quit that
// does not keep it. Its figures are then shown at its end. Its kept file
// goes in the same step as it is counted (estatisticas.h, `conta_jogo`).
void regista_fim_partida();
void regista_partida_deixada();
// At start: the games an earlier run kept waiting for the statistics, counted.
void conta_partidas_pendentes();
// A new game: the counters back to zero, the figures put away.
void reinicia_registo();
// The figures on the panel while shown; any key or button puts them away.
void desenha_figuras_passo();
// The figures shown made again, in the language now in force.
void refaz_figuras();
// The statistics screen, modal: the current board's figures and every board
// played, until Esc, Enter or a click.
void mostra_estatisticas();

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

// ---- the act (actos.cpp) ----

// The one place an act of the player (acto.h), from the mouse, a key or the
// hint, reaches the rules: applied at the clock's time now, then told to
// what follows the game (its replay, its figures). What it did.
efeito_acto executa_acto(const acto &a);

// ---- replays: recorded, kept, watched (repeticoes.cpp) ----

// A new game starts being recorded; a continued one is not.
void comeca_gravacao();
void para_gravacao();
// An act the player made on a cell, just applied by the rules: recorded with
// the clock's time; the act that ends the game keeps the replay (repeticao.h).
void regista_acto(tipo_acto t, int coluna, int linha);
// The keys R (watch the last game), G (the last game as a GIF), F12 (the
// screen as a GIF).
void repete_ultimo_jogo();
void grava_gif_ultimo_jogo();
void fotografa_ecra();
// One screen of a replay drawn into `m`'s back buffer: the board as the
// stepper left it, the frame tinted at the end, the counters and the clock at
// `ms` (from the first uncovering on). `mudou`: an act changed the board.
void desenha_ecra_repeticao(motor_grafico &m, const estado_partida &e, int ms, bool mudou);

// ---- a replay as an animated GIF (repeticao_gif.cpp) ----

// Writes `r` to `saida` as an animated GIF drawn in memory (no display
// needed): a frame where the screen changes, the changed rectangle only,
// each shown for the real time to the next act (at most a second). False,
// `motivo` saying why, when it cannot. `kb`, `ms`: the file's size and the
// time it took, when given.
bool escreve_gif_repeticao(const repeticao &r, const std::string &saida, std::string &motivo);
// The folder pictures are saved in: $XDG_PICTURES_DIR, else ~/Pictures when
// it is there, else the player's folder.
std::string pasta_imagens();
// A file name in `pasta` that is not taken: "<prefixo>-YYYYMMDD-HHMMSS.gif",
// with "-2", "-3"... when needed.
std::string nome_livre(const std::string &pasta, const char *prefixo);
// The 16-bit back buffer of `m` written as a still GIF with its own colours.
bool escreve_gif_ecra(BITMAP *ecra, const std::string &saida, std::string &motivo);
