// SPDX-License-Identifier: MIT
// Reading single GIF images: headers, palettes, extensions, LZW decoding cases,
// interlacing, transparency at 8 and 16 bits, hostile and truncated streams.
#include "sgif.h"

#include "dir_temporario.h"
#include "test_sgif_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

using namespace sgif_test;

namespace {

using SgifRead = SgifTeste;

// Pixel values of an 8-bit bitmap, row by row.
std::vector<int> pixels_of(BITMAP *b) {
  std::vector<int> v;
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++) v.push_back(getpixel(b, x, y));
  return v;
}

BITMAP *load(const Bytes &b, RGB *pal = NULL) {
  return load_gif_memory_sized(b.data(), b.size(), pal);
}

// A whole stream: 2-bit global table, optional extras before the image, one
// image of w x h with the given data, trailer.
Bytes simple_gif(int w, int h, const Bytes &image_data, const Bytes &before = {}, int flags = 0) {
  Bytes b = gif_header("GIF89a", w, h, 2);
  put_all(b, before);
  put_all(b, gif_descriptor(0, 0, w, h, flags));
  put_all(b, image_data);
  put(b, {0x3B});
  return b;
}

Bytes packed(int mcs, std::initializer_list<int> codes) {
  CodePacker p(mcs);
  p.codes(codes);
  return p.bytes();
}

// ----- Signatures and palettes -----------------------------------------------

TEST_F(SgifRead, SignaturesOnlyCheckTheLettersGIF) {
  struct {
    const char *sig;
    bool loads;
  } cases[] = {{"GIF87a", true},  {"GIF89a", true},  {"GIFxyz", true},
               {"GIX89a", false}, {"XIF89a", false}, {"GJF89a", false}};
  for (auto &c : cases) {
    Bytes b = gif_header(c.sig, 2, 1, 2);
    put_all(b, gif_descriptor(0, 0, 2, 1));
    put_all(b, literal_data(2, {1, 2}));
    put(b, {0x3B});
    BITMAP *bmp = load(b);
    EXPECT_EQ(bmp != NULL, c.loads) << c.sig;
    if (bmp) {
      EXPECT_EQ(pixels_of(bmp), (std::vector<int>{1, 2})) << c.sig;
    }
    destroy_bitmap(bmp);
  }
}

TEST_F(SgifRead, PaletteComponentsAreSixBitAndUngivenEntriesKept) {
  PALETTE pal;
  for (int i = 0; i < 256; i++) pal[i] = {1, 2, 3, 0};
  BITMAP *bmp = load(simple_gif(1, 1, literal_data(2, {0})), pal);
  ASSERT_NE(bmp, nullptr);
  for (int i = 0; i < 4; i++) {
    uint8_t c[3];
    test_color(i, c);
    EXPECT_EQ(pal[i].r, c[0] >> 2);
    EXPECT_EQ(pal[i].g, c[1] >> 2);
    EXPECT_EQ(pal[i].b, c[2] >> 2);
  }
  EXPECT_EQ(pal[0].b, 63);  // component 255
  EXPECT_EQ(pal[4].r, 1);
  destroy_bitmap(bmp);
}

TEST_F(SgifRead, NoColourTableLeavesThePaletteAlone) {
  Bytes b = gif_header("GIF89a", 2, 1, 0);  // no global table
  put_all(b, gif_descriptor(0, 0, 2, 1));
  put_all(b, literal_data(2, {1, 2}));
  put(b, {0x3B});
  PALETTE pal;
  for (int i = 0; i < 256; i++) pal[i] = {1, 2, 3, 0};
  BITMAP *bmp = load(b, pal);
  ASSERT_NE(bmp, nullptr);
  for (int i = 0; i < 256; i++) EXPECT_EQ(pal[i].r + pal[i].g * 100 + pal[i].b * 10000, 30201);
  destroy_bitmap(bmp);
}

