// GIF image module: reading, animated reading and writing of GIF files.
#include "sgif.h"

#include <allegro/internal/aintern.h>  // _color_load_depth

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int gif_a_settings = 0;

// ---------------------------------------------------------------------------
// Records

// The whole state of one GIF stream being read or written; zeroed at the start
// of every call.
struct GIF_DATA_STRUCT {
  BITMAP *bmp;                   // image being decoded / bitmap being written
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
};

// LZW string table with the bit buffer of the reader or writer.
struct LZW_STRUCT {
  unsigned short *prefix;        // code each entry extends
  short *suffix;                 // byte each entry appends; -1 marks a free entry
  unsigned short added;          // entries added since the last reset
  unsigned short eoi_code;       // codes up to it are single bytes
  unsigned short max_code;       // highest table index
  unsigned int bit_buffer;       // least significant bit first
  signed char bit_count;
  int code_size;                 // current code width
  unsigned short block_len;      // reader: length of the current sub-block
  unsigned short block_count;    // reader: bytes left; writer: bytes in block
  unsigned char *stack;          // strings expand here, last byte first
  struct LZW_INDEX *index;       // writer: (prefix, value) -> code; NULL when reading
};

static const int LZW_BITS = 12;

// ---------------------------------------------------------------------------
// Byte sources

static unsigned char gmem_getc(GIF_DATA_STRUCT *data)
{
  if (data->mem_end && data->mem >= data->mem_end) {
    data->at_end = 1;
    return 255;  // as a file past its end
  }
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
  return n;
}

