// SPDX-License-Identifier: MIT
// Animated GIFs: composition of frames (position, transparency, disposal), the
// frame lookups, the frame-n and callback loaders, the datafile hooks, and
// round trips through the writer.
#include "sgif.h"

#include "dir_temporario.h"
#include "test_sgif_util.h"

#include <gtest/gtest.h>

using namespace sgif_test;

namespace {

using SgifAnim = SgifTeste;

// One image of a test animation. Aggregate initialisers give the fields in declaration order, so
// {0, 0, 4, 3, 1, 2} is a 4 x 3 frame at the origin, every pixel index 1, disposal 2, no
// transparency and no delay.
struct Frame {
  int left, top, w, h;
  int value;  // every pixel
  int disposal = 0;
  int transparent = -1;  // -1: no transparency
  int delay = 0;
  // Given row by row, left to right: in the transparent case, {2, 3, 2, 3, ...} with transparent
  // index 2 over a frame of 1s composes as the row "1313".
  std::vector<int> pixels = {};  // overrides `value` when not empty
};

// A stream with a 2-bit global table, screen sw x sh, background index `bg`.
Bytes animation(int sw, int sh, int bg, const std::vector<Frame> &frames) {
  Bytes b = gif_header("GIF89a", sw, sh, 2, bg);
  for (const Frame &f : frames) {
    // A graphic control extension goes before each descriptor, so the frame's disposal, delay and
    // transparent index apply to the image that follows it.
    put_all(b, gif_gce(f.disposal, f.delay, f.transparent));
    put_all(b, gif_descriptor(f.left, f.top, f.w, f.h));
    // With no explicit pixels, the frame is a w * h block of `value`.
    std::vector<int> px = f.pixels.empty() ? std::vector<int>(f.w * f.h, f.value) : f.pixels;
    put_all(b, literal_data(2, px));
  }
  // 0x3B is the GIF trailer that ends the stream.
  put(b, {0x3B});
  return b;
}

// Loads with an explicit byte count, so a buffer without a trailer or with truncated data still
// has a known end.
GIF_ANIM_STRUCT *load(const Bytes &b) { return load_gif_animated_memory_sized(b.data(), b.size()); }

// The snapshot of frame i as text rows, one character per pixel index.
std::string rows(GIF_ANIM_STRUCT *a, int i) {
  BITMAP *b = get_gifa_bitmapn(a, i);
  // A missing frame gives "(none)" rather than a null dereference, so the comparison fails as a
  // plain mismatch.
  if (!b) return "(none)";
  std::string s;
  for (int y = 0; y < b->h; y++) {
    // '0' + index turns the 2-bit table's indices 0..3 into the digits compared in the cases.
    for (int x = 0; x < b->w; x++) s += (char)('0' + getpixel(b, x, y));
    // Rows are joined by '|', with none after the last row.
    s += y + 1 < b->h ? "|" : "";
  }
  return s;
}

TEST_F(SgifAnim, CompositionCases) {
  struct {
    const char *name;
    int bg, settings;
    std::vector<Frame> frames;
    // Each of these strings is three rows of four digits, matching the 4 x 3 screen that
    // `animation` builds.
    const char *last;  // the last snapshot on a 4 x 3 screen
  } cases[] = {
      {"offset opaque frame over the first",
       3,
       0,
       {{0, 0, 4, 3, 1}, {1, 1, 2, 1, 2}},
       "1111|1221|1111"},
      {"transparent pixels show the frame before",
       3,
       0,
       {{0, 0, 4, 3, 1}, {0, 0, 4, 3, 0, 0, 2, 0, {2, 3, 2, 3, 3, 2, 3, 2, 2, 2, 2, 2}}},
       "1313|3131|1111"},
      {"first fill: background colour", 3, 0, {{1, 1, 1, 1, 2}}, "3333|3233|3333"},
      {"first fill: mask when the background index is 0",
       0,
       0,
       {{1, 1, 1, 1, 2}},
       "0000|0200|0000"},
      {"first fill: mask when background = transparent index",
       3,
       0,
       {{1, 1, 1, 1, 2, 0, 3}},
       "0000|0200|0000"},
      {"first fill: mask by setting 1", 3, 1, {{1, 1, 1, 1, 2}}, "0000|0200|0000"},
      {"disposal 2, whole screen", 3, 0, {{0, 0, 4, 3, 1, 2}, {0, 0, 1, 1, 2}}, "2333|3333|3333"},
      {"disposal 2, whole screen, mask by setting 1",
       3,
       1,
       {{0, 0, 4, 3, 1, 2}, {0, 0, 1, 1, 2}},
       "2000|0000|0000"},
      {"disposal 2 fills only the frame's rectangle",
       3,
       0,
       {{0, 0, 4, 3, 1}, {1, 0, 2, 2, 2, 2}, {3, 2, 1, 1, 2}},
       "1331|1331|1112"},
      {"disposal 3, whole screen: back to the frame before",
       3,
       0,
       {{0, 0, 4, 3, 1}, {0, 0, 4, 3, 2, 3}, {0, 0, 1, 1, 0}},
       "0111|1111|1111"},
      {"disposal 3 restores the canvas as before the frame",
       3,
       0,
       {{0, 0, 4, 3, 1, 2}, {1, 1, 2, 2, 2, 3}, {0, 0, 1, 1, 2}},
       "2333|3333|3333"},
      {"frame partly outside the screen",
       3,
       0,
       {{0, 0, 4, 3, 1}, {3, 2, 5, 5, 2}},
       "1111|1111|1112"},
  };
  // For "disposal 2 fills only the frame's rectangle": frame 1 fills the screen with 1; frame 2
  // paints 2 over columns 1..2 of rows 0..1; its disposal then refills only that rectangle with
  // background 3, giving 1331|1331|1111; frame 3 then sets (3, 2) to 2.
  for (auto &c : cases) {
    // gif_a_settings is a global read while loading; setting 1 makes the first fill the mask index
    // 0 instead of the background colour.
    gif_a_settings = c.settings;
    GIF_ANIM_STRUCT *a = load(animation(4, 3, c.bg, c.frames));
    ASSERT_NE(a, nullptr) << c.name;
    // Each image in the stream becomes one frame, including an image the screen does not fully
    // show.
    EXPECT_EQ(a->count, (int)c.frames.size()) << c.name;
    EXPECT_EQ(rows(a, a->count - 1), c.last) << c.name;
    free_gifa(a);
  }
}

TEST_F(SgifAnim, ImageWithoutDataLeavesTheNextImageAlone) {
  Bytes b = gif_header("GIF89a", 2, 1, 2, 3);
  put_all(b, gif_descriptor(0, 0, 2, 1));
  put(b, {2, 0});  // minimum code size, then at once the terminator
  put_all(b, gif_descriptor(1, 0, 1, 1));
  put_all(b, literal_data(2, {2}));
  put(b, {0x3B});
  GIF_ANIM_STRUCT *a = load(b);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count, 2);
  EXPECT_EQ(rows(a, 0), "33");  // no pixel paid for: the canvas shows through
  // The second image paints index 2 at column 1 over the canvas left by the first image, so that
  // column changes from 3 to 2.
  EXPECT_EQ(rows(a, 1), "32");
  free_gifa(a);
}

