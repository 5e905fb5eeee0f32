// SPDX-License-Identifier: MIT
// libFuzzer target, one frame at a time: any bytes, as a file, through the
// frame loader (frame n from the input's size) and the callback loader.
#include "fuzz_comum.h"

static int descarta(GIF_FRAME_STRUCT *f) {
  destroy_bitmap(f->bmp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_prepara(size);
  const char *nome = fuzz_ficheiro(data, size);
  PALETTE pal;
  int n = (size & 8) ? 1000000 : 1 + (int)(size % 4);
  BITMAP *bmp = load_gif_animated_frame(nome, (size & 16) ? pal : NULL, n);
  if (bmp) destroy_bitmap(bmp);
  load_gif_animated_call(nome, descarta);
  return 0;
}
