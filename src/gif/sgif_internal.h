// SPDX-License-Identifier: MIT
// GIF module, inside: what its files share (the format's bytes, the stream
// and LZW records, the byte sources, the LZW decoder and the budgets). Not
// installed and not for users of the module: they include sgif.h.
//
// Files: sgif.cpp (sources, headers, palettes, image descriptors, the single
// image loaders), sgif_lzw.cpp (LZW decoding, pixel placement), sgif_anim.cpp
// (animations), sgif_write.cpp (the writer), sgif_budget.cpp (the bounds of a
// reading call).
#pragma once

#include "sgif.h"

#include <allegro/internal/aintern.h>  // _color_load_depth

#include <stdint.h>

// ---------------------------------------------------------------------------
// The format's bytes

// Block introducers and the trailer.
const int GIF_EXTENSION = 0x21;
const int GIF_IMAGE_SEPARATOR = 0x2C;
const int GIF_TRAILER = 0x3B;
// Extension labels.
const int GIF_LABEL_GRAPHIC_CONTROL = 0xF9;
// Logical screen and image descriptor packed bytes.
const int GIF_HAS_COLOR_TABLE = 0x80;   // a colour table follows
const int GIF_INTERLACED = 0x40;        // image descriptor only
const int GIF_COLOR_RESOLUTION = 0x70;  // screen descriptor: 8 bits per primary
const int GIF_TABLE_SIZE = 0x07;        // the table has 2^(field + 1) entries
// Graphic control extension.
const int GCE_BLOCK_SIZE = 4;
const int GCE_TRANSPARENT = 0x01;
const int GCE_DISPOSAL_SHIFT = 2;
const int GCE_DISPOSAL_MASK = 7;
// Disposal methods.
const int DISPOSE_BACKGROUND = 2;
const int DISPOSE_PREVIOUS = 3;

// Codes are at most 12 bits wide; no string is longer than the table. The
// decoder copies strings in pieces that may write this many bytes past them.
const int LZW_BITS = 12;
const int LZW_LONGEST_STRING = 1 << LZW_BITS;
const int LZW_COPY_SLACK = 64;
// The room a fast copy of any string needs.
const long LZW_ROOM = LZW_LONGEST_STRING + LZW_COPY_SLACK;

// ---------------------------------------------------------------------------
// Records

// The whole state of one GIF stream being read or written; zeroed at the start
// of every call.
struct GIF_DATA_STRUCT {
  BITMAP *bmp;               // frame loader: the snapshot; writer: the bitmap written
  unsigned char block[256];  // current data sub-block
  unsigned short delay;      // of the last graphic control extension
  unsigned short screen_w, screen_h;
  unsigned char screen_flags;
  unsigned char background;
  unsigned char transparent;
  unsigned char has_transparent;
  int pixel_count;  // writer: pixels fetched
  unsigned short min_code_size;
  unsigned char interlaced;
  unsigned char disposal;
  unsigned short left, top, width, height;
  unsigned char code_bits;
  PACKFILE *file;
  const unsigned char *mem;      // memory source, used when file is NULL
  const unsigned char *mem_end;  // one past a sized memory source; NULL: unsized
  unsigned char at_end;          // a read went past the end of the source
  unsigned char data_ended;      // the current image's sub-blocks have ended
  long long bytes_read;          // reading: bytes taken from the source
  long long bytes_left;          // reading: bitmap memory the call may still take
  long long work_spent;          // reading: pixel work done (see SGIF_MAX_WORK)
};

// The counters of the writer's LZW table with its bit buffer; the reader
// takes only block_len from it (its code loop keeps its own state). The
// strings themselves live elsewhere: the decoder keeps them as positions in
// its output, the writer looks them up in its own index.
struct LZW_STRUCT {
  unsigned short added;     // entries added since the last reset
  unsigned short eoi_code;  // codes up to it are single bytes
  unsigned short max_code;  // highest table index
  unsigned int bit_buffer;  // least significant bit first
  signed char bit_count;
  int code_size;               // current code width
  unsigned short block_len;    // reader: length of the first data sub-block
  unsigned short block_count;  // writer: bytes in block
  struct LZW_INDEX *index;     // writer: (prefix, value) -> code; NULL when reading
};

// What a step of reading a stream found.
enum GIF_READ {
  READ_OK,       // what was looked for was read
  READ_ENDED,    // the source ended first
  READ_TRAILER,  // the trailer came first
  READ_NOT_GIF,  // the stream doesn't begin with "GIF"
};

// Where an image's pixels are decoded to, in stream order. `ready` bytes of it
// are paid for (work charged, memory held); a buffer the decoder owns grows
// with what the data actually produces, so data that ends early costs little.
// A buffer given with LZW_ROOM bytes past the image lets every string take
// the fast copy (small images are decoded into one on the stack).
struct PIXEL_BUFFER {
  unsigned char *p;
  long total;  // the image's pixels
  long cap;    // bytes allocated (owned) or given
  long ready;  // bytes the decoder may write
  bool owned;
};

// ---------------------------------------------------------------------------
// Byte sources and headers (sgif.cpp)

// The file `filename` opened for reading (through stdio; else, for a name
// with a '#', through pack_fopen: a datafile's object); NULL when it can't be
// opened or `filename` is NULL. Closed with pack_fclose.
PACKFILE *open_gif_file(const char *filename);

