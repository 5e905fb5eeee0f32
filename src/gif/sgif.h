// SPDX-License-Identifier: MIT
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
// Safety: the readers take files from anywhere. No input makes them read or
// write out of bounds, loop without end or leak, and every reading call keeps
// within the bounds below. The sized memory loaders never read past
// data + size; the unsized ones read until the stream says it is done (see
// each of them).
//
// How the readers take a stream:
// - An image of zero width or height is skipped with its data, as if it were
//   not there (its local colour table still enters the palette).
// - An image's data ends at its end code; the sub-blocks after it, up to the
//   empty one, are skipped as data: bytes in them never start a block.
// - Data that ends early (an empty sub-block, or the end of the source, before
//   the end code, even inside a sub-block) produces every pixel its whole codes
//   give (a code whose last bits are missing gives none); no pixel is invented
//   for the rest. Those pixels are index 0 in an 8-bit single image (its colour 0,
//   or transparent when the image has a transparent colour), and in a frame of
//   an animation they are not drawn: the canvas shows through.
//
// File names: every reader that takes one opens a file of the file system as
// it is named; a name that is no such file and holds a '#' is opened as
// Allegro's pack_fopen opens it, so an object of a datafile
// ("pictures.dat#BUTTON", "a.dat#dir/obj") or data appended to the program
// ("#") reads as a GIF file too.
#pragma once

#include <allegro.h>

#include <stddef.h>

// Results of the functions that return an int.
enum {
  SGIF_OK = 0,
  SGIF_FAILED = -1,
};

// Bounds of every reading call (every loader below, file or memory, single,
// animated, one frame or callback, at any colour depth). Each is charged
// before the work it pays for; when one would be passed the call stops there.
//
// Memory: the bitmaps and buffers a call holds at once (canvas, the image
// being decoded, its frame's saved rectangle, snapshots not yet handed out)
// never pass SGIF_MAX_BYTES, 200 MiB. Snapshots handed to a callback no longer
// count; those of an animation's list do.
//
// Work: every byte written to a bitmap or buffer counts one unit, every byte of
// a bitmap or buffer newly allocated counts 12 more (fresh pages cost that much
// more on first touch), every pixel decoded 2. A call may spend SGIF_MAX_WORK
// (2^31) units plus SGIF_WORK_PER_BYTE (4096) per byte it reads. Measured on
// the development machine (bench_sgif_limites): any file of a few KB finishes
// within 0.7 s of processor time and 220 MB of peak memory, at 8, 16 and 32
// bits per pixel.
//
// What larger legitimate GIFs may cost, and where they stop:
// - A single image loads when its bitmap at the load depth (plus, other than
//   8-bit, a byte per pixel while decoding) fits in 200 MiB and its work in the
//   allowance: 8192 x 8192 at 8 bits, and at 16 bits unless its data is only a
//   few KB; about 6000 x 6000 at 32 bits. Larger ones give NULL.
// - An animation pays its canvas and every frame's snapshot (the whole logical
//   screen each). The list ends before the first frame the memory can't hold
//   (at 640 x 480 and 32 bits, 130 to 170 frames); the frame loader holds the
//   canvas alone and the callback loader one snapshot at a time, so long
//   animations can be read through them, costing time in proportion to their
//   size (at most about 1.5 s per MB of file on the development machine).
// A build may lower the bounds by defining the macros (the fuzz targets do).
#ifndef SGIF_MAX_BYTES
#define SGIF_MAX_BYTES (200LL << 20)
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
// opened, isn't a GIF, holds no image of non-zero size, or its image is past
// the bounds above. When `pal` is not NULL it receives the image's palette, in
// which the transparent colour's entry is a copy of entry 0 (so the image, whose
// transparent pixels and colour-0 pixels were swapped, looks unchanged). A file
// that ends inside the image data gives the image decoded so far.
BITMAP *load_gif(const char *filename, RGB *pal);

// As load_gif, from a GIF stream in memory at `data` (NULL gives NULL). It has
// no length, so the stream must be complete in this sense: the signature and
// screen descriptor, then either the trailer (0x3B) or blocks up to the first
// image of non-zero size with the whole of its data, up to and including the
// empty sub-block that ends it. Nothing after that is read. A stream cut short
// makes it read past its end: prefer load_gif_memory_sized for data from
// anywhere.
BITMAP *load_gif_memory(void *data, RGB *pal);

// As load_gif, from the `size` bytes at `data`; never reads past them. A stream
// cut short behaves as a file that ends there.
BITMAP *load_gif_memory_sized(const void *data, size_t size, RGB *pal);

