// SPDX-License-Identifier: MIT
// The game in progress kept when the game quits, and continued at its next
// start: "jogo.txt" in the player's folder (pastas.h), beside the settings.
// A small text file, the version line first:
//
//   brastavel-jogo 2
//   # ...comment lines (starting with '#') may follow the version line
//   colunas=16          columns, 1..37
//   linhas=14           rows, 1..35
//   tamanho=2           size index of the game, 0..4 (its high-score table)
//   dificuldade=1       difficulty index of the game, 0..4
//   tempo=83120         milliseconds of play
//   minas=31            mines on the board
//   bandeiras=29        flags still to place
//   por_descobrir=150   mine-free cells still to uncover (flagged or not)
//   sem_palpites=0      1: a no-guess game (ranked in the no-guess table)
//   pista_usada=0       1: a hint was asked for (the game is not ranked)
//   then one line per row, top to bottom, one character per cell, left to
//   right: '.' covered, '*' covered mine, 'f' flag on a mine-free cell,
//   'F' flag on a mine, '0' to '8' uncovered (its number of mine neighbours).
//
// A "brastavel-jogo 1" file (the previous build's) has no last two keys: it
// is read as an ordinary game with no hint.
//
// Nothing in it is trusted: the reader checks every value against the rules
// a dealt game obeys, and recomputes the numbers from the mines.
// Part of the rules: what a game in progress is and what it obeys. The file
// itself is read, written, set aside and removed through the files layer.
#pragma once

#include <string>
#include <vector>

#include "mapa_jogo.h"
#include "partida.h"
#include "pastas.h"

// The suffix a file that cannot be continued is set aside under
// ("jogo.txt.damaged"); the file's name is FICHEIRO_JOGO (pastas.h).
extern const char SUFIXO_POSTO_DE_PARTE[];

// The largest file the reader looks at: a 37 x 35 board and its header fit
// well within it.
constexpr size_t MAX_BYTES_JOGO = 4096;
// The longest game time a saved game may hold (over eleven days of play; the
// clock cannot overflow from there).
constexpr int MAX_TEMPO_JOGO = 999999999;

// A game in progress, as kept: the board and what of the game's state the
// next start needs.
struct jogo_guardado {
  int colunas = 0, linhas = 0;
  int tamanho_mapa = 0, dificuldade = 0;  // the game's, for the score table
  int tempo = 0;                          // milliseconds of play
  bool sem_palpites = false;              // the game's mode, for the score table
  bool pista_usada = false;               // a hint was used: not ranked
  // Column-major, colunas x linhas: (c, r) at c * linhas + r.
  std::vector<bloco> celulas;
};

// The game in play as a saved game. False, `j` untouched, when there is none
// to keep: no first uncovering yet (no mines), or the game is over.
bool tira_jogo(const mapa_jogo &mapa, const estado_partida &estado, jogo_guardado &j);

// Puts `j` (as `le_texto_jogo` gives it) in play on `mapa` (mapa_jogo::repoe)
// and in `jogo`: in progress, mines placed, the clock at the saved time and
// waiting for the player's next act on the board, the saved size and
// difficulty, its no-guess mode and hint the game's own.
void repoe_jogo(const jogo_guardado &j, mapa_jogo &mapa, partida &jogo);

// The file's text for `j` (a game `tira_jogo` gave).
std::string texto_jogo(const jogo_guardado &j);

// Reads a file's text into `j`: true for a game in progress that obeys the
// rules (sizes, indexes and mine count of a dealt game, counters that agree
// with the cells, numbers that match the mines, no uncovered mine, not yet
// won); otherwise false, `motivo` says why in a few words and `j` is
// unspecified.
bool le_texto_jogo(const std::string &texto, jogo_guardado &j, std::string &motivo);

// Writes `j` to FICHEIRO_JOGO through `substitui_ficheiro`. On failure says
// so on stderr (the file and why) and returns false.
bool grava_jogo(const jogo_guardado &j);

enum resultado_jogo_guardado { SEM_JOGO_GUARDADO, JOGO_GUARDADO_LIDO, JOGO_GUARDADO_RECUSADO };

// Reads FICHEIRO_JOGO into `j`, leaving the file in place. No file:
// SEM_JOGO_GUARDADO. A file that is not a game to continue (unreadable, not a
// plain file, too large, or refused by `le_texto_jogo`) is renamed with
// SUFIXO_POSTO_DE_PARTE (replacing an older one) and named on stderr with
// the reason: JOGO_GUARDADO_RECUSADO. Never blocks on what is not a plain file.
resultado_jogo_guardado le_jogo_guardado(jogo_guardado &j);

// Removes FICHEIRO_JOGO, so a game is continued once. True when it is gone
// (or was not there); false, said on stderr, when it could not be removed.
bool apaga_jogo_guardado();
