// libFuzzer target: any bytes through the sized memory loaders, single image
// and animation, at 8 and 16 bits (the size's parity chooses) and with the
// mask-fill setting on or off (the size's second bit).
#include "sgif.h"

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static bool ready = [] {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    return true;
  }();
  (void)ready;
  set_color_depth((size & 1) ? 16 : 8);
  gif_a_settings = (size & 2) ? 1 : 0;
  PALETTE pal;
  BITMAP *bmp = load_gif_memory_sized(data, size, pal);
  if (bmp) destroy_bitmap(bmp);
  GIF_ANIM_STRUCT *anim = load_gif_animated_memory_sized(data, size);
  if (anim) {
    get_gifa_framet(anim, (int)size * 7);
    free_gifa(anim);
  }
  return 0;
}
