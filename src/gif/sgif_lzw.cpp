// SPDX-License-Identifier: MIT
// GIF module: LZW decoding of an image's data and the placement of its pixels
// in bitmaps of any depth.
#include "sgif_internal.h"

#include <stdlib.h>
#include <string.h>

// ---------------------------------------------------------------------------
// LZW table (counters only; see LZW_STRUCT)

void clear_lzw_tablef(LZW_STRUCT *lzw, int width)
{
  lzw->added = 0;
  lzw->eoi_code = 255;
  lzw->bit_buffer = 0;
  lzw->bit_count = 0;
  lzw->code_size = width;
  lzw->block_len = 0;
  lzw->block_count = 0;
}

void create_lzw_table(LZW_STRUCT *lzw, int n)
{
  memset(lzw, 0, sizeof *lzw);
  lzw->max_code = (unsigned short)((1 << n) - 1);
  clear_lzw_tablef(lzw, n);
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
// of a code begun read as 0, and a code with no bit left is NO_CODE. A code
// may straddle any number of sub-blocks.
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

void skip_image_data(GIF_DATA_STRUCT *data)
{
  while (!data->data_ended) {
    int len = gif_getc(data);
    if (data->at_end || len == 0) break;
    if (gif_fread(data->block, len, data) < len) break;
  }
  data->data_ended = 1;
}

int calc_interlaced_line(GIF_DATA_STRUCT *data, long pos)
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

// Resets the table after a clear code. Only the counters: the decoder never
// reads an entry above the highest defined code, so stale entries are harmless.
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

long decode_gif_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, PIXEL_BUFFER *out)
{
  int got = data->data_ended ? 0 : gif_fread(data->block, lzw->block_len, data);
  if (got < lzw->block_len) data->data_ended = 1;
  lzw->block_len = lzw->block_count = (unsigned short)got;
  bool over = false;
  long produced = 0;
  if (data->min_code_size < LZW_BITS) produced = decode_codes(data, lzw, out, &over);
  skip_image_data(data);  // sub-blocks after the end code are data, never blocks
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

long long place_cost(GIF_DATA_STRUCT *data, BITMAP *dst, int dx, int dy, long produced, bool over_canvas)
{
  long w = data->width, h = data->height;
  long x0 = dx < 0 ? -dx : 0, x1 = dst->w - dx < w ? dst->w - dx : w;
  long y1 = dst->h - dy < h ? dst->h - dy : h;
  if (x1 <= x0 || y1 <= 0) return 0;
  long lines = over_canvas ? (produced + w - 1) / w : h;
  return (long long)lines * (x1 - x0) * bytes_per_pixel(bitmap_color_depth(dst));
}

void place_image(GIF_DATA_STRUCT *data, const unsigned char *px, long produced, BITMAP *dst, int dx, int dy,
                 RGB *pal, bool over_canvas)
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
// A single image

// Straight into the bitmap's memory when it is 8-bit with its rows as one
// block in stream order, else through a buffer placed row by row.
BITMAP *decode_single_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal)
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
  release_buffer(data, &out);
  if (!ok) {
    release_bitmap(data, b, true);
    return NULL;
  }
  return b;
}
