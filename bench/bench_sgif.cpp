// SPDX-License-Identifier: MIT
// Speed of the GIF module against giflib on one deterministic photo-like
// 1024 x 768, 256-colour picture: decoding (load_gif_memory_sized at the 8-bit
// load depth against DGifSlurp, both from memory, on giflib's encoding of the
// picture, whose table fills and is cleared many times), encoding (save_gif
// against EGifPutLine, both to a file on tmpfs when there is one, so that the
// encoders are compared; then both to the disk, where save_gif also waits for
// its fsync), and the cost the writer would have with a linear scan of the
// string table instead of its hash index.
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

const int W = 1024, H = 768;


void line(const char *what, const char *ours_name, double ours, const char *ref_name, double ref)
{
  printf("%-28s %-8s %8.2f ms   %-12s %8.2f ms   %s/%s = %.2f\n", what, ours_name, ours, ref_name,
         ref, ref_name, ours_name, ref / ours);
}

bool giflib_save(const char *name, const std::vector<uint8_t> &px, const std::vector<uint8_t> &pal)
{
  int err = 0;
  GifFileType *g = EGifOpenFileName(name, false, &err);
  if (!g) return false;
  GifColorType colors[256];
  for (int i = 0; i < 256; i++) colors[i] = {pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]};
  ColorMapObject *map = GifMakeMapObject(256, colors);
  EGifPutScreenDesc(g, W, H, 8, 0, map);
  EGifPutImageDesc(g, 0, 0, W, H, false, NULL);
  for (int y = 0; y < H; y++) EGifPutLine(g, (GifPixelType *)&px[(size_t)y * W], W);
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return true;
}

}  // namespace

int main()
{
  allegro_at_depth(8);
  std::vector<uint8_t> px = photo_indices(W, H), pal768 = photo_palette();
  PALETTE pal;
  for (int i = 0; i < 256; i++)
    pal[i] = {(unsigned char)(pal768[3 * i] >> 2), (unsigned char)(pal768[3 * i + 1] >> 2),
              (unsigned char)(pal768[3 * i + 2] >> 2), 0};
  Bytes gif = giflib_encode(px, W, H, pal768);
  printf("picture: %d x %d, 256 colours, giflib's encoding %zu bytes\n", W, H, gif.size());

  // Decoding.
  BITMAP *check = load_gif_memory_sized(gif.data(), gif.size(), NULL);
  if (!check || check->w != W || memcmp(check->line[H - 1], &px[(size_t)(H - 1) * W], W) != 0) {
    fprintf(stderr, "decoding gave a wrong picture\n");
    return 1;
  }
  destroy_bitmap(check);
  double ours = mediana_ms(21, [&] { destroy_bitmap(load_gif_memory_sized(gif.data(), gif.size(), NULL)); });
  double ref = mediana_ms(21, [&] {
    MemReader r;
    GifFileType *g = giflib_slurp(gif, &r);
    int err;
    DGifCloseFile(g, &err);
  });
  line("decode (from memory)", "sgif", ours, "DGifSlurp", ref);

  // Encoding, both to a file in a scratch directory: in memory (tmpfs, where
  // a sync costs nothing), then on the disk.
  bool shm = access("/dev/shm", W_OK) == 0;
  char dir[] = "/dev/shm/brastavel-bench-XXXXXX", disk_dir[] = "/tmp/brastavel-bench-XXXXXX";
  if (!shm) memcpy(dir, disk_dir, sizeof disk_dir);
  if (!mkdtemp(dir) || !mkdtemp(disk_dir)) return 1;
  std::string ours_file = std::string(dir) + "/sgif.gif", ref_file = std::string(dir) + "/giflib.gif";
  std::string ours_disk = std::string(disk_dir) + "/sgif.gif", ref_disk = std::string(disk_dir) + "/giflib.gif";
  BITMAP *bmp = create_bitmap_ex(8, W, H);
  for (int y = 0; y < H; y++) memcpy(bmp->line[y], &px[(size_t)y * W], W);
  gif_a_settings = 0;
  double enc = mediana_ms(21, [&] { save_gif(ours_file.c_str(), bmp, pal); });
  double enc_ref = mediana_ms(21, [&] { giflib_save(ref_file.c_str(), px, pal768); });
  line(shm ? "encode (to tmpfs)" : "encode (to a file)", "sgif", enc, "EGifPutLine", enc_ref);
  double enc_disk = mediana_ms(21, [&] { save_gif(ours_disk.c_str(), bmp, pal); });
  double enc_disk_ref = mediana_ms(21, [&] { giflib_save(ref_disk.c_str(), px, pal768); });
  line("encode (to disk, synced)", "sgif", enc_disk, "EGif, no sync", enc_disk_ref);

  // The same file by the plain algorithm with its linear table scan.
  sgif_ref::Image img;
  img.w = W;
  img.h = H;
  img.px = px;
  for (int i = 0; i < 256; i++) img.pal[i][0] = pal[i].r, img.pal[i][1] = pal[i].g, img.pal[i][2] = pal[i].b;
  Bytes plain;
  double scan = mediana_ms(3, [&] { plain = sgif_ref::Writer(0).single(img); });
  if (plain != read_file(ours_file)) {
    fprintf(stderr, "the written file differs from the plain algorithm's\n");
    return 1;
  }
  line("encode, linear-scan table", "sgif", enc, "linear scan", scan);
  printf("written file: %zu bytes (giflib's: %zu)\n", plain.size(), read_file(ref_file).size());

  destroy_bitmap(bmp);
  for (const std::string &f : {ours_file, ref_file, ours_disk, ref_disk}) unlink(f.c_str());
  rmdir(dir);
  rmdir(disk_dir);
  return 0;
}