TEST_F(SgifRead, LocalTableOfAnotherSizeReplacesTheGlobalEntries) {
  Bytes b = gif_header("GIF89a", 2, 1, 2);           // 4 global colours
  put_all(b, gif_descriptor(0, 0, 2, 1, 0x80 | 3));  // local table, 16 entries
  for (int i = 0; i < 16; i++) put(b, {i * 10, i * 5, 250 - i});
  put_all(b, literal_data(4, {15, 7}));
  put(b, {0x3B});
  PALETTE pal;
  for (int i = 0; i < 256; i++) pal[i] = {9, 9, 9, 0};
  BITMAP *bmp = load(b, pal);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(pixels_of(bmp), (std::vector<int>{15, 7}));
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(pal[i].r, (i * 10) >> 2);
    EXPECT_EQ(pal[i].b, (250 - i) >> 2);
  }
  EXPECT_EQ(pal[16].r, 9);
  destroy_bitmap(bmp);
}

// ----- Blocks before the image --------------------------------------------------

TEST_F(SgifRead, ExtensionsAndStrayBytesBeforeTheImageArePassedOver) {
  Bytes comment = {0x21, 0xFE, 7, 'a', ',', 'b', '!', 'c', ';', 0x2C, 0};  // comment with , ! ;
  Bytes app = {0x21, 0xFF, 11};                                            // application ext.
  put_str(app, "NETSCAPE2.0");
  put(app, {3, 1, 0x3B, 0x2C, 0});  // loop sub-block
  Bytes text = {0x21, 0x01, 12, 0, 0, 0, 0,    8,    0, 8,
                0,    8,    8,  1, 0, 2, 0x21, 0x3B, 0};  // plain text
  Bytes stray = {0x00, 0x42, 0xFF, 0x00};
  Bytes cases[] = {comment, app, text, stray};
  for (auto &before : cases) {
    BITMAP *bmp = load(simple_gif(3, 1, literal_data(2, {3, 1, 2}), before));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(pixels_of(bmp), (std::vector<int>{3, 1, 2}));
    destroy_bitmap(bmp);
  }
}

TEST_F(SgifRead, StreamsWithoutAnImageGiveNull) {
  Bytes header_trailer = gif_header("GIF89a", 4, 4, 2);
  put(header_trailer, {0x3B});
  Bytes header_only = gif_header("GIF89a", 4, 4, 2);
  Bytes ext_then_end = gif_header("GIF89a", 4, 4, 2);
  put_all(ext_then_end, gif_gce(0, 5, 1));
  EXPECT_EQ(load(header_trailer), nullptr);
  EXPECT_EQ(load(header_only), nullptr);
  EXPECT_EQ(load(ext_then_end), nullptr);
  EXPECT_EQ(load_gif_memory(header_trailer.data(), NULL), nullptr);
  EXPECT_EQ(load_gif_memory(NULL, NULL), nullptr);
  EXPECT_EQ(load_gif_memory_sized(NULL, 10, NULL), nullptr);
  EXPECT_EQ(load_gif_memory_sized(header_trailer.data(), 0, NULL), nullptr);
  EXPECT_EQ(load_gif("no-such-file.gif", NULL), nullptr);
  EXPECT_EQ(load_gif(NULL, NULL), nullptr);
}

TEST_F(SgifRead, FileAndMemoryLoadersAgree) {
  Bytes b = simple_gif(3, 2, literal_data(2, {0, 1, 2, 3, 2, 1}), gif_gce(0, 0, 2));
  ASSERT_TRUE(write_file("a.gif", b));
  PALETTE p1, p2, p3;
  memset(p1, 0, sizeof p1);
  memset(p2, 0, sizeof p2);
  memset(p3, 0, sizeof p3);
  BITMAP *f = load_gif("a.gif", p1);
  BITMAP *m = load_gif_memory(b.data(), p2);
  BITMAP *s = load(b, p3);
  BITMAP *no_pal = load_gif("a.gif", NULL);
  ASSERT_TRUE(f && m && s && no_pal);
  EXPECT_EQ(pixels_of(f), pixels_of(m));
  EXPECT_EQ(pixels_of(f), pixels_of(s));
  EXPECT_EQ(pixels_of(f), pixels_of(no_pal));
  EXPECT_EQ(memcmp(p1, p2, sizeof p1), 0);
  EXPECT_EQ(memcmp(p1, p3, sizeof p1), 0);
  destroy_bitmap(f);
  destroy_bitmap(m);
  destroy_bitmap(s);
  destroy_bitmap(no_pal);
}

