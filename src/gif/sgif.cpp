// SPDX-License-Identifier: MIT
// GIF module: the byte sources, the header with the screen descriptor and
// global table, the scan for image descriptors with their graphic control
// extensions and local tables, and the single-image loaders.
#include "sgif_internal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int gif_a_settings = 0;

// ---------------------------------------------------------------------------
// Byte sources

static unsigned char gmem_getc(GIF_DATA_STRUCT *data) {
  if (data->mem_end && data->mem >= data->mem_end) {
    data->at_end = 1;
    return 255;  // as a file past its end
  }
  data->bytes_read++;
  return *data->mem++;
}

// Copies up to n bytes; a sized source copies what it has left. Returns the count.
static int gmem_fread(void *buf, int n, GIF_DATA_STRUCT *data) {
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

int gif_getc(GIF_DATA_STRUCT *data) {
  if (data->file) {
    int c = pack_getc(data->file);
    if (c == EOF)
      data->at_end = 1;
    else
      data->bytes_read++;
    return c & 255;
  }
  if (data->mem) return gmem_getc(data);
  data->at_end = 1;
  return 0;
}

int gif_fread(void *buf, int n, GIF_DATA_STRUCT *data) {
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

// Files are read through stdio: Allegro's own packfiles hand bytes out one
// call at a time through their buffering, which cost a quarter of a large
// load. A packfile over a stdio stream keeps the PACKFILE face the datafile
// hooks share. Its end test is true once the last byte is read (not only
// after a read fails), as for the other sources.
static int stdio_fclose(void *f) { return fclose((FILE *)f); }
static int stdio_getc(void *f) { return getc_unlocked((FILE *)f); }
static int stdio_ungetc(int c, void *f) { return ungetc(c, (FILE *)f); }
static long stdio_fread(void *p, long n, void *f) { return (long)fread(p, 1, n, (FILE *)f); }
static int stdio_putc(int, void *) { return EOF; }  // read only
static long stdio_fwrite(const void *, long, void *) { return 0; }
static int stdio_fseek(void *f, int offset) { return fseek((FILE *)f, offset, SEEK_CUR); }
static int stdio_ferror(void *f) { return ferror((FILE *)f); }

static int stdio_feof(void *userdata) {
  FILE *f = (FILE *)userdata;
  int c = getc_unlocked(f);
  if (c == EOF) return 1;
  ungetc(c, f);
  return 0;
}

static const PACKFILE_VTABLE STDIO_VTABLE = {stdio_fclose, stdio_getc, stdio_ungetc,
                                             stdio_fread,  stdio_putc, stdio_fwrite,
                                             stdio_fseek,  stdio_feof, stdio_ferror};

// A name with a '#' the file system does not have may be one of Allegro's
// own: an object of a datafile ("file.dat#OBJECT", nested "a.dat#dir/obj")
// or data appended to the program ("#"). Those open through the library.
PACKFILE *open_gif_file(const char *filename) {
  FILE *f = filename ? fopen(filename, "rbe") : NULL;  // e: closed across exec
  if (!f) return filename && strchr(filename, '#') ? pack_fopen(filename, F_READ) : NULL;
  setvbuf(f, NULL, _IOFBF, 1 << 16);  // fewer, larger reads
  PACKFILE *p = pack_fopen_vtable(&STDIO_VTABLE, f);
  if (!p) fclose(f);
  return p;
}

// The end test of the block scan: a file at its end, or a sized memory source
// used up. An unsized memory source has no end.
static int gif_eof(GIF_DATA_STRUCT *data) {
  if (data->file) return pack_feof(data->file) || data->at_end;
  if (data->mem) return data->mem_end && (data->at_end || data->mem >= data->mem_end);
  return 1;
}

static int gif_get16(GIF_DATA_STRUCT *data) {
  int lo = gif_getc(data);
  return lo | (gif_getc(data) << 8);
}

// ---------------------------------------------------------------------------
// Headers

// Reads `count` colour entries of three bytes into pal[0] onward.
static void read_color_table(GIF_DATA_STRUCT *data, RGB *pal, int count) {
  unsigned char rgb[256 * 3];
  int got = gif_fread(rgb, count * 3, data) / 3;
  for (int i = 0; i < got; i++) {
    pal[i].r = rgb[3 * i] >> 2;
    pal[i].g = rgb[3 * i + 1] >> 2;
    pal[i].b = rgb[3 * i + 2] >> 2;
  }
}

static int table_entries(int packed) { return 1 << ((packed & GIF_TABLE_SIZE) + 1); }

GIF_READ load_gif_header(GIF_DATA_STRUCT *data, RGB *pal) {
  unsigned char signature[6] = {0};  // "GIF87a" or "GIF89a"; only the letters are checked
  gif_fread(signature, sizeof signature, data);
  if (memcmp(signature, "GIF", 3) != 0) return READ_NOT_GIF;
  data->screen_w = (unsigned short)gif_get16(data);
  data->screen_h = (unsigned short)gif_get16(data);
  data->screen_flags = (unsigned char)gif_getc(data);
  data->background = (unsigned char)gif_getc(data);
  gif_getc(data);  // pixel aspect ratio
  if (data->screen_flags & GIF_HAS_COLOR_TABLE)
    read_color_table(data, pal, table_entries(data->screen_flags));
  return READ_OK;
}

// Takes in a graphic control extension's first sub-block; one shorter than its
// four bytes is ignored.
static void read_graphic_control(GIF_DATA_STRUCT *data, const unsigned char *b, int len) {
  if (len < GCE_BLOCK_SIZE) return;
  data->disposal = (b[0] >> GCE_DISPOSAL_SHIFT) & GCE_DISPOSAL_MASK;
  data->delay = (unsigned short)(b[1] | (b[2] << 8));
  data->has_transparent = b[0] & GCE_TRANSPARENT;
  data->transparent = data->has_transparent ? b[3] : 0;
}

// Reads an extension after its introducer, up to its terminating empty
// sub-block. READ_OK, or READ_ENDED when the source ended first.
static GIF_READ read_extension(GIF_DATA_STRUCT *data) {
  int label = gif_getc(data);
  for (int first = 1;; first = 0) {
    if (gif_eof(data)) return READ_ENDED;
    int len = gif_getc(data);
    if (len == 0) return gif_eof(data) ? READ_ENDED : READ_OK;
    int got = gif_fread(data->block, len, data);
    if (first && label == GIF_LABEL_GRAPHIC_CONTROL) read_graphic_control(data, data->block, got);
    if (gif_eof(data)) return READ_ENDED;
  }
}

// Scans for the next image separator, taking in the extensions on the way:
// READ_OK found, READ_ENDED or READ_TRAILER.
static GIF_READ scan_to_image(GIF_DATA_STRUCT *data) {
  for (;;) {
    int c = gif_getc(data);
    if (c == GIF_TRAILER && !data->at_end) return READ_TRAILER;
    if (c == GIF_EXTENSION && !data->at_end && read_extension(data) != READ_OK) return READ_ENDED;
    if (gif_eof(data)) return READ_ENDED;
    if (c == GIF_IMAGE_SEPARATOR) return READ_OK;
  }
}

GIF_READ load_gimage_header(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal) {
  for (;;) {
    data->transparent = 0;
    data->has_transparent = 0;
    GIF_READ found = scan_to_image(data);
    if (found != READ_OK) return found;

    data->left = (unsigned short)gif_get16(data);
    data->top = (unsigned short)gif_get16(data);
    data->width = (unsigned short)gif_get16(data);
    data->height = (unsigned short)gif_get16(data);
    int flags = gif_getc(data);
    if (data->at_end) return READ_ENDED;

    if (flags & GIF_HAS_COLOR_TABLE) read_color_table(data, pal, table_entries(flags));
    data->interlaced = (flags & GIF_INTERLACED) ? 1 : 0;
    if (data->has_transparent && data->transparent != 0) pal[data->transparent] = pal[0];

    data->min_code_size = (unsigned short)gif_getc(data);
    lzw->block_len = (unsigned short)gif_getc(data);
    data->data_ended = data->at_end || lzw->block_len == 0;  // no data at all
    if (data->width > 0 && data->height > 0) return READ_OK;
    // A zero-size image has no pixel to show: skip its data, look further.
    if (!data->data_ended) {
      if (gif_fread(data->block, lzw->block_len, data) < lzw->block_len) data->data_ended = 1;
      skip_image_data(data);
    }
    if (data->at_end) return READ_ENDED;
  }
}

// ---------------------------------------------------------------------------
// Single-image loaders

// Reads the first image of the stream set up in `data`; NULL when there is none.
static BITMAP *load_first_image(GIF_DATA_STRUCT *data, RGB *pal) {
  LZW_STRUCT lzw;
  create_lzw_table(&lzw, LZW_BITS);
  PALETTE temp;
  if (!pal) {
    memset(temp, 0, sizeof temp);
    pal = temp;
  }
  start_budget(data);
  BITMAP *result = NULL;
  if (load_gif_header(data, pal) == READ_OK && load_gimage_header(data, &lzw, pal) == READ_OK)
    result = decode_single_image(data, &lzw, pal);
  return result;
}

BITMAP *load_gif(const char *filename, RGB *pal) {
  PACKFILE *f = open_gif_file(filename);
  if (!f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  BITMAP *bmp = load_first_image(&data, pal);
  pack_fclose(f);
  return bmp;
}

BITMAP *load_gif_memory(void *mem, RGB *pal) {
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  return load_first_image(&data, pal);
}

BITMAP *load_gif_memory_sized(const void *mem, size_t size, RGB *pal) {
  if (!mem) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  return load_first_image(&data, pal);
}

const char *gif_damage(const void *mem, size_t size) {
  if (!mem) return "not a GIF file";
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  PALETTE pal;
  if (load_gif_header(&data, pal) != READ_OK) return "not a GIF file";
  bool image = false;
  for (;;) {
    int c = gif_getc(&data);
    if (data.at_end) return "cut short";
    if (c == GIF_TRAILER) return image ? NULL : "no picture in it";
    if (c == GIF_EXTENSION) {
      if (read_extension(&data) != READ_OK) return "cut short";
      continue;
    }
    if (c != GIF_IMAGE_SEPARATOR) return "garbage in it";
    unsigned char descriptor[9] = {0};  // left, top, width, height, packed fields
    gif_fread(descriptor, sizeof descriptor, &data);
    if (descriptor[8] & GIF_HAS_COLOR_TABLE)
      read_color_table(&data, pal, table_entries(descriptor[8]));
    gif_getc(&data);  // the LZW minimum code size
    data.data_ended = 0;
    skip_image_data(&data);
    if (data.at_end) return "cut short";
    image = true;
  }
}

void *load_gif_datafile(PACKFILE *f, long size) {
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

void destroy_gif_datafile(void *image) {
  GIF_IMAGE_STRUCT *obj = (GIF_IMAGE_STRUCT *)image;
  if (!obj) return;
  if (obj->bmp) destroy_bitmap(obj->bmp);
  free(obj);
}
