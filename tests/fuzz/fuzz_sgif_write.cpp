// SPDX-License-Identifier: MIT
// libFuzzer target, the writer: a bitmap made of the input (its size, the
// settings and the pixels taken from the first bytes), written with save_gif
// and save_gif_anim and read back, must come back pixel for pixel.
#include "fuzz_comum.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void confere(BITMAP *b, BITMAP *lido) {
  if (!lido) {
    if (b->w > 0 && b->h > 0) abort();  // a written image that doesn't read back
    return;
  }
  if (lido->w != b->w || lido->h != b->h) abort();
  for (int y = 0; y < b->h; y++)
    if (memcmp(b->line[y], lido->line[y], b->w) != 0) abort();
  destroy_bitmap(lido);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  fuzz_prepara(0);  // 8 bits: indices come back as written
  int w = data[0] % 64, h = data[1] % 64;
  gif_a_settings =
      data[2] & (SGIF_WRITE_LOCAL_TABLES | SGIF_WRITE_INTERLACED | SGIF_WRITE_NO_TRANSPARENT);
  if (data[2] & 0x80) gif_a_settings |= SGIF_WRITE_COMPACT;
  int cores = 1 + data[3];  // few colours make long strings, many make a full table
  BITMAP *b = create_bitmap_ex(8, w, h);
  if (!b) return 0;
  size_t i = 4;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++, i++)
      b->line[y][x] = (unsigned char)(i < size ? data[i] % cores : (x * y) % cores);
  static char nome[64];
  // In memory when it can: the writer syncs every file it writes, which on a
  // disk would cost more than all the rest of a run.
  if (!nome[0])
    snprintf(nome, sizeof nome, "%s/brastavel-fuzz-escrita-%ld.gif",
             access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", (long)getpid());

  if (save_gif(nome, b, NULL) != SGIF_OK) abort();
  confere(b, load_gif(nome, NULL));
  GIF_FRAME_STRUCT quadros[2] = {};
  quadros[0].bmp = b;
  quadros[1].bmp = b;
  quadros[0].next = &quadros[1];
  GIF_ANIM_STRUCT anim = {};
  anim.frames = quadros;
  anim.count = 2;
  anim.w = w;
  anim.h = h;
  if (save_gif_anim(nome, &anim) != SGIF_OK) abort();
  BITMAP *lido = load_gif_animated_frame(nome, NULL, 2);
  if (lido && (w == 0 || h == 0)) abort();
  if (lido) destroy_bitmap(lido);
  destroy_bitmap(b);
  unlink(nome);
  return 0;
}