// A datafile of DATA objects, each named by a NAME property: its bytes as the
// library's grabber writes them unpacked, or through the library's packfiles in
// its packed form.
void be32(Bytes &b, long v) {
  put(b, {int(v >> 24) & 255, int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255});
}
using Objectos = std::vector<std::pair<std::string, Bytes>>;
Bytes datafile_sem_compressao(const Objectos &objectos) {
  Bytes d;
  put_str(d, "slh.ALL.");
  be32(d, long(objectos.size()));
  for (const auto &o : objectos) {
    put_str(d, "propNAME");
    be32(d, long(o.first.size()));
    put_str(d, o.first.c_str());
    put_str(d, "DATA");
    be32(d, long(o.second.size()));  // stored size
    be32(d, long(o.second.size()));  // size once read
    put_all(d, o.second);
  }
  return d;
}
bool datafile_comprimido(const char *nome, const Objectos &objectos) {
  PACKFILE *f = pack_fopen(nome, F_WRITE_PACKED);
  if (!f) return false;
  pack_mputl(DAT_MAGIC, f);
  pack_mputl(long(objectos.size()), f);
  for (const auto &o : objectos) {
    pack_mputl(DAT_PROPERTY, f);
    pack_mputl(DAT_NAME, f);
    pack_mputl(long(o.first.size()), f);
    pack_fwrite(o.first.data(), long(o.first.size()), f);
    pack_mputl(DAT_DATA, f);
    pack_mputl(long(o.second.size()), f);
    pack_mputl(long(o.second.size()), f);
    pack_fwrite(o.second.data(), long(o.second.size()), f);
  }
  return pack_fclose(f) == 0;
}

static std::vector<int> chamada;
int guarda_primeiro_pixel(GIF_FRAME_STRUCT *q) {
  chamada.push_back(getpixel(q->bmp, 0, 0));
  destroy_bitmap(q->bmp);
  return 0;
}

// What every loader of a file name gives for `nome`: the pixels of the single
// image, of the animation's first frame, of frame 1, and the callback's first
// pixel; empty where it gave nothing.
std::vector<std::vector<int>> le_por_nome(const char *nome) {
  std::vector<std::vector<int>> v(4);
  if (BITMAP *b = load_gif(nome, NULL)) {
    v[0] = pixels_of(b);
    destroy_bitmap(b);
  }
  if (GIF_ANIM_STRUCT *a = load_gif_animated(nome)) {
    if (a->frames) v[1] = pixels_of(a->frames->bmp);
    free_gifa(a);
  }
  if (BITMAP *b = load_gif_animated_frame(nome, NULL, 1)) {
    v[2] = pixels_of(b);
    destroy_bitmap(b);
  }
  chamada.clear();
  if (load_gif_animated_call(nome, guarda_primeiro_pixel) == SGIF_OK) v[3] = chamada;
  return v;
}

// Allegro's names of a datafile's objects ("file.dat#OBJECT") read as GIF
// files, packed datafiles too; a plain file is still read as it is named,
// '#' and all.
TEST_F(SgifRead, DatafileObjectsReadByName) {
  allegro_at_depth(8);
  const Bytes um = simple_gif(3, 2, literal_data(2, {0, 1, 2, 3, 2, 1}));
  const Bytes dois = simple_gif(2, 2, literal_data(2, {3, 3, 0, 1}));
  const Objectos objectos = {{"NOTAS", {'x', 'y'}}, {"UM", um}, {"DOIS", dois}};
  ASSERT_TRUE(write_file("solto.dat", datafile_sem_compressao(objectos)));
  ASSERT_TRUE(datafile_comprimido("comprimido.dat", objectos));
  ASSERT_TRUE(write_file("um.gif", um));
  ASSERT_TRUE(write_file("dois.gif", dois));
  ASSERT_TRUE(write_file("a#b.gif", dois));
  const auto de_um = le_por_nome("um.gif"), de_dois = le_por_nome("dois.gif");
  ASSERT_FALSE(de_um[0].empty());
  ASSERT_NE(de_um, de_dois);
  const struct {
    const char *nome;
    const std::vector<std::vector<int>> *como;  // NULL: every loader gives nothing
  } casos[] = {
      {"solto.dat#UM", &de_um},      {"solto.dat#DOIS", &de_dois},
      {"comprimido.dat#UM", &de_um}, {"comprimido.dat#DOIS", &de_dois},
      {"solto.dat#dois", &de_dois},  // the library matches names in any case
      {"a#b.gif", &de_dois},         {"solto.dat#TRES", NULL},
      {"solto.dat#NOTAS", NULL},     {"falta.dat#UM", NULL},
  };
  for (const auto &c : casos) {
    const auto visto = le_por_nome(c.nome);
    if (c.como)
      EXPECT_EQ(visto, *c.como) << c.nome;
    else
      EXPECT_EQ(visto, std::vector<std::vector<int>>(4)) << c.nome;
  }
}

