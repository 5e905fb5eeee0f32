// SPDX-License-Identifier: MIT
// A finished game kept to be watched again: its board (dimensions, mines, the
// mine layout and the first cell uncovered) and every act of the player with
// its time and cell, as a small text file in the player's folder, and the
// stepper that plays it back on a board through the rules of play
// (partida.h). No Allegro here: the shell draws what the stepper plays.
//
// The file, a version line first, then one key per line:
//
//   brastavel-replay 2
//   board 16 14 31      columns (1..37), rows (1..35), mines (0..cells - 1)
//   mode 2 1 0          size index (0..4), difficulty index (0..4), no-guess (0/1)
//   first 3 5           the cell of the first uncovering (column, row)
//   end won 83456       won or lost, and the game's time in milliseconds
//   mines               then one line per row, top to bottom, one character
//   ..*.............    per cell, left to right: '.' no mine, '*' a mine
//   ...
//   acts 57             then that many acts, one per line:
//   f 0 4 4             kind, time in hundredths of a second, column, row
//   u 0 3 5
//   c 1250 5 5
//
// Kinds: 'u' uncover (a left click, or Enter on a cell not uncovered), 'f'
// flag or take the flag off (a right click, F) with question marks off, 'q'
// the same with question marks on (flag, question mark, nothing: the setting
// may change in the options menu during a game, so each act carries it), 'c'
// chord (both buttons, or Enter on an uncovered number), 'h' a hint that lit
// the cell given. An act's time is the game clock's when it happened: 0
// until the first uncovering starts the clock, and the clock stands still
// while the game is paused, so the times are those the clock showed. The
// last act ends the game, at the time of the "end" line.
//
// Nothing in a file is trusted: the reader refuses, with the reason, a cell
// off the board, a layout whose mines disagree with the header, a mine on
// the first cell, a time going backwards, an act after the end, a game that
// does not end as the file says, and more lines than a game can have. Lines
// may end in CRLF (a file copied through Windows). A file of the first
// version ("brastavel-replay 1") has no 'q': its 'f' acts are played with
// question marks off, and when the game does not come out as the file says,
// with them on (the setting it was played with, which it did not record).
#pragma once

#include <string>
#include <vector>

#include "acto.h"
#include "mapa_jogo.h"
#include "partida.h"

// The version line every replay file is written with.
extern const char VERSAO_REPETICAO[];

// The largest file and the most acts the reader takes: far more than any
// game played by hand needs, so a file past them is not a game's. The
// recorder stops at the same number of acts, so it never writes a file the
// reader refuses.
constexpr size_t MAX_BYTES_REPETICAO = 1 << 20;
constexpr int MAX_ACTOS_REPETICAO = 50000;

struct acto_jogo {
  tipo_acto tipo;
  int centesimos;  // the game clock at the act, in hundredths of a second
  int coluna, linha;
};

struct repeticao {
  int colunas = 0, linhas = 0, minas = 0;
  int tamanho = 0, dificuldade = 0;  // the game's indexes (its score table)
  bool sem_palpites = false;
  int primeira_coluna = 0, primeira_linha = 0;
  // Column-major, colunas x linhas: cell (c, r) at c * linhas + r; 1 a mine.
  std::vector<char> minas_em;
  int fim = GANHO;   // GANHO or PERDIDO
  int tempo_ms = 0;  // the game's time at its end
  std::vector<acto_jogo> actos;
};

// The file's text for `r`.
std::string texto_repeticao(const repeticao &r);

// Reads a file's text into `r` and plays it through (a stepper on a board of
// its own): true for a game that obeys the rules and ends at its last act as
// the file says; otherwise false, `motivo` says why in a few words (naming
// the line or act) and `r` is unspecified.
bool le_texto_repeticao(const std::string &texto, repeticao &r, std::string &motivo);

// The file at `caminho` read (at most MAX_BYTES_REPETICAO, never blocking on
// what is not a plain file) and checked as `le_texto_repeticao` does.
bool le_ficheiro_repeticao(const std::string &caminho, repeticao &r, std::string &motivo);

// 3BV of a layout: the least number of clicks that clears it, one per
// opening (a connected region of cells with no mine around, with its border)
// plus one per numbered cell that touches no opening.
int bbbv(int colunas, int linhas, const std::vector<char> &minas_em);

