// SPDX-License-Identifier: MIT
// Keyboard play on the board: a cell cursor that the arrows move, and the keys
// that act on its cell by the rules of play (partida.h), exactly as the mouse's
// buttons act on the cell under the pointer. The shell maps the library's keys
// to these acts and draws the glow; no Allegro here, so it is tested on text
// boards without a display.
#pragma once

#include "mapa_jogo.h"
#include "partida.h"

// What a key of the board does.
enum tecla_tabuleiro {
  TECLA_ESQUERDA,
  TECLA_DIREITA,
  TECLA_CIMA,
  TECLA_BAIXO,
  TECLA_DESCOBRE,  // Enter: uncover, or chord on an uncovered number
  TECLA_BANDEIRA,  // F: flag, or take the flag off
};

struct cursor_teclado {
  int coluna = 0, linha = 0;
  // The glow shows the cursor rather than the cell under the pointer: the
  // keyboard was used last. Only the shell clears it (the mouse was used).
  bool mostrado = false;

  // Back to the top-left cell, as every new game starts; shown or not as before.
  void reinicia() { coluna = linha = 0; }

  // One key of the board turned into its act (acto.h), the cursor moved
  // first: an arrow moves it one cell (it stops at the board's edges) and
  // gives no act; Enter is the uncovering of a cell that is not uncovered and
  // the chord on an uncovered one; F is the flag. Every key shows the cursor.
  // Whether the key is an act, and which (`a`).
  bool acto_da_tecla(tecla_tabuleiro t, const mapa_jogo &mapa, acto &a);

  // One key of the board, on `jogo` playing `mapa`, at `agora_ns` of the
  // monotonic clock: `acto_da_tecla`, then the act applied. An arrow moves the cursor one cell (it
  // stops at the board's edges). Enter on a cell that is not uncovered does what a left click does
  // there (the first uncovering lays the mines; a flagged cell stays as it is), on an uncovered one
  // what both buttons do (the chord); F does what a right click does. Every key shows the cursor.
  // Returns whether the key acted on the board (its cells must be drawn again).
  bool tecla(tecla_tabuleiro t, partida &jogo, const mapa_jogo &mapa, long long agora_ns);
};