// ----- LZW decoding ---------------------------------------------------------------

struct DecodeCase {
  const char *name;
  int w, h;
  Bytes data;  // minimum code size, sub-blocks and terminator
  std::vector<int> pixels;
  bool giflib_agrees;  // a stream that giflib decodes the same way
};

std::vector<int> range_values(int n, int mul) {
  std::vector<int> v;
  for (int i = 0; i < n; i++) v.push_back((i * mul) & 255);
  return v;
}

// Codes filling the table to entry 4095 with literals (entry 258 + i is literal
// i followed by literal i + 1), then more 12-bit codes without a clear.
DecodeCase full_table_case() {
  DecodeCase c{"table full, decoded on without a clear", 0, 1, {}, {}, true};
  std::vector<int> lit = range_values(3839, 7);
  CodePacker p(8);
  p.code(256);
  for (int v : lit) p.code(v);
  EXPECT_EQ(p.width(), 12);
  c.pixels.assign(lit.begin(), lit.end());
  for (int v : {5, 6, 7}) {
    p.code(v);
    c.pixels.push_back(v);
  }
  for (int k : {258, 300, 4095}) {
    p.code(k);
    int i = k - 258;
    c.pixels.push_back(lit[i]);
    c.pixels.push_back(lit[i + 1]);
  }
  p.code(257);
  c.data = gif_image_data(8, p.bytes());
  c.w = (int)c.pixels.size();
  return c;
}

DecodeCase straddle_case(int block) {
  // 9-bit codes growing to 10 bits after entry 511, in tiny sub-blocks: every
  // code straddles sub-blocks, the first 10-bit ones included.
  std::vector<int> lit = range_values(300, 13);
  return {"codes straddling sub-blocks across the width growth",
          300,
          1,
          literal_data(8, lit, block),
          lit,
          true};
}

std::vector<DecodeCase> decode_cases() {
  // Minimum code size 2: clear 4, end 5, first entry 6.
  std::vector<DecodeCase> v = {
      {"1 x 1", 1, 1, literal_data(2, {3}), {3}, true},
      {"clear code mid-image resets the width",
       4,
       2,
       gif_image_data(2, packed(2, {4, 1, 2, 6, 4, 3, 3, 6, 5})),
       {1, 2, 1, 2, 3, 3, 3, 3},
       true},
      {"clear, clear, pixels", 2, 1, gif_image_data(2, packed(2, {4, 4, 1, 2, 5})), {1, 2}, true},
      {"clear, end: no pixels", 2, 2, gif_image_data(2, packed(2, {4, 5})), {0, 0, 0, 0}, false},
      {"no leading clear", 4, 1, gif_image_data(2, packed(2, {1, 2, 6, 5})), {1, 2, 1, 2}, true},
      {"next free code (a run)",
       6,
       1,
       gif_image_data(2, packed(2, {4, 1, 6, 7, 5})),
       {1, 1, 1, 1, 1, 1},
       true},
      {"more codes than pixels: the rest dropped",
       3,
       1,
       gif_image_data(2, packed(2, {4, 1, 2, 3, 1, 2, 5})),
       {1, 2, 3},
       true},
      {"data ends without an end code",
       3,
       1,
       gif_image_data(2, packed(2, {4, 3, 3})),
       {3, 3, 0},
       false},
      {"code above the next free code stops",
       6,
       1,
       gif_image_data(2, packed(2, {4, 1, 2, 3, 1, 15})),
       {1, 2, 3, 1, 0, 0},
       false},
      {"next free code with no previous code stops",
       2,
       1,
       gif_image_data(2, packed(2, {4, 6})),
       {0, 0},
       false},
      {"minimum code size 9: literals keep their low byte",
       2,
       1,
       gif_image_data(9, packed(9, {512, 300, 7, 513})),
       {300 & 255, 7},
       false},
      straddle_case(1),
      straddle_case(3),
      full_table_case(),
  };
  return v;
}