TEST_F(SgifAnim, SixteenBitFramesUseMagentaAsMask) {
  // After this, loaded frames are 16-bit bitmaps rather than 8-bit indexed ones.
  allegro_at_depth(16);
  GIF_ANIM_STRUCT *a = load(animation(3, 1, 0, {{1, 0, 1, 1, 2}}));
  ASSERT_NE(a, nullptr);
  BITMAP *b = get_gifa_bitmapn(a, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bitmap_color_depth(b), 16);
  // Column 0 is never covered by the 1 x 1 frame, and the background index is 0, so it keeps the
  // mask colour.
  EXPECT_EQ(getpixel(b, 0, 0), makecol16(255, 0, 255));
  EXPECT_NE(getpixel(b, 1, 0), makecol16(255, 0, 255));
  uint8_t c[3];
  test_color(2, c);
  // The tolerance is 8 because the 16-bit red channel keeps only five bits of the 8-bit test
  // colour.
  EXPECT_NEAR(getr16(getpixel(b, 1, 0)), c[0], 8);
  free_gifa(a);
}

TEST_F(SgifAnim, RecordsOfTheAnimation) {
  Bytes b = animation(4, 3, 2, {{0, 0, 4, 3, 1, 0, -1, 10}, {0, 0, 2, 2, 2, 0, -1, 20}});
  GIF_ANIM_STRUCT *a = load(b);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->w, 4);
  EXPECT_EQ(a->h, 3);
  EXPECT_EQ(a->background, 2);
  EXPECT_EQ(a->has_global_palette, 1);
  // The playback clock starts at zero on load.
  EXPECT_EQ(a->time, 0);
  EXPECT_EQ(get_gifa_framen(a, 0)->delay, 10);
  EXPECT_EQ(get_gifa_framen(a, 1)->delay, 20);
  EXPECT_EQ(get_gifa_framen(a, 2), nullptr);  // n = count
  EXPECT_EQ(get_gifa_framen(a, -1), nullptr);
  EXPECT_EQ(get_gifa_bitmapn(a, 5), nullptr);
  uint8_t c[3];
  test_color(3, c);
  // Palette entries hold 6-bit components, so they are compared with the 8-bit test colour shifted
  // right by two.
  EXPECT_EQ(get_gifa_framen(a, 1)->pal[3].r, c[0] >> 2);
  free_gifa(a);

  // A stream with a header and a trailer but no images loads as an empty animation, not as a
  // failure.
  Bytes empty = gif_header("GIF89a", 4, 3, 2);
  put(empty, {0x3B});
  a = load(empty);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 0);
  EXPECT_EQ(a->frames, nullptr);
  EXPECT_EQ(get_gifa_framet(a, 10), nullptr);
  free_gifa(a);
  // free_gifa accepts NULL.
  free_gifa(NULL);
  // A stream whose signature is not GIF is rejected.
  EXPECT_EQ(load(Bytes{'G', 'I', 'X'}), nullptr);
  EXPECT_EQ(load_gif_animated("missing.gif"), nullptr);
  EXPECT_EQ(load_gif_animated_memory(NULL), nullptr);
}