// The next byte of the source, 0 to 255. Past the end of a file it gives 255,
// past the end of a sized memory source 255, with no source 0; each sets
// at_end.
int gif_getc(GIF_DATA_STRUCT *data);

// Reads up to n bytes into buf; bytes past the end of the source are left as
// they were (at_end set). Returns the count read.
int gif_fread(void *buf, int n, GIF_DATA_STRUCT *data);

// Reads the signature, the logical screen descriptor and the global colour
// table into `pal`. READ_OK, or READ_NOT_GIF when the stream doesn't begin
// with "GIF".
GIF_READ load_gif_header(GIF_DATA_STRUCT *data, RGB *pal);

// Finds and reads the next image descriptor of non-zero size (images of zero
// width or height are passed over, their data skipped), with its graphic
// control extension and local table (into `pal`), and makes `lzw` ready for
// its data. READ_OK, READ_ENDED or READ_TRAILER. The image's pixels are made
// by decode_gif_image.
GIF_READ load_gimage_header(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal);

// ---------------------------------------------------------------------------
// LZW decoding and pixel placement (sgif_lzw.cpp)

// A fresh record for codes of at most n bits, counters as after
// clear_lzw_tablef(lzw, n).
void create_lzw_table(LZW_STRUCT *lzw, int n);

// Resets the counters and the bit buffer for the next image: no entry added,
// codes `width` bits wide, no sub-block at hand.
void clear_lzw_tablef(LZW_STRUCT *lzw, int width);

// Skips what is left of the image's sub-blocks, so that the scan for the next
// block starts after them even when decoding stopped early. Sets data_ended.
void skip_image_data(GIF_DATA_STRUCT *data);

// The bitmap row of the line holding pixel `pos` in four-pass interlaced order
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from
// 1), for an image of data->width x data->height.
int calc_interlaced_line(GIF_DATA_STRUCT *data, long pos);

// Decodes the data of the image whose header was just read into `out` (an
// owned, growing buffer when out->p is NULL) and skips what is left of its
// sub-blocks. The pixels produced, in stream order; -1 when the budget was
// spent first.
long decode_gif_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, PIXEL_BUFFER *out);

// The image whose header was just read, decoded into a new bitmap of the load
// depth (transparent pixels as load_gif gives them). NULL when the budget or
// the memory can't hold it.
BITMAP *decode_single_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal);

// The pixel work of place_image with the same arguments (charge it first).
long long place_cost(GIF_DATA_STRUCT *data, BITMAP *dst, int dx, int dy, long produced,
                     bool over_canvas);

// The decoded image, `produced` pixels in stream order, drawn at (dx, dy) onto
// `dst` through `pal` and clipped to it. As a frame over a canvas
// (`over_canvas`) only the pixels the data produced are drawn and transparent
// ones pass over; as a whole image every pixel is written, those no code
// reached as value 0.
void place_image(GIF_DATA_STRUCT *data, const unsigned char *px, long produced, BITMAP *dst, int dx,
                 int dy, RGB *pal, bool over_canvas);

// Images of at most this many pixels are decoded into a buffer on the stack
// (SMALL_IMAGE + LZW_ROOM bytes).
const long SMALL_IMAGE = 16384;

// The depth an 8-bit image is to be loaded in.
inline int load_depth(void) { return _color_load_depth(8, 0); }

// ---------------------------------------------------------------------------
// The budget of one reading call (sgif_budget.cpp): bitmap memory held at
// once (bytes_left) and pixel work (work_spent), as sgif.h states them.

// Pixel work is counted in bytes written to bitmaps and buffers. Memory fresh
// from the system costs far more than memory written again (its pages are
// mapped on first touch): each byte of a new bitmap or buffer counts as this
// many bytes written. A decoded pixel counts as DECODE_WORK.
const long long FRESH_BYTE_WORK = 12;
const long long DECODE_WORK = 2;

inline long long bytes_per_pixel(int depth) { return (depth + 7) / 8; }

// The whole allowance, at the start of a reading call.
void start_budget(GIF_DATA_STRUCT *data);

// Takes `work` units of pixel work from the call's allowance, before doing it;
// false (and nothing taken) when the allowance doesn't cover it.
bool charge_work(GIF_DATA_STRUCT *data, long long work);

// Takes `bytes` of memory from the call's allowance; false (and nothing
// taken) when it doesn't cover them. Give them back by adding to bytes_left.
bool charge_bytes(GIF_DATA_STRUCT *data, long long bytes);

// A memory bitmap charged to the call's budget (its memory, and the work of
// its fresh pages); NULL when the budget or the memory can't hold it.
BITMAP *budget_bitmap(GIF_DATA_STRUCT *data, int depth, int w, int h);

// Gives a bitmap's memory back to the budget, destroying it or (when not
// `destroy`) leaving it to whoever it is handed to. NULL is allowed.
void release_bitmap(GIF_DATA_STRUCT *data, BITMAP *b, bool destroy);

// Makes room in `out` for the next code's string at `pos` (at most the
// longest string plus LZW_COPY_SLACK): charges the
// work, and grows an owned buffer against the memory budget. False when the
// budget is spent.
bool extend_buffer(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out, long pos);

// Frees an owned buffer and gives its memory back to the budget.
void release_buffer(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out);
