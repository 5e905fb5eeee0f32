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

// Results of the functions that return an int.
enum {
  SGIF_OK = 0,
  SGIF_FAILED = -1,
};

// Bounds of every reading call: BOUNDS_PLACEHOLDER
#ifndef SGIF_MAX_BYTES
#define SGIF_MAX_BYTES (192LL << 20)
#endif
#ifndef SGIF_MAX_WORK
#define SGIF_MAX_WORK (1LL << 31)
#endif
#ifndef SGIF_WORK_PER_BYTE
#define SGIF_WORK_PER_BYTE 4096LL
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
enum {
  SGIF_MASK_FILL = 1,
  SGIF_WRITE_LOCAL_TABLES = 2,
  SGIF_WRITE_INTERLACED = 4,
  SGIF_WRITE_NO_TRANSPARENT = 8,
  SGIF_WRITE_BACKGROUND_SHIFT = 3,
};

// Composition. Each image is drawn onto a canvas of the logical screen at its
// position (transparent pixels leave the canvas showing), the canvas is copied
// into the frame's snapshot, then the image's disposal method applies: 2 fills
// the image's own rectangle with the background colour (with the mask colour
// when the background index is 0 or the transparent one, or gif_a_settings & 1);
// 3 restores that rectangle as it was before the image was drawn; others keep
// it. The canvas starts filled the same way. The mask colour is 0 when 8-bit
// images load at 8 bits, else magenta. Snapshots are in the current colour depth.

// Every image of the GIF file as an animation (caller frees it with free_gifa);
// NULL when the file can't be opened or isn't a GIF. A stream with no image, or
// whose logical screen is empty or past SGIF_MAX_PIXELS, gives no frames. A
// stream that breaks off gives the frames read until then.
GIF_ANIM_STRUCT *load_gif_animated(const char *filename);

// As load_gif_animated from a complete GIF stream in memory (no length: see
// load_gif_memory).
GIF_ANIM_STRUCT *load_gif_animated_memory(void *data);

// As load_gif_animated from the `size` bytes at `data`; never reads past them.
GIF_ANIM_STRUCT *load_gif_animated_memory_sized(const void *data, size_t size);

// Reads the file's animation and calls `callback` once per frame, in order.
// Each frame's bitmap belongs to the callback from its call on; the frame
// record is freed afterwards and must not be kept. 0 on success; -1 when the
// file can't be opened, isn't a GIF or the animation can't be built.
int load_gif_animated_call(const char *filename, int (*callback)(GIF_FRAME_STRUCT *));

// The snapshot of frame n (from 1) of the file, or of its last frame when it
// has fewer; NULL for n <= 0, a file that can't be opened, isn't a GIF or holds
// no image. `pal` (may be NULL) receives the palette in force at that frame.
BITMAP *load_gif_animated_frame(const char *filename, RGB *pal, int n);

// Destroys every frame's bitmap and frees the frames and `anim`; NULL is allowed.
void free_gifa(GIF_ANIM_STRUCT *anim);

// Advances the animation's clock by `ms` milliseconds and returns the frame
// showing then (each frame shows for delay x 10 ms; past the end the clock
// starts a new cycle). NULL for an animation without frames or NULL.
GIF_FRAME_STRUCT *get_gifa_framet(GIF_ANIM_STRUCT *anim, int ms);

// The bitmap of get_gifa_framet(anim, ms); NULL when there is none.
BITMAP *get_gifa_bitmapt(GIF_ANIM_STRUCT *anim, int ms);

// Frame n counted from 0; NULL when n < 0 or n >= count.
GIF_FRAME_STRUCT *get_gifa_framen(GIF_ANIM_STRUCT *anim, int n);

// The bitmap of frame n; NULL when there is no such frame.
BITMAP *get_gifa_bitmapn(GIF_ANIM_STRUCT *anim, int n);

// Allegro datafile object hooks (the module registers none). The loaders read
// the GIF stream from `f`, positioned at the object's data, and neither open
// nor close it; `size` is only tested for 0, which gives NULL.
// load_gif_anim_datafile gives a GIF_ANIM_STRUCT*; load_gif_datafile a
// GIF_IMAGE_STRUCT* holding the first image and its palette (NULL when there is
// no image). The destroyers free those objects; NULL is allowed.
void *load_gif_anim_datafile(PACKFILE *f, long size);
void *load_gif_datafile(PACKFILE *f, long size);
void destroy_gif_anim_datafile(void *anim);
void destroy_gif_datafile(void *image);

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
