// SPDX-License-Identifier: MIT
#include "reamostra.h"

#include <stdint.h>
#include <string.h>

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

// Each row is widened once and its copies made with memcpy: the work is one
// write per shown pixel, so the cost grows with the shown area and no more.
void amplia_regiao(BITMAP *origem, BITMAP *destino, int x, int y, int w, int h, int n) {
  const size_t bpp = static_cast<size_t>(bitmap_color_depth(origem) + 7) / 8;
  const size_t largura = static_cast<size_t>(w) * n * bpp;
  for (int j = y; j < y + h; j++) {
    const unsigned char *de = origem->line[j] + x * bpp;
    unsigned char *para = destino->line[j * n] + x * n * bpp;
    if (bpp == 2) {
      const uint16_t *d = reinterpret_cast<const uint16_t *>(de);
      uint16_t *p = reinterpret_cast<uint16_t *>(para);
      for (int i = 0; i < w; i++)
        for (int k = 0; k < n; k++) *p++ = d[i];
    } else {
      unsigned char *p = para;
      for (int i = 0; i < w; i++)
        for (int k = 0; k < n; k++, p += bpp) memcpy(p, de + i * bpp, bpp);
    }
    for (int k = 1; k < n; k++) memcpy(destino->line[j * n + k] + x * n * bpp, para, largura);
  }
}
