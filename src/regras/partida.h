// SPDX-License-Identifier: MIT
// The rules of play: what a game does with each act of the player on the board
// (the first uncovering, an uncovering, a flag, a chord), what ends a game, and
// the game clock. The board (mapa_jogo) owns the grid and its counters; a
// `partida` drives it and owns the rest of a game's state, as plain data.
// Driven by plain calls: a cell (column, row), an act, and the time of a
// monotonic clock in nanoseconds, which the caller reads. No Allegro and no
// files here, so the rules are tested on text boards without a display.
#pragma once

#include <functional>

#include "acto.h"
#include "mapa_jogo.h"

// How a game stands: the values of `fim_jogo`.
enum fim_de_jogo { EM_JOGO = 0, PERDIDO = 1, GANHO = 2 };

// The game clock: stopped before the first uncovering and after the end,
// running in between, paused while a modal screen (the options menu) is open
// or while the player has paused the game (`estado_partida::pausado`).
// A game continued from a saved one waits at its saved time until the player's
// next act on the board (a modal screen leaves it waiting).
enum estado_relogio {
  RELOGIO_PARADO = 0,
  RELOGIO_A_CORRER = 1,
  RELOGIO_EM_PAUSA = 2,
  RELOGIO_A_ESPERA = 3
};

// Everything a game is besides its board's cells and counters: readable and
// settable as a whole, so that a game can be kept and brought back.
struct estado_partida {
  int fim_jogo = EM_JOGO;       // a fim_de_jogo
  bool primeiro_click = false;  // the mines are placed and the clock started
  int tempo = 0;                // milliseconds of play
  estado_relogio relogio = RELOGIO_PARADO;
  long long relogio_marca_ns = 0;  // while running: the moment `tempo` was last brought up to date
  // The difficulty and size indexes of the game in play, fixed at its start: a
  // result is ranked with these, whatever the options chose since.
  int dificuldade_jogo = 0, tamanho_jogo = 0;
  // The game is dealt so that it never needs a guess (the setting at its
  // start): its result goes to the no-guess table.
  bool sem_palpites = false;
  // A hint was asked for after the first uncovering (see nao_classificado).
  bool pista_usada = false;
  // The player paused the game: its clock stands (RELOGIO_EM_PAUSA) and its
  // board is hidden until `retoma_jogador`; no act on the board counts.
  bool pausado = false;
  // The game is a lost board played again (`repete`): its mines were seen.
  bool repetido = false;
  // The cell of the game's first uncovering (-1 when not known: no uncovering
  // yet, or a game kept by an older build): a replay starts from it.
  int primeira_coluna = -1, primeira_linha = -1;
  // A custom board (mapa_jogo::set_personalizado): it has no size index to be
  // ranked under in the tables of the five sizes.
  bool personalizado = false;
};

// Why a game is not ranked, or nullptr when it is: a time earned with the
// solver's help, or on a board whose mines were seen in a lost game, would
// stand in the table beside times earned alone.
inline const char *nao_classificado(const estado_partida &e) {
  if (e.pista_usada) return "a hint was used";
  if (e.personalizado) return "a custom board";
  return e.repetido ? "the same board was played again" : nullptr;
}

// Why a game's time and pace say nothing of the player's own play (the
// solver's help, or mines seen in a lost game), in capitals for the panel, or
// nullptr: such a game is counted in the statistics, marked, and kept out of
// their bests and of the best replays. A custom board has no table to be
// ranked in, but its bests are its own.
inline const char *fora_dos_melhores(const estado_partida &e) {
  if (e.pista_usada) return "HINT USED";
  return e.repetido ? "SAME BOARD AGAIN" : nullptr;
}

// A game in progress: its mines are placed and it is neither won nor lost.
// Only such a game is kept when the player leaves it.
inline bool em_curso(const estado_partida &e) { return e.primeiro_click && e.fim_jogo == EM_JOGO; }

// Lays the mines of a game at its first uncovering, never on (coluna, linha),
// with the neighbour counts: the board's `bombas_total` of them.
using coloca_minas = std::function<void(mapa_jogo &tabuleiro, int coluna, int linha)>;

