// SPDX-License-Identifier: MIT
// Speed of the GIF module against giflib, every figure measured in the same
// run, ours and giflib's in turns, and printed as the ratio of the median
// times, ours/giflib (below 1: we are the faster). Decoding: load_gif_memory_sized or load_gif at
// the 8-bit load depth against DGifSlurp from the same memory or file, on giflib's encodings of
// deterministic pictures (photo-like, interlaced, 4096^2 with 256 and with two colours, a 64^2 icon
// loaded 1,000 times, a 100-frame animation read with load_gif_animated). Encoding: save_gif
// against EGifPutLine, both to a file on tmpfs when there is one, so that the encoders are
// compared; then both to the disk, where save_gif also waits for its fsync; and the cost the writer
// would have with a linear scan of the string table instead of its hash index.
#include "mediana.h"
#include "sgif.h"

#include "test_sgif_ref.h"
#include "test_sgif_util.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace sgif_test;

namespace {

const int W = 1024, H = 1024;

// Median times of `ours` and `ref`, run in turns (ours, ref, ours, ...) so
// that the other programs on the machine slow both alike.
void paired_ms(int runs, const std::function<void()> &ours, const std::function<void()> &ref,
               double *ours_ms, double *ref_ms) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; i++) {
    a.push_back(mediana_ms(1, ours));
    b.push_back(mediana_ms(1, ref));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  *ours_ms = a[a.size() / 2];
  *ref_ms = b[b.size() / 2];
}

void line(const char *what, double ours, const char *ref_name, double ref) {
  printf("%-34s ours %9.2f ms   %-13s %9.2f ms   ours/giflib = %.2f\n", what, ours, ref_name, ref,
         ours / ref);
}

// A decoding row with its aim beside it.
void line_aim(const char *what, double ours, const char *ref_name, double ref, double aim) {
  printf("%-34s ours %9.2f ms   %-13s %9.2f ms   ours/giflib = %.2f  (aim <= %.2f)\n", what, ours,
         ref_name, ref, ours / ref, aim);
}

// The image row of stream line n in the four-pass interlaced order.
int interlaced_row(int h, int n) {
  int r1 = (h - 1) / 8 + 1, r2 = h < 5 ? 0 : (h - 5) / 8 + 1, r3 = h < 3 ? 0 : (h - 3) / 4 + 1;
  if (n < r1) return 8 * n;
  if (n < r1 + r2) return 8 * (n - r1) + 4;
  if (n < r1 + r2 + r3) return 4 * (n - r1 - r2) + 2;
  return 2 * (n - r1 - r2 - r3) + 1;
}

