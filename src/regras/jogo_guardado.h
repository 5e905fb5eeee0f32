// SPDX-License-Identifier: MIT
// The game in progress kept as it is played, and continued at the next start:
// "jogo.txt" in the player's folder (pastas.h), beside the settings (or a file
// of its own per running game, see "Each running game's own file" below).
// A small text file, the version line first:
//
//   brastavel-jogo 3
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
//   repetido=0          1: a lost board played again (the game is not ranked)
//   em_pausa=0          1: the player had paused the game (it continues paused)
//   personalizado=0     1: a custom board (not ranked; columns and rows from
//                       2, mines 1..max_minas_personalizadas, any difficulty)
//   primeira_coluna=3   the cell of the first uncovering, for a second chance
//   primeira_linha=5    after a loss (column and row from 0; a mine-free cell)
//   then one line per row, top to bottom, one character per cell, left to
//   right: '.' covered, '*' covered mine, 'f' flag on a mine-free cell,
//   'F' flag on a mine, 'q' question mark on a mine-free cell, 'Q' question
//   mark on a mine, '0' to '8' uncovered (its number of mine neighbours).
//
// A "brastavel-jogo 1" file has none of the keys after por_descobrir: it is
// read as an ordinary game with no hint; a "brastavel-jogo 2" file has none
// after pista_usada: not a replay, not paused, not a custom board, its first
// cell not known.
//
// Nothing in it is trusted: the reader checks every value against the rules
// a dealt game obeys, and recomputes the numbers from the mines.
// Part of the rules: what a game in progress is and what it obeys. The file
// itself is read, written, set aside and removed through the files layer.
#pragma once

#include <string>
#include <vector>

#include "estatisticas.h"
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
// clock cannot overflow from there): the one bound of every file's times.
constexpr int MAX_TEMPO_JOGO = MAX_TEMPO_FICHEIROS_MS;

// A game in progress, as kept: the board and what of the game's state the
// next start needs.
struct jogo_guardado {
  int colunas = 0, linhas = 0;
  int tamanho_mapa = 0, dificuldade = 0;          // the game's, for the score table
  int tempo = 0;                                  // milliseconds of play
  bool sem_palpites = false;                      // the game's mode, for the score table
  bool pista_usada = false;                       // a hint was used: not ranked
  bool repetido = false;                          // a lost board played again: not ranked
  bool em_pausa = false;                          // paused by the player
  bool personalizado = false;                     // a custom board: not ranked
  int primeira_coluna = -1, primeira_linha = -1;  // the first uncovering; -1 not known
  // Column-major, colunas x linhas: (c, r) at c * linhas + r.
  std::vector<bloco> celulas;
  // The same order: 1 where a covered cell holds a question mark (or empty).
  std::vector<char> interrogadas;
};

// The game in play as a saved game. False, `j` untouched, when there is none
// to keep: no first uncovering yet (no mines), or the game is over.
bool tira_jogo(const mapa_jogo &mapa, const estado_partida &estado, jogo_guardado &j);

// Puts `j` (as `le_texto_jogo` gives it) in play on `mapa` (mapa_jogo::repoe)
// and in `jogo`: in progress, mines placed, the clock at the saved time and
// waiting for the player's next act on the board (or, for a paused game,
// paused until the player resumes it), the saved size and difficulty, its
// no-guess mode, hint, replay mark and first cell the game's own.
void repoe_jogo(const jogo_guardado &j, mapa_jogo &mapa, partida &jogo);

// The file's text for `j` (a game `tira_jogo` gave).
std::string texto_jogo(const jogo_guardado &j);

// Reads a file's text into `j`: true for a game in progress that obeys the
// rules (sizes, indexes and mine count of a dealt game, counters that agree
// with the cells, numbers that match the mines, no uncovered mine, not yet
// won); otherwise false, `motivo` says why in a few words and `j` is
// unspecified.
bool le_texto_jogo(const std::string &texto, jogo_guardado &j, std::string &motivo);

// Whether `a` and `b` hold the same game but for the time played: the same
// board, cells, size, difficulty, mode, hint, replay mark, pause and first
// cell. An act changed the board
// when the game after it is not the same as before.
bool mesmo_jogo(const jogo_guardado &a, const jogo_guardado &b);

