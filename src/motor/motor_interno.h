// SPDX-License-Identifier: MIT
// What the engine's two source files share, and nobody else uses.
#pragma once

#include <allegro.h>

// Puts `novo` in `campo`, releasing the bitmap that was there.
inline void troca(BITMAP *&campo, BITMAP *novo) {
  if (campo != NULL) destroy_bitmap(campo);
  campo = novo;
}