// giflib's encoding of the frames (w x h each, at (0, 0)) with one global
// table of 2^bits colours from `pal768`, interlaced or not; to memory.
Bytes giflib_encode_frames(const std::vector<std::vector<uint8_t>> &frames, int w, int h, int bits,
                           const std::vector<uint8_t> &pal768, bool interlaced) {
  Bytes out;
  int err = 0;
  GifFileType *g = EGifOpen(&out, giflib_write, &err);
  int n = 1 << bits;
  std::vector<GifColorType> colors(n);
  for (int i = 0; i < n; i++) colors[i] = {pal768[3 * i], pal768[3 * i + 1], pal768[3 * i + 2]};
  ColorMapObject *map = GifMakeMapObject(n, colors.data());
  EGifPutScreenDesc(g, w, h, bits, 0, map);
  for (const std::vector<uint8_t> &px : frames) {
    EGifPutImageDesc(g, 0, 0, w, h, interlaced, NULL);
    for (int y = 0; y < h; y++) {
      int row = interlaced ? interlaced_row(h, y) : y;
      EGifPutLine(g, (GifPixelType *)&px[(size_t)row * w], w);
    }
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

void giflib_close(GifFileType *g) {
  int err;
  if (g) DGifCloseFile(g, &err);
}

// DGifSlurp of a file; NULL when it fails.
GifFileType *giflib_slurp_file(const char *name) {
  int err = 0;
  GifFileType *g = DGifOpenFileName(name, &err);
  if (g && DGifSlurp(g) != GIF_OK) {
    giflib_close(g);
    return NULL;
  }
  return g;
}

// Whether our loader gives giflib's pixels for the first image of `gif`.
bool same_pixels(const Bytes &gif, BITMAP *ours) {
  MemReader r;
  GifFileType *g = giflib_slurp(gif, &r);
  bool same = g && ours && ours->w == g->SWidth && ours->h == g->SHeight;
  for (int y = 0; same && y < ours->h; y++)
    same = memcmp(ours->line[y], g->SavedImages[0].RasterBits + (size_t)y * ours->w, ours->w) == 0;
  giflib_close(g);
  if (ours) destroy_bitmap(ours);
  return same;
}

// One decoding row: `times` loads from memory, or from the file `name`.
bool decode_row(const char *what, const Bytes &gif, const std::string &name, int times, int runs) {
  bool file = !name.empty();
  if (file && !write_file(name, gif)) return false;
  if (!same_pixels(gif, file ? load_gif(name.c_str(), NULL)
                             : load_gif_memory_sized(gif.data(), gif.size(), NULL))) {
    fprintf(stderr, "%s: decoding gave a wrong picture\n", what);
    return false;
  }
  double ours, ref;
  paired_ms(
      runs,
      [&] {
        for (int i = 0; i < times; i++)
          destroy_bitmap(file ? load_gif(name.c_str(), NULL)
                              : load_gif_memory_sized(gif.data(), gif.size(), NULL));
      },
      [&] {
        for (int i = 0; i < times; i++) {
          MemReader r;
          giflib_close(file ? giflib_slurp_file(name.c_str()) : giflib_slurp(gif, &r));
        }
      },
      &ours, &ref);
  line_aim(what, ours, file ? "DGifSlurp(f)" : "DGifSlurp", ref, 0.30);
  if (file) unlink(name.c_str());
  return true;
}

// The animation row: 100 frames of 512 x 512 read as a list from a file.
bool animation_row(const std::string &name) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 100; i++) {
    std::vector<uint8_t> px = photo_indices(512 + 4 * i, 512, 777 + i), f((size_t)512 * 512);
    for (int y = 0; y < 512; y++)
      memcpy(&f[(size_t)y * 512], &px[(size_t)y * (512 + 4 * i) + 4 * i], 512);
    frames.push_back(f);
  }
  Bytes gif = giflib_encode_frames(frames, 512, 512, 8, photo_palette(), false);
  if (!write_file(name, gif)) return false;
  GIF_ANIM_STRUCT *a = load_gif_animated(name.c_str());
  bool ok = a && a->count == 100 &&
            memcmp(get_gifa_bitmapn(a, 99)->line[511], &frames[99][511 * 512], 512) == 0;
  free_gifa(a);
  if (!ok) {
    fprintf(stderr, "animation: decoding gave a wrong picture\n");
    return false;
  }
  double ours, ref;
  paired_ms(
      7, [&] { free_gifa(load_gif_animated(name.c_str())); },
      [&] { giflib_close(giflib_slurp_file(name.c_str())); }, &ours, &ref);
  line_aim("decode 100 x 512^2 frames (file)", ours, "DGifSlurp(f)", ref, 0.30);
  unlink(name.c_str());
  return true;
}