// ---- Each running game's own file ----
//
// Several games may run at once (two windows, two sessions of the player).
// Each keeps its game in a file of its own, so that one's save never writes
// over another's: slot 1 is FICHEIRO_JOGO ("jogo.txt"), slot n is
// "jogo-<n>.txt", n = 2 to MAX_LUGARES_JOGO. A running game owns its slot by
// holding the lock of "<file>.lock" (tranca_ficheiro) for as long as it runs,
// so a file with no live owner is a game waiting to be continued, and a file
// whose lock is held belongs to a live game and is never touched.
//
// At start (`le_jogo_guardado`) the most recent waiting game (the file's last
// change) is continued and its file becomes this game's own: it is written
// over as that game goes on, and removed when it ends. The others wait for
// the next starts, one each, the most recent first, and stderr says so. A
// game that continues none claims, at its first save, the lowest slot that
// has neither a live owner nor a waiting game.
constexpr int MAX_LUGARES_JOGO = 16;

// The file name of slot `n` (1 to MAX_LUGARES_JOGO).
std::string nome_lugar_jogo(int n);

// A waiting game's file as the choosing rule sees it: its slot, its last
// change (nanoseconds since the epoch), and whether it can be continued.
struct jogo_a_espera {
  int lugar = 0;
  long long alterado_ns = 0;
  bool valido = false;
};

// The choosing rule: the slot of the most recent valid game (on a tie, the
// lower slot); 0 when none is valid. `outros` gets how many valid games are
// left waiting. A game not valid is never chosen (it is set aside).
int escolhe_jogo_a_continuar(const std::vector<jogo_a_espera> &espera, int &outros);

// Writes `j` to this game's own file through `substitui_ficheiro`, claiming a
// slot first when it owns none. On failure says so (notas.h: the file and the
// cause, such as a folder that is not there; the same failure again is not
// said again until a save succeeds, but for the `ultima` save, at exit,
// which says it whatever came before) and returns false.
bool grava_jogo(const jogo_guardado &j, bool ultima = false);

enum resultado_jogo_guardado { SEM_JOGO_GUARDADO, JOGO_GUARDADO_LIDO, JOGO_GUARDADO_RECUSADO };

// Gives up the slot this game owns (its file stays), then reads the most
// recent waiting game into `j` and owns its file, leaving the file in place:
// JOGO_GUARDADO_LIDO. When other games are left waiting, says on stderr that
// another is waiting for the next start. A waiting file that is not a game to
// continue (unreadable, not a plain file, too large, or refused by
// `le_texto_jogo`) is renamed with SUFIXO_POSTO_DE_PARTE (replacing an older
// one) and named on stderr with the reason; when none could be continued
// and one was set aside: JOGO_GUARDADO_RECUSADO. No waiting file:
// SEM_JOGO_GUARDADO. Never blocks on what is not a plain file.
resultado_jogo_guardado le_jogo_guardado(jogo_guardado &j);

// Removes this game's own file (the game ended or a new one started); the
// slot stays this game's. True when it is gone (or there was none); false,
// said on stderr, when it could not be removed.
bool apaga_jogo_guardado();

// Gives up the slot this game owns, its file left as it is: the next start
// (or `le_jogo_guardado`) may continue it.
void larga_jogo_guardado();

// The file this game owns ("" for none), for messages and tests.
std::string caminho_jogo_proprio();

// ---- When the game in progress is written ----
//
// After every act that changes the board the file is brought up to date, but
// a fast run of acts costs at most one write per INTERVALO_GRAVACAO_NS: an
// act after a quiet spell is written at once, an act within the interval
// after a write waits until the interval has passed (then the latest state
// is written). So no act waits longer than the interval to reach the disk.
// Pure: the caller gives the clock.
constexpr long long INTERVALO_GRAVACAO_NS = 250000000LL;

class ritmo_gravacao {
 public:
  // An act changed the game at `agora_ns`.
  void acto(long long agora_ns);
  // Whether a write is due at `agora_ns`.
  bool devida(long long agora_ns) const;
  // The game was written at `agora_ns` (whatever was pending is on disk).
  void gravou(long long agora_ns);
  // An act waits to be written.
  bool pendente() const { return pendente_; }

 private:
  bool pendente_ = false;
  bool escreveu_ = false;
  long long ultima_ns_ = 0;
};
