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

// ---------------------------------------------------------------------------
// Animations

// One composed frame: the whole logical screen as it looks while the frame
// shows, in the colour depth current at load time (owned by the frame).
struct GIF_FRAME_STRUCT {
  BITMAP *bmp;
  RGB pal[256];             // palette in force for this frame (6-bit components)
  unsigned short delay;     // how long it shows, in hundredths of a second
  GIF_FRAME_STRUCT *next;   // NULL for the last frame
};

// An animation: owns its frame records and their bitmaps.
struct GIF_ANIM_STRUCT {
  GIF_FRAME_STRUCT *frames; // first frame; NULL when the stream held no image
  int background;           // background colour index of the logical screen
  int w, h;                 // logical screen size
  int count;                // number of frames
  char has_global_palette;  // 1 when the stream had a global colour table
  int time;                 // clock of get_gifa_framet, in milliseconds
};

// The object made by load_gif_datafile: the first image (owned) and its palette.
struct GIF_IMAGE_STRUCT {
  BITMAP *bmp;
  RGB pal[256];
};

// Option bits, 0 at start; the module only reads it. Set it before a call.
//   1  canvas fills of the animation loaders (the first fill and disposal 2) use
//      the mask colour instead of the background colour;
//   2  the writer gives each image a local colour table instead of one global table;
//   4  the writer writes images interlaced;
//   8  the writer marks no transparent colour (else index 0 is transparent);
//   (gif_a_settings >> 3) & 0xFF: the background index the writer puts in the
//      logical screen descriptor (bit 3 thus serves both meanings).
extern int gif_a_settings;

// ---------------------------------------------------------------------------
// Writing

// Writes `bmp` as a GIF89a file: an 8-bit image with a 256-entry colour table
// made from `pal` (NULL: Allegro's default_palette), minimum code size 8, a
// graphic control extension with delay 0. A bitmap that isn't 8-bit is first
// reduced to 8 bits through `pal` (each colour to the nearest entry). 0 when
// written; -1 when `bmp` is NULL, larger than 65535 in either direction, or the
// file can't be created. Write errors of the file are not detected.
int save_gif(const char *filename, BITMAP *bmp, RGB *pal);

// Writes every frame of `anim` in order, each with its delay, against one
// global colour table made from the first frame's palette (or, with
// gif_a_settings & 2, each with its own palette as a local table). Frames are
// reduced to 8 bits through their own palettes. No looping extension and no
// disposal method are written. 0 when written; -1 when `anim` is NULL, its
// screen or a frame is larger than 65535, or the file can't be created.
int save_gif_anim(const char *filename, GIF_ANIM_STRUCT *anim);