// Whether the `size` bytes at `data` are a whole GIF stream, checked without
// decoding: the signature, the screen descriptor and its table, then every
// block walked through to the trailer, at least one image among them. The
// readers above decode what a damaged stream has; this tells a caller that
// needs the whole picture (a program's own artwork) that it has not got it.
// Returns NULL when whole, else why not: "not a GIF file", "cut short",
// "garbage in it" (a byte that starts no block) or "no picture in it". Never
// reads past `size`; allocates nothing.
const char *gif_damage(const void *data, size_t size);

// ---------------------------------------------------------------------------
// Animations

// One composed frame: the whole logical screen as it looks while the frame
// shows, in the colour depth current at load time (owned by the frame).
struct GIF_FRAME_STRUCT {
  BITMAP *bmp;
  RGB pal[256];            // palette in force for this frame (6-bit components)
  unsigned short delay;    // how long it shows, in hundredths of a second
  GIF_FRAME_STRUCT *next;  // NULL for the last frame
};

// An animation: owns its frame records and their bitmaps.
struct GIF_ANIM_STRUCT {
  GIF_FRAME_STRUCT *frames;  // first frame; NULL when the stream held no image
  int background;            // background colour index of the logical screen
  int w, h;                  // logical screen size
  int count;                 // number of frames
  char has_global_palette;   // 1 when the stream had a global colour table
  int time;                  // clock of get_gifa_framet, in milliseconds
};

// The object made by load_gif_datafile: the first image (owned) and its palette.
struct GIF_IMAGE_STRUCT {
  BITMAP *bmp;
  RGB pal[256];
};

// Option bits, 0 at start; the module only reads it. Set it before a call.
//   SGIF_MASK_FILL: canvas fills of the animation loaders (the first fill and
//      disposal 2) use the mask colour instead of the background colour;
//   SGIF_WRITE_LOCAL_TABLES: the writer gives each image a local colour table
//      instead of one global table;
//   SGIF_WRITE_INTERLACED: the writer writes images interlaced;
//   SGIF_WRITE_NO_TRANSPARENT: the writer marks no transparent colour (else
//      index 0 is transparent);
//   (gif_a_settings >> SGIF_WRITE_BACKGROUND_SHIFT) & 0xFF: the background
//      index the writer puts in the logical screen descriptor (bit 3 thus
//      serves both this and SGIF_WRITE_NO_TRANSPARENT);
//   SGIF_WRITE_COMPACT: the writers (single and animated) send a clear code
//      and start the string table afresh each time it fills, as most encoders
//      do, and give each image the smallest minimum code size its values
//      allow (2 for a picture of two colours); save_gif's colour table then
//      holds only the colours up to the highest index the picture uses, and
//      a stream's tables as many as it is told. Pictures with much fine
//      detail (photographs, dithering) and pictures of few colours come out
//      markedly smaller, and faster. Without it the full table is kept to the
//      end of the image, the tables have 256 entries and the minimum code
//      size is 8: the files are byte for byte those of earlier versions.
extern int gif_a_settings;
enum {
  SGIF_MASK_FILL = 1,
  SGIF_WRITE_LOCAL_TABLES = 2,
  SGIF_WRITE_INTERLACED = 4,
  SGIF_WRITE_NO_TRANSPARENT = 8,
  SGIF_WRITE_BACKGROUND_SHIFT = 3,
  SGIF_WRITE_COMPACT = 1 << 11,
};

// Composition. Each image is drawn onto a canvas of the logical screen at its
// position, clipped to it (transparent pixels, and pixels its data never
// reached, leave the canvas showing); the frame's snapshot is the canvas as it
// then looks. Before the next image is drawn, the image's disposal method
// applies: 2 fills the image's own rectangle with the background colour (with
// the mask colour when the background index is 0 or the transparent one, or
// gif_a_settings & SGIF_MASK_FILL); 3 restores that rectangle as it was before
// the image was drawn; others keep it. The canvas starts filled the same way.
// The mask colour is 0 when 8-bit images load at 8 bits, else magenta.
// Snapshots are in the current colour depth.

// Every image of the GIF file as an animation (caller frees it with free_gifa);
// NULL when the file can't be opened, isn't a GIF or no memory is left for the
// frame records. A stream with no image, or whose logical screen is empty or
// past the bounds, gives no frames. A stream that breaks off, or whose next
// frame the bounds can't cover, gives the frames read until then.
GIF_ANIM_STRUCT *load_gif_animated(const char *filename);

// As load_gif_animated from a GIF stream in memory. It has no length, so the
// stream must be complete in this sense: it ends with the trailer (0x3B) after
// the data of its last image, and the loader reads up to the trailer (or stops
// before, where the bounds stop it). A stream that lacks only its trailer is
// not complete: the loader reads on past its end looking for the next block.
// Prefer load_gif_animated_memory_sized for data from anywhere.
GIF_ANIM_STRUCT *load_gif_animated_memory(void *data);

