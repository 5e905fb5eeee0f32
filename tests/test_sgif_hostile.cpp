// SPDX-License-Identifier: MIT
// The readers on hostile streams (test_sgif_hostile.h): what each loader gives
// at 8, 16 and 32 bits per pixel. Their time and memory are checked by
// bench_sgif_limites, outside the timed tests.
#include "sgif.h"

#include "test_sgif_hostile.h"

#include <gtest/gtest.h>

#include <string.h>

using namespace sgif_test;

namespace {

using SgifHostile = SgifTeste;

// Every loader's result on one stream, summed up for comparing.
struct Results {
  bool single;      // load_gif gave a bitmap (the memory loaders agree)
  int frames;       // load_gif_animated's count (the memory loaders agree)
  int called;       // frames handed to the callback
  bool last_frame;  // load_gif_animated_frame(1000000) gave a bitmap
};

int called = 0;
int count_call(GIF_FRAME_STRUCT *f) {
  called++;
  destroy_bitmap(f->bmp);
  return 0;
}

bool gives(BITMAP *b) {
  if (b) destroy_bitmap(b);
  return b != NULL;
}

int frames_of(GIF_ANIM_STRUCT *a) {
  int n = a ? a->count : -1;
  free_gifa(a);
  return n;
}

// Runs every loader (file, memory and sized memory; single, animated, one
// frame, callback, datafile hooks) on `b` and checks that those of a family
// agree.
Results run_every_loader(const Bytes &b) {
  EXPECT_TRUE(write_file("h.gif", b));
  Results r;
  r.single = gives(load_gif("h.gif", NULL));
  EXPECT_EQ(gives(load_gif_memory((void *)b.data(), NULL)), r.single);
  PALETTE pal;
  EXPECT_EQ(gives(load_gif_memory_sized(b.data(), b.size(), pal)), r.single);
  r.frames = frames_of(load_gif_animated("h.gif"));
  EXPECT_EQ(frames_of(load_gif_animated_memory((void *)b.data())), r.frames);
  EXPECT_EQ(frames_of(load_gif_animated_memory_sized(b.data(), b.size())), r.frames);
  called = 0;
  EXPECT_EQ(load_gif_animated_call("h.gif", count_call), SGIF_OK);
  r.called = called;
  r.last_frame = gives(load_gif_animated_frame("h.gif", pal, 1000000));
  EXPECT_EQ(gives(load_gif_animated_frame("h.gif", NULL, 1)), r.last_frame);
  PACKFILE *f = pack_fopen("h.gif", "rb");
  GIF_IMAGE_STRUCT *img = (GIF_IMAGE_STRUCT *)load_gif_datafile(f, (long)b.size());
  EXPECT_EQ(img != NULL, r.single);
  destroy_gif_datafile(img);
  pack_fclose(f);
  f = pack_fopen("h.gif", "rb");
  EXPECT_EQ(frames_of((GIF_ANIM_STRUCT *)load_gif_anim_datafile(f, (long)b.size())), r.frames);
  pack_fclose(f);
  return r;
}

// Every loader at every depth finds one image and `frames` frames, each handed
// to the callback once.
void expect_every_loader_finds(const Bytes &b, int frames) {
  for (int depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    allegro_at_depth(depth);
    Results r = run_every_loader(b);
    EXPECT_TRUE(r.single);
    EXPECT_EQ(r.frames, frames);
    EXPECT_EQ(r.called, frames);
  }
}

// The hostile streams at 1024 where the bench has 8192: this test program is
// linked with the module's bounds scaled down as much (SGIF_MAX_BYTES and
// SGIF_MAX_WORK divided by 64), so it sees what the bench sees, quickly.
const int BIG = 1024;

const HostileCase &hostile(const char *part_of_name) {
  static std::vector<HostileCase> cases = hostile_cases(BIG);
  for (auto &c : cases)
    if (c.name.find(part_of_name) != std::string::npos) return c;
  ADD_FAILURE() << "no hostile case " << part_of_name;
  return cases[0];
}

// The huge cases stay within the bounds by giving less: at 32 bits nothing
// (a huge bitmap alone passes the memory bound); at 16 bits what fits (a
// huge screen with disposal 3 needs two screens at once: no frame); at 8 bits
// the first image, the frames the bounds allow and the last of those.
TEST_F(SgifHostile, HugeScreensAndImagesGiveWhatTheBoundsAllow) {
  struct {
    const char *name;
    int max_frames;  // the list holds at most this many
  } cases[] = {
      {"^2 image, empty data", 1},      {"^2 screen, 5 interlaced", 5},
      {"^2 screen, 1 KB", 46},          {"^2 screen, 25 images", 25},
      {"^2 screen, 1000 frames", 1000}, {"^2 image of one long run", 1},
  };
  for (auto &c : cases)
    for (int depth : {8, 16, 32}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
      allegro_at_depth(depth);
      Results r = run_every_loader(hostile(c.name).gif);
      bool tiny_first_image = strstr(c.name, "1000 frames") != NULL;
      EXPECT_LE(r.frames, c.max_frames);
      EXPECT_GE(r.called, r.frames);  // one snapshot at a time goes further
      EXPECT_EQ(r.last_frame, r.frames > 0);
      if (depth == 32) {
        EXPECT_EQ(r.single, tiny_first_image);
        EXPECT_EQ(r.frames, 0);
      } else if (depth == 8) {
        EXPECT_TRUE(r.single);
        EXPECT_GE(r.frames, 1);
      }
    }
}

// Huge images behind a 1 x 1 screen cost only the pixel that shows.
TEST_F(SgifHostile, ImagesLargerThanTheScreenAreClipped) {
  for (int depth : {8, 16, 32}) {
    allegro_at_depth(depth);
    for (const char *name : {"1x1 screen, 10 ", "1x1 screen, 20 "}) {
      SCOPED_TRACE(std::string(name) + std::to_string(depth));
      Results r = run_every_loader(hostile(name).gif);
      EXPECT_EQ(r.single, depth < 32);
      EXPECT_EQ(r.frames, name[12] == '1' ? 10 : 20);
      EXPECT_EQ(r.called, r.frames);
      EXPECT_TRUE(r.last_frame);
    }
  }
}

// A 0 x 0 image (and a 0 x 4 one) before a real image: skipped, not the end.
TEST_F(SgifHostile, ZeroSizeImagesAreSkipped) {
  const Bytes &b = hostile("zero-size images").gif;
  expect_every_loader_finds(b, 1);
  allegro_at_depth(8);
  BITMAP *bmp = load_gif_memory_sized(b.data(), b.size(), NULL);
  ASSERT_NE(bmp, nullptr);
  ASSERT_EQ(bmp->w, 2);
  EXPECT_EQ(getpixel(bmp, 0, 0), 1);
  EXPECT_EQ(getpixel(bmp, 1, 1), 1);
  EXPECT_EQ(getpixel(bmp, 0, 1), 3);
  destroy_bitmap(bmp);

  // 0 x 0 followed by two real ones: two frames, as gifsicle lists them.
  Bytes two = gif_header("GIF89a", 2, 1, 2);
  put_all(two, empty_image(0, 0));
  put_all(two, gif_descriptor(0, 0, 1, 1));
  put_all(two, literal_data(2, {1}));
  put_all(two, gif_descriptor(1, 0, 1, 1));
  put_all(two, literal_data(2, {2}));
  put(two, {0x3B});
  GIF_ANIM_STRUCT *a = load_gif_animated_memory_sized(two.data(), two.size());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 2);
  EXPECT_EQ(getpixel(get_gifa_bitmapn(a, 1), 0, 0), 1);
  EXPECT_EQ(getpixel(get_gifa_bitmapn(a, 1), 1, 0), 2);
  free_gifa(a);
}

