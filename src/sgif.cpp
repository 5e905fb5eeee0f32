// GIF image module: reading, animated reading and writing of GIF files.
#include "sgif.h"

#include <allegro/internal/aintern.h>  // _color_load_depth

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int gif_a_settings = 0;

// ---------------------------------------------------------------------------
// The format's bytes

// Block introducers and the trailer.
static const int GIF_EXTENSION = 0x21;
static const int GIF_IMAGE_SEPARATOR = 0x2C;
static const int GIF_TRAILER = 0x3B;
// Extension labels.
static const int GIF_LABEL_GRAPHIC_CONTROL = 0xF9;
// Logical screen and image descriptor packed bytes.
static const int GIF_HAS_COLOR_TABLE = 0x80;   // a colour table follows
static const int GIF_INTERLACED = 0x40;        // image descriptor only
static const int GIF_COLOR_RESOLUTION = 0x70;  // screen descriptor: 8 bits per primary
static const int GIF_TABLE_SIZE = 0x07;        // the table has 2^(field + 1) entries
// Graphic control extension.
static const int GCE_BLOCK_SIZE = 4;
static const int GCE_TRANSPARENT = 0x01;
static const int GCE_DISPOSAL_SHIFT = 2;
static const int GCE_DISPOSAL_MASK = 7;
// Disposal methods.
static const int DISPOSE_BACKGROUND = 2;
static const int DISPOSE_PREVIOUS = 3;

// ---------------------------------------------------------------------------
// Records

// The whole state of one GIF stream being read or written; zeroed at the start
// of every call.
struct GIF_DATA_STRUCT {
  BITMAP *bmp;                   // result being made / bitmap being written
  unsigned char signature[6];
  unsigned char block[256];      // current data sub-block
  unsigned short delay;          // of the last graphic control extension
  unsigned short screen_w, screen_h;
  unsigned char screen_flags;
  unsigned char color_bits;
  unsigned char background;
  unsigned char transparent;
  unsigned char has_transparent;
  int pixel_count;               // pixels placed (reading) or fetched (writing)
  unsigned short min_code_size;
  unsigned char interlaced;
  unsigned char disposal;
  unsigned short left, top, width, height;
  unsigned char image_flags;
  unsigned char code_bits;
  int x, y;                      // where the next pixel goes
  PACKFILE *file;
  const unsigned char *mem;      // memory source, used when file is NULL
  const unsigned char *mem_end;  // one past a sized memory source; NULL: unsized
  unsigned char at_end;          // a read went past the end of the source
  unsigned char data_ended;      // the current image's sub-blocks have ended
  unsigned char write_failed;    // writing: a byte could not be written
  long long bytes_read;          // reading: bytes taken from the source
  long long bytes_left;          // reading: bitmap memory the call may still take
  long long work_spent;          // reading: pixel work done (see SGIF_MAX_WORK)
};

// LZW table with the bit buffer of the reader or writer. The string arrays
// (prefix, suffix, stack) are kept as fields but never allocated: the decoder
// keeps its strings as positions in its output, and the writer looks strings
// up in its own index.
struct LZW_STRUCT {
  unsigned short *prefix;        // code each entry extends (not allocated)
  short *suffix;                 // byte each entry appends (not allocated)
  unsigned short added;          // entries added since the last reset
  unsigned short eoi_code;       // codes up to it are single bytes
  unsigned short max_code;       // highest table index
  unsigned int bit_buffer;       // least significant bit first
  signed char bit_count;
  int code_size;                 // current code width
  unsigned short block_len;      // reader: length of the current sub-block
  unsigned short block_count;    // reader: bytes left; writer: bytes in block
  unsigned char *stack;          // (not allocated)
  struct LZW_INDEX *index;       // writer: (prefix, value) -> code; NULL when reading
};

static const int LZW_BITS = 12;
static const int LZW_LONGEST_STRING = 1 << LZW_BITS;

// ---------------------------------------------------------------------------
// Byte sources

static unsigned char gmem_getc(GIF_DATA_STRUCT *data)
{
  if (data->mem_end && data->mem >= data->mem_end) {
    data->at_end = 1;
    return 255;  // as a file past its end
  }
  data->bytes_read++;
  return *data->mem++;
}

// Copies up to n bytes; a sized source copies what it has left. Returns the count.
static int gmem_fread(void *buf, int n, GIF_DATA_STRUCT *data)
{
  if (n <= 0) return 0;
  if (data->mem_end && data->mem_end - data->mem < n) {
    n = (int)(data->mem_end - data->mem);
    data->at_end = 1;
  }
  memcpy(buf, data->mem, n);
  data->mem += n;
  data->bytes_read += n;
  return n;
}

static int gif_getc(GIF_DATA_STRUCT *data)
{
  if (data->file) {
    int c = pack_getc(data->file);
    if (c == EOF) data->at_end = 1;
    else data->bytes_read++;
    return c & 255;
  }
  if (data->mem) return gmem_getc(data);
  data->at_end = 1;
  return 0;
}

// Reads up to n bytes into buf; bytes past the end of the source are left as
// they were. Returns the count read.
static int gif_fread(void *buf, int n, GIF_DATA_STRUCT *data)
{
  if (data->file) {
    int got = pack_fread(buf, n, data->file);
    if (got < n) data->at_end = 1;
    if (got < 0) got = 0;
    data->bytes_read += got;
    return got;
  }
  if (data->mem) return gmem_fread(buf, n, data);
  data->at_end = 1;
  return 0;
}

// The end test of the block scan: a file at its end, or a sized memory source
// used up. An unsized memory source has no end.
static int gif_eof(GIF_DATA_STRUCT *data)
{
  if (data->file) return pack_feof(data->file) || data->at_end;
  if (data->mem) return data->mem_end && (data->at_end || data->mem >= data->mem_end);
  return 1;
}

static int gif_get16(GIF_DATA_STRUCT *data)
{
  int lo = gif_getc(data);
  return lo | (gif_getc(data) << 8);
}

// ---------------------------------------------------------------------------
// Budget of one reading call: bitmap memory held at once, and pixel work.

static void start_budget(GIF_DATA_STRUCT *data)
{
  data->bytes_left = SGIF_MAX_BYTES;
  data->work_spent = 0;
}

// Takes `work` units of pixel work from the call's allowance, before doing it;
// false (and nothing taken) when the allowance doesn't cover it.
static bool charge_work(GIF_DATA_STRUCT *data, long long work)
{
  long long allowed = SGIF_MAX_WORK + SGIF_WORK_PER_BYTE * data->bytes_read;
  if (work > allowed - data->work_spent) return false;
  data->work_spent += work;
  return true;
}

static bool charge_bytes(GIF_DATA_STRUCT *data, long long bytes)
{
  if (bytes > data->bytes_left) return false;
  data->bytes_left -= bytes;
  return true;
}

// Pixel work is counted in bytes written to bitmaps and buffers. Memory fresh
// from the system costs far more than memory written again (its pages are
// mapped on first touch): each byte of a new bitmap or buffer counts as this
// many bytes written. A decoded pixel counts as DECODE_WORK.
static const long long FRESH_BYTE_WORK = 12;
static const long long DECODE_WORK = 2;

static long long bytes_per_pixel(int depth)
{
  return (depth + 7) / 8;
}

// What a memory bitmap of the given size costs, its record and line table
// included.
static long long bitmap_bytes(int depth, long long w, long long h)
{
  return w * h * bytes_per_pixel(depth) + h * (long long)sizeof(void *) + 256;
}

// A memory bitmap charged to the call's budget; NULL when the budget or the
// memory can't hold it.
static BITMAP *budget_bitmap(GIF_DATA_STRUCT *data, int depth, int w, int h)
{
  long long cost = bitmap_bytes(depth, w, h);
  if (w <= 0 || h <= 0 || cost > data->bytes_left || !charge_work(data, cost * FRESH_BYTE_WORK)) return NULL;
  charge_bytes(data, cost);
  BITMAP *b = create_bitmap_ex(depth, w, h);
  if (!b) data->bytes_left += cost;
  return b;
}

// Gives a bitmap's memory back to the budget: destroyed, or handed to a caller.
static void release_bitmap(GIF_DATA_STRUCT *data, BITMAP *b, bool destroy)
{
  if (!b) return;
  data->bytes_left += bitmap_bytes(bitmap_color_depth(b), b->w, b->h);
  if (destroy) destroy_bitmap(b);
}

// ---------------------------------------------------------------------------
// LZW table (counters only; see LZW_STRUCT)

