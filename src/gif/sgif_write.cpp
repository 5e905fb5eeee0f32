// SPDX-License-Identifier: MIT
// GIF module: the writer of single and animated GIF files.
#include "sgif_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The default mode's index of the table: open addressing over (prefix,
// value) keys, so finding a string's code costs O(1) instead of a scan of the
// table. Each slot holds the key and the code in one word, (prefix << 8 |
// value) << 12 | code. The table never holds more than 3837 entries and is
// never restarted; sixteen times as many slots keep nearly every miss (the
// common case once the table is full) to one probe. Pairs whose value is the
// end code (257) are not indexed: one comes per image, and nothing extends it.
struct LZW_INDEX {
  enum { SLOTS = 65536, EMPTY = 0xFFFFFFFFu };  // no entry has code 4095
  uint32_t slot[SLOTS];
};

static inline unsigned index_slot(uint32_t key) { return (key * 2654435761u) >> (32 - 16); }

static void index_add(LZW_INDEX *ix, int prefix, int value, int code) {
  if (value > 255) return;
  uint32_t key = (uint32_t)prefix << 8 | (uint32_t)value;
  unsigned i = index_slot(key);
  while (ix->slot[i] != LZW_INDEX::EMPTY) i = (i + 1) & (LZW_INDEX::SLOTS - 1);
  ix->slot[i] = key << 12 | (uint32_t)code;
}

