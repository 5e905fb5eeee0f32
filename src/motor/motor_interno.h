// SPDX-License-Identifier: MIT
// What the engine's source files share, and nobody else uses.
#pragma once

#include <allegro.h>

// Puts `novo` in `campo`, releasing the bitmap that was there.
inline void troca(BITMAP *&campo, BITMAP *novo) {
  if (campo != NULL) destroy_bitmap(campo);
  campo = novo;
}

// The blender colours of the lit drawings (draw_lit_sprite): the cells' red
// glow and yellow flash, the buttons' hover glow and pressed look.
inline void blender_vermelho() { set_add_blender(255, 10, 10, 0); }
inline void blender_amarelo() { set_add_blender(100, 100, 10, 0); }
inline void blender_brilho() { set_add_blender(100, 100, 100, 0); }
inline void blender_premido() { set_difference_blender(0, 60, 170, 0); }

// Two lines of capitals in the library's own font, centred on `b` at (x, y)
// over `largura` pixels, where the clock's background leaves room above its
// unit names: the notices' words, for a notice the set lacks and for a note
// made at run time.
void escreve_aviso(BITMAP *b, int x, int y, int largura, const char *linha1, const char *linha2);