class partida {
 public:
  // Drives `tabuleiro` (kept, not owned). The mines are laid by the board's
  // own random placement (`mapa_jogo::inicializa_bombas`) until
  // `set_coloca_minas` gives another way.
  explicit partida(mapa_jogo &tabuleiro);

  // A new game at the board's current size and difficulty indexes: the board
  // prepared (`inicializa_mapa`), the indexes and the no-guess setting
  // recorded, the clock stopped at 0. Its mines are laid by the standing
  // placement: the board's own random one unless `set_coloca_minas` set another.
  void nova();
  // The same, its mines laid by `colocacao`, for this game only: the caller
  // who starts a game decides how it is dealt, and learns what happened from
  // its own placement once the act that laid them returns.
  void nova(coloca_minas colocacao);

  // The player uncovers (coluna, linha), as a left click or its key does. The
  // first uncovering of a game on a cell of the board lays the mines and starts
  // the clock (a flagged first cell stays covered). A covered cell is uncovered
  // while the game runs; a mine loses it, the last mine-free cell wins it.
  // Cells outside the board do nothing. On a continued game, any act on a cell
  // of the board (these three) starts the waiting clock.
  void descobre(int coluna, int linha, long long agora_ns);

  // The player flags (coluna, linha) or takes its flag off, as a right click or
  // its key does. While the game runs: a covered cell takes a flag when one is
  // left to place (a flag on a mine may win the game), a flagged one loses it.
  // With question marks on (mapa_jogo::get_interrogacoes) the cycle is flag,
  // question mark, nothing: a flag taken off leaves a question mark, a
  // question mark is taken off, and a covered cell with no flag left to place
  // takes the mark. A question mark never counts as a flag.
  void alterna_bandeira(int coluna, int linha, long long agora_ns);

  // The chord on (coluna, linha), as both buttons do: while the game runs and
  // the uncovered number's flags are all placed, its other neighbours are
  // uncovered. A mine among them loses the game; but when the same chord also
  // uncovers the last mine-free cell, the game is won.
  void acorde(int coluna, int linha, long long agora_ns);

  // The one door of an act on the board (acto.h): `a` applied as the calls
  // above apply it (a hint marks the game as helped once its mines are
  // laid), and what it did reported.
  efeito_acto aplica(const acto &a, long long agora_ns);

  // `tempo` brought up to date: the whole milliseconds run since the last
  // update are added, the remainder kept for the next, so none is lost.
  void actualiza_tempo(long long agora_ns);
  // A running clock paused (a modal screen opens) and resumed where it was; a
  // stopped clock stays stopped through both.
  // A modal screen's pause leaves the player's pause (below) as it is.
  void pausa(long long agora_ns);
  void retoma(long long agora_ns);

  // The player's pause: only a game whose clock runs pauses (true); the
  // clock stands and acts on the board do nothing until `retoma_jogador`.
  bool pausa_jogador(long long agora_ns);
  void retoma_jogador(long long agora_ns);
  bool pausado() const { return estado.pausado; }

  // The second chance: after a loss, the same board again, as a new game
  // not ranked (`repetido`): the same mines, every cell covered but the first
  // uncovering's (uncovered again with its flood, as the first act), its clock
  // at 0 and waiting for the next act on the board; the size, difficulty and
  // mode of the lost game. A first cell not known leaves every cell covered.
  // False, nothing changed, when the game is not lost.
  bool repete();

  // The standing mine placement: of this game's first uncovering and of the
  // games `nova()` starts.
  void set_coloca_minas(coloca_minas f);

  bool relogio_a_correr() const { return estado.relogio == RELOGIO_A_CORRER; }

  // The game's state, as plain data (see estado_partida). Setting it whole,
  // with the board's cells, brings a game back; a running clock must then be
  // given the current time (`retoma` after setting it paused).
  estado_partida estado;

 private:
  void liga_relogio(long long agora_ns);
  void termina(int fim, long long agora_ns);
  void testa_vitoria(long long agora_ns);
  bool dentro(int coluna, int linha) const;
  void acorda_relogio(int coluna, int linha, long long agora_ns);

  mapa_jogo &mapa;
  coloca_minas colocador_padrao;  // the standing placement
  coloca_minas colocador;         // this game's
};
