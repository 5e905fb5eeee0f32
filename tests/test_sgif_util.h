// SPDX-License-Identifier: MIT
// Helpers shared by the GIF module's tests and benchmarks: Allegro without a
// display, GIF streams built byte by byte, a deterministic photo-like picture,
// and giflib as an independent decoder and encoder.
#pragma once

#include <allegro.h>
#include <gif_lib.h>

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "dir_temporario.h"

namespace sgif_test {

using Bytes = std::vector<uint8_t>;

// Allegro with no display, memory bitmaps only, at the given colour depth.
inline void allegro_at_depth(int depth) {
  static bool installed = false;
  if (!installed) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    installed = true;
  }
  set_color_depth(depth);
  set_color_conversion(COLORCONV_TOTAL);
}

// ----- GIF streams by hand ---------------------------------------------------

inline void put(Bytes &b, std::initializer_list<int> v) {
  for (int x : v) b.push_back((uint8_t)x);
}
inline void put16(Bytes &b, int v) { put(b, {v & 255, (v >> 8) & 255}); }
inline void put_str(Bytes &b, const char *s) { b.insert(b.end(), s, s + strlen(s)); }
inline void put_all(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// Colour i of the test tables: distinct and using the full 0..255 range.
inline void test_color(int i, uint8_t rgb[3]) {
  rgb[0] = (uint8_t)(i * 37 + 11);
  rgb[1] = (uint8_t)(i * 91 + 200);
  rgb[2] = (uint8_t)(255 - i);
}

// Signature, logical screen descriptor and, when `table_bits` > 0, a global
// colour table of 2^table_bits test colours.
inline Bytes gif_header(const char *sig, int w, int h, int table_bits, int background = 0) {
  Bytes b;
  put_str(b, sig);
  put16(b, w);
  put16(b, h);
  put(b, {table_bits > 0 ? 0x80 | 0x70 | (table_bits - 1) : 0x70});  // packed byte
  put(b, {background, 0});                                           // background, aspect
  for (int i = 0; i < (table_bits > 0 ? 1 << table_bits : 0); i++) {
    uint8_t c[3];
    test_color(i, c);
    put(b, {c[0], c[1], c[2]});
  }
  return b;
}

// Graphic control extension: packed byte from disposal and transparency flag.
inline Bytes gif_gce(int disposal, int delay, int transparent /* -1: none */) {
  Bytes b;
  put(b, {0x21, 0xF9, 4});  // introducer, label, size
  put(b, {(disposal << 2) | (transparent >= 0 ? 1 : 0)});
  put16(b, delay);
  put(b, {transparent >= 0 ? transparent : 0, 0});  // index, terminator
  return b;
}

// Image descriptor; `flags` is its packed byte.
inline Bytes gif_descriptor(int left, int top, int w, int h, int flags = 0) {
  Bytes b;
  put(b, {0x2C});
  put16(b, left);
  put16(b, top);
  put16(b, w);
  put16(b, h);
  put(b, {flags});
  return b;
}

// LZW codes packed least significant bit first, their width following the
// decoder's rule (one entry per code after the first since a clear; wider once
// the highest entry reaches 2^width - 1; at most 12 bits).
class CodePacker {
 public:
  explicit CodePacker(int min_code_size)
      : mcs_(min_code_size), width_(min_code_size + 1), eoi_(1 + (1 << min_code_size)) {}
  // Appends a code at the current width and follows the table as a decoder would.
  void code(int c) {
    put_bits(c, width_);
    int clear = 1 << mcs_;
    if (c == clear) {
      width_ = mcs_ + 1;
      added_ = 0;
      have_prev_ = false;
      return;
    }
    if (c == eoi_) return;
    if (!have_prev_) {  // the first code after a clear makes no entry
      have_prev_ = true;
      return;
    }
    if (eoi_ + added_ < 4095) added_++;
    if (eoi_ + added_ >= (1 << width_) - 1 && width_ < 12) width_++;
  }
  void codes(std::initializer_list<int> cs) {
    for (int c : cs) code(c);
  }
  // Appends raw bits, for streams no encoder would make.
  void put_bits(int value, int bits) {
    acc_ |= (uint64_t)(unsigned)value << nbits_;
    nbits_ += bits;
    while (nbits_ >= 8) {
      data_.push_back((uint8_t)acc_);
      acc_ >>= 8;
      nbits_ -= 8;
    }
  }
  int width() const { return width_; }
  // Bits packed so far.
  long bit_count() const { return (long)data_.size() * 8 + nbits_; }
  // The packed bytes, the last partial byte padded with zeros.
  Bytes bytes() const {
    Bytes b = data_;
    if (nbits_ > 0) b.push_back((uint8_t)acc_);
    return b;
  }

 private:
  int mcs_, width_, eoi_, added_ = 0;
  bool have_prev_ = false;
  Bytes data_;
  uint64_t acc_ = 0;
  int nbits_ = 0;
};

// Minimum code size, the data cut into sub-blocks of at most `block` bytes, and
// the terminating empty sub-block.
inline Bytes gif_image_data(int min_code_size, const Bytes &packed, int block = 255) {
  Bytes b;
  put(b, {min_code_size});
  for (size_t i = 0; i < packed.size(); i += block) {
    size_t n = packed.size() - i < (size_t)block ? packed.size() - i : (size_t)block;
    b.push_back((uint8_t)n);
    b.insert(b.end(), packed.begin() + i, packed.begin() + i + n);
  }
  put(b, {0});
  return b;
}

// Literal codes only (a clear first, the end last): a valid stream of `pixels`.
inline Bytes literal_data(int min_code_size, const std::vector<int> &pixels, int block = 255) {
  CodePacker p(min_code_size);
  p.code(1 << min_code_size);
  for (int v : pixels) p.code(v);
  p.code((1 << min_code_size) + 1);
  return gif_image_data(min_code_size, p.bytes(), block);
}

// ----- Files -----------------------------------------------------------------

inline bool write_file(const std::string &name, const Bytes &b) {
  FILE *f = fopen(name.c_str(), "wb");
  if (!f) return false;
  bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

inline Bytes read_file(const std::string &name) {
  Bytes b;
  FILE *f = fopen(name.c_str(), "rb");
  if (!f) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  fclose(f);
  return b;
}

// ----- A deterministic photo-like picture -------------------------------------

// 256-colour indices of a smooth picture with a little noise: gradients and
// soft waves, so that LZW strings stay short and the code table fills many times.
inline std::vector<uint8_t> photo_indices(int w, int h, uint32_t seed = 12345) {
  std::vector<uint8_t> px((size_t)w * h);
  uint32_t s = seed;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      int base = (x * 3 + y * 2) / 16 + ((x * y) >> 12) + ((x / 37 + y / 29) & 7) * 9;
      int noise = (int)(s % 5) - 2;
      px[(size_t)y * w + x] = (uint8_t)(base + noise);
    }
  return px;
}

// A 256-entry palette (8-bit components) that ramps through the colours.
inline std::vector<uint8_t> photo_palette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 256; i++) {
    p[3 * i] = (uint8_t)i;
    p[3 * i + 1] = (uint8_t)((i * 3) & 255);
    p[3 * i + 2] = (uint8_t)(255 - i);
  }
  return p;
}

