// SPDX-License-Identifier: MIT
// What the GIF module's fuzz targets share: Allegro without a display, and the
// colour depth and settings taken from the input, so every target meets 8, 16
// and 32 bits and both canvas fills.
#pragma once

#include "sgif.h"

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

inline void fuzz_prepara(size_t size) {
  static bool pronto = [] {
    set_uformat(U_UTF8);
    install_allegro(SYSTEM_NONE, &errno, atexit);
    return true;
  }();
  (void)pronto;
  static const int profundidades[] = {8, 16, 32};
  set_color_depth(profundidades[size % 3]);
  set_color_conversion(COLORCONV_TOTAL);
  gif_a_settings = (size & 4) ? SGIF_MASK_FILL : 0;
}

// A file holding the input, for the loaders that read files; one per process.
inline const char *fuzz_ficheiro(const uint8_t *data, size_t size) {
  static char nome[64];
  if (!nome[0]) snprintf(nome, sizeof nome, "/tmp/brastavel-fuzz-%ld.gif", (long)getpid());
  FILE *f = fopen(nome, "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
  return nome;
}
