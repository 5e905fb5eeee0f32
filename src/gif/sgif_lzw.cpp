// SPDX-License-Identifier: MIT
// GIF module: LZW decoding of an image's data and the placement of its pixels
// in bitmaps of any depth.
#include "sgif_internal.h"

#include <stdlib.h>
#include <string.h>

// ---------------------------------------------------------------------------
// LZW table (counters only; see LZW_STRUCT)

void clear_lzw_tablef(LZW_STRUCT *lzw, int width) {
  lzw->added = 0;
  lzw->eoi_code = 255;
  lzw->bit_buffer = 0;
  lzw->bit_count = 0;
  lzw->code_size = width;
  lzw->block_len = 0;
  lzw->block_count = 0;
}

void create_lzw_table(LZW_STRUCT *lzw, int n) {
  memset(lzw, 0, sizeof *lzw);
  lzw->max_code = (unsigned short)((1 << n) - 1);
  clear_lzw_tablef(lzw, n);
}

// ---------------------------------------------------------------------------
// Decoding

void skip_image_data(GIF_DATA_STRUCT *data) {
  while (!data->data_ended) {
    int len = gif_getc(data);
    if (data->at_end || len == 0) break;
    if (gif_fread(data->block, len, data) < len) break;
  }
  data->data_ended = 1;
}

