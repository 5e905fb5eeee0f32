// SPDX-License-Identifier: MIT
// The GIF writer: the same bytes as the plain algorithm (test_sgif_ref.h), the
// layout the settings choose, reduction of other depths, and round trips
// through this module's reader and giflib.
#include "sgif.h"

#include "dir_temporario.h"
#include "test_sgif_ref.h"
#include "test_sgif_util.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace sgif_test;

namespace {

using SgifWrite = SgifTeste;

sgif_ref::Image make_image(int w, int h, std::vector<uint8_t> px, int delay = 0) {
  sgif_ref::Image img;
  img.w = w;
  img.h = h;
  img.px = std::move(px);
  img.delay = delay;
  for (int i = 0; i < 256; i++) {
    uint8_t c[3];
    test_color(i, c);
    for (int k = 0; k < 3; k++) img.pal[i][k] = c[k] >> 2;
  }
  return img;
}

std::vector<uint8_t> random_px(int n, uint32_t seed, int colors = 256) {
  std::vector<uint8_t> v(n);
  for (auto &p : v) {
    seed = seed * 1103515245u + 12345u;
    p = (uint8_t)((seed >> 16) % colors);
  }
  return v;
}

BITMAP *to_bitmap(const sgif_ref::Image &img) {
  BITMAP *b = create_bitmap_ex(8, img.w, img.h);
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) b->line[y][x] = img.px[(size_t)y * img.w + x];
  return b;
}

void to_palette(const sgif_ref::Image &img, RGB *pal) {
  for (int i = 0; i < 256; i++) pal[i] = {img.pal[i][0], img.pal[i][1], img.pal[i][2], 0};
}

Bytes save_with_module(const sgif_ref::Image &img) {
  BITMAP *b = to_bitmap(img);
  PALETTE pal;
  to_palette(img, pal);
  EXPECT_EQ(save_gif("out.gif", b, pal), 0);
  destroy_bitmap(b);
  return read_file("out.gif");
}

std::vector<sgif_ref::Image> sample_images() {
  std::vector<uint8_t> photo = photo_indices(200, 150);
  return {
      make_image(1, 1, {42}),
      make_image(37, 23, random_px(37 * 23, 1)),
      make_image(4, 4, random_px(16, 2, 4)),
      make_image(200, 150, photo),  // fills the table, 12-bit codes after
      make_image(190, 170, std::vector<uint8_t>(190 * 170, 9)),  // one long run
      make_image(300, 2, random_px(600, 3, 2)),
  };
}

const int kSettings[] = {0, 2, 4, 8, 40, 2 | 4, 2 | 4 | 8, 1};

TEST_F(SgifWrite, SameBytesAsThePlainAlgorithmAndRoundTrips) {
  for (int settings : kSettings)
    for (const sgif_ref::Image &img : sample_images()) {
      SCOPED_TRACE("settings " + std::to_string(settings) + ", " + std::to_string(img.w) + "x" +
                   std::to_string(img.h));
      gif_a_settings = settings;
      Bytes ours = save_with_module(img);
      Bytes reference = sgif_ref::Writer(settings).single(img);
      EXPECT_TRUE(ours == reference) << "sizes " << ours.size() << " / " << reference.size();

      gif_a_settings = 0;
      PALETTE pal;
      BITMAP *back = load_gif_memory_sized(ours.data(), ours.size(), pal);
      ASSERT_NE(back, nullptr);
      ASSERT_EQ(back->w, img.w);
      ASSERT_EQ(back->h, img.h);
      long bad = 0;
      for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) bad += back->line[y][x] != img.px[(size_t)y * img.w + x];
      EXPECT_EQ(bad, 0) << "our reader";
      destroy_bitmap(back);

      MemReader r;
      GifFileType *g = giflib_slurp(ours, &r);
      ASSERT_NE(g, nullptr);
      EXPECT_TRUE(std::equal(img.px.begin(), img.px.end(), g->SavedImages[0].RasterBits))
          << "giflib";
      int err;
      DGifCloseFile(g, &err);
    }
}

