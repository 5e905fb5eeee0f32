// SPDX-License-Identifier: MIT
// The application shell: start-up, the main loop pass by pass, the panel
// buttons and new game, the options menu and the high-score dialogues. It wires
// the player's input (entrada.h) to the rules of play (partida.h) and to the
// engine's screens (motor_grafico.h), over the platform layer (janela_x11.h).
// Every loop takes its input from the event queue, so a press and a release
// between two frames both count, in order; it paces itself at 16 ms a frame and
// sleeps on the X connection while nothing on the screen can change.
//
// This is the shell's public face, for the program, the tests and the tools.
// The work is done in rooms of one concern each (apresentacao, rato, teclas,
// teclas_ciclo, pista, fim_jogo, dialogos, menu_opcoes, arranque,
// linha_comandos), which share concha_interna.h; vorel7.cpp keeps the entry
// points below as thin calls into them.
#pragma once

#include <stdio.h>
#include <string.h>

#include <string>

#include "entrada.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "partida.h"
#include "teclado.h"

// Run before any static object of the program is built (the board reads the
// player's settings when it is). The game's answers the command line and
// settles the folders; the tests and tools move into a scratch folder. A
// program that defines none gets the game's folders settled as with no
// argument (define_pastas_jogo, pastas.h), ending with status 1 when there
// is no home folder. Gets the program's arguments.
void antes_do_tabuleiro(int argc, char **argv);

// The shell's state is one object (concha_interna.h); these are the names
// the rest of the game knows its parts by, references into it.

// The board, constructed at static initialisation: it reads "options.cfg" in
// the player's folder (ficheiros.h) before `main` runs; `arranca` makes the
// folder and a missing file once the window is up.
extern mapa_jogo &mapa;
// The graphics engine; usable after `mg.inicializa`.
extern motor_grafico &mg;
// The game in play: the rules of play driving `mapa`.
extern partida &jogo;
// The keyboard's cell cursor on the board: the arrows move it, Enter and F act
// on its cell (teclado.h); back to the top-left cell at every new game. The
// glow shows it while the keyboard was used last.
extern cursor_teclado &cursor_celula;

extern const int fps;  // 60: the frame period is 1000 / fps = 16 ms
// The game's state by the names the rest of the game knows it by: they are
// the fields of `jogo.estado` (partida.h).
extern int &fim_jogo;                    // a fim_de_jogo: 0 playing, 1 lost, 2 won
extern bool &minas_postas;               // the mines are placed and the clock started
extern bool &primeiro_click;             // the same, by the first version's name
extern int &tempo;                       // milliseconds of play
extern bool &fluxo_pontuacao_feito;      // the won game's high-score flow is done (stored or not)
extern bool &high_score_guardada;        // the same, by the first version's name
extern int &tamanho_janela_antiga;       // size index the window was last built for
extern int &sair;                        // non-zero ends the main loop
extern int &sair_op;                     // non-zero ends the options menu
extern int &desenha;                     // set: the next frame is due at once (tests, tools)
extern bool &esq_premido, &dir_premido;  // button seen down since its last release

// Puts the whole state back as a fresh start has it: the board built again
// from "options.cfg", no game (call `inicia_jogo`), the loops, latches, clock,
// notice and flows as at the start. The engine is kept as it is (its window
// and pictures are resources, not state); it draws the rebuilt board, in a
// window the next `inicia_jogo` rebuilds for it.
void reinicia_estado_concha();

// Starts the library through the platform layer (plataforma_inicia,
// janela_x11.h): retried when the X server is not ready, keyboard and mouse,
// no timer service; then routes the input to the event queue (entrada.h) and
// the close button and the session's end to `saida`, and titles the window
// "Brastavel", so that every loop and dialogue takes its keys and clicks
// however the game goes on from here. Returns false (having said which step
// failed and why on stderr) when the library itself cannot start.
bool init();

// Whether the game clock runs. It is read from the monotonic clock: `tempo`
// gains the time run since the last pass, in whole milliseconds.
bool relogio_a_correr();
// When not negative, the clock's time in nanoseconds instead of the monotonic
// clock: simulated passes set it to 0 and tests move it by hand.
extern long long &relogio_simulado_ns;