TEST_F(SgifRead, DecodingCases) {
  for (const DecodeCase &c : decode_cases()) {
    Bytes b = simple_gif(c.w, c.h, c.data);
    BITMAP *bmp = load(b);
    ASSERT_NE(bmp, nullptr) << c.name;
    EXPECT_EQ(pixels_of(bmp), c.pixels) << c.name;
    destroy_bitmap(bmp);
    if (!c.giflib_agrees) continue;
    MemReader r;
    GifFileType *g = giflib_slurp(b, &r);
    ASSERT_NE(g, nullptr) << c.name;
    std::vector<int> theirs(g->SavedImages[0].RasterBits, g->SavedImages[0].RasterBits + c.w * c.h);
    EXPECT_EQ(theirs, c.pixels) << c.name << " (giflib)";
    int err;
    DGifCloseFile(g, &err);
  }
}

TEST_F(SgifRead, InterlacedImagesFillEveryRowOnce) {
  for (int h : {1, 2, 3, 4, 5, 8, 9, 17}) {
    std::vector<int> rows;  // rows in the order the passes send them
    for (int start : {0, 4, 2, 1})
      for (int r = start; r < h; r += (start == 0 || start == 4) ? 8 : (start == 2 ? 4 : 2))
        rows.push_back(r);
    ASSERT_EQ((int)rows.size(), h);
    std::vector<int> stream, expected;
    for (int r : rows)
      for (int x = 0; x < 3; x++) stream.push_back(r + 1);
    for (int r = 0; r < h; r++)
      for (int x = 0; x < 3; x++) expected.push_back(r + 1);
    Bytes b = gif_header("GIF89a", 3, h, 5);
    put_all(b, gif_descriptor(0, 0, 3, h, 0x40));
    put_all(b, literal_data(5, stream));
    put(b, {0x3B});
    BITMAP *bmp = load(b);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(pixels_of(bmp), expected) << "height " << h;
    destroy_bitmap(bmp);
  }
  // Height 4 sends rows 0, 2, 1, 3.
  Bytes b = gif_header("GIF89a", 1, 4, 2);
  put_all(b, gif_descriptor(0, 0, 1, 4, 0x40));
  put_all(b, literal_data(2, {0, 2, 1, 3}));
  BITMAP *bmp = load(b);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(pixels_of(bmp), (std::vector<int>{0, 1, 2, 3}));
  destroy_bitmap(bmp);
}

// ----- Transparency and load depth ---------------------------------------------------

TEST_F(SgifRead, TransparentIndexSwapsWithZeroAtEightBits) {
  struct {
    int index;
    std::vector<int> expected;
  } cases[] = {{3, {3, 0, 1, 0}}, {5, {5, 3, 1, 3}}, {0, {0, 3, 1, 3}}};
  for (auto &c : cases) {
    PALETTE pal;
    memset(pal, 0, sizeof pal);
    Bytes b = gif_header("GIF89a", 4, 1, 3);
    put_all(b, gif_gce(0, 0, c.index));
    put_all(b, gif_descriptor(0, 0, 4, 1));
    put_all(b, literal_data(3, {0, 3, 1, 3}));
    BITMAP *bmp = load(b, pal);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(pixels_of(bmp), c.expected) << "index " << c.index;
    uint8_t c0[3], ci[3];
    test_color(0, c0);
    test_color(c.index, ci);
    EXPECT_EQ(pal[0].g, c0[1] >> 2);
    EXPECT_EQ(pal[c.index].g, c0[1] >> 2);  // entry copied from 0 (or 0 itself)
    EXPECT_EQ(pal[6].g, (uint8_t)(6 * 91 + 200) >> 2);
    destroy_bitmap(bmp);
  }
}