// Offset of the minimum code size byte in a file written with settings 0.
const size_t kDataStart = 13 + 768 + 8 + 10;

// With minimum code size 8 the code widths follow the number of codes written
// (256 of 9 bits, 512 of 10, 1024 of 11, then 12), and no count of them ends on
// a multiple of 255 bytes: the data never ends with a full sub-block. The
// nearest case, a full sub-block and the flushed last bits alone in a one-byte
// sub-block, shows the splitting and the flush.
TEST_F(SgifWrite, DataEndingJustPastAFullSubBlock) {
  bool found = false;
  for (int n = 1; n < 400 && !found; n++) {
    sgif_ref::Image img = make_image(n, 1, random_px(n, 77));
    Bytes ref = sgif_ref::Writer(0).single(img);
    if (ref.size() != kDataStart + 1 + 256 + 4 || ref[kDataStart + 1] != 255) continue;
    found = true;
    Bytes ours = save_with_module(img);
    ASSERT_EQ(ours, ref);
    size_t tail = kDataStart + 1 + 256;
    EXPECT_EQ(ours[tail], 1);      // a sub-block of one byte
    EXPECT_EQ(ours[tail + 2], 0);  // block terminator
    EXPECT_EQ(ours[tail + 3], 0x3B);
  }
  EXPECT_TRUE(found);
}

TEST_F(SgifWrite, SettingsChooseTheLayout) {
  sgif_ref::Image img = make_image(3, 4, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  struct {
    int settings;
    int screen_flags, background, gce_flags, image_flags;
  } cases[] = {{0, 0xF7, 0, 1, 0x07},
               {2, 0x77, 0, 1, 0x87},
               {4, 0xF7, 0, 1, 0x47},
               {8, 0xF7, 1, 0, 0x07},
               {40, 0xF7, 5, 0, 0x07}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.settings);
    gif_a_settings = c.settings;
    Bytes b = save_with_module(img);
    size_t gce = 13 + ((c.settings & 2) ? 0 : 768);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_EQ(b[10], c.screen_flags);
    EXPECT_EQ(b[11], c.background);
    EXPECT_EQ(Bytes(b.begin() + gce, b.begin() + gce + 3), (Bytes{0x21, 0xF9, 4}));
    EXPECT_EQ(b[gce + 3], c.gce_flags);
    EXPECT_EQ(b[gce + 8], 0x2C);
    EXPECT_EQ(b[gce + 17], c.image_flags);
    size_t mcs = gce + 18 + ((c.settings & 2) ? 768 : 0);
    EXPECT_EQ(b[mcs], 8);
    if (c.settings & 2) {
      EXPECT_EQ(b[gce + 18 + 3 * 3 + 1] >> 2, img.pal[3][1]);  // local entry 3
    }
  }
}

TEST_F(SgifWrite, InterlacedRowsGoInFourPassOrder) {
  gif_a_settings = 4;
  Bytes b = save_with_module(make_image(2, 4, {0, 0, 1, 1, 2, 2, 3, 3}));
  b[13 + 768 + 8 + 9] = 0x07;  // clear the interlace flag: rows come in stream order
  BITMAP *back = load_gif_memory_sized(b.data(), b.size(), NULL);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->line[0][0], 0);
  EXPECT_EQ(back->line[1][0], 2);
  EXPECT_EQ(back->line[2][0], 1);
  EXPECT_EQ(back->line[3][0], 3);
  destroy_bitmap(back);
}

TEST_F(SgifWrite, OtherDepthsAreReducedThroughThePalette) {
  PALETTE pal;
  for (int i = 0; i < 256; i++) pal[i] = {(unsigned char)(i / 8), 20, 30, 0};
  pal[7] = {60, 2, 1, 0};  // nearest to pure red
  for (int depth : {16, 32}) {
    allegro_at_depth(depth);
    BITMAP *b = create_bitmap_ex(depth, 5, 3);
    clear_to_color(b, makecol_depth(depth, 255, 0, 0));
    ASSERT_EQ(save_gif("red.gif", b, pal), 0);
    destroy_bitmap(b);
    allegro_at_depth(8);
    BITMAP *back = load_gif("red.gif", NULL);
    ASSERT_NE(back, nullptr);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 5; x++) EXPECT_EQ(back->line[y][x], 7) << "depth " << depth;
    destroy_bitmap(back);
  }
}