int calc_interlaced_line(GIF_DATA_STRUCT *data, long pos) {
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
static int image_row(GIF_DATA_STRUCT *data, long n) {
  return data->interlaced ? calc_interlaced_line(data, n * data->width) : (int)n;
}

// The transparency swap of pixel values: 0 and the transparent index trade places.
static void make_swap_map(const GIF_DATA_STRUCT *data, unsigned char map[256]) {
  for (int i = 0; i < 256; i++) map[i] = (unsigned char)i;
  if (data->has_transparent) {
    map[0] = data->transparent;
    map[data->transparent] = 0;
  }
}

// ----- Gathering the data

// The image's data with the sub-block lengths taken out, a piece at a time:
// the code loop reads it with 8-byte loads, so zero bytes follow what it holds.
const int GATHER_BYTES = 32768, GATHER_PAD = 8;

struct DATA_PIECE {
  unsigned char b[GATHER_BYTES + GATHER_PAD];
  int pos, len;  // next byte to read, bytes held
};

// Keeps the bytes not yet read, at the front, and appends whole sub-blocks
// while one more fits. The data ends at an empty sub-block or the end of the
// source (data_ended set); a sub-block the source cuts short gives what it has.
static void gather_data(GIF_DATA_STRUCT *data, DATA_PIECE *d) {
  int left = d->len - d->pos;
  memmove(d->b, d->b + d->pos, left);
  d->pos = 0;
  d->len = left;
  while (!data->data_ended && d->len + 255 <= GATHER_BYTES) {
    int len = gif_getc(data);
    if (data->at_end || len == 0) {
      data->data_ended = 1;
      break;
    }
    int got = gif_fread(d->b + d->len, len, data);
    d->len += got;
    if (got < len) data->data_ended = 1;
  }
  memset(d->b + d->len, 0, GATHER_PAD);
}

// The bit buffer: least significant bit first; the bits above `n` are those
// of the bytes that follow (an 8-byte load takes more than it counts), or 0.
struct BITS {
  uint64_t v;
  unsigned n;
};

// Adds the whole bytes at `in` that fit to the bit buffer (v, n) with one
// 8-byte load, when 8 are at hand before `in_end` (it counts 7 or 6 of them).
static inline bool top_up_wide(uint64_t &v, unsigned &n, const unsigned char *&in,
                               const unsigned char *in_end) {
  if (in_end - in < 8) return false;
  uint64_t x;
  memcpy(&x, in, 8);
  v |= x << n;
  in += (63 - n) >> 3;
  n |= 56;
  return true;
}

// Adds whole bytes of `d` to `r`: with one 8-byte load when 8 are at hand,
// else one by one.
static inline void top_up(BITS *r, DATA_PIECE *d) {
  const unsigned char *in = d->b + d->pos;
  if (top_up_wide(r->v, r->n, in, d->b + d->len)) {
    d->pos = (int)(in - d->b);
    return;
  }
  r->v &= r->n ? ~0ull >> (64 - r->n) : 0;  // no stale bytes above what is counted
  while (r->n <= 56 && d->pos < d->len) {
    r->v |= (uint64_t)d->b[d->pos++] << r->n;
    r->n += 8;
  }
}

// Tops the bit buffer up when the piece runs short: gathers the next
// sub-blocks first. A code whose bits the data doesn't all hold is not read.
static void top_up_slow(GIF_DATA_STRUCT *data, DATA_PIECE *d, BITS *r) {
  if (d->len - d->pos < 8 && !data->data_ended) gather_data(data, d);
  top_up(r, d);
}

// ----- The code loop

// A table entry: a string the output already holds, where and how long. A
// single byte's entry points at the first place the output got it; until
// then, like the clear and end codes, its length is 0.
struct LZW_ENTRY {
  uint32_t pos;
  uint32_t len;
};

// Bytes past its end a fast copy may write (the strings that follow rewrite them).
const long COPY_SLACK = LZW_COPY_SLACK;

// Copies `len` bytes from `from`, whose string ends at or before `to`, in
// pieces of 8, 16, then 64 bytes. Each piece is loaded before it is stored,
// and every byte of the string read comes from before `to`, so the bytes
// past the string that a piece rereads only ever land past the string too.
static inline void copy_fast(unsigned char *to, const unsigned char *from, unsigned len) {
  uint64_t a, b;
  memcpy(&a, from, 8);
  if (len <= 8) {
    memcpy(to, &a, 8);
    return;
  }
  memcpy(&b, from + 8, 8);
  memcpy(to, &a, 8);
  memcpy(to + 8, &b, 8);
  for (unsigned i = 16; i < len; i += 64) {
    unsigned char piece[64];
    memcpy(piece, from + i, 64);
    memcpy(to + i, piece, 64);
  }
}

// Copies the `len` bytes at `from` to `to`: a fast copy when the output has
// room for the longest one (ROOMY) or for this one, else an exact one that
// drops what falls past `end`, the end of the output.
template <bool ROOMY>
static inline void put_string(unsigned char *to, const unsigned char *from, unsigned len,
                              const unsigned char *end) {
  if (ROOMY || end - to >= (long)len + COPY_SLACK)
    copy_fast(to, from, len);
  else
    memcpy(to, from, end - to < (long)len ? end - to : (long)len);
}

// The state of the code loop, kept in registers while it runs.
struct LZW_STATE {
  unsigned code_size, next;  // current width, next free code
  unsigned prev_len;         // the length of the string just before `w`; 0 after a clear
  unsigned char *w;          // where the next string goes
};

// The codes' table and what the loop never changes.
struct LZW_TABLE {
  LZW_ENTRY e[1 << LZW_BITS];
  unsigned clear, first_size;  // the clear code; the width after it
  unsigned char map[256];      // single bytes through the transparency swap
};

// A code below the clear code whose entry is not made yet: its byte is
// written at `w` and the entry points there. Its length, 1; 0 for any other
// code (the end code, or one the table doesn't hold).
static inline unsigned first_byte(LZW_TABLE *t, unsigned k, unsigned char *o, unsigned char *w) {
  if (k >= t->clear) return 0;
  *w = t->map[k & 255];  // code sizes 9 to 11: the low byte
  t->e[k] = {(uint32_t)(w - o), 1};
  return 1;
}

// Makes the next code the `len` bytes at `pos` (the string before plus the
// first byte of the one just written), unless the table is full, and widens
// the codes once the next one needs another bit.
static inline void add_entry(LZW_TABLE *t, unsigned &next, unsigned &code_size, unsigned &mask,
                             uint32_t pos, unsigned len) {
  if (next >= (1u << LZW_BITS)) return;
  t->e[next] = {pos, len};
  if (++next > mask && code_size < LZW_BITS) {
    code_size++;
    mask = mask * 2 + 1;
  }
}

// Decodes codes for as long as none needs a slow step: while `w` is before
// `limit`, with fast copies when ROOMY (else exact ones, dropping what falls
// past `end`), and while 8 bytes of data are at hand whenever the bit buffer
// runs low. The state lives in locals here, which the stores into the output
// can't alias. False at the end code or a code the table doesn't hold.
template <bool ROOMY>
static bool decode_run(unsigned char *o, const unsigned char *limit, const unsigned char *end,
                       LZW_TABLE *__restrict t, LZW_STATE *state, BITS *bits, DATA_PIECE *d) {
  unsigned code_size = state->code_size, next = state->next, prev_len = state->prev_len;
  unsigned mask = (1u << code_size) - 1;
  unsigned char *__restrict w = state->w;
  uint64_t v = bits->v;
  unsigned n = bits->n;
  const unsigned char *in = d->b + d->pos, *in_end = d->b + d->len;
  bool more = true;
  while (w < limit) {
    if (n < code_size && !top_up_wide(v, n, in, in_end)) break;
    unsigned k = (unsigned)v & mask, len;
    v >>= code_size;
    n -= code_size;
    if (k < next && (len = t->e[k].len) != 0) {
      put_string<ROOMY>(w, o + t->e[k].pos, len, end);
    } else if (k == next && prev_len)  // the string before plus its own first byte
    {
      put_string<ROOMY>(w, w - prev_len, prev_len, end);
      if (ROOMY || w + prev_len < end) w[prev_len] = w[0];
      len = prev_len + 1;
    } else if (k == t->clear) {
      code_size = t->first_size;
      mask = (1u << code_size) - 1;
      next = t->clear + 2;
      prev_len = 0;
      continue;
    } else if ((len = first_byte(t, k, o, w)) == 0) {
      more = false;
      break;
    }
    if (prev_len) add_entry(t, next, code_size, mask, (uint32_t)(w - prev_len - o), prev_len + 1);
    prev_len = len;
    w += len;
  }
  *state = {code_size, next, prev_len, w};
  bits->v = v;
  bits->n = n;
  d->pos = (int)(in - d->b);
  return more;
}

// A fresh table: no single byte written yet, the clear and end codes.
static void start_table(GIF_DATA_STRUCT *data, LZW_TABLE *t) {
  make_swap_map(data, t->map);
  t->clear = 1u << data->min_code_size;
  t->first_size = data->min_code_size + 1u;
  memset(t->e, 0, (t->clear + 2) * sizeof t->e[0]);
}

// The decoding loop, into `out`: the image's pixels in stream order. Stops at
// the end code, once the image is full, once the data holds no whole code
// more, at a code the table doesn't hold (corrupt data), or when the budget
// is spent (*over set). Every table entry is a string the output already
// holds (the previous code's string followed by the first byte of the next),
// so a code costs one short copy instead of a walk along prefix links. The
// transparency swap applies to single bytes; copies carry it. The output is
// paid for a block at a time, before it is written. Returns the pixels
// produced.
static long decode_codes(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out, DATA_PIECE *d, bool *over) {
  LZW_TABLE t;
  start_table(data, &t);
  LZW_STATE s = {t.first_size, t.clear + 2, 0, out->p};
  BITS bits = {0, 0};
  const long room = LZW_ROOM;
  bool slack = out->cap - out->total >= room;  // fast copies may pass the image's end
  for (;;) {
    long pos = s.w - out->p;
    if (pos >= out->total) break;
    if (bits.n < s.code_size) {
      top_up_slow(data, d, &bits);
      if (bits.n < s.code_size) break;  // the data has ended: nothing more is paid for
    }
    if (pos + room > out->ready && out->ready < out->total) {
      if (!extend_buffer(data, out, pos)) {
        *over = true;
        break;
      }
      s.w = out->p + pos;  // the buffer may have moved; the table holds positions
    }
    // Short of room only at the end of the image: then ready is total.
    unsigned char *o = out->p, *end = o + out->ready;
    bool more;
    if (slack && out->ready == out->total)
      more = decode_run<true>(o, end, end + room, &t, &s, &bits, d);
    else if (out->ready - pos >= room)
      more = decode_run<true>(o, end - room + 1, end, &t, &s, &bits, d);
    else
      more = decode_run<false>(o, end, end, &t, &s, &bits, d);
    if (!more) break;
  }
  long pos = s.w - out->p;
  return pos < out->total ? pos : out->total;
}

long decode_gif_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, PIXEL_BUFFER *out) {
  DATA_PIECE d;
  d.pos = 0;
  d.len = data->data_ended
              ? 0
              : gif_fread(d.b, lzw->block_len, data);  // the sub-block the header began
  if (d.len < lzw->block_len) data->data_ended = 1;
  gather_data(data, &d);
  bool over = false;
  long produced = 0;
  if (data->min_code_size < LZW_BITS) produced = decode_codes(data, out, &d, &over);
  skip_image_data(data);  // sub-blocks after the end code are data, never blocks
  return over ? -1 : produced;
}