// The game's 3BV per second, in thousandths (0 for a time of 0).
long long bbbv_por_segundo_mil(const repeticao &r);

// Plays a replay on `tabuleiro` through `jogo`, act by act: the board is laid
// with the replay's mines (all covered, the counts around them) and the game
// starts afresh, its clock stopped; each step applies the next act at the
// clock's time the file gives (a flag act with the board's question marks
// set as the act says), so after the last the board and the time are those
// of the game played.
class reproducao {
 public:
  // `r` is kept by reference and must outlive the stepper; it must have been
  // read by `le_texto_repeticao` or made by `gravador` (its values in range).
  reproducao(const repeticao &r, mapa_jogo &tabuleiro, partida &jogo);

  // Back to the start: the board covered, the game fresh, no act applied.
  void reinicia();
  // Applies the next act; false when all were applied.
  bool avanca();
  // Acts applied so far.
  size_t feitos() const { return feitos_; }
  bool acabou() const { return feitos_ >= r_.actos.size(); }
  // The game clock, in nanoseconds, at which act `i` happens (the last one at
  // the game's end time).
  long long instante_ns(size_t i) const;
  // The cell the last act lit as a hint, or (-1, -1) when the last act was
  // not a hint.
  int pista_coluna() const { return pista_c_; }
  int pista_linha() const { return pista_l_; }
  // What the act played last did (acto.h), as the rules reported it.
  const efeito_acto &ultimo_efeito() const { return ultimo_efeito_; }

 private:
  const repeticao &r_;
  mapa_jogo &mapa_;
  partida &jogo_;
  size_t feitos_ = 0;
  int pista_c_ = -1, pista_l_ = -1;
  efeito_acto ultimo_efeito_;
};

// Records a game as it is played, for the shell: started at each new game,
// given every act on a cell of the board as it happens, and closed when the
// act that ended the game was given. A game continued from an earlier run is
// not recorded (its first acts are not known).
class gravador {
 public:
  // A new game on `tabuleiro` (its dimensions and mines) with the indexes
  // and mode of `estado`: recording from here.
  void comeca(const mapa_jogo &tabuleiro, const estado_partida &estado);
  // Nothing more is recorded until the next `comeca`.
  void para() { activo_ = false; }
  // An act that has just been applied to `tabuleiro` and `estado`: recorded
  // with the clock's time after it (cells off the board and acts after the
  // end are not); a flag act (ACTO_BANDEIRA) as ACTO_MARCA when the board's
  // question marks are on. Returns true when this act ended the game: the
  // replay is then complete (`repeticao_feita`) and recording stops. A game
  // of more than MAX_ACTOS_REPETICAO acts is not recorded: recording stops
  // at the act past them.
  bool acto(tipo_acto t, int coluna, int linha, const mapa_jogo &tabuleiro,
            const estado_partida &estado);
  bool activo() const { return activo_; }
  const repeticao &repeticao_feita() const { return r_; }

 private:
  repeticao r_;
  bool activo_ = false;
  bool minas_lidas_ = false;
};

// ---- The replays kept in the player's folder ----
//
// In the folder "replays" of the player's folder: "last.replay", the last
// game finished (won or lost), and for each board, won without a hint, the
// best by time "best-time-<columns>x<rows>-<mines>[-ng].replay" and the best
// by 3BV/s "best-rate-...": "-ng" for the no-guess mode.
extern const char PASTA_REPETICOES[];
extern const char FICHEIRO_ULTIMA_REPETICAO[];

// The path of the last game's replay.
std::string caminho_ultima_repeticao();

// The path of the best replay by time of a board (columns, rows, mines, mode).
std::string caminho_melhor_tempo(int colunas, int linhas, int minas, bool sem_palpites);

// Keeps a finished game: the last game's file written, and each best file
// that it beats (strictly: a tie keeps the older game) or that is missing,
// unless the game is `marcada` (fora_dos_melhores in partida.h: a hint, or
// the same board again). A best file that is not a replay the reader takes
// (damaged, not a plain file) is set aside as "<name>.damaged" with a note
// (notas.h), and the game takes its place; one that cannot be read at all
// (no permission) is left as it is, with a note: a best is never beaten
// unseen. Every write goes through `substitui_ficheiro`; the folder is made
// when missing. Returns false, `motivo` saying which file and why, when the
// last game's file could not be written.
bool guarda_repeticao(const repeticao &r, bool marcada, std::string &motivo);