TEST_F(SgifWrite, FailuresAndDefaults) {
  BITMAP *b = create_bitmap_ex(8, 2, 2);
  clear_to_color(b, 1);
  EXPECT_EQ(save_gif("x.gif", NULL, NULL), -1);
  EXPECT_EQ(save_gif("no-such-dir/x.gif", b, NULL), -1);
  EXPECT_EQ(save_gif_anim("x.gif", NULL), -1);
  ASSERT_EQ(save_gif("default.gif", b, NULL), 0);
  Bytes f = read_file("default.gif");
  ASSERT_GT(f.size(), 13u + 768u);
  for (int i = 0; i < 256; i++) {
    EXPECT_EQ(f[13 + 3 * i], (uint8_t)(default_palette[i].r * 4));
    EXPECT_EQ(f[13 + 3 * i + 2], (uint8_t)(default_palette[i].b * 4));
  }
  destroy_bitmap(b);
}

TEST_F(SgifWrite, AnimationsMatchThePlainAlgorithm) {
  std::vector<sgif_ref::Image> frames = {make_image(20, 10, random_px(200, 5), 10),
                                         make_image(20, 10, random_px(200, 6), 25),
                                         make_image(20, 10, random_px(200, 7, 3), 300)};
  for (int i = 0; i < 256; i++) frames[1].pal[i][0] = (uint8_t)(63 - i / 4);  // its own palette
  for (int settings : {0, 2, 4 | 8}) {
    SCOPED_TRACE(settings);
    gif_a_settings = settings;
    GIF_ANIM_STRUCT anim = {};
    anim.w = 20;
    anim.h = 10;
    std::vector<GIF_FRAME_STRUCT> recs(frames.size());
    for (size_t i = 0; i < frames.size(); i++) {
      recs[i].bmp = to_bitmap(frames[i]);
      to_palette(frames[i], recs[i].pal);
      recs[i].delay = (unsigned short)frames[i].delay;
      recs[i].next = i + 1 < frames.size() ? &recs[i + 1] : NULL;
    }
    anim.frames = &recs[0];
    anim.count = 3;
    ASSERT_EQ(save_gif_anim("anim.gif", &anim), 0);
    Bytes ours = read_file("anim.gif");
    EXPECT_TRUE(ours == sgif_ref::Writer(settings).anim(20, 10, frames));
    ASSERT_GE(ours.size(), 2u);
    EXPECT_EQ(ours[ours.size() - 2], 0x00);
    EXPECT_EQ(ours[ours.size() - 1], 0x3B);
    MemReader r;
    GifFileType *g = giflib_slurp(ours, &r);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ImageCount, 3);
    for (int i = 0; i < 3; i++) {
      GraphicsControlBlock gcb;
      ASSERT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
      EXPECT_EQ(gcb.DelayTime, frames[i].delay);
    }
    int err;
    DGifCloseFile(g, &err);
    for (auto &rec : recs) destroy_bitmap(rec.bmp);
  }
}

// giflib reads every frame of `file` back as `frames`, and our reader the first.
void expect_frames_read_back(const Bytes &file, const std::vector<sgif_ref::Image> &frames) {
  MemReader r;
  GifFileType *g = giflib_slurp(file, &r);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->ImageCount, (int)frames.size());
  for (size_t i = 0; i < frames.size(); i++)
    EXPECT_TRUE(std::equal(frames[i].px.begin(), frames[i].px.end(), g->SavedImages[i].RasterBits))
        << "giflib, frame " << i;
  int err;
  DGifCloseFile(g, &err);
  int settings = gif_a_settings;
  gif_a_settings = 0;
  BITMAP *back = load_gif_memory_sized(file.data(), file.size(), NULL);
  gif_a_settings = settings;
  ASSERT_NE(back, nullptr);
  long bad = 0;
  for (int y = 0; y < frames[0].h; y++)
    for (int x = 0; x < frames[0].w; x++)
      bad += back->line[y][x] != frames[0].px[(size_t)y * frames[0].w + x];
  EXPECT_EQ(bad, 0) << "our reader";
  destroy_bitmap(back);
}