// ----- Placing decoded pixels into bitmaps

// What each pixel value becomes in a bitmap of `depth`: the index itself at 8
// bits, else the palette colour as Allegro converts it (the transparent index
// 0 becomes the mask colour).
static void make_color_lut(GIF_DATA_STRUCT *data, RGB *pal, int depth, uint32_t lut[256]) {
  for (int i = 0; i < 256; i++)
    lut[i] = depth == 8 ? (uint32_t)i
                        : (uint32_t)makecol_depth(depth, _rgb_scale_6[pal[i].r & 63],
                                                  _rgb_scale_6[pal[i].g & 63],
                                                  _rgb_scale_6[pal[i].b & 63]);
  if (data->has_transparent && depth != 8) lut[0] = (uint32_t)makecol_depth(depth, 255, 0, 255);
}

// Writes n pixel values through `lut` to a row of BPP-byte pixels.
template <int BPP>
static void put_row(unsigned char *dst, const unsigned char *src, long n, const uint32_t *lut) {
  for (long i = 0; i < n; i++) {
    uint32_t c = lut[src[i]];
    if (BPP == 1)
      dst[i] = (unsigned char)c;
    else if (BPP == 2)
      ((uint16_t *)dst)[i] = (uint16_t)c;
    else if (BPP == 4)
      ((uint32_t *)dst)[i] = c;
    else
      memcpy(dst + 3 * i, &c, 3);  // little-endian: the low three bytes
  }
}

