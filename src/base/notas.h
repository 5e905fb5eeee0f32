// SPDX-License-Identifier: MIT
// What the player must be told: every note goes to standard error in full, as
// it always has, and a short caption of it waits for the window, where a
// player who started the game from the desktop's menu would otherwise never
// see it. The shell shows the captions on the panel, the most important
// first; a start that cannot go on shows its note in a window of its own.
#pragma once

#include <string>
#include <vector>

namespace notas {

// How much the player stands to lose by missing the note: the order in which
// the window shows them.
enum peso {
  INFORMA = 0,   // done for the player (old files copied, a kept score stored)
  IGNORADO = 1,  // something the player set or kept was not taken as it was
  PERDA = 2,     // something was not kept (not saved, set aside as damaged)
  FATAL = 3,     // the game cannot go on
};

// The caption for the window: two short lines in capitals (each fits the
// clock's width in the library's font), and the full text stderr had.
struct nota {
  peso importancia;
  std::string linha1, linha2;
  std::string texto;
};

// Characters (not bytes: the captions are UTF-8) of a caption's line that fit
// where it is shown.
constexpr size_t MAX_LINHA = 26;

// Writes "brastavel: <texto>" and a newline to stderr, and keeps the caption
// `linha1` / `linha2` (cut to MAX_LINHA) for the window. A caption already
// waiting is not kept twice (a save failing at every act is one note).
void diz(peso importancia, const char *linha1, const char *linha2, const char *formato, ...)
    __attribute__((format(printf, 4, 5)));

// The captions waiting, taken: the most important first, in the order they
// came within one weight.
std::vector<nota> toma();

// Whether a caption of at least `importancia` is waiting (not taken).
bool ha(peso importancia);

}  // namespace notas