static int gif_getc(GIF_DATA_STRUCT *data)
{
  if (data->file) {
    int c = pack_getc(data->file);
    if (c == EOF) data->at_end = 1;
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
    return got < 0 ? 0 : got;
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
// LZW table

static int clear_lzw_table(LZW_STRUCT *lzw)
{
  if (!lzw || !lzw->prefix || !lzw->suffix) return 1;
  int n = lzw->max_code + 1;
  memset(lzw->prefix, 0, n * sizeof *lzw->prefix);
  memset(lzw->suffix, 0xFF, n * sizeof *lzw->suffix);  // every entry -1
  if (lzw->stack) memset(lzw->stack, 0, n);
  return 0;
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
  free(lzw->prefix);
  free(lzw->suffix);
  free(lzw->stack);
  lzw->prefix = NULL;
  lzw->suffix = NULL;
  lzw->stack = NULL;
  lzw->added = 0;
  lzw->eoi_code = 255;
  return 0;
}

static int create_lzw_table(LZW_STRUCT *lzw, int n)
{
  memset(lzw, 0, sizeof *lzw);
  size_t entries = (size_t)1 << n;
  lzw->prefix = (unsigned short *)malloc(entries * sizeof *lzw->prefix);
  lzw->suffix = (short *)malloc(entries * sizeof *lzw->suffix);
  lzw->stack = (unsigned char *)malloc(entries);
  if (!lzw->prefix || !lzw->suffix || !lzw->stack) {
    delete_lzw_table(lzw);
    return 1;
  }
  lzw->max_code = (unsigned short)(entries - 1);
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
  data->color_bits = (data->screen_flags & 7) + 1;
  if (data->screen_flags & 0x80) read_color_table(data, pal, 1 << data->color_bits);
  return 0;
}

// Takes in a graphic control extension's first sub-block; one shorter than its
// four bytes is ignored.
static void read_graphic_control(GIF_DATA_STRUCT *data, const unsigned char *b, int len)
{
  if (len < 4) return;
  data->disposal = (b[0] >> 2) & 7;
  data->delay = (unsigned short)(b[1] | (b[2] << 8));
  data->has_transparent = b[0] & 1;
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
    if (first && label == 0xF9) read_graphic_control(data, data->block, got);
    if (gif_eof(data)) return 1;
  }
}

// Scans for the next image separator; 0 found, 1 end of the source, 2 trailer.
static int scan_to_image(GIF_DATA_STRUCT *data)
{
  for (;;) {
    int c = gif_getc(data);
    if (c == 0x3B && !data->at_end) return 2;
    if (c == 0x21 && !data->at_end && read_extension(data)) return 1;
    if (gif_eof(data)) return 1;
    if (c == 0x2C) return 0;
  }
}

static int image_too_large(long w, long h)
{
  return w <= 0 || h <= 0 || w * h > SGIF_MAX_PIXELS;
}

// Finds and reads the next image descriptor, creates its 8-bit bitmap and makes
// the LZW record ready for its data. 0 done; 1 the source ended first, or the
// image is empty, too large or its bitmap can't be made; 2 the trailer came.
static int load_gimage_header(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal)
{
  data->transparent = 0;
  data->has_transparent = 0;
  int found = scan_to_image(data);
  if (found) return found;

  data->left = (unsigned short)gif_get16(data);
  data->top = (unsigned short)gif_get16(data);
  data->width = (unsigned short)gif_get16(data);
  data->height = (unsigned short)gif_get16(data);
  data->image_flags = (unsigned char)gif_getc(data);
  if (data->at_end || image_too_large(data->width, data->height)) return 1;

  data->bmp = create_bitmap_ex(8, data->width, data->height);
  if (!data->bmp) return 1;
  clear_bitmap(data->bmp);  // pixels no code reaches stay 0, never stale memory

  if (data->image_flags & 0x80) read_color_table(data, pal, 1 << ((data->image_flags & 7) + 1));
  data->interlaced = (data->image_flags & 0x40) ? 1 : 0;
  if (data->has_transparent && data->transparent != 0) pal[data->transparent] = pal[0];

  data->min_code_size = (unsigned short)gif_getc(data);
  int bits = data->min_code_size < LZW_BITS ? data->min_code_size + 1 : LZW_BITS;
  data->code_bits = (unsigned char)bits;
  lzw->code_size = bits;
  lzw->block_len = lzw->block_count = (unsigned short)gif_getc(data);
  lzw->eoi_code = (unsigned short)((1 << (bits - 1)) + 1);
  data->data_ended = data->at_end || lzw->block_len == 0;  // no data at all
  return 0;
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

// The next code of the image data; once the data has ended its missing bits
// read as 0. A code may straddle any number of sub-blocks.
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

// The bitmap row of the line holding pixel `pos` in interlaced order.
static int calc_interlaced_line(GIF_DATA_STRUCT *data, long pos)
{
  long w = data->bmp->w, h = data->bmp->h;
  long n = pos / w;
  long r1 = (h - 1) / 8 + 1;
  long r2 = h < 5 ? 0 : (h - 5) / 8 + 1;
  long r3 = h < 3 ? 0 : (h - 3) / 4 + 1;
  if (n < r1) return (int)(8 * n);
  if (n < r1 + r2) return (int)(8 * (n - r1) + 4);
  if (n < r1 + r2 + r3) return (int)(4 * (n - r1 - r2) + 2);
  return (int)(2 * (n - r1 - r2 - r3) + 1);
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

// Converts the decoded 8-bit bmp to the load depth; bmp becomes NULL when the
// converted bitmap can't be made.
static void convert_to_load_depth(GIF_DATA_STRUCT *data, RGB *pal)
{
  int depth = load_depth();
  if (depth == 8 || !data->bmp) return;
  BITMAP *src = data->bmp;
  BITMAP *dst = create_bitmap_ex(depth, src->w, src->h);
  if (dst) {
    select_palette(pal);
    if (data->has_transparent) {
      rectfill(dst, 0, 0, dst->w, dst->h, makecol_depth(depth, 255, 0, 255));
      draw_sprite(dst, src, 0, 0);
    } else {
      blit(src, dst, 0, 0, 0, 0, src->w, src->h);
    }
    unselect_palette();
  }
  destroy_bitmap(src);
  data->bmp = dst;
}

// Resets the table after a clear code. Only the counters: the decoder never
// reads an entry above the highest defined code, so stale entries are harmless
// and the 20 KB of the table need no wiping at every clear.
static void restart_table(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw)
{
  lzw->added = 0;
  data->code_bits = (unsigned char)(data->min_code_size + 1);
  lzw->code_size = data->code_bits;
}

// Copies a string of `len` bytes that the output already holds at `from` to
// `pos`, dropping what falls past `total`. Short strings far enough back move
// as one 16-byte block (the bytes past the string are rewritten by the
// strings that follow); a source that overlaps its copy (a run) goes byte by
// byte, each byte written before it is read.
static inline void copy_string(unsigned char *out, long pos, long from, int len, long total)
{
  if (len <= 16 && pos + 16 <= total && pos - from >= 16) {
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

// The decoding loop, into `out`: the image's `total` pixels in stream order.
// Stops at the end code, once more pixels than the image holds were produced,
// or at a code the table doesn't hold (corrupt data). Every table entry is a
// string the output already holds (the previous code's string followed by the
// first byte of the next), so the table keeps where that is and how long,
// and a code costs one short copy instead of a walk along prefix links. The
// transparency swap is applied to single bytes as they come; copies carry it.
// Returns the pixels produced.
static long decode_codes(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, unsigned char *out, long total)
{
  unsigned char map[256];
  make_swap_map(data, map);
  uint32_t start[4096];
  unsigned short length[4096];
  const unsigned clear = 1u << data->min_code_size, end = clear + 1;
  long pos = 0, prev_pos = 0;
  int prev_len = 0;
  bool have_prev = false;
  while (pos <= total) {
    if (data->data_ended && lzw->bit_count == 0) {
      // Only zero bits are left: every code is the single byte 0 from here on.
      memset(out + pos, map[0], total - pos);
      pos = total + 1;
      break;
    }
    unsigned k = get_gif_lzw_code(lzw, data);
    if (k == end) break;
    if (k == clear) {
      do {
        restart_table(data, lzw);
        k = get_gif_lzw_code(lzw, data);
      } while (k == clear);
      if (k == end) break;
      have_prev = false;
    }
    unsigned next = lzw->eoi_code + lzw->added + 1u;
    int len;
    if (k < clear) {
      len = 1;
      if (pos < total) out[pos] = map[(unsigned char)k];  // code sizes 9 to 11: the low byte
    } else if (!have_prev || k > next || next > lzw->max_code) {
      if (!have_prev || k > next) break;  // a code the table doesn't hold
      len = length[k];                    // full table: no next code
      copy_string(out, pos, start[k], len, total);
    } else if (k == next) {  // the previous string plus its own first byte
      len = prev_len + 1;
      copy_string(out, pos, prev_pos, len, total);
    } else {
      len = length[k];
      copy_string(out, pos, start[k], len, total);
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
  return pos;
}

// The rows of an image decoded in stream order into `lines` go to their
// bitmap rows (the four passes of an interlaced image to theirs).
static void place_rows(GIF_DATA_STRUCT *data, const unsigned char *lines)
{
  BITMAP *b = data->bmp;
  for (long n = 0; n < b->h; n++) {
    int row = data->interlaced ? calc_interlaced_line(data, n * b->w) : (int)n;
    memcpy(b->line[row], lines + n * b->w, b->w);
  }
}

// Decodes the image data into bmp: straight into its memory when its rows are
// one block in stream order, else through a buffer placed row by row.
static void decode_pixels(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw)
{
  BITMAP *b = data->bmp;
  long total = (long)b->w * b->h;
  bool direct = !data->interlaced && b->line[b->h - 1] == b->line[0] + (long)(b->h - 1) * b->w;
  unsigned char *out = direct ? b->line[0] : (unsigned char *)malloc(total);
  if (!out) return;  // the image stays blank
  long produced = decode_codes(data, lzw, out, total);
  data->pixel_count = (int)(produced < total ? produced : total);
  memset(out + data->pixel_count, 0, total - data->pixel_count);  // what no code reached
  if (!direct) {
    place_rows(data, out);
    free(out);
  }
}

// Decodes the image whose header was just read into bmp, then converts bmp to
// the load depth (bmp is NULL when that fails). Always 0.
static int decode_gif_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal)
{
  data->x = 0;
  data->y = 0;
  data->pixel_count = 0;
  int got = data->data_ended ? 0 : gif_fread(data->block, lzw->block_len, data);
  if (got < lzw->block_len) data->data_ended = 1;
  lzw->block_len = lzw->block_count = (unsigned short)got;
  if (data->min_code_size < LZW_BITS) decode_pixels(data, lzw);
  skip_image_data(data);
  convert_to_load_depth(data, pal);
  return 0;
}

// ---------------------------------------------------------------------------
// Single-image loaders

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
  BITMAP *result = NULL;
  if (load_gif_header(data, pal) == 0 && load_gimage_header(data, &lzw, pal) == 0) {
    decode_gif_image(data, &lzw, pal);
    result = data->bmp;
  }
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

// ---------------------------------------------------------------------------
// Animations

// The colour of canvas fills (the first fill and disposal 2): the mask colour
// when the background index is 0 or the transparent one, or when the settings
// ask for it; else the background entry of the palette.
static int fill_color(GIF_DATA_STRUCT *data, RGB *pal, BITMAP *canvas)
{
  int depth = bitmap_color_depth(canvas);
  bool mask = data->background == 0 || (gif_a_settings & 1) ||
              (data->has_transparent && data->background == data->transparent);
  if (mask) return load_depth() == 8 ? 0 : makecol_depth(depth, 255, 0, 255);
  if (depth == 8) return data->background;  // the index itself, in the frame's palette
  const RGB &c = pal[data->background];
  return makecol_depth(depth, c.r * 4, c.g * 4, c.b * 4);
}

// Draws the image just decoded onto the canvas, makes the snapshot (also left
// in data->bmp) and applies the image's disposal method. Releases `prev` when
// asked. The snapshot, or NULL when it can't be made.
static BITMAP *create_gif_frame(GIF_DATA_STRUCT *data, BITMAP *canvas, BITMAP *prev, RGB *pal,
                                int release_prev)
{
  BITMAP *image = data->bmp;
  int l = data->left, t = data->top, w = image->w, h = image->h;
  BITMAP *saved = NULL;  // the rectangle as it was, for disposal 3
  if (data->disposal == 3 && (saved = create_bitmap(w, h)) != NULL)
    blit(canvas, saved, l, t, 0, 0, w, h);
  if (data->has_transparent) draw_sprite(canvas, image, l, t);
  else blit(image, canvas, 0, 0, l, t, w, h);
  destroy_bitmap(image);

  BITMAP *snap = create_bitmap(canvas->w, canvas->h);
  if (snap) blit(canvas, snap, 0, 0, 0, 0, canvas->w, canvas->h);
  data->bmp = snap;
  if (data->disposal == 2) rectfill(canvas, l, t, l + w - 1, t + h - 1, fill_color(data, pal, canvas));
  if (saved) {
    blit(saved, canvas, 0, 0, l, t, w, h);
    destroy_bitmap(saved);
  }
  if (release_prev && prev) destroy_bitmap(prev);
  return snap;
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

// Appends a frame record for `snap` to the list; false when out of memory.
static bool append_frame(GIF_ANIM_STRUCT *anim, GIF_FRAME_STRUCT **last, BITMAP *snap,
                         GIF_DATA_STRUCT *data, RGB *pal)
{
  GIF_FRAME_STRUCT *f = (GIF_FRAME_STRUCT *)malloc(sizeof *f);
  if (!f) return false;
  f->bmp = snap;
  f->delay = data->delay;
  memcpy(f->pal, pal, sizeof f->pal);  // all 256: a local table may be the larger
  f->next = NULL;
  if (*last) (*last)->next = f;
  else anim->frames = f;
  *last = f;
  anim->count++;
  return true;
}

// A canvas of the logical screen, filled as the first frame asks; NULL when the
// screen is empty or too large.
static BITMAP *create_canvas(GIF_DATA_STRUCT *data, RGB *pal)
{
  if (image_too_large(data->screen_w, data->screen_h)) return NULL;
  BITMAP *canvas = create_bitmap(data->screen_w, data->screen_h);
  if (canvas) clear_to_color(canvas, fill_color(data, pal, canvas));
  return canvas;
}

// Reads the images of a stream whose header is read. n = 0: returns the
// animation of all of them. n >= 1: returns NULL and leaves the snapshot of
// frame n (or of the last one) in data->bmp, NULL when there is none.
static GIF_ANIM_STRUCT *create_gif_a(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal, int n)
{
  GIF_ANIM_STRUCT *anim = NULL;
  if (n == 0 && !(anim = (GIF_ANIM_STRUCT *)calloc(1, sizeof *anim))) return NULL;
  GIF_FRAME_STRUCT *last = NULL;
  BITMAP *canvas = NULL, *prev = NULL;
  long budget = SGIF_MAX_ANIM_PIXELS;
  bool failed = false;
  for (int i = 0; load_gimage_header(data, lzw, pal) == 0;) {
    if (!canvas && !(canvas = create_canvas(data, pal))) {
      destroy_bitmap(data->bmp);
      break;
    }
    decode_gif_image(data, lzw, pal);
    if (!data->bmp) break;
    if (n == 0 && (budget -= (long)canvas->w * canvas->h) < 0) {  // the list would be too large
      destroy_bitmap(data->bmp);
      break;
    }
    BITMAP *snap = create_gif_frame(data, canvas, prev, pal, n > 0);
    if (!snap) {
      if (n > 0) prev = NULL;  // released by create_gif_frame
      break;
    }
    prev = snap;
    if (n > 0 && ++i == n) break;
    if (n == 0 && !append_frame(anim, &last, snap, data, pal)) {
      destroy_bitmap(snap);
      failed = true;
      break;
    }
    clear_lzw_tablef(lzw, LZW_BITS);
  }
  if (canvas) destroy_bitmap(canvas);
  data->bmp = n > 0 ? prev : NULL;
  if (failed) {
    free_frames(anim->frames, true);
    free(anim);
    return NULL;
  }
  if (anim) {
    anim->w = data->screen_w;
    anim->h = data->screen_h;
    anim->background = data->background;
    anim->time = 0;
    anim->has_global_palette = (data->screen_flags & 0x80) ? 1 : 0;
  }
  return anim;
}

// Reads the animation of the stream set up in `data`, with a temporary palette.
static GIF_ANIM_STRUCT *load_animation(GIF_DATA_STRUCT *data)
{
  LZW_STRUCT lzw;
  if (create_lzw_table(&lzw, LZW_BITS)) return NULL;
  PALETTE pal;
  memset(pal, 0, sizeof pal);
  GIF_ANIM_STRUCT *anim = NULL;
  if (load_gif_header(data, pal) == 0) anim = create_gif_a(data, &lzw, pal, 0);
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

int load_gif_animated_call(const char *filename, int (*callback)(GIF_FRAME_STRUCT *))
{
  GIF_ANIM_STRUCT *anim = load_gif_animated(filename);
  if (!anim) return -1;
  for (GIF_FRAME_STRUCT *f = anim->frames; f; f = f->next)
    if (callback) callback(f);
    else destroy_bitmap(f->bmp);  // nobody to hand it to
  free_frames(anim->frames, false);
  free(anim);
  return 0;
}

BITMAP *load_gif_animated_frame(const char *filename, RGB *pal, int n)
{
  if (n <= 0 || !filename) return NULL;
  PACKFILE *f = pack_fopen(filename, "rb");
  if (!f) return NULL;
  LZW_STRUCT lzw;
  if (create_lzw_table(&lzw, LZW_BITS)) {
    pack_fclose(f);
    return NULL;
  }
  PALETTE temp;
  if (!pal) {
    memset(temp, 0, sizeof temp);
    pal = temp;
  }
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  if (load_gif_header(&data, pal) == 0) create_gif_a(&data, &lzw, pal, n);
  delete_lzw_table(&lzw);
  pack_fclose(f);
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
  if (!(gif_a_settings & 4)) return (int)line;
  return calc_interlaced_line(data, line * data->bmp->w);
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
  pack_fwrite("GIF89a", 6, f);
  put16(f, w);
  put16(f, h);
  pack_putc((gif_a_settings & 2) ? 0x77 : 0xF7, f);
  pack_putc((gif_a_settings >> 3) & 0xFF, f);
  pack_putc(0, f);  // pixel aspect ratio
  if (!(gif_a_settings & 2)) write_color_table(f, pal);
  return 0;
}

// Graphic control extension, image descriptor, local table when due and the
// minimum code size of the image in data->bmp.
static void write_image_header(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal)
{
  pack_putc(0x21, f);
  pack_putc(0xF9, f);
  pack_putc(4, f);
  pack_putc((gif_a_settings & 8) ? 0 : 1, f);  // index 0 transparent unless bit 3
  put16(f, data->delay);
  pack_putc(0, f);  // transparent colour index
  pack_putc(0, f);  // block terminator
  pack_putc(0x2C, f);
  put16(f, 0);
  put16(f, 0);
  put16(f, data->bmp->w);
  put16(f, data->bmp->h);
  pack_putc(0x07 | ((gif_a_settings & 4) ? 0x40 : 0) | ((gif_a_settings & 2) ? 0x80 : 0), f);
  if (gif_a_settings & 2) write_color_table(f, pal);
  pack_putc(8, f);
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
    lzw->prefix[k] = (unsigned short)*prefix;
    lzw->suffix[k] = (short)v;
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
// output block can't alias, so its fields stay in registers.
static void write_codes(LZW_STRUCT *lzw_record, GIF_DATA_STRUCT *data)
{
  LZW_STRUCT lzw = *lzw_record;
  int code_bits = data->code_bits;
  gif_write_code(&lzw, data, 256);  // clear
  BITMAP *b = data->bmp;
  int prefix = -1;
  bool wrote = false;
  for (long n = 0; n < b->h; n++) {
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
// its data, all but the block terminator. `f` is data->file. Always 0.
static int write_gif_frame(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal)
{
  if (!pal) pal = default_palette;
  write_image_header(f, data, pal);
  data->pixel_count = 0;
  data->x = data->bmp->w;  // the first pixel starts a line
  data->y = 0;
  memset(data->block, 0, 255);

  LZW_STRUCT lzw;
  LZW_INDEX *index = (LZW_INDEX *)malloc(sizeof(LZW_INDEX));
  if (!index || create_lzw_table(&lzw, LZW_BITS)) {
    free(index);
    return 0;
  }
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

// An 8-bit copy of `bmp` made through `pal` (each colour to the nearest
// entry), or NULL when `bmp` is 8-bit already or the copy can't be made.
static BITMAP *reduce_to_8_bits(BITMAP *bmp, RGB *pal)
{
  if (bitmap_color_depth(bmp) == 8) return NULL;
  BITMAP *copy = create_bitmap_ex(8, bmp->w, bmp->h);
  RGB_MAP *map = (RGB_MAP *)malloc(sizeof(RGB_MAP));
  if (!copy || !map) {
    if (copy) destroy_bitmap(copy);
    free(map);
    return NULL;
  }
  create_rgb_table(map, pal, NULL);
  RGB_MAP *old_map = rgb_map;
  rgb_map = map;
  select_palette(pal);
  blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
  unselect_palette();
  rgb_map = old_map;
  free(map);
  return copy;
}

static int too_wide_for_gif(int w, int h)
{
  return w > 0xFFFF || h > 0xFFFF;
}

int save_gif(const char *filename, BITMAP *bmp, RGB *pal)
{
  if (!bmp || too_wide_for_gif(bmp->w, bmp->h)) return -1;
  PACKFILE *f = pack_fopen(filename, "wb");
  if (!f) return -1;
  if (!pal) pal = default_palette;
  BITMAP *copy = reduce_to_8_bits(bmp, pal);
  if (bitmap_color_depth(bmp) != 8 && !copy) {
    pack_fclose(f);
    return -1;
  }
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.bmp = copy ? copy : bmp;
  data.file = f;
  write_gif_header(f, data.bmp->w, data.bmp->h, pal);
  write_gif_frame(f, &data, pal);
  pack_putc(0, f);
  pack_putc(0x3B, f);
  pack_fclose(f);
  if (copy) destroy_bitmap(copy);
  return 0;
}

int save_gif_anim(const char *filename, GIF_ANIM_STRUCT *anim)
{
  if (!anim || too_wide_for_gif(anim->w, anim->h)) return -1;
  PACKFILE *f = pack_fopen(filename, "wb");
  if (!f) return -1;
  write_gif_header(f, anim->w, anim->h, anim->frames ? anim->frames->pal : default_palette);
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  for (GIF_FRAME_STRUCT *fr = anim->frames; fr; fr = fr->next) {
    if (!fr->bmp) continue;
    BITMAP *copy = reduce_to_8_bits(fr->bmp, fr->pal);
    if (bitmap_color_depth(fr->bmp) != 8 && !copy) continue;  // no memory for the copy
    data.bmp = copy ? copy : fr->bmp;
    data.delay = fr->delay;
    write_gif_frame(f, &data, fr->pal);
    pack_putc(0, f);
    if (copy) destroy_bitmap(copy);
  }
  pack_putc(0x3B, f);
  pack_fclose(f);
  return 0;
}