// The bytes of `x` that are 0, as 0xFF in a mask (the others 0).
static inline uint64_t zero_bytes(uint64_t x) {
  const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  uint64_t t = ((x & low7) + low7) | x;  // high bit set where the byte is not 0
  t = ~t & ~low7;                        // high bit set where it is 0
  return (t >> 7) * 0xFF;
}

// As put_row, over a canvas: the value 0 (transparent) leaves the pixel as it
// is. Eight values at a time: a run of transparent ones is passed over and a
// run of opaque ones written whole; only a group that mixes them is masked
// (8-bit indices, written as they are) or taken pixel by pixel.
template <int BPP>
static void put_row_over(unsigned char *dst, const unsigned char *src, long n, const uint32_t *lut,
                         bool identity) {
  long i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    memcpy(&v, src + i, 8);
    uint64_t zeros = zero_bytes(v);
    if (zeros == ~0ull) continue;  // all transparent
    if (BPP == 1 && identity) {
      uint64_t d;
      memcpy(&d, dst + i, 8);
      d = (v & ~zeros) | (d & zeros);
      memcpy(dst + i, &d, 8);
    } else if (zeros == 0) {
      put_row<BPP>(dst + i * BPP, src + i, 8, lut);
    } else {
      for (long j = i; j < i + 8; j++)
        if (src[j]) put_row<BPP>(dst + j * BPP, src + j, 1, lut);
    }
  }
  for (; i < n; i++)
    if (src[i]) put_row<BPP>(dst + i * BPP, src + i, 1, lut);
}

