// SPDX-License-Identifier: MIT
// The no-guess mode on the board: a board dealt at the first uncovering so that
// it never needs a guess (gerador.h proves it with the solver), and the hint,
// a covered cell the solver proves free of mines in the position shown.
// Plain C++, no Allegro: the shell calls it, and the tests and the end-to-end
// eye (which reads positions off the screen) share it.
#pragma once

#include <cstdint>
#include <functional>

#include "gerador.h"
#include "mapa_jogo.h"
#include "resolvedor.h"

// Seeds tried for one board before giving up: each try may take the
// generator's whole time (opcoes_gerador), and the player waits meanwhile.
constexpr int TENTATIVAS_SEM_PALPITES = 3;

// Lays the board's `get_bombas_total()` mines (on a new game's cleared cells)
// for a first uncovering of (coluna, linha): no mine there nor around it when
// they fit, and a board the solver wins from there by uncovering only cells it
// has proven free. Each try draws a new seed from `semente`; a try the
// generator cannot finish in its time is retried, up to
// TENTATIVAS_SEM_PALPITES, and a board that cannot hold the mines at all stops
// at once. Returns false, the board untouched, when no try gave a proven board:
// an unproven one is never laid.
bool coloca_minas_sem_palpites(mapa_jogo &tabuleiro, int coluna, int linha,
                               const std::function<uint64_t()> &semente,
                               const opcoes_gerador &o = {});

// The placement of a no-guess game, for `partida::nova` (the shape of
// partida.h's `coloca_minas`, spelt out: this layer sits under the rules): a
// proven board as coloca_minas_sem_palpites deals it, else (none could be
// dealt) the board's own random placement, and then `*recuou` is set. The
// caller reads it once the act that laid the mines returns, and decides what
// the game becomes and what the player is told; `recuou` must outlive the game.
std::function<void(mapa_jogo &, int, int)> colocacao_sem_palpites(std::function<uint64_t()> semente,
                                                                  bool *recuou,
                                                                  const opcoes_gerador &o = {});

// The position as the player sees it: covered and flagged cells, the numbers
// of the uncovered ones, and the board's mine count.
posicao posicao_mostrada(const mapa_jogo &tabuleiro);

// A cell the solver proves free of mines in `p` (flags are not trusted), for the
// hint: a covered one, else a flagged one (a flag in the wrong place); among
// them the nearest to (perto_coluna, perto_linha), the first in column-major
// order on a tie. False when the solver decides no such cell.
bool procura_segura(const posicao &p, int perto_coluna, int perto_linha, int &coluna, int &linha);
