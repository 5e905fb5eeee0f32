// SPDX-License-Identifier: MIT
// GIF module: the budget of one reading call, bitmap memory held at once and
// pixel work (the bounds sgif.h states). Every charge comes before the work
// or the allocation it pays for, so a call stops where its bounds would be
// passed, not after.
#include "sgif_internal.h"

#include <stdlib.h>

void start_budget(GIF_DATA_STRUCT *data) {
  data->bytes_left = SGIF_MAX_BYTES;
  data->work_spent = 0;
}

bool charge_work(GIF_DATA_STRUCT *data, long long work) {
  long long allowed = SGIF_MAX_WORK + SGIF_WORK_PER_BYTE * data->bytes_read;
  if (work > allowed - data->work_spent) return false;
  data->work_spent += work;
  return true;
}

bool charge_bytes(GIF_DATA_STRUCT *data, long long bytes) {
  if (bytes > data->bytes_left) return false;
  data->bytes_left -= bytes;
  return true;
}

// What a memory bitmap of the given size costs, its record and line table
// included.
static long long bitmap_bytes(int depth, long long w, long long h) {
  return w * h * bytes_per_pixel(depth) + h * (long long)sizeof(void *) + 256;
}

BITMAP *budget_bitmap(GIF_DATA_STRUCT *data, int depth, int w, int h) {
  long long cost = bitmap_bytes(depth, w, h);
  if (w <= 0 || h <= 0 || cost > data->bytes_left || !charge_work(data, cost * FRESH_BYTE_WORK))
    return NULL;
  charge_bytes(data, cost);
  BITMAP *b = create_bitmap_ex(depth, w, h);
  if (!b) data->bytes_left += cost;
  return b;
}

void release_bitmap(GIF_DATA_STRUCT *data, BITMAP *b, bool destroy) {
  if (!b) return;
  data->bytes_left += bitmap_bytes(bitmap_color_depth(b), b->w, b->h);
  if (destroy) destroy_bitmap(b);
}

// The smallest step of growth: charges and reallocations stay rare.
static const long BUFFER_STEP = 1L << 20;

bool extend_buffer(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out, long pos) {
  long want = pos + LZW_LONGEST_STRING + LZW_COPY_SLACK;
  long next = out->ready + (out->ready > BUFFER_STEP ? out->ready : BUFFER_STEP);
  if (next < want) next = want;
  if (next > out->total) next = out->total;
  if (next > out->cap) {
    if (!out->owned) return false;
    long cap = out->cap * 2 > next ? out->cap * 2 : next;
    if (cap > out->total) cap = out->total;
    if (cap - out->cap > data->bytes_left || !charge_work(data, (cap - out->cap) * FRESH_BYTE_WORK))
      return false;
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

void release_buffer(GIF_DATA_STRUCT *data, PIXEL_BUFFER *out) {
  if (!out->owned) return;
  free(out->p);
  data->bytes_left += out->cap;
  out->p = NULL;
  out->cap = out->ready = 0;
}