TEST_F(SgifAnim, FrameByTime) {
  // The frames are chained by hand through their last field, with delays of 10 and 20. The steps
  // show that a delay of 10 covers 100 ms: 99 ms still falls on the first frame and the 100th ms
  // falls on the second.
  GIF_FRAME_STRUCT f2 = {NULL, {}, 20, NULL}, f1 = {NULL, {}, 10, &f2};
  GIF_ANIM_STRUCT a = {&f1, 0, 1, 1, 2, 0, 0};
  struct {
    int ms;
    GIF_FRAME_STRUCT *frame;
    int time;
  } steps[] = {{0, &f1, 0}, {99, &f1, 99},   {1, &f2, 100},   {199, &f2, 299},
               {1, &f1, 0}, {350, &f1, -50}, {100, &f2, 150}, {150, &f1, 0}};
  // The steps are cumulative: each call advances a.time by s.ms from where the previous call left
  // it.
  for (auto &s : steps) {
    EXPECT_EQ(get_gifa_framet(&a, s.ms), s.frame) << "after " << s.ms;
    EXPECT_EQ(a.time, s.time) << "after " << s.ms;
  }
  // With every delay at zero, any elapsed time returns the first frame.
  f1.delay = f2.delay = 0;
  EXPECT_EQ(get_gifa_framet(&a, 1234), &f1);
  EXPECT_EQ(get_gifa_bitmapt(NULL, 5), nullptr);
}

int calls;
std::vector<BITMAP *> called;
// Returns 7. The loader still visits all three frames and returns 0, so the callback's value
// neither stops loading nor becomes the result.
int collect(GIF_FRAME_STRUCT *f) {
  calls++;
  called.push_back(f->bmp);
  return 7;
}