TEST_F(SgifRead, SixteenBitsMasksOnlyTransparentPixels) {
  allegro_at_depth(16);
  const int magenta = makecol16(255, 0, 255);
  for (int transparent : {3, -1}) {
    Bytes b = gif_header("GIF89a", 4, 1, 2);
    if (transparent >= 0) put_all(b, gif_gce(0, 0, transparent));
    put_all(b, gif_descriptor(0, 0, 4, 1));
    put_all(b, literal_data(2, {0, 3, 1, 3}));
    BITMAP *bmp = load(b);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bitmap_color_depth(bmp), 16);
    for (int x = 0; x < 4; x++) {
      int p = getpixel(bmp, x, 0);
      bool masked = transparent >= 0 && (x == 1 || x == 3);
      EXPECT_EQ(p == magenta, masked) << "x " << x << " transparent " << transparent;
      if (masked) continue;
      uint8_t c[3];
      test_color(x == 0 ? 0 : (x == 2 ? 1 : 3), c);
      EXPECT_NEAR(getr16(p), c[0], 8);
      EXPECT_NEAR(getg16(p), c[1], 8);
      EXPECT_NEAR(getb16(p), c[2], 8);
    }
    destroy_bitmap(bmp);
  }
  allegro_at_depth(8);
}

// ----- Hostile and broken streams ----------------------------------------------------------

TEST_F(SgifRead, HostileStreamsAreBounded) {
  auto image = [](int sw, int sh, int l, int t, int w, int h, const Bytes &data) {
    Bytes b = gif_header("GIF89a", sw, sh, 2);
    put_all(b, gif_descriptor(l, t, w, h));
    put_all(b, data);
    put(b, {0x3B});
    return b;
  };
  Bytes ok = literal_data(2, {1, 2, 3, 1});
  Bytes lying = {2, 200, 0x0C, 0x05};  // sub-block claims 200 bytes, 2 follow
  struct {
    const char *name;
    Bytes gif;
    bool gives_bitmap;
  } cases[] = {
      {"zero width", image(4, 4, 0, 0, 0, 4, ok), false},
      {"zero height", image(4, 4, 0, 0, 4, 0, ok), false},
      {"65535 x 65535", image(4, 4, 0, 0, 65535, 65535, ok), false},
      {"past the memory budget", image(4, 4, 0, 0, 65535, 4097, ok), false},
      {"larger than and outside the screen", image(2, 2, 300, 300, 4, 1, ok), true},
      {"minimum code size 12", image(4, 4, 0, 0, 4, 1, gif_image_data(12, {0xFF, 0xFF, 0xFF})),
       true},
      {"minimum code size 255", image(4, 4, 0, 0, 4, 1, gif_image_data(255, {0xFF})), true},
      {"sub-block longer than the data", image(4, 4, 0, 0, 4, 1, lying), true},
  };
  for (auto &c : cases) {
    BITMAP *bmp = load(c.gif);
    EXPECT_EQ(bmp != NULL, c.gives_bitmap) << c.name;
    destroy_bitmap(bmp);
    ASSERT_TRUE(write_file("h.gif", c.gif));
    bmp = load_gif("h.gif", NULL);
    EXPECT_EQ(bmp != NULL, c.gives_bitmap) << c.name << " (file)";
    destroy_bitmap(bmp);
  }
}

TEST_F(SgifRead, ClearCodesUpToTheEndOfAFileStillEnd) {
  // A full sub-block of nothing but clear codes, then the file ends: read past
  // its end the length byte is 255, which must not replay the block forever.
  CodePacker p(2);
  for (int i = 0; i < 680; i++) p.code(4);
  Bytes data = p.bytes();
  data.resize(255);
  Bytes b = gif_header("GIF89a", 4, 4, 2);
  put_all(b, gif_descriptor(0, 0, 4, 4));
  put(b, {2, 255});
  put_all(b, data);
  ASSERT_TRUE(write_file("c.gif", b));
  BITMAP *bmp = load_gif("c.gif", NULL);
  ASSERT_NE(bmp, nullptr);
  destroy_bitmap(bmp);
  bmp = load(b);
  ASSERT_NE(bmp, nullptr);
  destroy_bitmap(bmp);
}

