// SPDX-License-Identifier: MIT
// Cross-check of the reader against giflib on GIFs made by independent encoders
// (ImageMagick, gifsicle, giflib): every pixel index and palette entry agrees.
#include "sgif.h"

#include "dir_temporario.h"
#include "test_sgif_util.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sgif_test;

namespace {

using SgifCrossCheck = SgifTeste;

// Loads `gif` with the module and with giflib and compares the first image:
// size, pixels (with the module's swap of 0 and the transparent index) and the
// palette entries the file gives.
void expect_same_as_giflib(const Bytes &gif, const std::string &name) {
  SCOPED_TRACE(name);
  MemReader r;
  GifFileType *g = giflib_slurp(gif, &r);
  ASSERT_NE(g, nullptr);
  ASSERT_GE(g->ImageCount, 1);
  const SavedImage &img = g->SavedImages[0];
  GraphicsControlBlock gcb;
  int t = DGifSavedExtensionToGCB(g, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;

  PALETTE pal;
  memset(pal, 0, sizeof pal);
  BITMAP *bmp = load_gif_memory_sized(gif.data(), gif.size(), pal);
  ASSERT_NE(bmp, nullptr);
  ASSERT_EQ(bmp->w, img.ImageDesc.Width);
  ASSERT_EQ(bmp->h, img.ImageDesc.Height);
  long bad = 0;
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) {
      int theirs = img.RasterBits[y * bmp->w + x];
      if (t > 0 && theirs == 0)
        theirs = t;
      else if (t > 0 && theirs == t)
        theirs = 0;
      bad += bmp->line[y][x] != theirs;
    }
  EXPECT_EQ(bad, 0) << "pixels differing";

  // The global table, then the local one over it.
  std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
  for (ColorMapObject *m : {g->SColorMap, img.ImageDesc.ColorMap})
    if (m)
      for (int i = 0; i < m->ColorCount; i++) colors[i] = m->Colors[i];
  int given = 0;
  for (ColorMapObject *m : {g->SColorMap, img.ImageDesc.ColorMap})
    if (m && m->ColorCount > given) given = m->ColorCount;
  for (int i = 0; i < given; i++) {
    const GifColorType &c = (t > 0 && i == t) ? colors[0] : colors[i];
    EXPECT_EQ(pal[i].r, c.Red >> 2) << "entry " << i;
    EXPECT_EQ(pal[i].g, c.Green >> 2) << "entry " << i;
    EXPECT_EQ(pal[i].b, c.Blue >> 2) << "entry " << i;
  }
  destroy_bitmap(bmp);
  int err;
  DGifCloseFile(g, &err);
}

// The photo-like picture as a binary PPM.
void write_photo_ppm(const std::string &name, int w, int h) {
  std::vector<uint8_t> px = photo_indices(w, h), pal = photo_palette();
  Bytes b;
  std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  b.insert(b.end(), head.begin(), head.end());
  for (uint8_t i : px) put(b, {pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]});
  ASSERT_TRUE(write_file(name, b));
}

TEST_F(SgifCrossCheck, CommittedFixtures) {
  int n = 0;
  for (auto &e : std::filesystem::directory_iterator(SGIF_FIXTURES)) {
    if (e.path().extension() != ".gif" || e.path().filename().string().rfind("fuzz-", 0) == 0)
      continue;
    expect_same_as_giflib(read_file(e.path().string()), e.path().filename().string());
    n++;
  }
  EXPECT_GE(n, 8);
}

TEST_F(SgifCrossCheck, LargePhotoLikeImagesByImageMagick) {
  write_photo_ppm("photo.ppm", 400, 300);
  ASSERT_EQ(system("convert photo.ppm photo.gif"), 0);
  ASSERT_EQ(system("convert photo.ppm -interlace GIF photo_i.gif"), 0);
  ASSERT_EQ(system("convert photo.ppm -crop 77x3+5+5 +repage odd.gif"), 0);
  for (const char *f : {"photo.gif", "photo_i.gif", "odd.gif"})
    expect_same_as_giflib(read_file(f), f);
}

TEST_F(SgifCrossCheck, GiflibEncodedImages) {
  std::vector<uint8_t> px = photo_indices(320, 240), pal = photo_palette();
  expect_same_as_giflib(giflib_encode(px, 320, 240, pal), "photo-like, table cleared often");

  // A first image with only a local table, of 16 entries.
  Bytes out;
  int err = 0;
  GifFileType *g = EGifOpen(&out, giflib_write, &err);
  GifColorType colors[16];
  for (int i = 0; i < 16; i++) colors[i] = {(GifByteType)(i * 16), (GifByteType)(255 - i), 7};
  ColorMapObject *map = GifMakeMapObject(16, colors);
  EGifPutScreenDesc(g, 5, 3, 4, 0, NULL);
  EGifPutImageDesc(g, 0, 0, 5, 3, false, map);
  for (int y = 0; y < 3; y++) {
    GifPixelType line[5] = {(GifPixelType)y, 15, 3, (GifPixelType)(y * 5), 9};
    EGifPutLine(g, line, 5);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  expect_same_as_giflib(out, "local table only");
}

}  // namespace