// Window callback: the close button ends the loops; a signal or the X
// connection closing acts the same.
void saida();

// 1 when the pointer is strictly inside the board's cells, else 0.
int mouse_over_blocos();
// The id of the button under the pointer: `menu` 0 the panel (1 new game,
// 2 options), 1 the options menu (1 to 12); 0 for none or another `menu`.
int mouse_over_botoes(int menu);
// Works a panel button: 1 a new game, 2 the options menu; others nothing.
void clique(int id);
// A fresh game at the board's current size and difficulty indexes; rebuilds
// the window when the size index changed (when it cannot, the run ends: `sair`
// set, `corre_jogo` returns 1 and leaves the settings as they were). The first
// one after `define_pastas_jogo` (a start by the first version's calls, with
// no `arranca`) makes the player's folder and its files first
// (prepara_ficheiros_jogador, ficheiros.h).
void inicia_jogo();
// The game's file brought to the game now (jogo_guardado.h): the game in
// progress (mines placed, not won or lost) written to this game's own file,
// its clock brought up to date first; with no game in progress (over, or a
// new one not yet begun) the file this game owns is removed. Run at exit and,
// coalesced, after every act that changes the game (each pass of every loop,
// at most one write per 250 ms). Nothing when the setting `continuar` is 0.
// `no_fim`: the save at exit, whose failure is said even when said before.
void guarda_jogo_em_curso(bool no_fim = false);
// At start-up, once the window is up and the first game set up: a kept game
// is continued exactly (board, counters, clock waiting at its time for the
// next act on the board, its size, difficulty, no-guess mode and hint for the
// scores), and its file kept as this game's own (written over as it goes on,
// removed when it ends); a file that cannot
// be continued is set aside with a note and the new game stays. When the window cannot be rebuilt
// for it the run ends as `inicia_jogo`'s does, the file left in place. With
// `continuar` 0 nothing is read and the file is left alone.
void continua_jogo_guardado();
// The options menu, modal: the game clock pauses while it is open; difficulty
// and size are chosen while a button is held over them (they shape the next new
// game); Back leaves on release, High scores opens the table. Paced by the frame
// tick. Ends on Back or the window's close button (`sair_op`).
void menu_opcoes();
// One pass of the options menu; `botao_premido` lasts across the passes of one
// menu (a button seen down since the last handled release). Paced as the main
// loop.
void passo_menu_opcoes(bool &botao_premido);

// The difficulty and size indexes of the game in play, fixed at its start: a
// result is ranked and stored with these, whatever the options menu chose since
// (fields of `jogo.estado`).
extern int &dificuldade_jogo, &tamanho_jogo;

// What `pede_iniciais` returns: the initials as a std::string, or, for a
// caller of the first version's interface (`char *iniciais =
// pede_iniciais();`), as C text of the caller's own, a new copy made by each
// such conversion and released with free().
class iniciais_pedidas {
 public:
  explicit iniciais_pedidas(const std::string &s) : texto_(s) {}
  operator std::string() const { return texto_; }
  operator char *() const { return strdup(texto_.c_str()); }

 private:
  std::string texto_;
};

// The table position the current `tempo` earns, or -1 (a fresh read of
// "highscores.dta"): whether to ask for the initials.
int nova_highscore();
// For a `posicao` of nova_highscore's that is not negative: asks for the
// initials and stores the result, ranked again under the table's lock
// (ficheiros::adicionar_hs), since another game may have stored results
// meanwhile. Returns the position it was stored at, or HS_FORA / HS_NAO_GUARDADO;
// then the dialogue says "NOT RANKED" (15 better results are there now) or
// "NOT SAVED" (the file refused it) until a key or a click. Marks the won
// game's high-score flow done.
int adiciona_highscore(int posicao);
// One pass of that notice, `aviso` in red on the dialogue: draws and presents
// it; true once a key, the release of a button seen down (`viu_botao` lasts
// across passes) or the close button.
bool passo_aviso_nao_guardada(const char *iniciais, bool &viu_botao,
                              const char *aviso = "NOT SAVED");