static int clear_lzw_table(LZW_STRUCT *lzw)
{
  return lzw ? 0 : 1;
}

static int clear_lzw_tablef(LZW_STRUCT *lzw, int width)
{
  if (clear_lzw_table(lzw)) return 1;
  lzw->added = 0;
  lzw->eoi_code = 255;
  lzw->bit_buffer = 0;
  lzw->bit_count = 0;
  lzw->code_size = width;
  lzw->block_len = 0;
  lzw->block_count = 0;
  return 0;
}

static int delete_lzw_table(LZW_STRUCT *lzw)
{
  if (!lzw) return 1;
  lzw->added = 0;
  lzw->eoi_code = 255;
  return 0;
}

static int create_lzw_table(LZW_STRUCT *lzw, int n)
{
  memset(lzw, 0, sizeof *lzw);
  lzw->max_code = (unsigned short)((1 << n) - 1);
  return clear_lzw_tablef(lzw, n);
}

// ---------------------------------------------------------------------------
// Headers

// Reads `count` colour entries of three bytes into pal[0] onward.
static void read_color_table(GIF_DATA_STRUCT *data, RGB *pal, int count)
{
  unsigned char rgb[256 * 3];
  int got = gif_fread(rgb, count * 3, data) / 3;
  for (int i = 0; i < got; i++) {
    pal[i].r = rgb[3 * i] >> 2;
    pal[i].g = rgb[3 * i + 1] >> 2;
    pal[i].b = rgb[3 * i + 2] >> 2;
  }
}

static int table_entries(int packed)
{
  return 1 << ((packed & GIF_TABLE_SIZE) + 1);
}

// 0 when the header, screen descriptor and global table were read; 1 when the
// stream doesn't begin with "GIF".
static int load_gif_header(GIF_DATA_STRUCT *data, RGB *pal)
{
  memset(data->signature, 0, sizeof data->signature);
  gif_fread(data->signature, 6, data);
  if (memcmp(data->signature, "GIF", 3) != 0) return 1;
  data->screen_w = (unsigned short)gif_get16(data);
  data->screen_h = (unsigned short)gif_get16(data);
  data->screen_flags = (unsigned char)gif_getc(data);
  data->background = (unsigned char)gif_getc(data);
  gif_getc(data);  // pixel aspect ratio
  data->color_bits = (data->screen_flags & GIF_TABLE_SIZE) + 1;
  if (data->screen_flags & GIF_HAS_COLOR_TABLE) read_color_table(data, pal, table_entries(data->screen_flags));
  return 0;
}

// Takes in a graphic control extension's first sub-block; one shorter than its
// four bytes is ignored.
static void read_graphic_control(GIF_DATA_STRUCT *data, const unsigned char *b, int len)
{
  if (len < GCE_BLOCK_SIZE) return;
  data->disposal = (b[0] >> GCE_DISPOSAL_SHIFT) & GCE_DISPOSAL_MASK;
  data->delay = (unsigned short)(b[1] | (b[2] << 8));
  data->has_transparent = b[0] & GCE_TRANSPARENT;
  data->transparent = data->has_transparent ? b[3] : 0;
}

// Reads an extension after its introducer, up to its terminating empty
// sub-block. 1 when the source ended first.
static int read_extension(GIF_DATA_STRUCT *data)
{
  int label = gif_getc(data);
  for (int first = 1;; first = 0) {
    if (gif_eof(data)) return 1;
    int len = gif_getc(data);
    if (len == 0) return gif_eof(data) ? 1 : 0;
    int got = gif_fread(data->block, len, data);
    if (first && label == GIF_LABEL_GRAPHIC_CONTROL) read_graphic_control(data, data->block, got);
    if (gif_eof(data)) return 1;
  }
}

// Scans for the next image separator; 0 found, 1 end of the source, 2 trailer.
static int scan_to_image(GIF_DATA_STRUCT *data)
{
  for (;;) {
    int c = gif_getc(data);
    if (c == GIF_TRAILER && !data->at_end) return 2;
    if (c == GIF_EXTENSION && !data->at_end && read_extension(data)) return 1;
    if (gif_eof(data)) return 1;
    if (c == GIF_IMAGE_SEPARATOR) return 0;
  }
}

static void skip_image_data(GIF_DATA_STRUCT *data);

// Finds and reads the next image descriptor of non-zero size (images of zero
// width or height are passed over, their data skipped) and makes the LZW
// record ready for its data. 0 done; 1 the source ended first; 2 the trailer
// came. The image's pixels are made by decode_gif_image.
static int load_gimage_header(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal)
{
  for (;;) {
    data->transparent = 0;
    data->has_transparent = 0;
    int found = scan_to_image(data);
    if (found) return found;

    data->left = (unsigned short)gif_get16(data);
    data->top = (unsigned short)gif_get16(data);
    data->width = (unsigned short)gif_get16(data);
    data->height = (unsigned short)gif_get16(data);
    data->image_flags = (unsigned char)gif_getc(data);
    if (data->at_end) return 1;

    if (data->image_flags & GIF_HAS_COLOR_TABLE) read_color_table(data, pal, table_entries(data->image_flags));
    data->interlaced = (data->image_flags & GIF_INTERLACED) ? 1 : 0;
    if (data->has_transparent && data->transparent != 0) pal[data->transparent] = pal[0];

    data->min_code_size = (unsigned short)gif_getc(data);
    int bits = data->min_code_size < LZW_BITS ? data->min_code_size + 1 : LZW_BITS;
    data->code_bits = (unsigned char)bits;
    lzw->code_size = bits;
    lzw->block_len = lzw->block_count = (unsigned short)gif_getc(data);
    lzw->eoi_code = (unsigned short)((1 << (bits - 1)) + 1);
    data->data_ended = data->at_end || lzw->block_len == 0;  // no data at all
    if (data->width > 0 && data->height > 0) return 0;
    // A zero-size image has no pixel to show: skip its data, look further.
    if (!data->data_ended) {
      if (gif_fread(data->block, lzw->block_len, data) < lzw->block_len) data->data_ended = 1;
      skip_image_data(data);
    }
    if (data->at_end) return 1;
  }
}

// ---------------------------------------------------------------------------
// Decoding

// Reads the next sub-block of image data; a zero length or the end of the
// source ends the data.
static void read_data_block(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data)
{
  int len = gif_getc(data);
  if (data->at_end || len == 0) {
    data->data_ended = 1;
    lzw->block_len = lzw->block_count = 0;
    return;
  }
  int got = gif_fread(data->block, len, data);
  if (got < len) data->data_ended = 1;
  lzw->block_len = lzw->block_count = (unsigned short)got;
}

// Moves whole bytes of the data into the bit buffer, reading further sub-blocks
// until a code's worth of bits is there or the data has ended.
static void fill_bit_buffer(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data)
{
  for (;;) {
    while (lzw->bit_count <= 24 && lzw->block_count > 0) {
      lzw->bit_buffer |= (unsigned)data->block[lzw->block_len - lzw->block_count] << lzw->bit_count;
      lzw->bit_count += 8;
      lzw->block_count--;
    }
    if (lzw->bit_count >= lzw->code_size || data->data_ended) return;
    read_data_block(lzw, data);
  }
}

// What get_gif_lzw_code gives once the data has ended and no bit is left.
static const unsigned NO_CODE = 0xFFFFFFFFu;

// The next code of the image data; once the data has ended, the missing bits
// of a code begun read as 0, and a code with no bit left is NO_CODE. A code may straddle any number of sub-blocks.
static inline unsigned get_gif_lzw_code(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data)
{
  if (lzw->bit_count < lzw->code_size) {
    if (lzw->block_count >= 3) {  // the common case: three bytes at hand
      const unsigned char *b = data->block + (lzw->block_len - lzw->block_count);
      int take = (32 - lzw->bit_count) >> 3;
      if (take > 3) take = 3;
      unsigned v = b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16;
      if (take < 3) v &= (1u << (8 * take)) - 1;
      lzw->bit_buffer |= v << lzw->bit_count;
      lzw->bit_count += 8 * take;
      lzw->block_count -= take;
    } else {
      fill_bit_buffer(lzw, data);
      if (lzw->bit_count == 0 && data->data_ended) return NO_CODE;  // not one bit of it was paid for
    }
  }
  unsigned code = lzw->bit_buffer & ((1u << lzw->code_size) - 1);
  lzw->bit_buffer >>= lzw->code_size;
  lzw->bit_count = lzw->bit_count > lzw->code_size ? lzw->bit_count - lzw->code_size : 0;
  return code;
}