// With SGIF_WRITE_COMPACT the table starts afresh each time it fills: giflib
// reads every pixel back, of single images and of each frame of an
// animation, and a dithered picture (which a table kept full makes nearly
// three times larger) comes out within 5 % of giflib's own encoding.
TEST_F(SgifWrite, CompactFilesReadBackThroughGiflib) {
  std::vector<sgif_ref::Image> pictures = {
      make_image(512, 512, dithered_indices(512, 512)),  // fills the table dozens of times
      make_image(300, 200, random_px(300 * 200, 4)),     // noise: a fill every ~3,800 pixels
      make_image(200, 150, photo_indices(200, 150)),
      make_image(190, 170, std::vector<uint8_t>(190 * 170, 9)),  // one long run, never full
      make_image(1, 1, {42}),
  };
  for (int settings : {(int)SGIF_WRITE_COMPACT, SGIF_WRITE_COMPACT | 2 | 4 | 8}) {
    gif_a_settings = settings;
    for (const sgif_ref::Image &img : pictures) {
      SCOPED_TRACE("settings " + std::to_string(settings) + ", " + std::to_string(img.w) + "x" +
                   std::to_string(img.h));
      Bytes ours = save_with_module(img);
      expect_frames_read_back(ours, {img});
      if (img.w == 512 && settings == SGIF_WRITE_COMPACT) {
        EXPECT_LE(ours.size(), 1.05 * giflib_encode(img.px, img.w, img.h, photo_palette()).size());
      }
    }
    SCOPED_TRACE("animation, settings " + std::to_string(settings));
    std::vector<sgif_ref::Image> frames = {make_image(300, 200, dithered_indices(300, 200)),
                                           pictures[1]};
    GIF_FRAME_STRUCT recs[2] = {};
    for (int i = 0; i < 2; i++) {
      recs[i].bmp = to_bitmap(frames[i]);
      to_palette(frames[i], recs[i].pal);
    }
    recs[0].next = &recs[1];
    GIF_ANIM_STRUCT anim = {};
    anim.frames = recs;
    anim.count = 2;
    anim.w = 300;
    anim.h = 200;
    ASSERT_EQ(save_gif_anim("anim.gif", &anim), SGIF_OK);
    expect_frames_read_back(read_file("anim.gif"), frames);
    for (GIF_FRAME_STRUCT &rec : recs) destroy_bitmap(rec.bmp);
  }
}

// ----- Failures the writer must report, and files it must not leave ---------

// Names in the current directory, for "nothing was left behind".
std::vector<std::string> files_here() {
  std::vector<std::string> v;
  for (auto &e : std::filesystem::directory_iterator("."))
    v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// Runs `body` in a child process; its exit status (a crash counts as 99).
int in_child(const std::function<int()> &body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SgifWrite, ZeroSizeBitmapsGiveImagesWithoutPixels) {
  for (int settings : {0, 4, 2 | 4})
    for (auto wh : {std::pair<int, int>{0, 5}, {5, 0}, {0, 0}}) {
      SCOPED_TRACE(std::to_string(settings) + ": " + std::to_string(wh.first) + "x" +
                   std::to_string(wh.second));
      gif_a_settings = settings;
      BITMAP *b = create_bitmap_ex(8, wh.first, wh.second);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(save_gif("zero.gif", b, NULL), 0);
      destroy_bitmap(b);
      sgif_ref::Image img = make_image(wh.first, wh.second, {});
      for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) img.pal[i][k] = (&default_palette[i].r)[k];
      EXPECT_TRUE(read_file("zero.gif") == sgif_ref::Writer(settings).single(img));
      gif_a_settings = 0;
      GIF_ANIM_STRUCT *a = load_gif_animated("zero.gif");
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->count, 0);  // no image of non-zero size
      free_gifa(a);
    }
}

