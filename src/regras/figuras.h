// SPDX-License-Identifier: MIT
// A game's figures and what a finished game adds to a board's statistics.
//
// 3BV ("Bechtel's board benchmark value") is the least number of clicks that
// clears a board: one per opening (a connected region of mine-free cells with
// no mine around, which uncovers itself as a whole, together with the numbers
// that border it) and one per numbered cell that borders no opening. The
// counting rules turn one finished game into the figures kept per board
// (estatisticas.h, files layer). Pure: no Allegro, no files, no clock.
#pragma once

#include "estatisticas.h"
#include "mapa_jogo.h"

// The 3BV of the board's mine layout (call once its mines are placed).
int bbbv(const mapa_jogo &mapa);

// How much of the 3BV the board as it stands has done: an opening counts
// once any of its empty cells is uncovered, a numbered cell bordering no
// opening once it is uncovered. A wrong flag shown after a loss is not an
// uncovered cell. Equal to `bbbv` on a won board.
int bbbv_feito(const mapa_jogo &mapa);

// 3BV per second in thousandths, from a 3BV and a time in milliseconds; a
// time under one hundredth (the clock's step) counts as one hundredth.
long long bbbv_por_segundo_milesimos(int bbbv, int tempo_ms);

// Which of a board's bests a game beat.
struct novos_melhores {
  bool tempo = false;
  bool bbbv_s = false;
};

// Adds the game `p` to the board's figures `f`: one more game played (and
// hinted, when it was); a win adds to the wins and the current streak (the
// best streak follows it), anything else ends the streak; a win without a
// hint adds its time to the average and may beat the best time and the best
// 3BV/s, which the result says. Every figure stays one the statistics file
// reads back: a time over MAX_TEMPO_FICHEIROS_MS counts as that, a 3BV/s
// under a thousandth as 0, and a board played MAX_CONTAGEM_ESTATISTICAS times
// counts no more games.
novos_melhores conta_partida(figuras_tabuleiro &f, const partida_terminada &p);
