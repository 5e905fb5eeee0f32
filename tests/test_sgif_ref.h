// SPDX-License-Identifier: MIT
// A plain transcription of the GIF writer's algorithm, table search by linear
// scan included, writing to memory. The tests hold the module's files to it
// byte for byte; the benchmark times it to show what the scan would cost.
#pragma once

#include <stdint.h>

#include <vector>

namespace sgif_ref {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;   // 8-bit indices, row by row
  uint8_t pal[256][3] = {};  // 6-bit components
  int delay = 0;
};

class Writer {
 public:
  explicit Writer(int settings) : settings_(settings) {}

  // save_gif: header, one frame, block terminator, trailer.
  std::vector<uint8_t> single(const Image &img) {
    header(img.w, img.h, img.pal);
    frame(img);
    out_.push_back(0);
    out_.push_back(0x3B);
    return out_;
  }

  // save_gif_anim: header with the first palette, each frame and its
  // terminator, trailer.
  std::vector<uint8_t> anim(int w, int h, const std::vector<Image> &frames) {
    static const uint8_t none[256][3] = {};
    header(w, h, frames.empty() ? none : frames[0].pal);
    for (const Image &f : frames) {
      frame(f);
      out_.push_back(0);
    }
    out_.push_back(0x3B);
    return out_;
  }

 private:
  int settings_;
  std::vector<uint8_t> out_;
  // LZW record
  std::vector<int> prefix_, suffix_;
  int added_ = 0, eoi_ = 257, max_code_ = 4095, code_size_ = 9, code_bits_ = 9;
  uint32_t bit_buffer_ = 0;
  int bit_count_ = 0;
  uint8_t block_[256] = {};
  int block_count_ = 0;
  // pixel source
  const Image *img_ = nullptr;
  long pixel_count_ = 0;

  void put16(int v) {
    out_.push_back((uint8_t)(v & 255));
    out_.push_back((uint8_t)(v >> 8));
  }
  void table(const uint8_t pal[256][3]) {
    for (int i = 0; i < 256; i++)
      for (int c = 0; c < 3; c++) out_.push_back((uint8_t)(pal[i][c] * 4));
  }
  void header(int w, int h, const uint8_t pal[256][3]) {
    for (char c : {'G', 'I', 'F', '8', '9', 'a'}) out_.push_back((uint8_t)c);
    put16(w);
    put16(h);
    out_.push_back((settings_ & 2) ? 0x77 : 0xF7);
    out_.push_back((uint8_t)((settings_ >> 3) & 0xFF));
    out_.push_back(0);
    if (!(settings_ & 2)) table(pal);
  }

  // Row of line n in the four-pass order.
  static int interlaced_row(int h, int n) {
    int r1 = (h - 1) / 8 + 1, r2 = h < 5 ? 0 : (h - 5) / 8 + 1, r3 = h < 3 ? 0 : (h - 3) / 4 + 1;
    if (n < r1) return 8 * n;
    if (n < r1 + r2) return 8 * (n - r1) + 4;
    if (n < r1 + r2 + r3) return 4 * (n - r1 - r2) + 2;
    return 2 * (n - r1 - r2 - r3) + 1;
  }
  int get_pixel() {
    long p = pixel_count_++;
    long n = (long)img_->w * img_->h;
    if (p < n) {
      int row = (int)(p / img_->w);
      if (settings_ & 4) row = interlaced_row(img_->h, row);
      return img_->px[(size_t)row * img_->w + p % img_->w];
    }
    if (p == n) return 257;
    if (p == n + 1) return 0;
    return -1;
  }
  // The linear scan: entries from `prefix` up to the highest defined code.
  int find_code(int prefix, int value) {
    for (int i = prefix; i <= eoi_ + added_; i++)
      if (prefix_[i] == prefix && suffix_[i] == value) return i;
    return eoi_ + added_ + 1;
  }
  void write_code(unsigned code) {
    bit_buffer_ |= code << bit_count_;
    bit_count_ += code_size_;
    while (bit_count_ > 7) {
      block_[block_count_++] = (uint8_t)bit_buffer_;
      bit_buffer_ >>= 8;
      bit_count_ -= 8;
      if (block_count_ == 255) {
        out_.push_back(255);
        out_.insert(out_.end(), block_, block_ + 255);
        for (int i = 0; i < 255; i++) block_[i] = 0;
        block_count_ = 0;
      }
    }
  }
  void flush_code() {
    if (bit_count_ >= 0) block_[block_count_++] = (uint8_t)(bit_buffer_ & ((1u << bit_count_) - 1));
  }
  void frame(const Image &img) {
    for (int b : {0x21, 0xF9, 0x04, (settings_ & 8) ? 0 : 1}) out_.push_back((uint8_t)b);
    put16(img.delay);
    out_.push_back(0);
    out_.push_back(0);
    out_.push_back(0x2C);
    put16(0);
    put16(0);
    put16(img.w);
    put16(img.h);
    out_.push_back((uint8_t)(0x07 | ((settings_ & 4) ? 0x40 : 0) | ((settings_ & 2) ? 0x80 : 0)));
    if (settings_ & 2) table(img.pal);
    out_.push_back(8);

    img_ = &img;
    pixel_count_ = 0;
    for (int i = 0; i < 255; i++) block_[i] = 0;
    prefix_.assign(4096, 0);
    suffix_.assign(4096, -1);
    bit_buffer_ = 0;
    bit_count_ = 0;
    code_size_ = 9;
    code_bits_ = 9;
    added_ = 0;
    block_count_ = 0;
    eoi_ = 257;
    write_code(256);
    int prefix = get_pixel();
    bool wrote = false;
    for (;;) {
      int v = get_pixel();
      if (v == -1) break;
      int k = find_code(prefix, v);
      if (suffix_[k] != -1) {
        prefix = k;
        wrote = false;
      } else {
        if (eoi_ + added_ < max_code_ - 1) {
          prefix_[k] = prefix;
          suffix_[k] = v;
          added_++;
        }
        if ((1 << code_bits_) < eoi_ + added_ && code_bits_ <= 11) {
          code_size_++;
          code_bits_++;
        }
        write_code(prefix);
        prefix = v;
        wrote = true;
      }
    }
    if (!wrote) write_code(prefix);
    flush_code();
    if (block_count_ > 0) {
      out_.push_back((uint8_t)block_count_);
      out_.insert(out_.end(), block_, block_ + block_count_);
    }
  }
};

}  // namespace sgif_ref