static void put_pixels(int bpp, unsigned char *dst, const unsigned char *src, long n,
                       const uint32_t *lut, bool skip0) {
  if (n <= 0) return;
  bool identity = bpp == 1 && lut[1] == 1 && lut[255] == 255;
  if (skip0) {
    switch (bpp) {
      case 1:
        put_row_over<1>(dst, src, n, lut, identity);
        break;
      case 2:
        put_row_over<2>(dst, src, n, lut, false);
        break;
      case 3:
        put_row_over<3>(dst, src, n, lut, false);
        break;
      default:
        put_row_over<4>(dst, src, n, lut, false);
        break;
    }
    return;
  }
  switch (bpp) {
    case 1:
      if (identity)
        memcpy(dst, src, n);  // indices as they are
      else
        put_row<1>(dst, src, n, lut);
      break;
    case 2:
      put_row<2>(dst, src, n, lut);
      break;
    case 3:
      put_row<3>(dst, src, n, lut);
      break;
    default:
      put_row<4>(dst, src, n, lut);
      break;
  }
}

long long place_cost(GIF_DATA_STRUCT *data, BITMAP *dst, int dx, int dy, long produced,
                     bool over_canvas) {
  long w = data->width, h = data->height;
  long x0 = dx < 0 ? -dx : 0, x1 = dst->w - dx < w ? dst->w - dx : w;
  long y1 = dst->h - dy < h ? dst->h - dy : h;
  if (x1 <= x0 || y1 <= 0) return 0;
  long lines = over_canvas ? (produced + w - 1) / w : h;
  return (long long)lines * (x1 - x0) * bytes_per_pixel(bitmap_color_depth(dst));
}

void place_image(GIF_DATA_STRUCT *data, const unsigned char *px, long produced, BITMAP *dst, int dx,
                 int dy, RGB *pal, bool over_canvas) {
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
// block in stream order, else through a buffer placed row by row: on the
// stack for a small image (its strings then all take the fast copy).
BITMAP *decode_single_image(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal) {
  int depth = load_depth();
  BITMAP *b = budget_bitmap(data, depth, data->width, data->height);
  if (!b) return NULL;
  long total = (long)data->width * data->height;
  unsigned char small[SMALL_IMAGE + LZW_ROOM];
  bool direct = depth == 8 && !data->interlaced && total > SMALL_IMAGE &&
                b->line[b->h - 1] == b->line[0] + (long)(b->h - 1) * b->w;
  PIXEL_BUFFER out = {direct ? b->line[0] : NULL, total, direct ? total : 0, 0, !direct};
  if (total <= SMALL_IMAGE) out = {small, total, (long)sizeof small, 0, false};
  long produced = decode_gif_image(data, lzw, &out);
  bool ok = produced >= 0;
  bool one_block =
      depth == 8 && !data->interlaced && b->line[b->h - 1] == b->line[0] + (long)(b->h - 1) * b->w;
  if (ok && direct) {
    ok = charge_work(data, total - produced);
    if (ok) memset(out.p + produced, 0, total - produced);  // what no code reached
  } else if (ok && one_block && produced == total) {
    ok = charge_work(data, total);  // a small image: its rows as one copy
    if (ok) memcpy(b->line[0], out.p, total);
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