TEST_F(SgifAnim, FrameNCallbackAndDatafileLoaders) {
  Bytes b = animation(4, 3, 3, {{0, 0, 4, 3, 1}, {0, 0, 1, 1, 2}, {3, 2, 1, 1, 0}});
  ASSERT_TRUE(write_file("three.gif", b));
  GIF_ANIM_STRUCT *a = load(b);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count, 3);

  struct {
    int n, frame;  // frame -1: NULL
  } cases[] = {{0, -1}, {-3, -1}, {1, 0}, {2, 1}, {3, 2}, {99, 2}};
  for (auto &c : cases) {
    PALETTE pal;
    BITMAP *bmp = load_gif_animated_frame("three.gif", pal, c.n);
    if (c.frame < 0) {
      EXPECT_EQ(bmp, nullptr) << c.n;
      continue;
    }
    ASSERT_NE(bmp, nullptr) << c.n;
    BITMAP *want = get_gifa_bitmapn(a, c.frame);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 4; x++) EXPECT_EQ(getpixel(bmp, x, y), getpixel(want, x, y)) << c.n;
    destroy_bitmap(bmp);
  }
  EXPECT_EQ(load_gif_animated_frame("missing.gif", NULL, 1), nullptr);
  // A NULL palette is accepted and the frame still loads.
  BITMAP *no_pal = load_gif_animated_frame("three.gif", NULL, 2);
  EXPECT_NE(no_pal, nullptr);
  destroy_bitmap(no_pal);

  calls = 0;
  called.clear();
  EXPECT_EQ(load_gif_animated_call("three.gif", collect), 0);
  ASSERT_EQ(calls, 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(getpixel(called[i], 0, 0), getpixel(get_gifa_bitmapn(a, i), 0, 0));
    // Bitmaps passed to the callback are the callback's to free.
    destroy_bitmap(called[i]);
  }
  EXPECT_EQ(load_gif_animated_call("missing.gif", collect), -1);
  free_gifa(a);

  PACKFILE *f = pack_fopen("three.gif", "rb");
  ASSERT_NE(f, nullptr);
  // A size of 0 gives NULL from both datafile hooks.
  EXPECT_EQ(load_gif_datafile(f, 0), nullptr);
  EXPECT_EQ(load_gif_anim_datafile(f, 0), nullptr);
  GIF_IMAGE_STRUCT *img = (GIF_IMAGE_STRUCT *)load_gif_datafile(f, (long)b.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->bmp->w, 4);
  // Compares palette index 1's red, shifted to six bits, with the value the test palette puts
  // there.
  EXPECT_EQ(img->pal[1].r, (uint8_t)(1 * 37 + 11) >> 2);
  destroy_gif_datafile(img);
  pack_fclose(f);
  // The file is reopened so that the animation hook reads the stream from its first byte.
  f = pack_fopen("three.gif", "rb");
  GIF_ANIM_STRUCT *da = (GIF_ANIM_STRUCT *)load_gif_anim_datafile(f, (long)b.size());
  ASSERT_NE(da, nullptr);
  EXPECT_EQ(da->count, 3);
  destroy_gif_anim_datafile(da);
  destroy_gif_anim_datafile(NULL);
  destroy_gif_datafile(NULL);
  pack_fclose(f);
}

TEST_F(SgifAnim, EveryTruncatedPrefixLoadsWithoutHarm) {
  Bytes b = animation(6, 5, 3, {{0, 0, 6, 5, 1, 2, 1}, {1, 1, 3, 3, 2, 3}, {2, 0, 4, 2, 0, 1, 0}});
  for (size_t n = 0; n <= b.size(); n++) {
    GIF_ANIM_STRUCT *a = load_gif_animated_memory_sized(b.data(), n);
    // Only prefixes at least as long as the six-byte "GIF89a" signature must give a result.
    // Shorter ones may give NULL, which free_gifa accepts, so every prefix is freed the same way.
    if (n >= 6) {
      ASSERT_NE(a, nullptr);
    }
    free_gifa(a);
  }
}