// Bytes that follow an image's end code inside its sub-blocks are data: the
// image separator, extension and trailer bytes there start nothing.
TEST_F(SgifHostile, SubBlocksAfterTheEndCodeAreSkippedAsData) {
  const Bytes &b = hostile("sub-blocks after the end code").gif;
  expect_every_loader_finds(b, 2);
  allegro_at_depth(8);
  GIF_ANIM_STRUCT *a = load_gif_animated_memory_sized(b.data(), b.size());
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count, 2);
  EXPECT_EQ(get_gifa_bitmapn(a, 1)->w, 4);
  EXPECT_EQ(getpixel(get_gifa_bitmapn(a, 1), 1, 1), 3);
  EXPECT_EQ(getpixel(get_gifa_bitmapn(a, 1), 0, 0), 1);
  free_gifa(a);
}

// Frames whose data ends early draw only what their codes gave.
TEST_F(SgifHostile, DataThatEndsEarlyDrawsOnlyItsPixels) {
  Bytes b = gif_header("GIF89a", 4, 2, 2, 3);
  put_all(b, gif_descriptor(0, 0, 4, 2));
  put_all(b, literal_data(2, {1, 1, 1, 1, 1, 1, 1, 1}));
  put_all(b, gif_descriptor(0, 0, 4, 2));
  CodePacker p(2);
  p.codes({4, 2, 2, 2, 2});  // four pixels in two whole bytes, and no end code
  put_all(b, gif_image_data(2, p.bytes()));
  put(b, {0x3B});
  for (int depth : {8, 16}) {
    allegro_at_depth(depth);
    GIF_ANIM_STRUCT *a = load_gif_animated_memory_sized(b.data(), b.size());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count, 2);
    BITMAP *one = get_gifa_bitmapn(a, 0), *two = get_gifa_bitmapn(a, 1);
    for (int x = 0; x < 4; x++)
      for (int y = 0; y < 2; y++) {
        bool drawn = y == 0;
        EXPECT_EQ(getpixel(two, x, y) == getpixel(one, x, y), !drawn)
            << x << "," << y << " at " << depth;
      }
    free_gifa(a);
  }
}

// The frame loader keeps only the canvas: the millionth frame of a thousand
// tiny ones is the last, composed of them all.
TEST_F(SgifHostile, FrameLoaderComposesWithoutSnapshots) {
  Bytes b = gif_header("GIF89a", 100, 10, 2, 3);
  for (int i = 0; i < 1000; i++) {
    put_all(b, gif_descriptor(i % 100, i / 100, 1, 1));
    put_all(b, literal_data(2, {1 + i % 2}));
  }
  put(b, {0x3B});
  ASSERT_TRUE(write_file("many.gif", b));
  BITMAP *last = load_gif_animated_frame("many.gif", NULL, 1000000);
  ASSERT_NE(last, nullptr);
  for (int i = 0; i < 1000; i += 37) EXPECT_EQ(getpixel(last, i % 100, i / 100), 1 + i % 2) << i;
  destroy_bitmap(last);
  BITMAP *f3 = load_gif_animated_frame("many.gif", NULL, 3);
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(getpixel(f3, 2, 0), 1);
  EXPECT_EQ(getpixel(f3, 3, 0), 3);
  destroy_bitmap(f3);
}

}  // namespace
