// GIF image module: reading GIF streams (87a and 89a) from files or memory into
// Allegro bitmaps, reading animated GIFs into lists of composed frames, and
// writing single and animated GIF files.
//
// Palettes are Allegro palettes of 256 entries with 6-bit components (0 to 63):
// each 8-bit component of a file is stored divided by 4. Entries a file does not
// give keep what the palette held. Every bitmap the module returns belongs to the
// caller. The module is for one thread at a time: loading and writing change
// Allegro's current palette (and, when writing, its rgb_map) for a moment.
//
// Safety: the readers take files from anywhere. No input makes them read or write
// out of bounds, loop without end or leak. The sized memory loaders never read
// past data + size; the unsized ones trust the caller to hand over a complete
// GIF stream (one that reaches an image descriptor or the trailer).
#pragma once

#include <allegro.h>

#include <stddef.h>

// Largest number of pixels (width x height) of any one bitmap the readers make:
// a decoded image, and the canvas and snapshots of an animation. An image or
// logical screen past it gives no bitmap (the single-image loaders return NULL;
// an animation ends before it). 2^26 pixels is 8192 x 8192, far above any real
// GIF picture, and at most 256 MB at 32 bits per pixel.
#ifndef SGIF_MAX_PIXELS
#define SGIF_MAX_PIXELS (1L << 26)
#endif

// ---------------------------------------------------------------------------
// Single images

// The first image of the GIF file `filename`, converted to the depth in which
// Allegro loads 8-bit images (_color_load_depth(8, 0)): an 8-bit bitmap whose
// transparent pixels hold index 0, or a bitmap of the current colour depth whose
// transparent pixels hold magenta (255, 0, 255). NULL when the file can't be
// opened, isn't a GIF, holds no image, or its image is empty or past
// SGIF_MAX_PIXELS. When `pal` is not NULL it receives the image's palette, in
// which the transparent colour's entry is a copy of entry 0 (so the image, whose
// transparent pixels and colour-0 pixels were swapped, looks unchanged). A file
// that ends inside the image data gives the image decoded so far.
BITMAP *load_gif(const char *filename, RGB *pal);

// As load_gif, from a complete GIF stream in memory at `data` (NULL gives NULL).
// It has no length: a stream cut short makes it read past its end. Prefer
// load_gif_memory_sized for data from anywhere.
BITMAP *load_gif_memory(void *data, RGB *pal);

// As load_gif, from the `size` bytes at `data`; never reads past them. A stream
// cut short behaves as a file that ends there.
BITMAP *load_gif_memory_sized(const void *data, size_t size, RGB *pal);