TEST_F(SgifRead, EveryTruncatedPrefixLoadsWithoutHarm) {
  // Extensions, transparency, a local table and interlacing in one stream.
  std::vector<int> px = range_values(12 * 9, 5);
  for (int &v : px) v &= 15;
  Bytes b = gif_header("GIF89a", 12, 9, 2);
  put_all(b, {0x21, 0xFE, 3, 'h', 'i', '!', 0});
  put_all(b, gif_gce(2, 7, 5));
  put_all(b, gif_descriptor(0, 0, 12, 9, 0x80 | 0x40 | 3));
  for (int i = 0; i < 16; i++) put(b, {i, 255 - i, i * 16});
  put_all(b, literal_data(4, px, 10));
  put(b, {0x3B});
  BITMAP *whole = load(b);
  ASSERT_NE(whole, nullptr);
  std::vector<int> full = pixels_of(whole);
  destroy_bitmap(whole);

  for (size_t n = 0; n < b.size(); n++) {
    Bytes cut(b.begin(), b.begin() + n);
    PALETTE pal;
    BITMAP *m = load(cut, pal);
    ASSERT_TRUE(write_file("t.gif", cut));
    BITMAP *f = load_gif("t.gif", NULL);
    ASSERT_EQ(m != NULL, f != NULL) << "prefix " << n;
    if (m) {
      EXPECT_EQ(pixels_of(m), pixels_of(f)) << "prefix " << n;
    }
    if (n + 1 == b.size()) {
      EXPECT_EQ(pixels_of(m), full) << "all but the trailer";
    }
    destroy_bitmap(m);
    destroy_bitmap(f);
  }
}

// The image row of each stream line of an interlaced image of height h, pass
// by pass.
std::vector<int> interlaced_rows(int h) {
  std::vector<int> rows;
  for (int pass : {0, 1, 2, 3})
    for (int r = (int[]){0, 4, 2, 1}[pass]; r < h; r += (int[]){8, 8, 4, 2}[pass])
      rows.push_back(r);
  return rows;
}

// A picture LZW-encoded here code by code, so that the test knows where each
// code's last bit lies and how many pixels the codes up to it give. The table
// is cleared every 200 codes, so cuts fall on both sides of clear codes too.
struct TracedData {
  Bytes packed;
  std::vector<long> end_bit, pixels;  // per code that gives pixels: its last bit + 1, pixels so far
};

TracedData lzw_traced(const std::vector<int> &px, int mcs) {
  const int clear = 1 << mcs, eoi = clear + 1;
  CodePacker p(mcs);
  TracedData t;
  std::map<std::pair<int, int>, int> dict;
  int next = eoi + 1, cur = px[0], since_clear = 0;
  long done = 0, len = 1;  // pixels given by the codes emitted; the pending string's length
  auto emit = [&](int code) {
    p.code(code);
    done += len;
    t.end_bit.push_back(p.bit_count());
    t.pixels.push_back(done);
  };
  p.code(clear);
  for (size_t i = 1; i < px.size(); i++) {
    auto found = dict.find({cur, px[i]});
    if (found != dict.end()) {
      cur = found->second;
      len++;
      continue;
    }
    emit(cur);
    if (++since_clear == 200) {
      p.code(clear);
      dict.clear();
      next = eoi + 1;
      since_clear = 0;
    } else if (next < 4095) {
      dict[{cur, px[i]}] = next++;
    }
    cur = px[i];
    len = 1;
  }
  emit(cur);
  p.code(eoi);
  t.packed = p.bytes();
  return t;
}

// The data bytes (sub-block lengths not counted) among the first n bytes of
// a stream whose image data (its minimum code size byte) starts at `start`.
long data_bytes_kept(const Bytes &gif, size_t start, size_t n) {
  long kept = 0;
  for (size_t pos = start + 1; pos < n && pos < gif.size() && gif[pos] != 0; pos += gif[pos] + 1) {
    size_t first = pos + 1, past = pos + 1 + gif[pos];
    if (n > first) kept += (long)((n < past ? n : past) - first);
  }
  return kept;
}