// Skips what is left of the image's sub-blocks, so that the scan for the next
// block starts after them even when decoding stopped early.
static void skip_image_data(GIF_DATA_STRUCT *data)
{
  while (!data->data_ended) {
    int len = gif_getc(data);
    if (data->at_end || len == 0) break;
    if (gif_fread(data->block, len, data) < len) break;
  }
  data->data_ended = 1;
}

// The bitmap row of the line holding pixel `pos` in interlaced order, for an
// image of data->width x data->height.
static int calc_interlaced_line(GIF_DATA_STRUCT *data, long pos)
{
  long w = data->width, h = data->height;
  long n = pos / w;
  long r1 = (h - 1) / 8 + 1;
  long r2 = h < 5 ? 0 : (h - 5) / 8 + 1;
  long r3 = h < 3 ? 0 : (h - 3) / 4 + 1;
  if (n < r1) return (int)(8 * n);
  if (n < r1 + r2) return (int)(8 * (n - r1) + 4);
  if (n < r1 + r2 + r3) return (int)(4 * (n - r1 - r2) + 2);
  return (int)(2 * (n - r1 - r2 - r3) + 1);
}

// The bitmap row of stream line n of the current image.
static int image_row(GIF_DATA_STRUCT *data, long n)
{
  return data->interlaced ? calc_interlaced_line(data, n * data->width) : (int)n;
}

// The transparency swap of pixel values: 0 and the transparent index trade places.
static void make_swap_map(const GIF_DATA_STRUCT *data, unsigned char map[256])
{
  for (int i = 0; i < 256; i++) map[i] = (unsigned char)i;
  if (data->has_transparent) {
    map[0] = data->transparent;
    map[data->transparent] = 0;
  }
}

// The depth an 8-bit image is to be loaded in.
static int load_depth(void)
{
  return _color_load_depth(8, 0);
}

// Resets the table after a clear code. Only the counters: the decoder never
// reads an entry above the highest defined code, so stale entries are harmless.
static void restart_table(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw)
{
  lzw->added = 0;
  data->code_bits = (unsigned char)(data->min_code_size + 1);
  lzw->code_size = data->code_bits;
}

// Where an image's pixels are decoded to, in stream order. `ready` bytes of it
// are paid for (work charged, memory held); a buffer the decoder owns grows
// with what the data actually produces, so data that ends early costs little.
struct PIXEL_BUFFER {
  unsigned char *p;
  long total;   // the image's pixels
  long cap;     // bytes allocated (owned) or given
  long ready;   // bytes the decoder may write
  bool owned;
};

// The smallest step of growth: charges and reallocations stay rare.
static const long BUFFER_STEP = 1L << 20;

// Makes room for the next code's string at `pos` (at most the longest string
// plus the 16 bytes a short copy may write): charges the work, and grows an
// owned buffer against the memory budget. False when the budget is spent.
static bool extend_buffer(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out, long pos)
{
  long want = pos + LZW_LONGEST_STRING + 16;
  long next = out->ready + (out->ready > BUFFER_STEP ? out->ready : BUFFER_STEP);
  if (next < want) next = want;
  if (next > out->total) next = out->total;
  if (next > out->cap) {
    if (!out->owned) return false;
    long cap = out->cap * 2 > next ? out->cap * 2 : next;
    if (cap > out->total) cap = out->total;
    if (cap - out->cap > data->bytes_left || !charge_work(data, (cap - out->cap) * FRESH_BYTE_WORK)) return false;
    charge_bytes(data, cap - out->cap);
    unsigned char *p = (unsigned char *)realloc(out->p, cap);
    if (!p) {
      data->bytes_left += cap - out->cap;
      return false;
    }
    out->p = p;
    out->cap = cap;
  }
  if (!charge_work(data, (next - out->ready) * DECODE_WORK)) return false;
  out->ready = next;
  return true;
}

// Copies a string of `len` bytes that the output already holds at `from` to
// `pos`, dropping what falls past `total`. Short strings far enough back move
// as one 16-byte block (the bytes past the string are rewritten by the
// strings that follow); a source that overlaps its copy (a run) goes byte by
// byte, each byte written before it is read.
static inline void copy_string(unsigned char *out, long pos, long from, int len, long total, long ready)
{
  if (len <= 16 && pos + 16 <= ready && pos - from >= 16) {
    memcpy(out + pos, out + from, 16);
    return;
  }
  long n = total - pos < len ? total - pos : len;
  if (pos - from >= n) {
    memcpy(out + pos, out + from, n > 0 ? n : 0);
    return;
  }
  for (long i = 0; i < n; i++) out[pos + i] = out[from + i];
}

// The decoding loop, into `out`: the image's pixels in stream order. Stops at
// the end code, once more pixels than the image holds were produced, once the
// data has ended and its last bits are used, at a code the table doesn't hold
// (corrupt data), or when the budget is spent (*over set). Every table entry
// is a string the output already holds (the previous code's string followed
// by the first byte of the next), so the table keeps where that is and how
// long, and a code costs one short copy instead of a walk along prefix links.
// The transparency swap is applied to single bytes as they come; copies carry
// it. Returns the pixels produced (at most out->total).
static long decode_codes(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, PIXEL_BUFFER *out, bool *over)
{
  unsigned char map[256];
  make_swap_map(data, map);
  uint32_t start[4096];
  unsigned short length[4096];
  const unsigned clear = 1u << data->min_code_size, end = clear + 1;
  const long total = out->total;
  long pos = 0, prev_pos = 0;
  int prev_len = 0;
  bool have_prev = false;
  while (pos <= total) {
    if (data->data_ended && lzw->bit_count == 0) break;  // nothing more was paid for
    if (pos + LZW_LONGEST_STRING + 16 > out->ready && out->ready < total && !extend_buffer(data, out, pos)) {
      *over = true;
      break;
    }
    unsigned char *o = out->p;
    unsigned k = get_gif_lzw_code(lzw, data);
    if (k == end || k == NO_CODE) break;
    if (k == clear) {
      do {
        restart_table(data, lzw);
        k = get_gif_lzw_code(lzw, data);
      } while (k == clear);
      if (k == end || k == NO_CODE) break;
      have_prev = false;
    }
    unsigned next = lzw->eoi_code + lzw->added + 1u;
    int len;
    if (k < clear) {
      len = 1;
      if (pos < total) o[pos] = map[(unsigned char)k];  // code sizes 9 to 11: the low byte
    } else if (!have_prev || k > next || next > lzw->max_code) {
      if (!have_prev || k > next) break;  // a code the table doesn't hold
      len = length[k];                    // full table: no next code
      copy_string(o, pos, start[k], len, total, out->ready);
    } else if (k == next) {  // the previous string plus its own first byte
      len = prev_len + 1;
      copy_string(o, pos, prev_pos, len, total, out->ready);
    } else {
      len = length[k];
      copy_string(o, pos, start[k], len, total, out->ready);
    }
    if (have_prev && next <= lzw->max_code) {
      start[next] = (uint32_t)prev_pos;
      length[next] = (unsigned short)(prev_len + 1);
      lzw->added++;
      if (lzw->eoi_code + lzw->added >= (1u << data->code_bits) - 1 && data->code_bits <= 11) {
        data->code_bits++;
        lzw->code_size++;
      }
    }
    have_prev = true;
    prev_pos = pos;
    prev_len = len;
    pos += len;
  }
  return pos < total ? pos : total;
}

// Decodes the data of the image whose header was just read into `out` (an
// owned, growing buffer when out->p is NULL) and skips what is left of its
// sub-blocks. The pixels produced, in stream order (data->pixel_count too);
// -1 when the budget was spent first.
static long decode_gif_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, PIXEL_BUFFER *out)
{
  data->x = 0;
  data->y = 0;
  data->pixel_count = 0;
  int got = data->data_ended ? 0 : gif_fread(data->block, lzw->block_len, data);
  if (got < lzw->block_len) data->data_ended = 1;
  lzw->block_len = lzw->block_count = (unsigned short)got;
  bool over = false;
  long produced = 0;
  if (data->min_code_size < LZW_BITS) produced = decode_codes(data, lzw, out, &over);
  skip_image_data(data);  // sub-blocks after the end code are data, never blocks
  data->pixel_count = (int)produced;
  return over ? -1 : produced;
}

// ----- Placing decoded pixels into bitmaps