// The game's GIF of a fifteen-minute replay: 777 frames, each the rectangle
// that changed with the pixels left as they were transparent, every one
// composed by the frame loader up to the last (no snapshots: the list and the
// callback loaders pay a copy of the whole screen per frame, which the work
// bound stops halfway through this file), against DGifSlurp.
bool replay_rows() {
  const char *name = BRASTAVEL_GIF_LONGO;
  GifFileType *g = giflib_slurp_file(name);
  if (!g) {
    fprintf(stderr, "no replay GIF at %s\n", name);
    return false;
  }
  int count = g->ImageCount;
  // The last frame composed by giflib's frames, for the check.
  std::vector<int> screen((size_t)g->SWidth * g->SHeight, -1);
  for (int i = 0; i < count; i++) {
    const SavedImage &img = g->SavedImages[i];
    const GifImageDesc &d = img.ImageDesc;
    GraphicsControlBlock gcb;
    DGifSavedExtensionToGCB(g, i, &gcb);
    for (int y = 0; y < d.Height; y++)
      for (int x = 0; x < d.Width; x++) {
        int k = img.RasterBits[y * d.Width + x];
        if (k != gcb.TransparentColor) screen[(size_t)(d.Top + y) * g->SWidth + d.Left + x] = k;
      }
  }
  int w = g->SWidth;
  giflib_close(g);
  BITMAP *last = load_gif_animated_frame(name, NULL, count);
  // At the 8-bit load depth a pixel holds its index, 0 and the transparent one swapped.
  long wrong = last ? 0 : 1;
  for (int y = 0; last && y < last->h; y++)
    for (int x = 0; x < last->w; x++) wrong += screen[(size_t)y * w + x] < 0;
  if (last) destroy_bitmap(last);
  if (wrong) {
    fprintf(stderr, "replay GIF: the last frame composed wrong\n");
    return false;
  }
  double ours, ref;
  paired_ms(
      7, [&] { destroy_bitmap(load_gif_animated_frame(name, NULL, count)); },
      [&] { giflib_close(giflib_slurp_file(name)); }, &ours, &ref);
  line_aim("replay GIF, 777 frames composed", ours, "DGifSlurp(f)", ref, 0.22);
  return true;
}

// Decoding rows, each on giflib's encoding of its picture.
bool decode_rows(const std::string &dir) {
  std::vector<uint8_t> pal = photo_palette(), photo = photo_indices(W, H);
  std::vector<uint8_t> big = photo_indices(4096, 4096), two((size_t)4096 * 4096);
  for (size_t i = 0; i < two.size(); i++)
    two[i] = (uint8_t)((big[i] >> 6) & 1);  // wide bands, noisy edges
  printf("decoding (8-bit load depth; pictures encoded by giflib):\n");
  return decode_row("photo-like 1024^2 (memory)",
                    giflib_encode_frames({photo}, W, H, 8, pal, false), "", 1, 21) &&
         decode_row("interlaced 1024^2 (memory)", giflib_encode_frames({photo}, W, H, 8, pal, true),
                    "", 1, 21) &&
         decode_row("4096^2, 256 colours (file)",
                    giflib_encode_frames({big}, 4096, 4096, 8, pal, false), dir + "/big.gif", 1,
                    7) &&
         decode_row("4096^2, two colours (file)",
                    giflib_encode_frames({two}, 4096, 4096, 1, pal, false), dir + "/two.gif", 1,
                    7) &&
         decode_row("64^2 icon, 1,000 loads (memory)",
                    giflib_encode_frames({photo_indices(64, 64)}, 64, 64, 8, pal, false), "", 1000,
                    15) &&
         animation_row(dir + "/anim.gif") && replay_rows();
}

// giflib writing a w x h picture with a table of 2^bits colours from `pal`.
bool giflib_save(const char *name, const std::vector<uint8_t> &px, int w, int h,
                 const std::vector<uint8_t> &pal, int bits = 8) {
  int err = 0;
  GifFileType *g = EGifOpenFileName(name, false, &err);
  if (!g) return false;
  int n = 1 << bits;
  GifColorType colors[256];
  for (int i = 0; i < n; i++) colors[i] = {pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]};
  ColorMapObject *map = GifMakeMapObject(n, colors);
  EGifPutScreenDesc(g, w, h, bits, 0, map);
  EGifPutImageDesc(g, 0, 0, w, h, false, NULL);
  for (int y = 0; y < h; y++) EGifPutLine(g, (GifPixelType *)&px[(size_t)y * w], w);
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return true;
}