// Our composed frames against ImageMagick's coalesced ones, on an animation
// gifsicle puts together (offsets, transparency, disposals "none" and
// "previous", which both tools treat alike).
TEST_F(SgifAnim, ComposedFramesAgreeWithImageMagick) {
  // Needs ImageMagick's convert and gifsicle on the path. The combined command must succeed before
  // anything is compared.
  ASSERT_EQ(system("convert -seed 1 -size 24x16 plasma:fractal -colors 60 a.gif && "
                   "convert -seed 2 -size 9x7 plasma:fractal -colors 30 b.gif && "
                   "convert -size 11x5 xc:none -fill red -draw 'rectangle 2,1 8,3' c.gif && "
                   "convert -seed 3 -size 6x6 plasma:fractal -colors 20 d.gif && "
                   "gifsicle --no-warnings a.gif --position 5,4 --disposal previous b.gif "
                   "--position 2,9 c.gif --position 15,1 d.gif -o anim.gif && "
                   "convert anim.gif -coalesce -depth 8 rgba:frames.rgba"),
            0);
  Bytes rgba = read_file("frames.rgba");
  GIF_ANIM_STRUCT *a = load_gif_animated("anim.gif");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count, 4);
  // Four coalesced 24 x 16 frames of four bytes (RGBA) per pixel.
  ASSERT_EQ(rgba.size(), (size_t)4 * 24 * 16 * 4);
  for (int i = 0; i < 4; i++) {
    GIF_FRAME_STRUCT *f = get_gifa_framen(a, i);
    long bad = 0;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 24; x++) {
        // Offset of pixel (x, y) in frame i, e.g. frame 1, pixel (0, 0): (1 * 16 + 0) * 24 * 4 =
        // 1536.
        const uint8_t *p = &rgba[(((size_t)i * 16 + y) * 24 + x) * 4];
        if (p[3] != 255) continue;  // left transparent by ImageMagick
        const RGB &c = f->pal[getpixel(f->bmp, x, y)];
        // The 6-bit palette components are matched against the 8-bit RGBA bytes shifted right by
        // two.
        bad += c.r != p[0] >> 2 || c.g != p[1] >> 2 || c.b != p[2] >> 2;
      }
    EXPECT_EQ(bad, 0) << "frame " << i;
  }
  free_gifa(a);
}

// Written animations read back: with a transparent index 0, a frame's 0 pixels
// show the frame before.
TEST_F(SgifAnim, WrittenAnimationsReadBack) {
  const int w = 150, h = 100;
  std::vector<std::vector<uint8_t>> px = {photo_indices(w, h, 1), photo_indices(w, h, 2),
                                          photo_indices(w, h, 3)};
  // From the checks below: bit 8 writes every pixel opaquely, and bit 2 gives each frame its own
  // colour table.
  for (int settings : {0, 2, 4, 8, 40, 2 | 4 | 8}) {
    SCOPED_TRACE(settings);
    gif_a_settings = settings;
    GIF_ANIM_STRUCT anim = {};
    anim.w = w;
    anim.h = h;
    std::vector<GIF_FRAME_STRUCT> recs(3);
    for (int i = 0; i < 3; i++) {
      recs[i].bmp = create_bitmap_ex(8, w, h);
      for (int y = 0; y < h; y++) memcpy(recs[i].bmp->line[y], &px[i][(size_t)y * w], w);
      // Components stay within the 6-bit range (k / 4 is at most 63, i * 20 at most 40). The green
      // value differs per frame, which shows which table was read back.
      for (int k = 0; k < 256; k++) recs[i].pal[k] = {(uint8_t)(k / 4), (uint8_t)(i * 20), 5, 0};
      recs[i].delay = (unsigned short)(5 + i);
      // The last record's next is NULL and ends the chain.
      recs[i].next = i < 2 ? &recs[i + 1] : NULL;
    }
    anim.frames = &recs[0];
    anim.count = 3;
    ASSERT_EQ(save_gif_anim("w.gif", &anim), 0);
    // Reset before reading back, so the loader composes frames under the default settings whatever
    // the writer used.
    gif_a_settings = 0;
    GIF_ANIM_STRUCT *back = load_gif_animated("w.gif");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 3);
    // The expected canvas accumulates across frames, as the reader composes them.
    std::vector<uint8_t> expected(w * h, 0);
    for (int i = 0; i < 3; i++) {
      GIF_FRAME_STRUCT *f = get_gifa_framen(back, i);
      EXPECT_EQ(f->delay, 5 + i);
      for (size_t p = 0; p < expected.size(); p++)
        if (px[i][p] != 0 || (settings & 8)) expected[p] = px[i][p];
      long bad = 0;
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) bad += f->bmp->line[y][x] != expected[(size_t)y * w + x];
      EXPECT_EQ(bad, 0) << "frame " << i;
      // With bit 2 each frame keeps its own green (i * 20). Otherwise every frame reads the first
      // frame's table, where green is 0.
      EXPECT_EQ(f->pal[3].g, (settings & 2) ? i * 20 : 0);  // local tables or the first global one
    }
    free_gifa(back);
    // The bitmaps created here belong to the test; free_gifa(back) frees only the loaded copy.
    for (auto &r : recs) destroy_bitmap(r.bmp);
  }
}

}  // namespace