// What each pixel value becomes in a bitmap of `depth`: the index itself at 8
// bits, else the palette colour as Allegro converts it (the transparent index
// 0 becomes the mask colour).
static void make_color_lut(GIF_DATA_STRUCT *data, RGB *pal, int depth, uint32_t lut[256])
{
  for (int i = 0; i < 256; i++)
    lut[i] = depth == 8 ? (uint32_t)i
                        : (uint32_t)makecol_depth(depth, _rgb_scale_6[pal[i].r & 63],
                                                  _rgb_scale_6[pal[i].g & 63], _rgb_scale_6[pal[i].b & 63]);
  if (data->has_transparent && depth != 8) lut[0] = (uint32_t)makecol_depth(depth, 255, 0, 255);
}

// Writes n pixel values through `lut` to a row of BPP-byte pixels, passing
// over the value 0 when `skip0` (transparent pixels over a canvas).
template <int BPP>
static void put_row(unsigned char *dst, const unsigned char *src, long n, const uint32_t *lut, bool skip0)
{
  for (long i = 0; i < n; i++) {
    unsigned v = src[i];
    if (skip0 && v == 0) continue;
    uint32_t c = lut[v];
    if (BPP == 1) dst[i] = (unsigned char)c;
    else if (BPP == 2) ((uint16_t *)dst)[i] = (uint16_t)c;
    else if (BPP == 4) ((uint32_t *)dst)[i] = c;
    else memcpy(dst + 3 * i, &c, 3);  // little-endian: the low three bytes
  }
}

static void put_pixels(int bpp, unsigned char *dst, const unsigned char *src, long n, const uint32_t *lut,
                       bool skip0)
{
  if (n <= 0) return;
  switch (bpp) {
    case 1:
      if (!skip0 && lut[1] == 1 && lut[255] == 255) memcpy(dst, src, n);  // indices as they are
      else put_row<1>(dst, src, n, lut, skip0);
      break;
    case 2: put_row<2>(dst, src, n, lut, skip0); break;
    case 3: put_row<3>(dst, src, n, lut, skip0); break;
    default: put_row<4>(dst, src, n, lut, skip0); break;
  }
}

// The decoded image, `produced` pixels in stream order, drawn at (dx, dy) onto
// `dst` and clipped to it. As a frame over a canvas (`over_canvas`) only the
// pixels the data produced are drawn and transparent ones pass over; as a
// whole image every pixel is written, those no code reached as value 0.
// Returns the pixel work this costs (charge it first).
static long long place_cost(GIF_DATA_STRUCT *data, BITMAP *dst, int dx, int dy, long produced, bool over_canvas)
{
  long w = data->width, h = data->height;
  long x0 = dx < 0 ? -dx : 0, x1 = dst->w - dx < w ? dst->w - dx : w;
  long y1 = dst->h - dy < h ? dst->h - dy : h;
  if (x1 <= x0 || y1 <= 0) return 0;
  long lines = over_canvas ? (produced + w - 1) / w : h;
  return (long long)lines * (x1 - x0) * bytes_per_pixel(bitmap_color_depth(dst));
}

static void place_image(GIF_DATA_STRUCT *data, const unsigned char *px, long produced, BITMAP *dst, int dx,
                        int dy, RGB *pal, bool over_canvas)
{
  long w = data->width, h = data->height;
  long x0 = dx < 0 ? -dx : 0, x1 = dst->w - dx < w ? dst->w - dx : w;
  if (x1 <= x0) return;
  int depth = bitmap_color_depth(dst), bpp = (int)bytes_per_pixel(depth);
  uint32_t lut[256];
  make_color_lut(data, pal, depth, lut);
  bool skip0 = over_canvas && data->has_transparent;
  static const unsigned char zeros[256] = {0};
  for (long n = 0; n < h; n++) {
    long first = n * w;
    if (over_canvas && first >= produced) break;
    long y = dy + image_row(data, n);
    if (y < 0 || y >= dst->h) continue;
    unsigned char *row = dst->line[y] + (dx + x0) * bpp;
    long have = produced - first - x0;  // produced pixels from x0 on
    if (have > x1 - x0) have = x1 - x0;
    if (have < 0) have = 0;
    if (have > 0) put_pixels(bpp, row, px + first + x0, have, lut, skip0);
    for (long x = x0 + have; !over_canvas && x < x1; x += 256) {  // what no code reached
      long n0 = x1 - x < 256 ? x1 - x : 256;
      put_pixels(bpp, row + (x - x0) * bpp, zeros, n0, lut, false);
    }
  }
}

// ---------------------------------------------------------------------------
// Single-image loaders

// Decodes the image whose header was just read into a new bitmap of the load
// depth: straight into its memory when it is 8-bit with its rows as one block
// in stream order, else through a buffer placed row by row. NULL when the
// budget or the memory can't hold it.
static BITMAP *decode_single_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal)
{
  int depth = load_depth();
  BITMAP *b = budget_bitmap(data, depth, data->width, data->height);
  if (!b) return NULL;
  long total = (long)data->width * data->height;
  bool direct = depth == 8 && !data->interlaced && b->line[b->h - 1] == b->line[0] + (long)(b->h - 1) * b->w;
  PIXEL_BUFFER out = {direct ? b->line[0] : NULL, total, direct ? total : 0, 0, !direct};
  long produced = decode_gif_image(data, lzw, &out);
  bool ok = produced >= 0;
  if (ok && direct) {
    ok = charge_work(data, total - produced);
    if (ok) memset(out.p + produced, 0, total - produced);  // what no code reached
  } else if (ok) {
    ok = charge_work(data, place_cost(data, b, 0, 0, produced, false));
    if (ok) place_image(data, out.p, produced, b, 0, 0, pal, false);
  }
  if (out.owned) {
    free(out.p);
    data->bytes_left += out.cap;
  }
  if (!ok) {
    release_bitmap(data, b, true);
    return NULL;
  }
  return b;
}

// Reads the first image of the stream set up in `data`; NULL when there is none.
static BITMAP *load_first_image(GIF_DATA_STRUCT *data, RGB *pal)
{
  LZW_STRUCT lzw;
  if (create_lzw_table(&lzw, LZW_BITS)) return NULL;
  PALETTE temp;
  if (!pal) {
    memset(temp, 0, sizeof temp);
    pal = temp;
  }
  start_budget(data);
  BITMAP *result = NULL;
  if (load_gif_header(data, pal) == 0 && load_gimage_header(data, &lzw, pal) == 0)
    result = decode_single_image(data, &lzw, pal);
  delete_lzw_table(&lzw);
  return result;
}