bool giflib_save(const char *name, const std::vector<uint8_t> &px,
                 const std::vector<uint8_t> &pal) {
  return giflib_save(name, px, W, H, pal);
}

// A picture for the compact rows: its pixels, size, and the bits of the
// table giflib is given (the fewest its values need, as a program would).
struct picture {
  const char *name;
  std::vector<uint8_t> px;
  int w, h, bits, times;
};

// Text-like bilevel picture: dark strokes on light paper, in lines.
std::vector<uint8_t> bilevel_indices(int w, int h) {
  std::vector<uint8_t> px((size_t)w * h, 0);
  uint32_t r = 99;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      r = r * 1103515245u + 12345u;
      int in_line = (y % 24) < 14, in_word = (x / 9 + y / 24) % 7 != 0;
      bool stroke = in_line && in_word && ((x * 7 + y * 3) % 11 < 3 || (r >> 24) < 20);
      px[(size_t)y * w + x] = stroke ? 1 : 0;
    }
  return px;
}

// The writer with SGIF_WRITE_COMPACT against giflib, picture by picture:
// time (each writing its file `times` times) and size.
bool compact_rows(const std::string &ours_file, const std::string &ref_file, RGB *pal,
                  const std::vector<uint8_t> &pal768) {
  std::vector<uint8_t> photo = photo_indices(W, H), sixteen(photo.size()), two(photo.size());
  for (size_t i = 0; i < photo.size(); i++) {
    sixteen[i] = (uint8_t)(photo[i] >> 4);
    two[i] = (uint8_t)((photo[i] >> 6) & 1);
  }
  std::vector<picture> pictures = {
      {"dithered 1024^2, 216 colours", dithered_indices(W, H), W, H, 8, 1},
      {"photo-like 1024^2", photo, W, H, 8, 1},
      {"photo-like, 16 colours", sixteen, W, H, 4, 1},
      {"bands, 2 colours", two, W, H, 1, 1},
      {"text-like bilevel 1024^2", bilevel_indices(W, H), W, H, 1, 1},
      {"64^2 icon x 200", photo_indices(64, 64), 64, 64, 8, 200},
      {"64^2 icon, 4 colours x 200", std::vector<uint8_t>(), 64, 64, 2, 200},
  };
  for (uint8_t v : photo_indices(64, 64)) pictures.back().px.push_back(v >> 6);
  printf(
      "\nencoding with SGIF_WRITE_COMPACT (to tmpfs), against giflib given the table the\n"
      "picture needs; aim: time <= giflib's, size <= 1.01 x giflib's:\n");
  bool ok = true;
  for (const picture &p : pictures) {
    BITMAP *bmp = create_bitmap_ex(8, p.w, p.h);
    for (int y = 0; y < p.h; y++) memcpy(bmp->line[y], &p.px[(size_t)y * p.w], p.w);
    gif_a_settings = SGIF_WRITE_COMPACT | SGIF_WRITE_NO_TRANSPARENT;  // as giflib's: none
    double enc, enc_ref;
    paired_ms(
        p.times > 1 ? 7 : 15,
        [&] {
          for (int i = 0; i < p.times; i++) save_gif(ours_file.c_str(), bmp, pal);
        },
        [&] {
          for (int i = 0; i < p.times; i++)
            giflib_save(ref_file.c_str(), p.px, p.w, p.h, pal768, p.bits);
        },
        &enc, &enc_ref);
    gif_a_settings = 0;
    destroy_bitmap(bmp);
    size_t ours = read_file(ours_file).size(), ref = read_file(ref_file).size();
    MemReader r;
    Bytes back = read_file(ours_file);
    GifFileType *g = giflib_slurp(back, &r);
    bool same = g && std::equal(p.px.begin(), p.px.end(), g->SavedImages[0].RasterBits);
    giflib_close(g);
    if (!same) {
      fprintf(stderr, "%s: giflib reads the compact file wrong\n", p.name);
      ok = false;
    }
    printf("%-30s ours %8.2f ms  giflib %8.2f ms  = %.2f   size %8zu B / %8zu B = %.3f\n", p.name,
           enc, enc_ref, enc / enc_ref, ours, ref, (double)ours / ref);
  }
  return ok;
}

}  // namespace