// The code of the string prefix + value, or the next free code when the table
// doesn't hold it. Each pair enters the table at most once, so the index finds
// the same code a scan from `prefix` upward would.
static inline int lzw_find_code(LZW_STRUCT *lzw, int prefix, int value) {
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
static inline void gif_write_code(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data, unsigned code) {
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
}

// Appends the bits still buffered as one last byte (a 0 byte when none are).
static void gif_flush_code(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data) {
  if (lzw->bit_count >= 0)
    data->block[lzw->block_count++] =
        (unsigned char)(lzw->bit_buffer & ((1u << lzw->bit_count) - 1));
}

// The bitmap row that line n of the image goes to, in plain or interlaced order.
static int written_row(GIF_DATA_STRUCT *data, long line) {
  if (!(gif_a_settings & SGIF_WRITE_INTERLACED)) return (int)line;
  return calc_interlaced_line(data, line * data->width);
}

// The next value for the encoder: the pixels in row order (or interlaced), then
// 257 (the end code, written by the encoder's ordinary path), then 0, then -1.
// The encoder reads the pixels row by row itself and asks this for the rest.
static int gif_get_pixel(GIF_DATA_STRUCT *data) {
  long p = data->pixel_count++;
  long n = (long)data->bmp->w * data->bmp->h;
  if (p < n) return data->bmp->line[written_row(data, p / data->bmp->w)][p % data->bmp->w];
  if (p == n) return 257;
  if (p == n + 1) return 0;
  return -1;
}

static void put16(PACKFILE *f, int v) {
  pack_putc(v & 255, f);
  pack_putc((v >> 8) & 255, f);
}

// The first 2^bits entries of `pal` as a colour table.
static void write_color_table(PACKFILE *f, const RGB *pal, int bits = 8) {
  unsigned char rgb[768];
  int n = 1 << bits;
  for (int i = 0; i < n; i++) {
    rgb[3 * i] = (unsigned char)(pal[i].r << 2);
    rgb[3 * i + 1] = (unsigned char)(pal[i].g << 2);
    rgb[3 * i + 2] = (unsigned char)(pal[i].b << 2);
  }
  pack_fwrite(rgb, 3 * n, f);
}

// The bits of a table that holds `n` colours (1 to 8): the compact mode's
// tables are no larger than their colours need; the others have 256 entries.
static int table_bits(int n) {
  if (!(gif_a_settings & SGIF_WRITE_COMPACT)) return 8;
  int b = 1;
  while (b < 8 && (1 << b) < n) b++;
  return b;
}

// Signature, logical screen descriptor and, unless each image gets its own
// table, the global colour table of 2^bits entries.
static void write_gif_header(PACKFILE *f, int w, int h, RGB *pal, int bits = 8) {
  if (!pal) pal = default_palette;
  bool global = !(gif_a_settings & SGIF_WRITE_LOCAL_TABLES);
  pack_fwrite("GIF89a", 6, f);
  put16(f, w);
  put16(f, h);
  pack_putc((global ? GIF_HAS_COLOR_TABLE | (bits - 1) : GIF_TABLE_SIZE) | GIF_COLOR_RESOLUTION, f);
  pack_putc((gif_a_settings >> SGIF_WRITE_BACKGROUND_SHIFT) & 0xFF, f);
  pack_putc(0, f);  // pixel aspect ratio
  if (global) write_color_table(f, pal, bits);
}

// Graphic control extension (with data->disposal, 0 but for a stream's
// frames; in the compact mode only when it says something), image descriptor (at data->left,
// data->top), `pal` as a local table of 2^bits entries when `local`, and the minimum code size.
static void write_image_header(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal, bool local,
                               int bits = 8, int min_code_size = 8) {
  // Index 0 by the settings, or the stream frame's own index.
  bool transparent = data->has_transparent || !(gif_a_settings & SGIF_WRITE_NO_TRANSPARENT);
  // The compact mode leaves out an extension that would say nothing.
  bool says_nothing = !transparent && data->delay == 0 && data->disposal == 0;
  if (!(says_nothing && (gif_a_settings & SGIF_WRITE_COMPACT))) {
    pack_putc(GIF_EXTENSION, f);
    pack_putc(GIF_LABEL_GRAPHIC_CONTROL, f);
    pack_putc(GCE_BLOCK_SIZE, f);
    pack_putc(data->disposal << GCE_DISPOSAL_SHIFT | (transparent ? GCE_TRANSPARENT : 0), f);
    put16(f, data->delay);
    pack_putc(data->has_transparent ? data->transparent : 0, f);  // transparent colour index
    pack_putc(0, f);                                              // block terminator
  }
  pack_putc(GIF_IMAGE_SEPARATOR, f);
  put16(f, data->left);
  put16(f, data->top);
  put16(f, data->bmp->w);
  put16(f, data->bmp->h);
  pack_putc((local ? GIF_HAS_COLOR_TABLE | (bits - 1) : GIF_TABLE_SIZE) |
                ((gif_a_settings & SGIF_WRITE_INTERLACED) ? GIF_INTERLACED : 0),
            f);
  if (local) write_color_table(f, pal, bits);
  pack_putc(min_code_size, f);
}

// One step of the encoder with the next value v: extend the pending string
// when the table holds it, else add it (while there is room), widen the codes
// in step with a decoder, and write the pending string's code.
static inline void encode_value(LZW_STRUCT *lzw, GIF_DATA_STRUCT *data, int *code_bits, int *prefix,
                                int v, bool *wrote) {
  int k = lzw_find_code(lzw, *prefix, v);
  if (k <= lzw->eoi_code + lzw->added) {  // in use (found in the index)
    *prefix = k;
    *wrote = false;
    return;
  }
  bool full = lzw->eoi_code + lzw->added >= lzw->max_code - 1;
  if (!full) {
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
// gif_get_pixel; the table grows to entry 4094 and is then kept to the end.
// The loop
// works on a local copy of the LZW record, which the byte stores into the
// output block can't alias, so its fields stay in registers. An image of zero
// width or height has no pixel: its data is the clear and end codes.
static void write_codes(LZW_STRUCT *lzw_record, GIF_DATA_STRUCT *data) {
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

// ---------------------------------------------------------------------------
// The compact mode's encoder: the minimum code size the image's values need,
// a clear code and a fresh table each time the table fills (as giflib does,
// code for code), and an index of the table small enough to stay in the
// processor's first-level cache: 8,192 slots of (prefix << 8 | value) << 12 |
// code for at most 3,837 entries. Only the slots filled are emptied again.

// Before the index, each code's last extension found or made (`last`,
// generation << 32 | key << 12 | code): a run of one value, the string the
// transparent pixels of a frame make, then costs one load a pixel. A restart
// makes every one stale by moving to the next generation.
struct LZW_HASH {
  enum { SLOTS = 8192, EMPTY = 0xFFFFFFFFu };
  uint32_t slot[SLOTS];
  uint16_t used[4096];
  int used_count;
  uint64_t generation;
  uint64_t last[4096];
  uint16_t dense[4096 * 4];  // DENSE_TABLE's, for pictures of four values
};

static LZW_HASH *hash_new() {
  LZW_HASH *h = (LZW_HASH *)malloc(sizeof(LZW_HASH));
  if (h) {
    memset(h->slot, 0xFF, sizeof h->slot);
    memset(h->last, 0, sizeof h->last);
    memset(h->dense, 0, sizeof h->dense);
    h->used_count = 0;
    h->generation = 1;
  }
  return h;
}

static inline void hash_clear(LZW_HASH *h) {
  for (int i = 0; i < h->used_count; i++) h->slot[h->used[i]] = LZW_HASH::EMPTY;
  h->used_count = 0;
  h->generation++;
}

// The output of the compact encoder: codes packed least significant bit
// first into sub-blocks of 255 bytes.
struct CODE_SINK {
  PACKFILE *f;
  unsigned char *block;
  int count;
  uint64_t bits;
  int nbits;
};

static inline void sink_code(CODE_SINK *o, unsigned code, int width) {
  o->bits |= (uint64_t)code << o->nbits;
  o->nbits += width;
  while (o->nbits >= 8) {
    o->block[o->count++] = (unsigned char)o->bits;
    o->bits >>= 8;
    o->nbits -= 8;
    if (o->count == 255) {
      pack_putc(255, o->f);
      pack_fwrite(o->block, 255, o->f);
      o->count = 0;
    }
  }
}

// The values of `b` OR-ed together: as many bits as its highest value.
static int values_seen(BITMAP *b) {
  unsigned char seen = 0;
  for (int y = 0; y < b->h; y++) {
    const unsigned char *row = b->line[y];
    for (int x = 0; x < b->w; x++) seen |= row[x];
  }
  return seen;
}

// The table's lookups for the encoder, through the index: a code's last
// extension first, then the hashed slots.
struct HASHED_TABLE {
  LZW_HASH *h;
  uint64_t gen;
  unsigned slot_i;  // where the last lookup that missed would put its key
  explicit HASHED_TABLE(LZW_HASH *hash) : h(hash), gen(hash->generation << 20), slot_i(0) {}
  // The code of prefix + v, or -1.
  inline int find(int prefix, int v) {
    uint32_t key = (uint32_t)prefix << 8 | (uint32_t)v;
    uint64_t l = h->last[prefix];
    if (l >> 12 == (gen | key)) return (int)(l & 0xFFF);
    unsigned i = (key * 2654435761u) >> (32 - 13);
    uint32_t s;
    while ((s = h->slot[i]) != LZW_HASH::EMPTY && s >> 12 != key)
      i = (i + 1) & (LZW_HASH::SLOTS - 1);
    slot_i = i;
    if (s == LZW_HASH::EMPTY) return -1;
    h->last[prefix] = (gen | key) << 12 | (s & 0xFFF);
    return (int)(s & 0xFFF);
  }
  // Adds prefix + v as `code`, right after a find of it that missed.
  inline void add(int prefix, int v, int code) {
    uint32_t key = (uint32_t)prefix << 8 | (uint32_t)v;
    h->last[prefix] = (gen | key) << 12 | (uint32_t)code;
    h->slot[slot_i] = key << 12 | (uint32_t)code;
    h->used[h->used_count++] = (uint16_t)slot_i;
  }
  void clear(int) {
    hash_clear(h);
    gen = h->generation << 20;
  }
};

// For pictures of at most four values (minimum code size 2), every code's
// extensions in a plain array, 32 KB: one load a lookup. Emptied up to the
// codes used.
struct DENSE_TABLE {
  uint16_t *child;  // [code * 4 + value]: its code, 0 for none
  explicit DENSE_TABLE(uint16_t *c) : child(c) {}
  inline int find(int prefix, int v) {
    int c = child[prefix * 4 + v];
    return c ? c : -1;
  }
  inline void add(int prefix, int v, int code) { child[prefix * 4 + v] = (uint16_t)code; }
  void clear(int next) { memset(child, 0, (size_t)next * 4 * sizeof *child); }
};

// Compresses data->bmp (rows in plain or interlaced order) with minimum code
// size `min_bits`, writing every sub-block but the terminator, code for code
// as giflib does. `t` is empty on entry and on return. Runs of the
// transparent value (a frame's pixels left as they were) skip the lookups:
// the codes of the strings of 1, 2, ... of it are kept, and the string grows
// along a run by as many as the table holds at once.
template <class TABLE>
static void write_codes_compact(GIF_DATA_STRUCT *data, TABLE &t, int min_bits) {
  CODE_SINK o = {data->file, data->block, 0, 0, 0};
  const int clear = 1 << min_bits, eoi = clear + 1;
  int width = min_bits + 1, next = eoi + 1, limit = 1 << width;
  sink_code(&o, clear, width);
  BITMAP *b = data->bmp;
  int prefix = -1;
  const int run_v = data->has_transparent && data->transparent < clear ? data->transparent : -1;
  int run_code[4096];        // run_code[k]: the code of the run value k times, for k <= longest
  int longest = 1, run = 0;  // the run value's longest string in the table; the current one's
  run_code[1] = run_v;
  for (long n = 0; b->w > 0 && n < b->h; n++) {
    const unsigned char *row = b->line[written_row(data, n)];
    int x = 0;
    if (prefix < 0) {
      prefix = row[x++];
      run = prefix == run_v ? 1 : 0;
    }
    for (; x < b->w; x++) {
      int v = row[x];
      if (run > 0 && v == run_v && run < longest) {
        int r = 1;
        while (x + r < b->w && row[x + r] == run_v && run + r < longest) r++;
        run += r;
        prefix = run_code[run];
        x += r - 1;
        continue;
      }
      int k = t.find(prefix, v);
      if (k >= 0) {
        run = run > 0 && v == run_v ? run + 1 : 0;
        prefix = k;
        continue;
      }
      sink_code(&o, prefix, width);
      if (next >= limit && width < 12) limit = 1 << ++width;
      if (next >= 4095) {
        sink_code(&o, clear, width);
        t.clear(next);
        width = min_bits + 1;
        limit = 1 << width;
        next = eoi + 1;
        longest = 1;
      } else {
        if (run > 0 && v == run_v) run_code[longest = run + 1] = next;
        t.add(prefix, v, next++);
      }
      prefix = v;
      run = v == run_v ? 1 : 0;
    }
  }
  if (prefix >= 0) {
    sink_code(&o, prefix, width);
    if (next >= limit && width < 12) ++width;
  }
  sink_code(&o, eoi, width);
  if (o.nbits > 0) o.block[o.count++] = (unsigned char)o.bits;
  if (o.count > 0) {
    pack_putc(o.count, o.f);
    pack_fwrite(o.block, o.count, o.f);
  }
  t.clear(next);
}

// The compact encoder's index when the caller gives none: made once, kept
// for the next picture (the module is for one thread at a time).
static LZW_HASH *spare_hash = NULL;

// Writes one image of data->bmp (8-bit) from its graphic control extension to
// its data, all but the block terminator, with `pal` as its local table when
// `local` (by default, as the settings say) of as many entries as
// `colours` need (compact mode; else 256). `f` is data->file. `hash`, the
// compact encoder's index, may be given (empty) to spare making one. SGIF_OK
// when written; SGIF_FAILED when there is no memory for the encoder's index
// (nothing written then). Write errors are left in the file's error flag.
static int write_gif_frame(PACKFILE *f, GIF_DATA_STRUCT *data, RGB *pal,
                           bool local = gif_a_settings & SGIF_WRITE_LOCAL_TABLES, int colours = 256,
                           LZW_HASH *hash = NULL) {
  if (!pal) pal = default_palette;
  data->pixel_count = 0;
  data->width = (unsigned short)data->bmp->w;
  data->height = (unsigned short)data->bmp->h;
  if (gif_a_settings & SGIF_WRITE_COMPACT) {
    if (!hash && !spare_hash) spare_hash = hash_new();
    LZW_HASH *h = hash ? hash : spare_hash;
    if (!h) return SGIF_FAILED;
    // As many bits as the image's highest value needs (2 at least), which
    // its table's size bounds: a frame of a stream that uses few of the
    // stream's colours gets shorter codes.
    int min_bits = 2;
    for (int seen = values_seen(data->bmp); min_bits < 8 && (seen >> min_bits) != 0;) min_bits++;
    write_image_header(f, data, pal, local, table_bits(colours), min_bits);
    if (min_bits == 2) {
      DENSE_TABLE dense(h->dense);
      write_codes_compact(data, dense, min_bits);
    } else {
      HASHED_TABLE hashed(h);
      write_codes_compact(data, hashed, min_bits);
    }
    return SGIF_OK;
  }
  LZW_INDEX *index = (LZW_INDEX *)malloc(sizeof(LZW_INDEX));
  if (!index) return SGIF_FAILED;
  write_image_header(f, data, pal, local);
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
  return SGIF_OK;
}

// The bitmap to write for `bmp`: `bmp` itself when it is 8-bit, else an
// 8-bit copy made through `pal` (each colour to the nearest entry), put in
// *copy. NULL when the copy can't be made.
static BITMAP *reduce_to_8_bits(BITMAP *bmp, RGB *pal, BITMAP **copy) {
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

static int too_wide_for_gif(int w, int h) { return w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF; }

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

static bool sink_drain(GIF_SINK *s) {
  const unsigned char *p = s->buf;
  size_t left = (size_t)s->used;
  s->used = 0;
  while (left > 0 && !s->failed) {
    ssize_t n = write(s->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      s->failed = true;  // 0 is no progress: a device that takes nothing
    else
      p += n, left -= (size_t)n;
  }
  return !s->failed;
}

static long sink_fwrite(const void *p, long n, void *userdata) {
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

static int sink_putc(int c, void *userdata) {
  GIF_SINK *s = (GIF_SINK *)userdata;
  if (s->used < (int)sizeof s->buf && !s->failed) {
    s->buf[s->used++] = (unsigned char)c;
    return c & 255;
  }
  unsigned char b = (unsigned char)c;
  return sink_fwrite(&b, 1, userdata) == 1 ? (c & 255) : EOF;
}

static int sink_fclose(void *userdata) {
  GIF_SINK *s = (GIF_SINK *)userdata;
  bool ok = sink_drain(s);
  if (ok && s->sync && fsync(s->fd) != 0) ok = false;
  if (close(s->fd) != 0) ok = false;
  free(s);
  return ok ? 0 : -1;
}

static int sink_ferror(void *userdata) { return ((GIF_SINK *)userdata)->failed; }

// The sink is written only.
static int sink_getc(void *) { return EOF; }
static int sink_ungetc(int, void *) { return EOF; }
static long sink_fread(void *, long, void *) { return 0; }
static int sink_fseek(void *, int) { return -1; }
static int sink_feof(void *) { return 1; }

static const PACKFILE_VTABLE SINK_VTABLE = {sink_fclose, sink_getc, sink_ungetc,
                                            sink_fread,  sink_putc, sink_fwrite,
                                            sink_fseek,  sink_feof, sink_ferror};

// A packfile writing to `name` through the sink (created, or truncated);
// NULL when it can't be opened, with errno saying why.
static PACKFILE *open_sink(const char *name) {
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

static bool open_output(GIF_OUT *out, const char *filename) {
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
static int close_output(GIF_OUT *out, bool ok) {
  ok = ok && !pack_ferror(out->f);
  ok = pack_fclose(out->f) == 0 && ok;
  if (ok && out->temp) ok = rename(out->temp, out->name) == 0;
  if (!ok && out->temp)
    remove(out->temp);
  else if (!ok && out->regular)
    remove(out->name);
  free(out->temp);
  return ok ? SGIF_OK : SGIF_FAILED;
}

int save_gif(const char *filename, BITMAP *bmp, RGB *pal) {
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
  // The compact mode's table holds the colours up to the highest the picture uses.
  int colours = (gif_a_settings & SGIF_WRITE_COMPACT) ? values_seen(b8) + 1 : 256;
  write_gif_header(out.f, b8->w, b8->h, pal, table_bits(colours));
  bool ok = write_gif_frame(out.f, &data, pal, gif_a_settings & SGIF_WRITE_LOCAL_TABLES, colours) ==
            SGIF_OK;
  pack_putc(0, out.f);
  pack_putc(GIF_TRAILER, out.f);
  if (copy) destroy_bitmap(copy);
  return close_output(&out, ok);
}

int save_gif_anim(const char *filename, GIF_ANIM_STRUCT *anim) {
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
    ok = write_gif_frame(out.f, &data, fr->pal) == SGIF_OK &&
         !pack_ferror(out.f);  // stop at a failed write
    pack_putc(0, out.f);
    if (copy) destroy_bitmap(copy);
  }
  pack_putc(GIF_TRAILER, out.f);
  return close_output(&out, ok);
}

// ---------------------------------------------------------------------------
// An animation written frame by frame

struct GIF_STREAM {
  GIF_OUT out;
  GIF_DATA_STRUCT data;
  RGB pal[256];
  int colours;
  int w, h;
  bool ok;
  LZW_HASH *hash;  // the compact encoder's index, made once for every frame
};

GIF_STREAM *gif_stream_open(const char *filename, int w, int h, const RGB *pal, int colours) {
  if (w <= 0 || h <= 0 || too_wide_for_gif(w, h)) return NULL;
  GIF_STREAM *s = (GIF_STREAM *)malloc(sizeof *s);
  if (!s) return NULL;
  s->hash = (gif_a_settings & SGIF_WRITE_COMPACT) ? hash_new() : NULL;
  if (((gif_a_settings & SGIF_WRITE_COMPACT) && !s->hash) || !open_output(&s->out, filename)) {
    free(s->hash);
    free(s);
    return NULL;
  }
  s->colours = colours < 1 ? 1 : colours > 256 ? 256 : colours;
  memcpy(s->pal, pal ? pal : default_palette, sizeof s->pal);
  memset(&s->data, 0, sizeof s->data);
  s->data.file = s->out.f;
  s->w = w;
  s->h = h;
  s->ok = true;
  write_gif_header(s->out.f, w, h, s->pal, table_bits(s->colours));
  return s;
}

int gif_stream_frame(GIF_STREAM *s, BITMAP *bmp, int x, int y, int w, int h, int delay,
                     const RGB *local_pal, int transparent, int local_colours) {
  if (!s || !s->ok) return SGIF_FAILED;
  bool fits = bmp && bitmap_color_depth(bmp) == 8 && x >= 0 && y >= 0 && w > 0 && h > 0 &&
              x + w <= bmp->w && y + h <= bmp->h && x + w <= s->w && y + h <= s->h;
  BITMAP *part = fits ? create_sub_bitmap(bmp, x, y, w, h) : NULL;
  if (!part) {
    s->ok = false;  // a frame missing would make every later one wrong
    return SGIF_FAILED;
  }
  s->data.bmp = part;
  s->data.left = (unsigned short)x;
  s->data.top = (unsigned short)y;
  s->data.disposal = 1;  // left in place: the next frame draws over it
  s->data.delay = (unsigned short)(delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay);
  s->data.has_transparent = transparent >= 0 && transparent <= 255;
  s->data.transparent = (unsigned char)(s->data.has_transparent ? transparent : 0);
  RGB *pal = local_pal ? (RGB *)local_pal : s->pal;
  bool local = local_pal || (gif_a_settings & SGIF_WRITE_LOCAL_TABLES);
  int colours = local_pal ? (local_colours < 1     ? 1
                             : local_colours > 256 ? 256
                                                   : local_colours)
                          : s->colours;
  // The stream's own index for the compact encoder: made once, not per frame.
  s->ok = write_gif_frame(s->out.f, &s->data, pal, local, colours, s->hash) == SGIF_OK &&
          !pack_ferror(s->out.f);
  pack_putc(0, s->out.f);
  destroy_bitmap(part);
  return s->ok ? SGIF_OK : SGIF_FAILED;
}

int gif_stream_close(GIF_STREAM *s) {
  if (!s) return SGIF_FAILED;
  pack_putc(GIF_TRAILER, s->out.f);
  int r = close_output(&s->out, s->ok);
  free(s->hash);
  free(s);
  return r;
}
