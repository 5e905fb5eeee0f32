// SPDX-License-Identifier: MIT
// libFuzzer target, single images: any bytes through the sized memory loader
// (the file and datafile loaders share every step after the byte source).
#include "fuzz_comum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_prepara(size);
  PALETTE pal;
  BITMAP *bmp = load_gif_memory_sized(data, size, (size & 8) ? pal : NULL);
  if (bmp) destroy_bitmap(bmp);
  return 0;
}