// The initials dialogue until Enter: letters (as capitals) and digits fill the
// three places, Backspace clears the last; every other key is ignored. Only
// presses begun while it is open count: a key held as it opens (the Enter or
// F that won the game) types nothing, its repeats included, until released.
// Returns the three characters, '_' where nothing was typed. A signal or the X
// connection closing ends it as Enter would, keeping what was typed.
iniciais_pedidas pede_iniciais();
// The dialogue opens: keys waiting are dropped, and the keys held now are
// ignored by `passo_iniciais` until a pass sees them up.
void abre_iniciais();
// One pass of the dialogue: every key typed since the last pass, in order, up
// to an Enter, but for those held since `abre_iniciais`; draws and presents.
// Returns true when Enter was among them.
bool passo_iniciais(char iniciais[4], int &escritas);
// The high-score table screen, until a key or the release of a mouse button
// (or the session ending the game).
void mostrar_highscores();

// Start-up after `init`: seeds the generator, routes input to the event queue
// and the close button to `saida` (plataforma_liga), titles and opens the window, starts the first
// game and presents it. Returns false (nothing written over the settings) when the window or the
// artwork cannot be set up.
bool arranca();

// One pass of the main loop: the input of the pass taken, keys (the board's
// keys in the order typed, through `cursor_celula`), mouse latches, the
// released click's action, drawing into the back buffer, the end of the
// game, then the wait for the frame and the presentation (and, when nothing
// moves, the sleep until the X server has something).
void passo_ciclo();

// Passes without input devices, for tests and tools that draw the game into
// memory: the frame is due at once and the clock is the simulated one.
// `passo_simulado(x, y, botoes)` puts the pointer at (x, y) with the buttons
// `botoes` held (bit 1 left, 2 right, 4 middle) first, as the library's state
// with no event queued.
void passo_simulado();
void passo_simulado(int x, int y, int botoes);

// The whole run: `init`, `arranca`, passes until `sair`, then the settings are
// written and the engine's memory released. Returns the process status.
int corre_jogo();

// The game switched to language `lingua` (a code of idioma::linguas(), or ""
// to follow the desktop) at once: every text drawn from the next pass on is
// in it, a finished game's figures on the panel too (a notice or a note
// already showing stays as it was made), and the choice is kept in the
// settings (idioma=, none for "") at exit. False, English in force, when its
// catalogue cannot be read.
bool muda_idioma(const std::string &lingua);

// The command line: `--help` and `--version` answer and end the program,
// `--scale N` (or `--scale=N`, N 1 to 4) sets the window's scale, `--replay
// FILE` and `--gif REPLAY OUT.gif` name a replay to watch or to write
// (`repeticao_linha_comandos`, `gif_linha_comandos`), no other argument starts
// the game, anything else is a usage error. Answered before
// anything of the game is set up (no Allegro needed).
// Answers the command line `argv[1..argc-1]`: help or version on `saida`, an
// error with the usage line on `erros`. Returns the status the program must end
// with (0 after help or version, 2 after an error), or -1 when the game is to
// start (no arguments but --scale, whose N it stores in `escala_linha_comandos`).
int responde_linha_comandos(int argc, char **argv, FILE *saida, FILE *erros);
// The scale --scale asked for, 1 to 4; 0 when not given (the settings and the
// desktop decide, escala.h).
extern int escala_linha_comandos;

// ---- replays ----

// Watches the replay file `caminho` on the window (the game's own screens,
// the clock running; keys in TECLAS_REPETICAO) until Esc or the close button,
// then the game in play comes back as it was. A file that is not a replay is
// refused, said on stderr: false.
bool mostra_repeticao(const char *caminho);
// `brastavel --replay FILE`: the whole run watching one replay. `brastavel
// --gif REPLAY OUT.gif`: the replay written as an animated GIF with no display.
// Each returns the process status (a file refused is said on stderr).
int corre_repeticao(const char *caminho);
int exporta_gif(const char *caminho, const char *saida);
// What the command line asked for: the replay to watch (--replay), or to
// write (--gif) to `gif_linha_comandos`; null when not asked.
extern const char *repeticao_linha_comandos;
extern const char *gif_linha_comandos;