BITMAP *load_gif(const char *filename, RGB *pal)
{
  if (!filename) return NULL;
  PACKFILE *f = pack_fopen(filename, "rb");
  if (!f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  BITMAP *bmp = load_first_image(&data, pal);
  pack_fclose(f);
  return bmp;
}

BITMAP *load_gif_memory(void *mem, RGB *pal)
{
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  return load_first_image(&data, pal);
}

BITMAP *load_gif_memory_sized(const void *mem, size_t size, RGB *pal)
{
  if (!mem) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  return load_first_image(&data, pal);
}

const char *gif_damage(const void *mem, size_t size)
{
  if (!mem) return "not a GIF file";
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  PALETTE pal;
  if (load_gif_header(&data, pal) != 0) return "not a GIF file";
  bool image = false;
  for (;;) {
    int c = gif_getc(&data);
    if (data.at_end) return "cut short";
    if (c == GIF_TRAILER) return image ? NULL : "no picture in it";
    if (c == GIF_EXTENSION) {
      if (read_extension(&data)) return "cut short";
      continue;
    }
    if (c != GIF_IMAGE_SEPARATOR) return "garbage in it";
    unsigned char descriptor[9] = {0};  // left, top, width, height, packed fields
    gif_fread(descriptor, sizeof descriptor, &data);
    if (descriptor[8] & GIF_HAS_COLOR_TABLE) read_color_table(&data, pal, table_entries(descriptor[8]));
    gif_getc(&data);  // the LZW minimum code size
    data.data_ended = 0;
    skip_image_data(&data);
    if (data.at_end) return "cut short";
    image = true;
  }
}

// ---------------------------------------------------------------------------
// Animations

// The colour of canvas fills (the first fill and disposal 2): the mask colour
// when the background index is 0 or the transparent one, or when the settings
// ask for it; else the background entry of the palette.
static int fill_color(GIF_DATA_STRUCT *data, RGB *pal, BITMAP *canvas)
{
  int depth = bitmap_color_depth(canvas);
  bool mask = data->background == 0 || (gif_a_settings & SGIF_MASK_FILL) ||
              (data->has_transparent && data->background == data->transparent);
  if (mask) return load_depth() == 8 ? 0 : makecol_depth(depth, 255, 0, 255);
  if (depth == 8) return data->background;  // the index itself, in the frame's palette
  const RGB &c = pal[data->background];
  return makecol_depth(depth, c.r * 4, c.g * 4, c.b * 4);
}

static void free_frames(GIF_FRAME_STRUCT *f, bool with_bitmaps)
{
  while (f) {
    GIF_FRAME_STRUCT *next = f->next;
    if (with_bitmaps && f->bmp) destroy_bitmap(f->bmp);
    free(f);
    f = next;
  }
}

// How the animation reader hands out frames.
enum ANIM_MODE {
  ANIM_LIST,   // every snapshot into the animation's list
  ANIM_FRAME,  // only the snapshot of frame n
  ANIM_CALL,   // each snapshot to a callback as soon as it is complete
};

// The state of one animation read. A frame's snapshot is taken only once the
// next image proves it is not the last (the last frame's snapshot is the
// canvas itself), and its disposal is applied just before the next image is
// drawn: so frame mode copies nothing, and a stream that ends or runs out of
// budget leaves the canvas showing its last whole frame.
struct ANIM_READ {
  ANIM_MODE mode;
  int n;                             // frame mode: the frame wanted, from 1
  int (*callback)(GIF_FRAME_STRUCT *);
  GIF_ANIM_STRUCT *anim;             // list mode
  GIF_FRAME_STRUCT *last;            // list mode: the newest record
  GIF_FRAME_STRUCT shown;            // call mode: the frame on the canvas
  PALETTE shown_pal;                 // frame mode: the palette of the frame shown
  BITMAP *canvas;
  int frames;                        // frames drawn
  bool failed;                       // out of memory for a record
  // The frame on the canvas, to be disposed of before the next is drawn.
  int disposal, dx, dy, dw, dh, fill;
  BITMAP *saved;                     // disposal 3: the rectangle as it was
};

// A fresh read in `mode`, everything else empty.
static ANIM_READ anim_read(ANIM_MODE mode)
{
  ANIM_READ r;
  memset(&r, 0, sizeof r);
  r.mode = mode;
  return r;
}

// A canvas of the logical screen, filled as the first frame asks; NULL when the
// screen is empty or the budget can't hold it.
static BITMAP *create_canvas(GIF_DATA_STRUCT *data, RGB *pal)
{
  int depth = get_color_depth();
  long long work = (long long)data->screen_w * data->screen_h * bytes_per_pixel(depth);
  if (data->screen_w == 0 || data->screen_h == 0 || !charge_work(data, work)) return NULL;
  BITMAP *canvas = budget_bitmap(data, depth, data->screen_w, data->screen_h);
  if (canvas) clear_to_color(canvas, fill_color(data, pal, canvas));
  return canvas;
}

// Hands out the snapshot of the frame on the canvas, which is not the last:
// a copy of the canvas. False when the budget or the memory can't hold it.
static bool snapshot_shown_frame(GIF_DATA_STRUCT *data, ANIM_READ *r)
{
  if (r->mode == ANIM_FRAME) return true;
  BITMAP *c = r->canvas;
  BITMAP *snap = budget_bitmap(data, bitmap_color_depth(c), c->w, c->h);
  if (!snap) return false;
  blit(c, snap, 0, 0, 0, 0, c->w, c->h);
  if (r->mode == ANIM_LIST) {
    r->last->bmp = snap;
  } else {
    release_bitmap(data, snap, false);  // the callback's from now on
    r->shown.bmp = snap;
    if (r->callback) r->callback(&r->shown);
    else destroy_bitmap(snap);
  }
  return true;
}

// The rectangle of the current image on the canvas; false when none of it shows.
static bool visible_rect(GIF_DATA_STRUCT *data, BITMAP *canvas, int *x, int *y, int *w, int *h)
{
  *x = data->left;
  *y = data->top;
  *w = data->width < canvas->w - *x ? data->width : canvas->w - *x;
  *h = data->height < canvas->h - *y ? data->height : canvas->h - *y;
  return *w > 0 && *h > 0;
}

// Draws the decoded image onto the canvas after disposing of the frame shown,
// and records the new frame. False when the budget can't cover it: the canvas
// then still shows the frame before.
static bool add_frame(GIF_DATA_STRUCT *data, ANIM_READ *r, RGB *pal, const unsigned char *px, long produced)
{
  BITMAP *c = r->canvas;
  int x, y, w, h;
  bool shows = visible_rect(data, c, &x, &y, &w, &h);
  long long bpp = bytes_per_pixel(bitmap_color_depth(c));
  long long work = place_cost(data, c, x, y, produced, true);
  if (r->frames > 0) {
    if (r->mode != ANIM_FRAME) work += (long long)c->w * c->h * bpp;                 // snapshot
    if (r->disposal == DISPOSE_BACKGROUND || r->saved) work += (long long)r->dw * r->dh * bpp;
  }
  bool save = shows && data->disposal == DISPOSE_PREVIOUS;
  if (save) work += (long long)w * h * bpp;
  long long record = r->mode == ANIM_LIST ? (long long)sizeof(GIF_FRAME_STRUCT) : 0;
  if (!charge_work(data, work) || !charge_bytes(data, record)) return false;
  BITMAP *saved = save ? budget_bitmap(data, bitmap_color_depth(c), w, h) : NULL;
  if ((save && !saved) || (r->frames > 0 && !snapshot_shown_frame(data, r))) {
    release_bitmap(data, saved, true);
    data->bytes_left += record;
    return false;
  }
  // From here on the frame shown is left behind.
  if (r->frames > 0) {
    if (r->disposal == DISPOSE_BACKGROUND) rectfill(c, r->dx, r->dy, r->dx + r->dw - 1, r->dy + r->dh - 1, r->fill);
    if (r->saved) {
      blit(r->saved, c, 0, 0, r->dx, r->dy, r->dw, r->dh);
      release_bitmap(data, r->saved, true);
      r->saved = NULL;
    }
  }
  if (saved) blit(c, saved, x, y, 0, 0, w, h);
  place_image(data, px, produced, c, x, y, pal, true);
  r->disposal = shows ? data->disposal : 0;
  r->dx = x, r->dy = y, r->dw = w, r->dh = h;
  r->fill = fill_color(data, pal, c);
  r->saved = saved;
  r->frames++;

  if (r->mode == ANIM_LIST) {
    GIF_FRAME_STRUCT *f = (GIF_FRAME_STRUCT *)calloc(1, sizeof *f);
    if (!f) {
      r->failed = true;
      return false;
    }
    f->delay = data->delay;
    memcpy(f->pal, pal, sizeof f->pal);  // all 256: a local table may be the larger
    if (r->last) r->last->next = f;
    else r->anim->frames = f;
    r->last = f;
    r->anim->count++;
  } else if (r->mode == ANIM_CALL) {
    r->shown.delay = data->delay;
    memcpy(r->shown.pal, pal, sizeof r->shown.pal);
    r->shown.next = NULL;
  } else {
    memcpy(r->shown_pal, pal, sizeof r->shown_pal);
  }
  return true;
}

// The canvas, showing the last frame read, becomes that frame's snapshot.
static void finish_animation(GIF_DATA_STRUCT *data, ANIM_READ *r)
{
  release_bitmap(data, r->saved, true);
  r->saved = NULL;
  if (r->frames == 0 || r->failed) {
    if (r->canvas) destroy_bitmap(r->canvas);
    r->canvas = NULL;
    return;
  }
  if (r->mode == ANIM_LIST) {
    r->last->bmp = r->canvas;
  } else if (r->mode == ANIM_CALL) {
    r->shown.bmp = r->canvas;
    if (r->callback) r->callback(&r->shown);
    else destroy_bitmap(r->canvas);
  } else {
    data->bmp = r->canvas;
  }
  r->canvas = NULL;
}

// Reads the images of a stream whose header is read, handing out the frames
// as r->mode asks. Stops at the trailer, the end of the source, the frame
// wanted (frame mode), or the first image the budget can't cover.
static void create_gif_a(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal, ANIM_READ *r)
{
  while (load_gimage_header(data, lzw, pal) == 0) {
    if (!r->canvas && !(r->canvas = create_canvas(data, pal))) break;
    PIXEL_BUFFER out = {NULL, (long)data->width * data->height, 0, 0, true};
    long produced = decode_gif_image(data, lzw, &out);
    bool added = produced >= 0 && add_frame(data, r, pal, out.p, produced);
    free(out.p);
    data->bytes_left += out.cap;
    if (!added) break;
    if (r->mode == ANIM_FRAME && r->frames == r->n) break;
    clear_lzw_tablef(lzw, LZW_BITS);
  }
  finish_animation(data, r);
}

// Reads the animation of the stream set up in `data`, with a temporary palette.
static GIF_ANIM_STRUCT *load_animation(GIF_DATA_STRUCT *data)
{
  LZW_STRUCT lzw;
  if (create_lzw_table(&lzw, LZW_BITS)) return NULL;
  PALETTE pal;
  memset(pal, 0, sizeof pal);
  start_budget(data);
  GIF_ANIM_STRUCT *anim = NULL;
  if (load_gif_header(data, pal) == 0 && (anim = (GIF_ANIM_STRUCT *)calloc(1, sizeof *anim))) {
    ANIM_READ r = anim_read(ANIM_LIST);
    r.anim = anim;
    create_gif_a(data, &lzw, pal, &r);
    if (r.failed) {
      free_frames(anim->frames, true);
      free(anim);
      anim = NULL;
    } else {
      anim->w = data->screen_w;
      anim->h = data->screen_h;
      anim->background = data->background;
      anim->time = 0;
      anim->has_global_palette = (data->screen_flags & GIF_HAS_COLOR_TABLE) ? 1 : 0;
    }
  }
  delete_lzw_table(&lzw);
  return anim;
}

GIF_ANIM_STRUCT *load_gif_animated(const char *filename)
{
  PACKFILE *f = filename ? pack_fopen(filename, "rb") : NULL;
  if (!f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  GIF_ANIM_STRUCT *anim = load_animation(&data);
  pack_fclose(f);
  return anim;
}

GIF_ANIM_STRUCT *load_gif_animated_memory(void *mem)
{
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  return load_animation(&data);
}

GIF_ANIM_STRUCT *load_gif_animated_memory_sized(const void *mem, size_t size)
{
  if (!mem) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  return load_animation(&data);
}

// Reads the animation of the file in call or frame mode; SGIF_FAILED when the
// file can't be opened or isn't a GIF.
static int read_animation_file(const char *filename, RGB *pal, ANIM_READ *r, GIF_DATA_STRUCT *data)
{
  PACKFILE *f = filename ? pack_fopen(filename, "rb") : NULL;
  if (!f) return SGIF_FAILED;
  LZW_STRUCT lzw;
  create_lzw_table(&lzw, LZW_BITS);
  memset(data, 0, sizeof *data);
  data->file = f;
  start_budget(data);
  int result = SGIF_FAILED;
  if (load_gif_header(data, pal) == 0) {
    create_gif_a(data, &lzw, pal, r);
    result = SGIF_OK;
  }
  delete_lzw_table(&lzw);
  pack_fclose(f);
  return result;
}

int load_gif_animated_call(const char *filename, int (*callback)(GIF_FRAME_STRUCT *))
{
  PALETTE pal;
  memset(pal, 0, sizeof pal);
  ANIM_READ r = anim_read(ANIM_CALL);
  r.callback = callback;
  GIF_DATA_STRUCT data;
  return read_animation_file(filename, pal, &r, &data);
}

BITMAP *load_gif_animated_frame(const char *filename, RGB *pal, int n)
{
  if (n <= 0) return NULL;
  PALETTE temp;
  memset(temp, 0, sizeof temp);
  ANIM_READ r = anim_read(ANIM_FRAME);
  r.n = n;
  GIF_DATA_STRUCT data;
  if (read_animation_file(filename, pal ? pal : temp, &r, &data) != SGIF_OK) return NULL;
  if (pal && data.bmp) memcpy(pal, r.shown_pal, sizeof r.shown_pal);
  return data.bmp;
}

void free_gifa(GIF_ANIM_STRUCT *anim)
{
  if (!anim) return;
  free_frames(anim->frames, true);
  free(anim);
}

// The frame showing `t` ms into a cycle (0 <= t < the cycle's length).
static GIF_FRAME_STRUCT *frame_at(GIF_FRAME_STRUCT *f, long long t)
{
  t -= f->delay * 10LL;
  while (f && t >= 0) {
    f = f->next;
    if (f) t -= f->delay * 10LL;
  }
  return f;
}

GIF_FRAME_STRUCT *get_gifa_framet(GIF_ANIM_STRUCT *anim, int ms)
{
  if (!anim || !anim->frames) return NULL;
  long long total = 0;
  for (GIF_FRAME_STRUCT *f = anim->frames; f; f = f->next) total += f->delay * 10LL;
  long long t = (anim->time < 0 ? -(long long)anim->time : anim->time) + ms;
  if (total == 0) {
    anim->time = 0;
    return anim->frames;
  }
  if (t >= total) {  // past the end: the rest counts into a new cycle
    t %= total;
    anim->time = (int)-t;
    if (t == 0) return anim->frames;
  } else {
    anim->time = (int)t;
  }
  GIF_FRAME_STRUCT *f = frame_at(anim->frames, t);
  return f ? f : anim->frames;
}

BITMAP *get_gifa_bitmapt(GIF_ANIM_STRUCT *anim, int ms)
{
  GIF_FRAME_STRUCT *f = get_gifa_framet(anim, ms);
  return f ? f->bmp : NULL;
}

GIF_FRAME_STRUCT *get_gifa_framen(GIF_ANIM_STRUCT *anim, int n)
{
  if (!anim || n < 0 || n > anim->count) return NULL;
  GIF_FRAME_STRUCT *f = anim->frames;
  for (int i = 0; i < n && f; i++) f = f->next;
  return f;
}

BITMAP *get_gifa_bitmapn(GIF_ANIM_STRUCT *anim, int n)
{
  GIF_FRAME_STRUCT *f = get_gifa_framen(anim, n);
  return f ? f->bmp : NULL;
}

void *load_gif_anim_datafile(PACKFILE *f, long size)
{
  if (size == 0 || !f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  return load_animation(&data);
}

void *load_gif_datafile(PACKFILE *f, long size)
{
  if (size == 0 || !f) return NULL;
  GIF_IMAGE_STRUCT *obj = (GIF_IMAGE_STRUCT *)calloc(1, sizeof *obj);
  if (!obj) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  obj->bmp = load_first_image(&data, obj->pal);
  if (!obj->bmp) {
    free(obj);
    return NULL;
  }
  return obj;
}

void destroy_gif_anim_datafile(void *anim)
{
  free_gifa((GIF_ANIM_STRUCT *)anim);
}

void destroy_gif_datafile(void *image)
{
  GIF_IMAGE_STRUCT *obj = (GIF_IMAGE_STRUCT *)image;
  if (!obj) return;
  if (obj->bmp) destroy_bitmap(obj->bmp);
  free(obj);
}

// ---------------------------------------------------------------------------
// Writer

// The writer's index of the table: open addressing over (prefix, value) keys,
// so finding a string's code costs O(1) instead of a scan of the table. Each
// slot holds the key and the code in one word, (prefix << 8 | value) << 12 |
// code. The table never holds more than 3837 entries; sixteen times as many
// slots keep nearly every miss (the common case once the table is full) to one
// probe, which is what makes the encoder fast. Pairs whose value is the end
// code (257) are not indexed: one comes per image, and nothing extends it.
struct LZW_INDEX {
  enum { SLOTS = 65536, EMPTY = 0xFFFFFFFFu };  // no entry has code 4095
  uint32_t slot[SLOTS];
};

static inline unsigned index_slot(uint32_t key)
{
  return (key * 2654435761u) >> (32 - 16);
}

static void index_add(LZW_INDEX *ix, int prefix, int value, int code)
{
  if (value > 255) return;
  uint32_t key = (uint32_t)prefix << 8 | (uint32_t)value;
  unsigned i = index_slot(key);
  while (ix->slot[i] != LZW_INDEX::EMPTY) i = (i + 1) & (LZW_INDEX::SLOTS - 1);
  ix->slot[i] = key << 12 | (uint32_t)code;
}

// The code of the string prefix + value, or the next free code when the table
// doesn't hold it. Each pair enters the table at most once, so the index finds
// the same code a scan from `prefix` upward would.
static inline int lzw_find_code(LZW_STRUCT *lzw, int prefix, int value)
{
  int next = lzw->eoi_code + lzw->added + 1;
  if (value > 255) return next;
  uint32_t key = (uint32_t)prefix << 8 | (uint32_t)value;
  for (unsigned i = index_slot(key);; i = (i + 1) & (LZW_INDEX::SLOTS - 1)) {
    uint32_t s = lzw->index->slot[i];
    if (s >> 12 == key) return (int)(s & 0xFFF);
    if (s == LZW_INDEX::EMPTY) return next;
  }
}

// Appends one code to the output sub-block, writing the sub-block out when it
// holds 255 bytes.
static inline int gif_write_code(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data, unsigned code)
{
  lzw->bit_buffer |= code << lzw->bit_count;
  lzw->bit_count += lzw->code_size;
  while (lzw->bit_count > 7) {
    data->block[lzw->block_count++] = (unsigned char)lzw->bit_buffer;
    lzw->bit_buffer >>= 8;
    lzw->bit_count -= 8;
    if (lzw->block_count == 255) {
      pack_putc(255, data->file);
      pack_fwrite(data->block, 255, data->file);
      memset(data->block, 0, 255);
      lzw->block_count = 0;
    }
  }
  return 0;
}

// Appends the bits still buffered as one last byte (a 0 byte when none are).
static int gif_flush_code(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data)
{
  if (lzw->bit_count >= 0)
    data->block[lzw->block_count++] = (unsigned char)(lzw->bit_buffer & ((1u << lzw->bit_count) - 1));
  return 0;
}

// The bitmap row that line n of the image goes to, in plain or interlaced order.
static int written_row(GIF_DATA_STRUCT *data, long line)
{
  if (!(gif_a_settings & SGIF_WRITE_INTERLACED)) return (int)line;
  return calc_interlaced_line(data, line * data->width);
}

// The next value for the encoder: the pixels in row order (or interlaced), then
// 257 (the end code, written by the encoder's ordinary path), then 0, then -1.
// The encoder reads the pixels row by row itself and asks this for the rest.
static int gif_get_pixel(GIF_DATA_STRUCT *data)
{
  long p = data->pixel_count++;
  long n = (long)data->bmp->w * data->bmp->h;
  if (p < n) return data->bmp->line[written_row(data, p / data->bmp->w)][p % data->bmp->w];
  if (p == n) return 257;
  if (p == n + 1) return 0;
  return -1;
}

static void put16(PACKFILE *f, int v)
{
  pack_putc(v & 255, f);
  pack_putc((v >> 8) & 255, f);
}

static void write_color_table(PACKFILE *f, const RGB *pal)
{
  unsigned char rgb[768];
  for (int i = 0; i < 256; i++) {
    rgb[3 * i] = (unsigned char)(pal[i].r << 2);
    rgb[3 * i + 1] = (unsigned char)(pal[i].g << 2);
    rgb[3 * i + 2] = (unsigned char)(pal[i].b << 2);
  }
  pack_fwrite(rgb, 768, f);
}

// Signature, logical screen descriptor and, unless each image gets its own
// table, the global colour table. -1 for a NULL file, else 0.
static int write_gif_header(PACKFILE *f, int w, int h, RGB *pal)
{
  if (!f) return -1;
  if (!pal) pal = default_palette;
  bool global = !(gif_a_settings & SGIF_WRITE_LOCAL_TABLES);
  pack_fwrite("GIF89a", 6, f);
  put16(f, w);
  put16(f, h);
  pack_putc((global ? GIF_HAS_COLOR_TABLE : 0) | GIF_COLOR_RESOLUTION | GIF_TABLE_SIZE, f);
  pack_putc((gif_a_settings >> SGIF_WRITE_BACKGROUND_SHIFT) & 0xFF, f);
  pack_putc(0, f);  // pixel aspect ratio
  if (global) write_color_table(f, pal);
  return 0;
}

// Graphic control extension, image descriptor, local table when due and the
// minimum code size of the image in data->bmp.
static void write_image_header(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal)
{
  bool local = gif_a_settings & SGIF_WRITE_LOCAL_TABLES;
  pack_putc(GIF_EXTENSION, f);
  pack_putc(GIF_LABEL_GRAPHIC_CONTROL, f);
  pack_putc(GCE_BLOCK_SIZE, f);
  pack_putc((gif_a_settings & SGIF_WRITE_NO_TRANSPARENT) ? 0 : GCE_TRANSPARENT, f);  // index 0
  put16(f, data->delay);
  pack_putc(0, f);  // transparent colour index
  pack_putc(0, f);  // block terminator
  pack_putc(GIF_IMAGE_SEPARATOR, f);
  put16(f, 0);
  put16(f, 0);
  put16(f, data->bmp->w);
  put16(f, data->bmp->h);
  pack_putc(GIF_TABLE_SIZE | ((gif_a_settings & SGIF_WRITE_INTERLACED) ? GIF_INTERLACED : 0) |
                (local ? GIF_HAS_COLOR_TABLE : 0),
            f);
  if (local) write_color_table(f, pal);
  pack_putc(8, f);  // minimum code size
}

// One step of the encoder with the next value v: extend the pending string
// when the table holds it, else add it (while there is room), widen the codes
// in step with a decoder, and write the pending string's code.
static inline void encode_value(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data, int *code_bits, int *prefix,
                                int v, bool *wrote)
{
  int k = lzw_find_code(lzw, *prefix, v);
  if (k <= lzw->eoi_code + lzw->added) {  // in use (found in the index)
    *prefix = k;
    *wrote = false;
    return;
  }
  if (lzw->eoi_code + lzw->added < lzw->max_code - 1) {
    index_add(lzw->index, *prefix, v, k);
    lzw->added++;
  }
  if ((1 << *code_bits) < lzw->eoi_code + lzw->added && *code_bits <= 11) {
    ++*code_bits;
    lzw->code_size++;
  }
  gif_write_code(lzw, data, *prefix);
  *prefix = v;
  *wrote = true;
}

// Compresses every pixel of data->bmp, row by row, then the end values of
// gif_get_pixel; the table grows to entry 4094 and is never cleared. The loop
// works on a local copy of the LZW record, which the byte stores into the
// output block can't alias, so its fields stay in registers. An image of zero
// width or height has no pixel: its data is the clear and end codes.
static void write_codes(LZW_STRUCT *lzw_record, GIF_DATA_STRUCT *data)
{
  LZW_STRUCT lzw = *lzw_record;
  int code_bits = data->code_bits;
  gif_write_code(&lzw, data, 256);  // clear
  BITMAP *b = data->bmp;
  int prefix = -1;
  bool wrote = false;
  for (long n = 0; b->w > 0 && n < b->h; n++) {
    const unsigned char *row = b->line[written_row(data, n)];
    int x = 0;
    if (prefix < 0) prefix = row[x++];
    for (; x < b->w; x++) encode_value(&lzw, data, &code_bits, &prefix, row[x], &wrote);
  }
  data->pixel_count = b->w * b->h;
  if (prefix < 0) prefix = gif_get_pixel(data);
  for (int v; (v = gif_get_pixel(data)) != -1;)
    encode_value(&lzw, data, &code_bits, &prefix, v, &wrote);
  if (!wrote) gif_write_code(&lzw, data, prefix);
  data->code_bits = (unsigned char)code_bits;
  *lzw_record = lzw;
}

// Writes one image of data->bmp (8-bit) from its graphic control extension to
// its data, all but the block terminator. `f` is data->file. 0 when written;
// -1 when there is no memory for the encoder's index (nothing written then).
static int write_gif_frame(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal)
{
  if (!pal) pal = default_palette;
  LZW_INDEX *index = (LZW_INDEX *)malloc(sizeof(LZW_INDEX));
  if (!index) return -1;
  write_image_header(f, data, pal);
  data->pixel_count = 0;
  data->width = (unsigned short)data->bmp->w;
  data->height = (unsigned short)data->bmp->h;
  data->x = data->bmp->w;  // the first pixel starts a line
  data->y = 0;
  memset(data->block, 0, 255);

  LZW_STRUCT lzw;
  create_lzw_table(&lzw, LZW_BITS);
  memset(index->slot, 0xFF, sizeof index->slot);
  lzw.index = index;
  lzw.code_size = 9;
  data->min_code_size = 8;
  data->code_bits = 9;
  lzw.added = 0;
  lzw.block_count = 0;
  lzw.eoi_code = 257;
  write_codes(&lzw, data);
  gif_flush_code(&lzw, data);
  if (lzw.block_count > 0) {
    pack_putc(lzw.block_count, f);
    pack_fwrite(data->block, lzw.block_count, f);
  }
  free(index);
  delete_lzw_table(&lzw);
  return 0;
}

// The bitmap to write for `bmp`: `bmp` itself when it is 8-bit, else an
// 8-bit copy made through `pal` (each colour to the nearest entry), put in
// *copy. NULL when the copy can't be made.
static BITMAP *reduce_to_8_bits(BITMAP *bmp, RGB *pal, BITMAP **copy)
{
  *copy = NULL;
  if (bitmap_color_depth(bmp) == 8) return bmp;
  BITMAP *b = create_bitmap_ex(8, bmp->w, bmp->h);
  RGB_MAP *map = (RGB_MAP *)malloc(sizeof(RGB_MAP));
  if (!b || !map) {
    if (b) destroy_bitmap(b);
    free(map);
    return NULL;
  }
  create_rgb_table(map, pal, NULL);
  RGB_MAP *old_map = rgb_map;
  rgb_map = map;
  select_palette(pal);
  blit(bmp, b, 0, 0, 0, 0, bmp->w, bmp->h);
  unselect_palette();
  rgb_map = old_map;
  free(map);
  *copy = b;
  return b;
}

static int too_wide_for_gif(int w, int h)
{
  return w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF;
}

// Where the writer's bytes go. Allegro's own packfiles write their last
// buffer when closed and drop that write's result, so a small file on a full
// disk would be reported written (and an old file replaced by an empty one).
// This packfile keeps its own buffer over a descriptor and remembers every
// failure: a write, the last flush, the fsync that makes the bytes reach the
// disk before the file takes its name, and the close.
struct GIF_SINK {
  int fd;
  bool failed;
  bool sync;  // a regular file: fsync before calling it written
  int used;
  unsigned char buf[1 << 16];
};

static bool sink_drain(GIF_SINK *s)
{
  const unsigned char *p = s->buf;
  size_t left = (size_t)s->used;
  s->used = 0;
  while (left > 0 && !s->failed) {
    ssize_t n = write(s->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) s->failed = true;  // 0 is no progress: a device that takes nothing
    else p += n, left -= (size_t)n;
  }
  return !s->failed;
}

static long sink_fwrite(const void *p, long n, void *userdata)
{
  GIF_SINK *s = (GIF_SINK *)userdata;
  const unsigned char *src = (const unsigned char *)p;
  for (long done = 0; done < n;) {
    if (s->failed || (s->used == (int)sizeof s->buf && !sink_drain(s))) return done;
    long take = (long)sizeof s->buf - s->used;
    if (take > n - done) take = n - done;
    memcpy(s->buf + s->used, src + done, take);
    s->used += (int)take;
    done += take;
  }
  return n;
}

static int sink_putc(int c, void *userdata)
{
  GIF_SINK *s = (GIF_SINK *)userdata;
  if (s->used < (int)sizeof s->buf && !s->failed) {
    s->buf[s->used++] = (unsigned char)c;
    return c & 255;
  }
  unsigned char b = (unsigned char)c;
  return sink_fwrite(&b, 1, userdata) == 1 ? (c & 255) : EOF;
}

static int sink_fclose(void *userdata)
{
  GIF_SINK *s = (GIF_SINK *)userdata;
  bool ok = sink_drain(s);
  if (ok && s->sync && fsync(s->fd) != 0) ok = false;
  if (close(s->fd) != 0) ok = false;
  free(s);
  return ok ? 0 : -1;
}

static int sink_ferror(void *userdata)
{
  return ((GIF_SINK *)userdata)->failed;
}

// The sink is written only.
static int sink_getc(void *) { return EOF; }
static int sink_ungetc(int, void *) { return EOF; }
static long sink_fread(void *, long, void *) { return 0; }
static int sink_fseek(void *, int) { return -1; }
static int sink_feof(void *) { return 1; }

static const PACKFILE_VTABLE SINK_VTABLE = {sink_fclose, sink_getc,   sink_ungetc, sink_fread, sink_putc,
                                            sink_fwrite, sink_fseek, sink_feof,   sink_ferror};

// A packfile writing to `name` through the sink (created, or truncated);
// NULL when it can't be opened, with errno saying why.
static PACKFILE *open_sink(const char *name)
{
  GIF_SINK *s = (GIF_SINK *)malloc(sizeof *s);
  if (!s) return NULL;
  s->fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  struct stat st;
  PACKFILE *f = NULL;
  if (s->fd >= 0 && fstat(s->fd, &st) == 0) {
    s->failed = false;
    s->sync = S_ISREG(st.st_mode);  // devices and pipes can't be synced, nor need it
    s->used = 0;
    f = pack_fopen_vtable(&SINK_VTABLE, s);
  }
  if (!f) {
    int e = errno;
    if (s->fd >= 0) close(s->fd);
    free(s);
    errno = e;
  }
  return f;
}

// A file being written: under a temporary name beside the target, renamed
// over it only once every byte is written, so that a failed write leaves no
// empty or partial file and the old file, if any, as it was. A target that
// exists and is not a regular file (a device, a link) is written in place and
// never removed; so is one whose directory takes no new name from us, but not
// when the temporary file failed for want of space: writing in place would
// only lose the old file too.
struct GIF_OUT {
  PACKFILE *f;
  char *temp;        // the temporary name; NULL when writing the target itself
  const char *name;  // the target
  bool regular;      // the target is, or will be, a regular file of ours
};

static bool open_output(GIF_OUT *out, const char *filename)
{
  memset(out, 0, sizeof *out);
  if (!filename) return false;
  out->name = filename;
  struct stat st;
  bool exists = lstat(filename, &st) == 0;
  out->regular = !exists || S_ISREG(st.st_mode);
  size_t len = strlen(filename) + 32;
  if (out->regular) {
    if (!(out->temp = (char *)malloc(len))) return false;
    snprintf(out->temp, len, "%s.%ld.part", filename, (long)getpid());
    out->f = open_sink(out->temp);
    if (out->f) return true;
    bool no_name_for_us = errno == EACCES || errno == EPERM || errno == ENAMETOOLONG;
    free(out->temp);
    out->temp = NULL;
    if (!no_name_for_us) return false;
  }
  out->f = open_sink(filename);
  return out->f != NULL;
}

// Closes the file; on success it takes the target's name, else it is removed.
// SGIF_OK when every write, the last flush, the sync and the close succeeded.
static int close_output(GIF_OUT *out, bool ok)
{
  ok = ok && !pack_ferror(out->f);
  ok = pack_fclose(out->f) == 0 && ok;
  if (ok && out->temp) ok = rename(out->temp, out->name) == 0;
  if (!ok && out->temp) remove(out->temp);
  else if (!ok && out->regular) remove(out->name);
  free(out->temp);
  return ok ? SGIF_OK : SGIF_FAILED;
}

int save_gif(const char *filename, BITMAP *bmp, RGB *pal)
{
  if (!bmp || too_wide_for_gif(bmp->w, bmp->h)) return SGIF_FAILED;
  if (!pal) pal = default_palette;
  BITMAP *copy;
  BITMAP *b8 = reduce_to_8_bits(bmp, pal, &copy);
  if (!b8) return SGIF_FAILED;
  GIF_OUT out;
  if (!open_output(&out, filename)) {
    if (copy) destroy_bitmap(copy);
    return SGIF_FAILED;
  }
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.bmp = b8;
  data.file = out.f;
  write_gif_header(out.f, b8->w, b8->h, pal);
  bool ok = write_gif_frame(out.f, &data, pal) == 0;
  pack_putc(0, out.f);
  pack_putc(GIF_TRAILER, out.f);
  if (copy) destroy_bitmap(copy);
  return close_output(&out, ok);
}

int save_gif_anim(const char *filename, GIF_ANIM_STRUCT *anim)
{
  if (!anim || too_wide_for_gif(anim->w, anim->h)) return SGIF_FAILED;
  for (GIF_FRAME_STRUCT *fr = anim->frames; fr; fr = fr->next)
    if (fr->bmp && too_wide_for_gif(fr->bmp->w, fr->bmp->h)) return SGIF_FAILED;
  GIF_OUT out;
  if (!open_output(&out, filename)) return SGIF_FAILED;
  write_gif_header(out.f, anim->w, anim->h, anim->frames ? anim->frames->pal : default_palette);
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = out.f;
  bool ok = true;
  for (GIF_FRAME_STRUCT *fr = anim->frames; fr && ok; fr = fr->next) {
    if (!fr->bmp) continue;
    BITMAP *copy;
    data.bmp = reduce_to_8_bits(fr->bmp, fr->pal, &copy);
    if (!data.bmp) {
      ok = false;  // no memory for the copy: no file rather than a frame missing
      break;
    }
    data.delay = fr->delay;
    ok = write_gif_frame(out.f, &data, fr->pal) == 0 && !pack_ferror(out.f);  // stop at a failed write
    pack_putc(0, out.f);
    if (copy) destroy_bitmap(copy);
  }
  pack_putc(GIF_TRAILER, out.f);
  return close_output(&out, ok);
}
