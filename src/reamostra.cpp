#include "reamostra.h"

int pixel_de_origem(int d, int origem, int destino) {
  // Centre of destination pixel d is (d + 1/2) / destino of the run.
  return static_cast<int>((2LL * d + 1) * origem / (2LL * destino));
}

BITMAP *reamostra(BITMAP *origem, int w, int h) {
  BITMAP *b = create_bitmap_ex(bitmap_color_depth(origem), w, h);
  if (b == NULL) return NULL;
  for (int y = 0; y < h; y++) {
    int sy = pixel_de_origem(y, origem->h, h);
    for (int x = 0; x < w; x++)
      putpixel(b, x, y, getpixel(origem, pixel_de_origem(x, origem->w, w), sy));
  }
  return b;
}