// A smooth colour field ordered-dithered (8 x 8 Bayer matrix) to the 6 x 6 x 6
// colour cube, as a program would reduce a photograph to 256 colours: fine
// patterns that fill the LZW table quickly.
inline std::vector<uint8_t> dithered_indices(int w, int h) {
  static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  std::vector<uint8_t> px((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int field[3] = {(x * 255) / (w > 1 ? w - 1 : 1), (y * 255) / (h > 1 ? h - 1 : 1),
                      ((x + y) * 97 + (x * y) / 64) % 256};
      int idx = 0;
      for (int c = 0; c < 3; c++) {
        int level = (field[c] * 5 * 64 + bayer[y & 7][(x + 3 * c) & 7] * 255) / (255 * 64);
        idx = idx * 6 + (level > 5 ? 5 : level);
      }
      px[(size_t)y * w + x] = (uint8_t)idx;
    }
  return px;
}

// ----- giflib -----------------------------------------------------------------

struct MemReader {
  const Bytes *b;
  size_t pos;
};

inline int giflib_read(GifFileType *g, GifByteType *out, int n) {
  MemReader *r = (MemReader *)g->UserData;
  size_t left = r->b->size() - r->pos;
  size_t k = (size_t)n < left ? (size_t)n : left;
  memcpy(out, r->b->data() + r->pos, k);
  r->pos += k;
  return (int)k;
}

// giflib's reading of a whole stream in memory; NULL when it fails.
inline GifFileType *giflib_slurp(const Bytes &b, MemReader *r) {
  r->b = &b;
  r->pos = 0;
  int err = 0;
  GifFileType *g = DGifOpen(r, giflib_read, &err);
  if (!g) return NULL;
  if (DGifSlurp(g) != GIF_OK) {
    DGifCloseFile(g, &err);
    return NULL;
  }
  return g;
}

inline int giflib_write(GifFileType *g, const GifByteType *in, int n) {
  Bytes *out = (Bytes *)g->UserData;
  out->insert(out->end(), in, in + n);
  return n;
}

// giflib's encoding of one 8-bit image with a 256-colour global table.
inline Bytes giflib_encode(const std::vector<uint8_t> &px, int w, int h,
                           const std::vector<uint8_t> &pal768) {
  Bytes out;
  int err = 0;
  GifFileType *g = EGifOpen(&out, giflib_write, &err);
  GifColorType colors[256];
  for (int i = 0; i < 256; i++) colors[i] = {pal768[3 * i], pal768[3 * i + 1], pal768[3 * i + 2]};
  ColorMapObject *map = GifMakeMapObject(256, colors);
  EGifPutScreenDesc(g, w, h, 8, 0, map);
  EGifPutImageDesc(g, 0, 0, w, h, false, NULL);
  for (int y = 0; y < h; y++) EGifPutLine(g, (GifPixelType *)&px[(size_t)y * w], w);
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

}  // namespace sgif_test

// Every GIF test starts in a fresh directory with 8-bit images loading at 8
// bits and the module's settings cleared, and leaves them so.
class SgifTeste : public DirTemporario {
 protected:
  void SetUp() override {
    DirTemporario::SetUp();
    sgif_test::allegro_at_depth(8);
    gif_a_settings = 0;
  }
  void TearDown() override {
    gif_a_settings = 0;
    sgif_test::allegro_at_depth(8);
    DirTemporario::TearDown();
  }
};
