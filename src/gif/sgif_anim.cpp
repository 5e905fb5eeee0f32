// SPDX-License-Identifier: MIT
// GIF module: animations, each image composed onto a canvas of the logical
// screen, handed out as a list, one frame or through a callback; frame lookup
// by time and by number.
#include "sgif_internal.h"

#include <stdlib.h>
#include <string.h>

// The colour of canvas fills (the first fill and disposal 2): the mask colour
// when the background index is 0 or the transparent one, or when the settings
// ask for it; else the background entry of the palette.
static int fill_color(GIF_DATA_STRUCT *data, RGB *pal, BITMAP *canvas) {
  int depth = bitmap_color_depth(canvas);
  bool mask = data->background == 0 || (gif_a_settings & SGIF_MASK_FILL) ||
              (data->has_transparent && data->background == data->transparent);
  if (mask) return load_depth() == 8 ? 0 : makecol_depth(depth, 255, 0, 255);
  if (depth == 8) return data->background;  // the index itself, in the frame's palette
  const RGB &c = pal[data->background];
  return makecol_depth(depth, c.r * 4, c.g * 4, c.b * 4);
}

static void free_frames(GIF_FRAME_STRUCT *f, bool with_bitmaps) {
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
  int n;  // frame mode: the frame wanted, from 1
  int (*callback)(GIF_FRAME_STRUCT *);
  GIF_ANIM_STRUCT *anim;   // list mode
  GIF_FRAME_STRUCT *last;  // list mode: the newest record
  GIF_FRAME_STRUCT shown;  // call mode: the frame on the canvas
  PALETTE shown_pal;       // frame mode: the palette of the frame shown
  BITMAP *canvas;
  int frames;   // frames drawn
  bool failed;  // out of memory for a record
  // The frame on the canvas, to be disposed of before the next is drawn.
  int disposal, dx, dy, dw, dh, fill;
  BITMAP *saved;  // disposal 3: the rectangle as it was
};

// A fresh read in `mode`, everything else empty.
static ANIM_READ anim_read(ANIM_MODE mode) {
  ANIM_READ r;
  memset(&r, 0, sizeof r);
  r.mode = mode;
  return r;
}

// A canvas of the logical screen, filled as the first frame asks; NULL when the
// screen is empty or the budget can't hold it.
static BITMAP *create_canvas(GIF_DATA_STRUCT *data, RGB *pal) {
  int depth = get_color_depth();
  long long work = (long long)data->screen_w * data->screen_h * bytes_per_pixel(depth);
  if (data->screen_w == 0 || data->screen_h == 0 || !charge_work(data, work)) return NULL;
  BITMAP *canvas = budget_bitmap(data, depth, data->screen_w, data->screen_h);
  if (canvas) clear_to_color(canvas, fill_color(data, pal, canvas));
  return canvas;
}

// Hands out the snapshot of the frame on the canvas, which is not the last:
// a copy of the canvas. False when the budget or the memory can't hold it.
static bool snapshot_shown_frame(GIF_DATA_STRUCT *data, ANIM_READ *r) {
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
    if (r->callback)
      r->callback(&r->shown);
    else
      destroy_bitmap(snap);
  }
  return true;
}

// The rectangle of the current image on the canvas; false when none of it shows.
static bool visible_rect(GIF_DATA_STRUCT *data, BITMAP *canvas, int *x, int *y, int *w, int *h) {
  *x = data->left;
  *y = data->top;
  *w = data->width < canvas->w - *x ? data->width : canvas->w - *x;
  *h = data->height < canvas->h - *y ? data->height : canvas->h - *y;
  return *w > 0 && *h > 0;
}