TEST_F(SgifWrite, FramesTooLargeForTheFormatAreRefused) {
  GIF_ANIM_STRUCT anim = {};
  anim.w = 4;
  anim.h = 4;
  GIF_FRAME_STRUCT frames[2] = {};
  frames[0].bmp = create_bitmap_ex(8, 4, 4);
  frames[1].bmp = create_bitmap_ex(8, 65536, 1);
  clear_bitmap(frames[0].bmp);
  clear_bitmap(frames[1].bmp);
  frames[0].next = &frames[1];
  anim.frames = frames;
  anim.count = 2;
  EXPECT_EQ(save_gif_anim("big.gif", &anim), SGIF_FAILED);
  EXPECT_EQ(save_gif("big.gif", frames[1].bmp, NULL), SGIF_FAILED);
  EXPECT_TRUE(files_here().empty());
  anim.w = 65536;
  frames[0].next = NULL;
  EXPECT_EQ(save_gif_anim("big.gif", &anim), SGIF_FAILED);
  destroy_bitmap(frames[0].bmp);
  destroy_bitmap(frames[1].bmp);
}

// A file size limit makes every write past it fail: the call must say so and
// leave neither a partial file nor a temporary one, and an older file of the
// same name must keep its bytes.
TEST_F(SgifWrite, FailedWritesReturnAnErrorAndLeaveNoFile) {
  sgif_ref::Image img = make_image(200, 150, photo_indices(200, 150));
  ASSERT_TRUE(write_file("old.gif", {'o', 'l', 'd'}));
  int status = in_child([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4000, 4000};
    setrlimit(RLIMIT_FSIZE, &lim);
    BITMAP *b = to_bitmap(img);
    PALETTE pal;
    to_palette(img, pal);
    if (save_gif("new.gif", b, pal) != SGIF_FAILED) return 1;
    if (save_gif("old.gif", b, pal) != SGIF_FAILED) return 2;
    GIF_ANIM_STRUCT anim = {};
    GIF_FRAME_STRUCT f = {};
    f.bmp = b;
    anim.w = img.w;
    anim.h = img.h;
    anim.frames = &f;
    anim.count = 1;
    if (save_gif_anim("anim.gif", &anim) != SGIF_FAILED) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(files_here(), std::vector<std::string>{"old.gif"});
  EXPECT_EQ(read_file("old.gif"), (Bytes{'o', 'l', 'd'}));
}

// A device that is always full is written in place and left alone. Files
// smaller than the writer's buffer reach the device only when closed.
TEST_F(SgifWrite, WritesToAFullDeviceFail) {
  for (auto wh : {std::pair<int, int>{8, 8}, {64, 64}, {200, 150}}) {
    SCOPED_TRACE(std::to_string(wh.first) + "x" + std::to_string(wh.second));
    BITMAP *b = to_bitmap(make_image(wh.first, wh.second, photo_indices(wh.first, wh.second)));
    EXPECT_EQ(save_gif("/dev/full", b, NULL), SGIF_FAILED);
    GIF_ANIM_STRUCT anim = {};
    GIF_FRAME_STRUCT f = {};
    f.bmp = b;
    anim.w = b->w;
    anim.h = b->h;
    anim.frames = &f;
    anim.count = 1;
    EXPECT_EQ(save_gif_anim("/dev/full", &anim), SGIF_FAILED);
    destroy_bitmap(b);
  }
  EXPECT_TRUE(files_here().empty());
}

// ----- A full file system, mounted for one child process

void write_text(const char *path, const std::string &text) {
  int fd = open(path, O_WRONLY);
  if (fd >= 0) {
    if (write(fd, text.data(), text.size()) < 0) {
    }
    close(fd);
  }
}

// Mounts a tmpfs with `options` on `dir`, seen by this process alone (a mount
// namespace of its own; without root, inside a user namespace that maps us to
// its root). "" when mounted, else why not.
std::string mount_own_tmpfs(const char *dir, const char *options) {
  if (unshare(CLONE_NEWNS) != 0) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no mount namespace: ") + strerror(errno);
    write_text("/proc/self/setgroups", "deny");
    write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  // Else the new mount would show in the parent's namespace too.
  if (mount("none", "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0)
    return std::string("can't make the mounts private: ") + strerror(errno);
  if (mount("tmpfs", dir, "tmpfs", 0, options) != 0)
    return std::string("can't mount a tmpfs: ") + strerror(errno);
  return "";
}

// Fills the file system of the current directory to its last byte with the
// file "filler"; its size.
off_t fill_disk() {
  int fd = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  static const char page[4096] = {0};
  off_t size = 0;
  for (ssize_t n; fd >= 0 && (n = write(fd, page, sizeof page)) > 0;) size += n;
  if (fd >= 0) close(fd);
  return size;
}

// Runs `body` in a child process with the current directory on a tmpfs of
// its own (mount `options`, 64 KiB by default). Its exit status; 77 with *why
// set when no tmpfs could be mounted.
int on_small_tmpfs(const std::function<int()> &body, std::string *why,
                   const char *options = "size=64k") {
  std::filesystem::create_directory("small");
  int fds[2];
  if (pipe(fds) != 0) return 98;
  int status = in_child([&] {
    close(fds[0]);
    std::string err = mount_own_tmpfs("small", options);
    if (err.empty() && chdir("small") != 0) err = "can't enter the tmpfs";
    if (!err.empty()) {
      if (write(fds[1], err.data(), err.size()) < 0) {
      }
      return 77;
    }
    return body();
  });
  close(fds[1]);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  *why = n > 0 ? std::string(buf, n) : "";
  return status;
}

// On a full disk the last buffered bytes are written only when the file is
// closed: that failure must be seen, with small pictures as with large ones,
// leaving the old file whole and no temporary file.
TEST_F(SgifWrite, AFullFileSystemFailsTheWriteAndKeepsTheOldFile) {
  BITMAP *small = to_bitmap(make_image(8, 8, random_px(64, 9)));
  BITMAP *large = to_bitmap(make_image(200, 150, photo_indices(200, 150)));
  BITMAP *old_pic = to_bitmap(make_image(4, 4, random_px(16, 10)));
  std::string why;
  int status = on_small_tmpfs(
      [&] {
        int bad = 0;
        auto check = [&](bool ok, const char *what) {
          if (!ok) fprintf(stderr, "failed: %s\n", what), bad = 1;
        };
        check(save_gif("old.gif", old_pic, NULL) == SGIF_OK, "the old file written");
        Bytes old = read_file("old.gif");
        auto old_kept = [&](const char *what) {
          check(read_file("old.gif") == old, what);
          check(files_here() == std::vector<std::string>{"filler", "old.gif"}, what);
        };
        off_t filled = fill_disk();
        check(filled > 0, "the disk filled");

        check(save_gif("old.gif", small, NULL) == SGIF_FAILED, "small picture, full disk");
        old_kept("small picture, full disk");
        check(save_gif("old.gif", large, NULL) == SGIF_FAILED, "large picture, full disk");
        old_kept("large picture, full disk");
        GIF_ANIM_STRUCT anim = {};
        GIF_FRAME_STRUCT f = {};
        f.bmp = small;
        anim.w = anim.h = 8;
        anim.frames = &f;
        anim.count = 1;
        check(save_gif_anim("old.gif", &anim) == SGIF_FAILED, "small animation, full disk");
        old_kept("small animation, full disk");
        check(save_gif("new.gif", small, NULL) == SGIF_FAILED, "new small file, full disk");
        old_kept("new small file, full disk");

        // One page free: room for the small picture, not for the large one.
        check(truncate("filler", filled - 4096) == 0, "a page freed");
        check(save_gif("old.gif", large, NULL) == SGIF_FAILED, "large picture, a page free");
        old_kept("large picture, a page free");
        check(save_gif("old.gif", small, NULL) == SGIF_OK, "small picture, a page free");
        BITMAP *back = load_gif("old.gif", NULL);
        check(back && back->w == 8 && back->h == 8 && memcmp(back->dat, small->dat, 64) == 0,
              "small picture reads back");
        if (back) destroy_bitmap(back);
        check(files_here() == std::vector<std::string>{"filler", "old.gif"}, "no temporary file");
        return bad;
      },
      &why);
  destroy_bitmap(small);
  destroy_bitmap(large);
  destroy_bitmap(old_pic);
  if (status == 77) GTEST_SKIP() << why;
  EXPECT_EQ(status, 0);
}

// No new file can be made beside the old one (no inode left, though space
// is): writing the old file in place instead would lose it if that write
// failed, so the call fails and leaves it alone.
TEST_F(SgifWrite, NoRoomForTheTemporaryFileKeepsTheOldFile) {
  BITMAP *pic = to_bitmap(make_image(8, 8, random_px(64, 11)));
  std::string why;
  int status = on_small_tmpfs(
      [&] {
        if (save_gif("old.gif", pic, NULL) != SGIF_OK) return 1;
        Bytes old = read_file("old.gif");
        char name[32];
        for (int i = 0;; i++) {  // every inode taken
          snprintf(name, sizeof name, "f%d", i);
          int fd = open(name, O_WRONLY | O_CREAT, 0644);
          if (fd < 0) break;
          close(fd);
          if (i > 1000) return 2;
        }
        clear_to_color(pic, 3);
        if (save_gif("old.gif", pic, NULL) != SGIF_FAILED) return 3;
        if (read_file("old.gif") != old) return 4;
        return 0;
      },
      &why, "size=64k,nr_inodes=8");
  destroy_bitmap(pic);
  if (status == 77) GTEST_SKIP() << why;
  EXPECT_EQ(status, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// No memory for the 8-bit copy of a frame: an error, not a file without it.
TEST_F(SgifWrite, NoMemoryForTheReductionIsAnError) {
  int status = in_child([&] {
    allegro_at_depth(16);
    BITMAP *small = create_bitmap_ex(16, 4, 4), *large = create_bitmap_ex(16, 6000, 6000);
    if (!small || !large) return 10;
    clear_to_color(small, 0);
    clear_to_color(large, 0);
    // Room for little more than what is mapped now: the 36 MB copy can't be made.
    long pages = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (!f || fscanf(f, "%ld", &pages) != 1) return 11;
    fclose(f);
    rlim_t now = (rlim_t)pages * sysconf(_SC_PAGESIZE) + (8 << 20);
    struct rlimit lim = {now, now};
    setrlimit(RLIMIT_AS, &lim);
    if (save_gif("one.gif", large, NULL) != SGIF_FAILED) return 1;
    GIF_ANIM_STRUCT anim = {};
    GIF_FRAME_STRUCT fr[2] = {};
    fr[0].bmp = small;
    fr[1].bmp = large;
    fr[0].next = &fr[1];
    anim.w = anim.h = 4;
    anim.frames = fr;
    anim.count = 2;
    if (save_gif_anim("anim.gif", &anim) != SGIF_FAILED) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(files_here().empty());
}
#endif

}  // namespace

// ----- An animation written frame by frame, each frame a rectangle ----------

namespace {

// Screens of 40 x 30 that change a rectangle at a time; the rectangles the
// stream is given.
struct cena {
  int x, y, w, h, delay;
};
const cena CENAS[] = {{0, 0, 40, 30, 7}, {5, 7, 10, 6, 120}, {39, 29, 1, 1, 0}, {0, 20, 40, 10, 3}};

TEST_F(SgifWrite, StreamFramesAreTheirRectanglesLeftInPlace) {
  for (int settings : {0, (int)SGIF_WRITE_COMPACT | SGIF_WRITE_NO_TRANSPARENT}) {
    gif_a_settings = settings;
    SCOPED_TRACE("settings " + std::to_string(settings));
    std::vector<uint8_t> pal768 = photo_palette();
    PALETTE pal;
    for (int i = 0; i < 256; i++)
      pal[i] = {static_cast<unsigned char>(pal768[3 * i] >> 2),
                static_cast<unsigned char>(pal768[3 * i + 1] >> 2),
                static_cast<unsigned char>(pal768[3 * i + 2] >> 2), 0};
    BITMAP *ecra = create_bitmap_ex(8, 40, 30);
    std::vector<std::vector<uint8_t>> ecras;
    GIF_STREAM *s = gif_stream_open("stream.gif", 40, 30, pal);
    ASSERT_NE(s, nullptr);
    int n = 0;
    for (const cena &c : CENAS) {
      std::vector<uint8_t> px = random_px(c.w * c.h, 1000 + n++);
      for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) ecra->line[c.y + y][c.x + x] = px[y * c.w + x];
      ASSERT_EQ(gif_stream_frame(s, ecra, c.x, c.y, c.w, c.h, c.delay), SGIF_OK);
      ecras.emplace_back();
      for (int y = 0; y < 30; y++)
        ecras.back().insert(ecras.back().end(), ecra->line[y], ecra->line[y] + 40);
    }
    ASSERT_EQ(gif_stream_close(s), SGIF_OK);
    destroy_bitmap(ecra);

    // giflib reads each frame's place, size, delay and disposal; composed
    // over each other they give the screens.
    Bytes gif = read_file("stream.gif");
    MemReader r;
    GifFileType *g = giflib_slurp(gif, &r);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ImageCount, 4);
    std::vector<uint8_t> tela(40 * 30, 0);
    for (int i = 0; i < 4; i++) {
      const SavedImage &img = g->SavedImages[i];
      const cena &c = CENAS[i];
      EXPECT_EQ(img.ImageDesc.Left, c.x);
      EXPECT_EQ(img.ImageDesc.Top, c.y);
      EXPECT_EQ(img.ImageDesc.Width, c.w);
      EXPECT_EQ(img.ImageDesc.Height, c.h);
      GraphicsControlBlock gcb;
      ASSERT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
      EXPECT_EQ(gcb.DelayTime, c.delay);
      EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
      for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) tela[(c.y + y) * 40 + c.x + x] = img.RasterBits[y * c.w + x];
      EXPECT_EQ(tela, ecras[i]) << "frame " << i;
    }
    EXPECT_EQ(g->SColorMap->Colors[77].Red, pal[77].r << 2);
    int err;
    DGifCloseFile(g, &err);
  }
}

TEST_F(SgifWrite, AStreamRefusesWhatItCannotWriteAndLeavesNoFile) {
  EXPECT_EQ(gif_stream_open("s.gif", 0, 10, NULL), nullptr);
  EXPECT_EQ(gif_stream_open("s.gif", 70000, 10, NULL), nullptr);
  EXPECT_EQ(gif_stream_open("no/such/folder/s.gif", 10, 10, NULL), nullptr);
  EXPECT_EQ(gif_stream_close(NULL), SGIF_FAILED);
  BITMAP *oito = create_bitmap_ex(8, 10, 10), *dezasseis = create_bitmap_ex(16, 10, 10);
  BITMAP *largo = create_bitmap_ex(8, 20, 10);
  clear_bitmap(oito);
  clear_bitmap(largo);
  const struct {
    BITMAP *b;
    int x, y, w, h;
  } maus[] = {{dezasseis, 0, 0, 10, 10}, {oito, 5, 5, 6, 1},   {oito, -1, 0, 2, 2},
              {oito, 0, 0, 0, 3},        {largo, 12, 0, 5, 5}, {NULL, 0, 0, 1, 1}};
  for (const auto &m : maus) {
    GIF_STREAM *s = gif_stream_open("s.gif", 10, 10, NULL);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(gif_stream_frame(s, oito, 0, 0, 10, 10, 0), SGIF_OK);
    EXPECT_EQ(gif_stream_frame(s, m.b, m.x, m.y, m.w, m.h, 0), SGIF_FAILED);
    EXPECT_EQ(gif_stream_frame(s, oito, 0, 0, 1, 1, 0), SGIF_FAILED);  // no more after one fails
    EXPECT_EQ(gif_stream_close(s), SGIF_FAILED);
    EXPECT_EQ(files_here(), std::vector<std::string>{});
  }
  destroy_bitmap(oito);
  destroy_bitmap(dezasseis);
  destroy_bitmap(largo);
}

}  // namespace
