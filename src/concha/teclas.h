// SPDX-License-Identifier: MIT
// The game's keys as data: which key does what, the name the help, the
// manual and the README give it, and what the help says it does. The main
// loop reads its acts from here and `--help` prints its list from here; a unit
// test holds the manual and the README to the same table.
#pragma once

#include <stdio.h>

// What a key does in the main loop.
enum accao_tecla {
  ACCAO_NENHUMA = -1,
  // The board's keys, acted on through the cell cursor, in the order typed
  // (the same values as teclado.h's tecla_tabuleiro).
  ACCAO_ESQUERDA,
  ACCAO_DIREITA,
  ACCAO_CIMA,
  ACCAO_BAIXO,
  ACCAO_DESCOBRE,
  ACCAO_BANDEIRA,
  // The shell's own.
  ACCAO_PISTA,         // on the press: the hint
  ACCAO_PAUSA,         // on the press: the game paused (any key or click resumes it)
  ACCAO_REPETE,        // on the press, after a loss: the same board again
  ACCAO_ESTATISTICAS,  // on the press: the statistics screen
  ACCAO_NOVO_JOGO,     // on the release of a key tapped alone (toque_sozinho)
  ACCAO_ILUMINA,       // while held: every covered cell lit
  ACCAO_SAIR,          // while held: the main loop ends
  ACCAO_OPCOES,        // on the press: the options menu, once the pass's other acts are done
  ACCAO_REPETICAO,     // on the press: the last game's replay, once a game is over
  ACCAO_GIF,           // on the press: the last game saved as an animated GIF
  ACCAO_FOTOGRAFIA,    // on the press: the screen saved as a still GIF
  // The replay screen's own (TECLAS_REPETICAO), on the press.
  ACCAO_REP_PARA,      // the replay ends
  ACCAO_REP_PAUSA,     // paused, or going on
  ACCAO_REP_1X,        // at the game's own pace
  ACCAO_REP_2X,        // twice as fast
  ACCAO_REP_4X,        // four times as fast
  ACCAO_REP_SEGUINTE,  // paused, and the next act done
};

struct tecla_jogo {
  int codigo;  // the library's scan code (KEY_*)
  accao_tecla accao;
  const char *nome;   // as the help, the manual and the README name it
  const char *ajuda;  // what it does, one line of --help
};

// Every key of the main loop; the keys of one name are next to each other and
// say the same.
extern const tecla_jogo TECLAS_JOGO[];
extern const int N_TECLAS_JOGO;

// The keys of the replay screen, which takes no other.
extern const tecla_jogo TECLAS_REPETICAO[];
extern const int N_TECLAS_REPETICAO;

// What the key `codigo` does; ACCAO_NENHUMA for a key the main loop ignores.
accao_tecla accao_da_tecla(int codigo);
// The same on the replay screen.
accao_tecla accao_da_tecla_repeticao(int codigo);

// Whether a key of `accao` is down in `teclas` (indexed by scan code).
bool accao_em_baixo(accao_tecla accao, const bool *teclas);

// Whether `accao` acts on every pass while its key is held, so the loop must
// not sleep while it is.
bool accao_enquanto_premida(accao_tecla accao);

// The help's key list: one line per name, "  <name>  <what it does>", the
// names padded to one column, in the table's order; then the same of the
// replay screen's keys under a heading of its own.
void escreve_teclas(FILE *f);
