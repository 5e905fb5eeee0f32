// SPDX-License-Identifier: MIT
// libFuzzer target, animations: any bytes through the sized memory loader of
// animations, then the frame lookups.
#include "fuzz_comum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_prepara(size);
  GIF_ANIM_STRUCT *anim = load_gif_animated_memory_sized(data, size);
  if (anim) {
    get_gifa_framet(anim, (int)size * 7);
    get_gifa_framen(anim, (int)(size % 5));
    free_gifa(anim);
  }
  return 0;
}
