// SPDX-License-Identifier: MIT
// Hostile GIF streams, built from bytes: small files that claim huge screens
// and images, many frames, disposal 3, data that ends early, zero-size images
// and sub-blocks after the end code. The unit tests run every loader on them
// for correctness; bench_sgif_limites runs them in fresh processes and checks
// time and peak memory against the bounds the module's header states.
#pragma once

#include "test_sgif_util.h"

#include <string>
#include <vector>

namespace sgif_test {

struct HostileCase {
  std::string name;
  Bytes gif;
};

// A header with no global table: screen sw x sh.
inline Bytes bare_header(int sw, int sh) { return gif_header("GIF89a", sw, sh, 0); }

// An image descriptor of w x h at (0, 0) whose data is empty (minimum code
// size 2, then at once the terminator).
inline Bytes empty_image(int w, int h, int flags = 0) {
  Bytes b = gif_descriptor(0, 0, w, h, flags);
  put(b, {2, 0});
  return b;
}

// An image of w x h whose data holds a few real codes and then ends without
// its end code: the rest of the image is never paid for.
inline Bytes short_image(int w, int h) {
  Bytes b = gif_descriptor(0, 0, w, h);
  CodePacker p(2);
  p.codes({4, 1, 2, 3, 1, 6, 7});
  put_all(b, gif_image_data(2, p.bytes()));
  return b;
}

// Every class of hostile file, each at most a few KB (most under 1 KB). BIG is
// the size of the huge screens and images: 8192 against the module's own
// bounds; the unit tests scale both down by the same factor to run quickly.
inline std::vector<HostileCase> hostile_cases(int BIG = 8192) {
  std::vector<HostileCase> cases;
  auto add = [&](const std::string &name, Bytes b) {
    put(b, {0x3B});
    cases.push_back({name + " (" + std::to_string(b.size()) + " B)", b});
  };

  {  // One huge image with empty data.
    Bytes b = bare_header(BIG, BIG);
    put_all(b, empty_image(BIG, BIG));
    add("one " + std::to_string(BIG) + "^2 image, empty data", b);
  }
  {  // A huge screen, five interlaced images with disposal 3.
    Bytes b = bare_header(BIG, BIG);
    for (int i = 0; i < 5; i++) {
      put_all(b, gif_gce(3, 1, -1));
      put_all(b, empty_image(BIG, BIG, 0x40));
    }
    add(std::to_string(BIG) + "^2 screen, 5 interlaced disposal-3 images", b);
  }
  for (int n : {10, 20}) {  // A tiny screen behind huge images.
    Bytes b = bare_header(1, 1);
    for (int i = 0; i < n; i++) put_all(b, empty_image(BIG, BIG));
    add("1x1 screen, " + std::to_string(n) + " " + std::to_string(BIG) + "^2 empty images", b);
  }
  {  // As many huge empty images as 1 KB holds, on a huge screen.
    Bytes b = bare_header(BIG, BIG);
    while (b.size() + 21 < 1024) {
      put_all(b, gif_gce(2, 1, -1));
      put_all(b, empty_image(BIG, BIG));
    }
    add(std::to_string(BIG) + "^2 screen, 1 KB of empty disposal-2 images", b);
  }
  {  // Images whose data ends early.
    Bytes b = bare_header(BIG, BIG);
    for (int i = 0; i < 25; i++) put_all(b, short_image(BIG, BIG));
    add(std::to_string(BIG) + "^2 screen, 25 images that end early", b);
  }
  {  // Many tiny frames on a huge screen.
    Bytes b = bare_header(BIG, BIG);
    for (int i = 0; i < 1000; i++) {
      put_all(b, gif_descriptor(i % 100, i / 100, 1, 1));
      put_all(b, literal_data(2, {1}));
    }
    add(std::to_string(BIG) + "^2 screen, 1000 frames of 1x1", b);
  }
  {  // Zero-size images among real ones.
    Bytes b = gif_header("GIF89a", 4, 4, 2);
    put_all(b, empty_image(0, 0));
    put_all(b, gif_descriptor(0, 0, 0, 4));
    put_all(b, literal_data(2, {1, 2}));
    put_all(b, gif_descriptor(0, 0, 2, 2));
    put_all(b, literal_data(2, {1, 2, 3, 1}));
    add("zero-size images before a real one", b);
  }
  {  // Sub-blocks after the end code, made to look like blocks.
    Bytes b = gif_header("GIF89a", 4, 4, 2);
    put_all(b, gif_descriptor(0, 0, 2, 2));
    CodePacker p(2);
    p.codes({4, 1, 2, 3, 1, 5});
    Bytes data = p.bytes();
    put(b, {2, (int)data.size()});
    put_all(b, data);
    put(b, {12, 0x2C, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0, 2, 0});  // a fake descriptor
    put(b, {3, 0x21, 0xF9, 0x3B, 0});
    put_all(b, gif_descriptor(1, 1, 1, 1));
    put_all(b, literal_data(2, {3}));
    add("sub-blocks after the end code", b);
  }
  {  // A long run: the most pixels per byte LZW gives, on a huge screen.
    Bytes b = bare_header(BIG, BIG);
    put_all(b, gif_descriptor(0, 0, BIG, BIG));
    CodePacker p(2);
    p.code(4);
    p.code(1);
    for (int next = 6; p.width() < 12 || next < 4095; next++) p.code(next);
    for (long px = 0; px < (long)BIG * BIG && px < 300L * 4090; px += 4090) p.code(4095);
    put_all(b, gif_image_data(2, p.bytes()));
    add(std::to_string(BIG) + "^2 image of one long run", b);
  }
  return cases;
}

}  // namespace sgif_test
