// SPDX-License-Identifier: MIT
// Pictures drawn at another size than they were made: nearest neighbour, so a
// pixel-art picture keeps its hard edges and its own colours (no pixel of the
// result is a colour the source does not have).
#pragma once

#include <allegro.h>

// The pixel of a source run of `origem` pixels that destination pixel `d` of a
// run of `destino` pixels shows: the one under its centre, so both ends of the
// run are treated alike. Takes 0 <= d < destino, both runs at least 1.
int pixel_de_origem(int d, int origem, int destino);

// A new bitmap of w x h (w, h >= 1) at the depth of `origem`, each pixel the
// one of `origem` under its centre (`pixel_de_origem` on each axis). The
// caller owns it. At the source's own size it is an exact copy.
BITMAP *reamostra(BITMAP *origem, int w, int h);

// The window shows the back buffer `n` times larger (n >= 1), each pixel an
// n x n block of its colour. Copies the w x h area at (x, y) of `origem` so
// magnified to (x * n, y * n) of `destino`. Both are memory bitmaps of the same
// depth; the area lies inside `origem` and its magnified image inside `destino`.
void amplia_regiao(BITMAP *origem, BITMAP *destino, int x, int y, int w, int h, int n);