// As load_gif_animated from the `size` bytes at `data`; never reads past them.
GIF_ANIM_STRUCT *load_gif_animated_memory_sized(const void *data, size_t size);

// Reads the file's animation and calls `callback` once per frame, in order,
// as soon as each frame is complete (so only one snapshot is held at a time).
// Each frame's bitmap belongs to the callback from its call on; the frame
// record lives only for the call and must not be kept. SGIF_OK once the
// header was read (the frames the bounds allowed were handed out);
// SGIF_FAILED when the file can't be opened or isn't a GIF.
int load_gif_animated_call(const char *filename, int (*callback)(GIF_FRAME_STRUCT *));

// The snapshot of frame n (from 1) of the file, or of its last frame when it
// has fewer (or the bounds stop before it); NULL for n <= 0, a file that can't
// be opened, isn't a GIF or holds no image. Only the canvas is kept while
// skipping to frame n. `pal` (may be NULL) receives the palette in force at
// that frame.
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

// How the writer fails: the file is written under a temporary name beside
// `filename` and takes its name only once every byte reached the disk, so a
// failed call leaves no empty or partial file, and an older file of that name
// as it was. (Where the directory takes no new name from us, the file is
// written in place and removed on failure.)

// Writes `bmp` as a GIF89a file: an 8-bit image with a 256-entry colour table
// made from `pal` (NULL: Allegro's default_palette), minimum code size 8, a
// graphic control extension with delay 0. A bitmap that isn't 8-bit is first
// reduced to 8 bits through `pal` (each colour to the nearest entry). A bitmap
// of zero width or height gives an image with no pixels. SGIF_OK when written;
// SGIF_FAILED when `bmp` is NULL or larger than 65535 in either direction,
// when the file can't be created or a write fails (a full disk, an I/O error),
// or when no memory is left for the reduction or the encoder.
int save_gif(const char *filename, BITMAP *bmp, RGB *pal);

// Writes every frame of `anim` in order, each with its delay, against one
// global colour table made from the first frame's palette (or, with
// SGIF_WRITE_LOCAL_TABLES, each with its own palette as a local table). Frames
// are reduced to 8 bits through their own palettes; frames without a bitmap
// are passed over. No looping extension and no disposal method are written.
// SGIF_OK when written; SGIF_FAILED when `anim` is NULL, its screen or any
// frame's bitmap is larger than 65535 in either direction, or for the
// failures of save_gif (no frame is ever dropped from a file said written).
int save_gif_anim(const char *filename, GIF_ANIM_STRUCT *anim);

// An animation written one frame at a time, each frame only the rectangle of
// the screen that changed since the one before (a replay, a screen
// recording), so that a long animation costs no more than what moves in it.
// The file is written as save_gif_anim writes its frames (gif_a_settings
// applies the same way), against one palette, and each frame is left in
// place for the next to draw over (disposal method 1).
struct GIF_STREAM;

// Starts the file: a `w` x `h` logical screen and the colour table `pal`
// (NULL: Allegro's default_palette), of which the first `colours` entries
// are used (with SGIF_WRITE_COMPACT the table written holds only as many as
// they need, rounded up to a power of two; else always 256). NULL when the
// size is empty or larger than 65535, or the file or the encoder's index
// can't be made.
GIF_STREAM *gif_stream_open(const char *filename, int w, int h, const RGB *pal, int colours = 256);

// Writes the rectangle (x, y, w, h) of the 8-bit bitmap `bmp` (the whole
// screen, its pixels indexes of the stream's palette, or of `local_pal`) as
// the next frame, at (x, y) on the screen, shown for `delay` hundredths of a
// second (held to 0..65535). `local_pal` (NULL for none) is written as the
// frame's own colour table: a frame whose colours the stream's palette lacks.
// `transparent` (0 to 255; -1 for none) is the index whose pixels leave what
// the frames before drew (the pixels a frame does not change, which then
// cost almost nothing); when it is given, gif_a_settings' transparency is not
// looked at for this frame. `local_colours` is the number of `local_pal`'s
// entries used, as `colours` of gif_stream_open. SGIF_FAILED for a
// bitmap that isn't 8-bit, a rectangle that is empty or leaves the bitmap or the screen, or a
// failed write; the stream then takes no more frames and its file will not be kept.
int gif_stream_frame(GIF_STREAM *s, BITMAP *bmp, int x, int y, int w, int h, int delay,
                     const RGB *local_pal = NULL, int transparent = -1, int local_colours = 256);

// Ends the file and frees the stream. SGIF_OK when every frame was written
// and the file reached the disk (it takes its name only then, as with
// save_gif); SGIF_FAILED otherwise, no file left. NULL gives SGIF_FAILED.
int gif_stream_close(GIF_STREAM *s);