// Draws the decoded image onto the canvas after disposing of the frame shown,
// and records the new frame. False when the budget can't cover it: the canvas
// then still shows the frame before.
static bool add_frame(GIF_DATA_STRUCT *data, ANIM_READ *r, RGB *pal, const unsigned char *px,
                      long produced) {
  BITMAP *c = r->canvas;
  int x, y, w, h;
  bool shows = visible_rect(data, c, &x, &y, &w, &h);
  long long bpp = bytes_per_pixel(bitmap_color_depth(c));
  long long work = place_cost(data, c, x, y, produced, true);
  if (r->frames > 0) {
    if (r->mode != ANIM_FRAME) work += (long long)c->w * c->h * bpp;  // snapshot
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
    if (r->disposal == DISPOSE_BACKGROUND)
      rectfill(c, r->dx, r->dy, r->dx + r->dw - 1, r->dy + r->dh - 1, r->fill);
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
    if (r->last)
      r->last->next = f;
    else
      r->anim->frames = f;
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
static void finish_animation(GIF_DATA_STRUCT *data, ANIM_READ *r) {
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
    if (r->callback)
      r->callback(&r->shown);
    else
      destroy_bitmap(r->canvas);
  } else {
    data->bmp = r->canvas;
  }
  r->canvas = NULL;
}

// Reads the images of a stream whose header is read, handing out the frames
// as r->mode asks. Stops at the trailer, the end of the source, the frame
// wanted (frame mode), or the first image the budget can't cover.
static void create_gif_a(GIF_DATA_STRUCT *data, LZW_STRUCT *lzw, RGB *pal, ANIM_READ *r) {
  unsigned char small[SMALL_IMAGE + LZW_ROOM];  // the pixels of small images
  while (load_gimage_header(data, lzw, pal) == READ_OK) {
    if (!r->canvas && !(r->canvas = create_canvas(data, pal))) break;
    long total = (long)data->width * data->height;
    PIXEL_BUFFER out = {NULL, total, 0, 0, true};
    if (total <= SMALL_IMAGE) out = {small, total, (long)sizeof small, 0, false};
    long produced = decode_gif_image(data, lzw, &out);
    bool added = produced >= 0 && add_frame(data, r, pal, out.p, produced);
    release_buffer(data, &out);
    if (!added) break;
    if (r->mode == ANIM_FRAME && r->frames == r->n) break;
    clear_lzw_tablef(lzw, LZW_BITS);
  }
  finish_animation(data, r);
}

// Reads the animation of the stream set up in `data`, with a temporary palette.
static GIF_ANIM_STRUCT *load_animation(GIF_DATA_STRUCT *data) {
  LZW_STRUCT lzw;
  create_lzw_table(&lzw, LZW_BITS);
  PALETTE pal;
  memset(pal, 0, sizeof pal);
  start_budget(data);
  GIF_ANIM_STRUCT *anim = NULL;
  if (load_gif_header(data, pal) == READ_OK &&
      (anim = (GIF_ANIM_STRUCT *)calloc(1, sizeof *anim))) {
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
  return anim;
}

GIF_ANIM_STRUCT *load_gif_animated(const char *filename) {
  PACKFILE *f = open_gif_file(filename);
  if (!f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  GIF_ANIM_STRUCT *anim = load_animation(&data);
  pack_fclose(f);
  return anim;
}

GIF_ANIM_STRUCT *load_gif_animated_memory(void *mem) {
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  return load_animation(&data);
}

GIF_ANIM_STRUCT *load_gif_animated_memory_sized(const void *mem, size_t size) {
  if (!mem) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.mem = (const unsigned char *)mem;
  data.mem_end = data.mem + size;
  return load_animation(&data);
}

// Reads the animation of the file in call or frame mode; SGIF_FAILED when the
// file can't be opened or isn't a GIF.
static int read_animation_file(const char *filename, RGB *pal, ANIM_READ *r,
                               GIF_DATA_STRUCT *data) {
  PACKFILE *f = open_gif_file(filename);
  if (!f) return SGIF_FAILED;
  LZW_STRUCT lzw;
  create_lzw_table(&lzw, LZW_BITS);
  memset(data, 0, sizeof *data);
  data->file = f;
  start_budget(data);
  int result = SGIF_FAILED;
  if (load_gif_header(data, pal) == READ_OK) {
    create_gif_a(data, &lzw, pal, r);
    result = SGIF_OK;
  }
  pack_fclose(f);
  return result;
}

int load_gif_animated_call(const char *filename, int (*callback)(GIF_FRAME_STRUCT *)) {
  PALETTE pal;
  memset(pal, 0, sizeof pal);
  ANIM_READ r = anim_read(ANIM_CALL);
  r.callback = callback;
  GIF_DATA_STRUCT data;
  return read_animation_file(filename, pal, &r, &data);
}

BITMAP *load_gif_animated_frame(const char *filename, RGB *pal, int n) {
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

void free_gifa(GIF_ANIM_STRUCT *anim) {
  if (!anim) return;
  free_frames(anim->frames, true);
  free(anim);
}

// The frame showing `t` ms into a cycle (0 <= t < the cycle's length).
static GIF_FRAME_STRUCT *frame_at(GIF_FRAME_STRUCT *f, long long t) {
  t -= f->delay * 10LL;
  while (f && t >= 0) {
    f = f->next;
    if (f) t -= f->delay * 10LL;
  }
  return f;
}

GIF_FRAME_STRUCT *get_gifa_framet(GIF_ANIM_STRUCT *anim, int ms) {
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

BITMAP *get_gifa_bitmapt(GIF_ANIM_STRUCT *anim, int ms) {
  GIF_FRAME_STRUCT *f = get_gifa_framet(anim, ms);
  return f ? f->bmp : NULL;
}

GIF_FRAME_STRUCT *get_gifa_framen(GIF_ANIM_STRUCT *anim, int n) {
  if (!anim || n < 0 || n > anim->count) return NULL;
  GIF_FRAME_STRUCT *f = anim->frames;
  for (int i = 0; i < n && f; i++) f = f->next;
  return f;
}

BITMAP *get_gifa_bitmapn(GIF_ANIM_STRUCT *anim, int n) {
  GIF_FRAME_STRUCT *f = get_gifa_framen(anim, n);
  return f ? f->bmp : NULL;
}

void *load_gif_anim_datafile(PACKFILE *f, long size) {
  if (size == 0 || !f) return NULL;
  GIF_DATA_STRUCT data;
  memset(&data, 0, sizeof data);
  data.file = f;
  return load_animation(&data);
}

void destroy_gif_anim_datafile(void *anim) { free_gifa((GIF_ANIM_STRUCT *)anim); }