int main() {
  allegro_at_depth(8);
  // Files in a scratch directory: in memory (tmpfs, where a sync costs
  // nothing) when there is one, and on the disk.
  bool shm = access("/dev/shm", W_OK) == 0;
  char dir[] = "/dev/shm/brastavel-bench-XXXXXX", disk_dir[] = "/tmp/brastavel-bench-XXXXXX";
  if (!shm) memcpy(dir, disk_dir, sizeof disk_dir);
  if (!mkdtemp(dir) || !mkdtemp(disk_dir)) return 1;
  if (!decode_rows(dir)) return 1;

  std::vector<uint8_t> px = photo_indices(W, H), pal768 = photo_palette();
  PALETTE pal;
  for (int i = 0; i < 256; i++)
    pal[i] = {(unsigned char)(pal768[3 * i] >> 2), (unsigned char)(pal768[3 * i + 1] >> 2),
              (unsigned char)(pal768[3 * i + 2] >> 2), 0};
  printf("\nencoding (photo-like %d x %d, 256 colours):\n", W, H);
  std::string ours_file = std::string(dir) + "/sgif.gif",
              ref_file = std::string(dir) + "/giflib.gif";
  std::string ours_disk = std::string(disk_dir) + "/sgif.gif",
              ref_disk = std::string(disk_dir) + "/giflib.gif";
  BITMAP *bmp = create_bitmap_ex(8, W, H);
  for (int y = 0; y < H; y++) memcpy(bmp->line[y], &px[(size_t)y * W], W);
  gif_a_settings = 0;
  double enc, enc_ref, enc_disk, enc_disk_ref;
  paired_ms(
      21, [&] { save_gif(ours_file.c_str(), bmp, pal); },
      [&] { giflib_save(ref_file.c_str(), px, pal768); }, &enc, &enc_ref);
  line(shm ? "encode (to tmpfs)" : "encode (to a file)", enc, "EGifPutLine", enc_ref);
  paired_ms(
      21, [&] { save_gif(ours_disk.c_str(), bmp, pal); },
      [&] { giflib_save(ref_disk.c_str(), px, pal768); }, &enc_disk, &enc_disk_ref);
  line("encode (to disk, synced)", enc_disk, "EGif, no sync", enc_disk_ref);

  // The same file by the plain algorithm with its linear table scan.
  sgif_ref::Image img;
  img.w = W;
  img.h = H;
  img.px = px;
  for (int i = 0; i < 256; i++)
    img.pal[i][0] = pal[i].r, img.pal[i][1] = pal[i].g, img.pal[i][2] = pal[i].b;
  Bytes plain;
  double scan = mediana_ms(3, [&] { plain = sgif_ref::Writer(0).single(img); });
  if (plain != read_file(ours_file)) {
    fprintf(stderr, "the written file differs from the plain algorithm's\n");
    return 1;
  }
  line("encode, linear-scan table", enc, "linear scan", scan);
  printf("written file: %zu bytes (giflib's: %zu)\n", plain.size(), read_file(ref_file).size());

  destroy_bitmap(bmp);
  if (!compact_rows(ours_file, ref_file, pal, pal768)) return 1;
  for (const std::string &f : {ours_file, ref_file, ours_disk, ref_disk}) unlink(f.c_str());
  rmdir(dir);
  rmdir(disk_dir);
  return 0;
}