// A file cut anywhere gives every pixel its kept bytes encode, where the
// whole file has them, and index 0 for the rest: cut inside a sub-block,
// between sub-blocks, inside a code, plain and interlaced, from memory and
// from a file.
TEST_F(SgifRead, ACutKeepsEveryPixelItsBytesHold) {
  const int w = 40, h = 30, mcs = 4;
  std::vector<int> px(w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)  // runs of four colours, every eleventh pixel a stray one
      px[y * w + x] = (x * 7 + y * 13) % 11 == 0 ? (x * y) % 16 : (x / 5 + y / 3) % 4;
  TracedData t = lzw_traced(px, mcs);
  struct {
    const char *name;
    int flags, block;
  } cases[] = {{"plain, full sub-blocks", 0, 255},
               {"plain, 7-byte sub-blocks", 0, 7},
               {"interlaced, 10-byte sub-blocks", 0x40, 10}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = gif_header("GIF89a", w, h, mcs);
    put_all(b, gif_descriptor(0, 0, w, h, c.flags));
    size_t start = b.size();  // the minimum code size byte
    put_all(b, gif_image_data(mcs, t.packed, c.block));
    put(b, {0x3B});
    std::vector<int> row_of = interlaced_rows(h);
    if (!c.flags)
      for (int n = 0; n < h; n++) row_of[n] = n;
    BITMAP *whole = load(b);
    ASSERT_NE(whole, nullptr);
    std::vector<int> stream(w * h);  // the whole file's pixels in stream order
    for (int n = 0; n < h; n++)
      for (int x = 0; x < w; x++) stream[n * w + x] = getpixel(whole, x, row_of[n]);
    destroy_bitmap(whole);
    ASSERT_EQ(stream, px);
    ASSERT_TRUE(write_file("cut.gif", b));
    for (size_t n = b.size() - 1; n >= start;
         n--) {  // downwards: the file is cut shorter each time
      long bits = 8 * data_bytes_kept(b, start, n), given = 0;
      for (size_t i = 0; i < t.end_bit.size() && t.end_bit[i] <= bits; i++) given = t.pixels[i];
      std::vector<int> want(w * h, 0);
      for (long i = 0; i < given; i++) {
        want[row_of[i / w] * w + i % w] = stream[i];
      }
      Bytes cut(b.begin(), b.begin() + n);
      ASSERT_EQ(truncate("cut.gif", (off_t)n), 0);
      BITMAP *m = load(cut), *f = load_gif("cut.gif", NULL);
      ASSERT_NE(m, nullptr) << n;
      ASSERT_NE(f, nullptr) << n;
      ASSERT_EQ(pixels_of(m), want) << "memory, cut at " << n << " of " << b.size();
      ASSERT_EQ(pixels_of(f), want) << "file, cut at " << n << " of " << b.size();
      destroy_bitmap(m);
      destroy_bitmap(f);
    }
  }
}

// A whole stream is whole; every prefix of it is cut short; bytes that start
// no block, or a stream with no image, say so.
TEST_F(SgifRead, GifDamageTellsAWholeStreamFromADamagedOne) {
  for (const char *name :
       {"im_256col_interlaced_61x45.gif", "im_anim_local_table.gif", "im_1x1.gif"}) {
    SCOPED_TRACE(name);
    Bytes b = read_file(std::string(SGIF_FIXTURES) + "/" + name);
    EXPECT_EQ(gif_damage(b.data(), b.size()), nullptr);
    for (size_t n = 6; n < b.size(); n++)
      ASSERT_STREQ(gif_damage(b.data(), n), "cut short") << n << " of " << b.size();
    Bytes lixo = b;
    lixo.back() = 0x99;  // the trailer replaced by a byte that starts no block
    EXPECT_STREQ(gif_damage(lixo.data(), lixo.size()), "garbage in it");
  }
  const unsigned char so_cabecalho[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  EXPECT_STREQ(gif_damage(so_cabecalho, sizeof so_cabecalho), "no picture in it");
  EXPECT_STREQ(gif_damage("PNG", 3), "not a GIF file");
  EXPECT_STREQ(gif_damage(nullptr, 0), "not a GIF file");
}

// Inputs the fuzz target once crashed on, through every loader and depth.
TEST_F(SgifRead, FuzzRegressionInputs) {
  for (auto &e : std::filesystem::directory_iterator(SGIF_FIXTURES)) {
    if (e.path().filename().string().rfind("fuzz-", 0) != 0) continue;
    SCOPED_TRACE(e.path().filename().string());
    Bytes b = read_file(e.path().string());
    for (int depth : {8, 16}) {
      allegro_at_depth(depth);
      PALETTE pal;
      BITMAP *bmp = load(b, pal);
      if (bmp) destroy_bitmap(bmp);
      free_gifa(load_gif_animated_memory_sized(b.data(), b.size()));
      bmp = load_gif(e.path().c_str(), NULL);
      if (bmp) destroy_bitmap(bmp);
    }
    allegro_at_depth(8);
  }
}

}  // namespace
