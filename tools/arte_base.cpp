// SPDX-License-Identifier: MIT
// Colours, plain and anti-aliased drawing, and the BMP and GIF writers.
#include "arte.h"

#include "sgif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

const Cor COR_FUNDO = {198, 190, 181};
const Cor MAGENTA = {255, 0, 255};

Cor mistura(Cor a, Cor b, double t) {
  // Each channel moves by t and is rounded half away from zero: a = 0, b = 255, t = 0.5 gives
  // 127.5 and so 128. No clamping is done here.
  auto canal = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return {canal(a.r, b.r), canal(a.g, b.g), canal(a.b, b.b)};
}

Cor escala_cor(Cor c, double f) {
  // The product is rounded first and then clamped: 200 × 1.5 = 300 becomes 255.
  auto canal = [f](int x) { return std::clamp(int(std::lround(x * f)), 0, 255); };
  return {canal(c.r), canal(c.g), canal(c.b)};
}

int px(Cor c) { return makecol24(c.r, c.g, c.b); }

Cor cor_em(BITMAP *bmp, int x, int y) {
  int p = getpixel(bmp, x, y);
  return {getr24(p), getg24(p), getb24(p)};
}

BITMAP *nova_tela(int w, int h, Cor fundo) {
  // The picture is 24-bit whatever the colour depth, and the program exits rather than return
  // null, so callers never check.
  BITMAP *b = create_bitmap_ex(24, w, h);
  if (!b) {
    std::fprintf(stderr, "gera_arte: no memory for a %d x %d picture\n", w, h);
    std::exit(1);
  }
  clear_to_color(b, px(fundo));
  return b;
}

void mistura_ponto(BITMAP *bmp, int x, int y, Cor c, double alfa) {
  // Shapes may run past the edges; off-bitmap pixels and zero opacity are skipped here.
  if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h || alfa <= 0) return;
  // Opacity is capped at 1, so an `alfa` above 1 from forma_aa still gives plain `c`.
  putpixel(bmp, x, y, px(mistura(cor_em(bmp, x, y), c, std::min(alfa, 1.0))));
}

void gradiente_v(BITMAP *bmp, int x1, int y1, int x2, int y2, Cor cima, Cor baixo) {
  for (int y = y1; y <= y2; y++) {
    // t runs from 0 on the top row to 1 on the bottom: rows 0 to 4 give row 2 t = 0.5. A single
    // row gets `cima`.
    double t = y2 > y1 ? double(y - y1) / (y2 - y1) : 0.0;
    hline(bmp, x1, y, x2, px(mistura(cima, baixo, t)));
  }
}

void relevo(BITMAP *bmp, int x1, int y1, int x2, int y2, int esp, Cor luz, Cor sombra) {
  // Ring i is inset by i. The shadow starts one pixel later than the light, so the top-right and
  // bottom-left corners of each ring stay lit and the two colours meet on a diagonal.
  for (int i = 0; i < esp; i++) {
    hline(bmp, x1 + i, y1 + i, x2 - i, px(luz));
    vline(bmp, x1 + i, y1 + i, y2 - i, px(luz));
    hline(bmp, x1 + i + 1, y2 - i, x2 - i, px(sombra));
    vline(bmp, x2 - i, y1 + i + 1, y2 - i, px(sombra));
  }
}

// ---------------------------------------------------------------------------
// Anti-aliased shapes

void forma_aa(BITMAP *dst, Cor c, const std::function<void(BITMAP *)> &desenha, double alfa) {
  forma_aa(
      dst, [c](int, int) { return c; }, desenha, alfa);
}

void forma_aa(BITMAP *dst, const std::function<Cor(int, int)> &tinta,
              const std::function<void(BITMAP *)> &desenha, double alfa) {
  const int S = ESCALA_AA;
  // The mask spans the whole target, so `desenha` may paint anywhere on it.
  BITMAP *m = create_bitmap_ex(8, dst->w * S, dst->h * S);
  if (!m) {
    std::fprintf(stderr, "gera_arte: no memory for a shape mask\n");
    std::exit(1);
  }
  clear_to_color(m, 0);
  desenha(m);
  for (int y = 0; y < dst->h; y++)
    for (int x = 0; x < dst->w; x++) {
      int n = 0;
      for (int j = 0; j < S; j++)
        for (int i = 0; i < S; i++) n += m->line[y * S + j][x * S + i] != 0;
      // Opacity is the covered fraction: 10 of 16 sub-pixels with alfa 1 gives 0.625. Untouched
      // pixels are never blended.
      if (n) mistura_ponto(dst, x, y, tinta(x, y), alfa * n / (S * S));
    }
  destroy_bitmap(m);
}

void m_disco(BITMAP *m, double cx, double cy, double r) {
  const int S = ESCALA_AA;
  // Fill the sub-pixels whose centres lie inside the circle.
  int y1 = int(std::floor((cy - r) * S)), y2 = int(std::ceil((cy + r) * S));
  for (int y = y1; y <= y2; y++) {
    // The centre of sub-pixel row y, in target pixels.
    double dy = (y + 0.5) / S - cy;
    if (dy * dy > r * r) continue;
    double dx = std::sqrt(r * r - dy * dy);
    // These are the first and last sub-pixel columns whose centres lie within dx of cx. For cx =
    // 2, r = 1 and dy = 0 this gives 4 to 11, which is target [1, 3).
    int xa = int(std::ceil((cx - dx) * S - 0.5)), xb = int(std::floor((cx + dx) * S - 0.5));
    if (xa <= xb) hline(m, xa, y, xb, 255);
  }
}

void m_poligono(BITMAP *m, const std::vector<double> &pontos) {
  std::vector<int> p;
  // Points are taken in x, y pairs and rounded to the nearest sub-pixel.
  for (double v : pontos) p.push_back(int(std::lround(v * ESCALA_AA)));
  polygon(m, int(p.size() / 2), p.data(), 255);
}

void m_retangulo(BITMAP *m, double x1, double y1, double x2, double y2) {
  const int S = ESCALA_AA;
  // One is subtracted because rectfill is inclusive, making the span half-open: x1 = 1, x2 = 2
  // fills sub-pixels 4 to 7.
  rectfill(m, int(std::lround(x1 * S)), int(std::lround(y1 * S)), int(std::lround(x2 * S)) - 1,
           int(std::lround(y2 * S)) - 1, 255);
}

void m_ret_redondo(BITMAP *m, double x1, double y1, double x2, double y2, double r) {
  // Two crossing rectangles fill all but the corners, and the four discs round them.
  m_retangulo(m, x1 + r, y1, x2 - r, y2);
  m_retangulo(m, x1, y1 + r, x2, y2 - r);
  m_disco(m, x1 + r, y1 + r, r);
  m_disco(m, x2 - r, y1 + r, r);
  m_disco(m, x1 + r, y2 - r, r);
  m_disco(m, x2 - r, y2 - r, r);
}

void m_traco(BITMAP *m, double x1, double y1, double x2, double y2, double esp) {
  double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  double h = esp / 2;
  if (len > 0) {
    // A vector perpendicular to the line, h long, offsets the quad's sides.
    double nx = -dy / len * h, ny = dx / len * h;
    m_poligono(m, {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny});
  }
  // The end discs round the stroke and still draw a dot when the length is zero.
  m_disco(m, x1, y1, h);
  m_disco(m, x2, y2, h);
}

// ---------------------------------------------------------------------------
// Output

void grava_bmp(const std::string &caminho, BITMAP *bmp) {
  if (save_bmp(caminho.c_str(), bmp, nullptr) != 0) {
    std::fprintf(stderr, "gera_arte: cannot write %s\n", caminho.c_str());
    std::exit(1);
  }
}

namespace {

// The key of a colour at `bits` bits per channel.
int chave(Cor c, int bits) {
  // Keeps the top `bits` of each channel: at 6 bits, 255 becomes 63.
  int s = 8 - bits;
  return ((c.r >> s) << 16) | ((c.g >> s) << 8) | (c.b >> s);
}

bool e_magenta(Cor c) { return c.r == 255 && c.g == 0 && c.b == 255; }

// Groups the picture's colours (magenta aside) by their key at `bits` bits;
// each group's palette colour is its members' mean. Keys come out sorted.
std::map<int, Cor> agrupa(BITMAP *bmp, int bits) {
  std::map<int, std::array<long, 4>> soma;
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) {
      Cor c = cor_em(bmp, x, y);
      // Magenta is kept out of every group, so only index 0 holds it.
      if (e_magenta(c)) continue;
      auto &s = soma[chave(c, bits)];
      s[0] += c.r, s[1] += c.g, s[2] += c.b, s[3] += 1;
    }
  std::map<int, Cor> grupos;
  // A group's colour is the integer mean of its members.
  for (auto &[k, s] : soma) grupos[k] = {int(s[0] / s[3]), int(s[1] / s[3]), int(s[2] / s[3])};
  return grupos;
}

}  // namespace

void grava_gif(const std::string &caminho, BITMAP *bmp) {
  int bits = 6;
  std::map<int, Cor> grupos = agrupa(bmp, bits);
  while (grupos.size() > 255) grupos = agrupa(bmp, --bits);
  if (bits < 6)
    std::fprintf(stderr, "gera_arte: %s reduced to %d bits per channel\n", caminho.c_str(), bits);

  PALETTE pal;
  for (int i = 0; i < PAL_SIZE; i++) pal[i] = {0, 0, 0, 0};
  // Palette channels run from 0 to 63, so magenta's 255 is 63.
  pal[0] = {63, 0, 63, 0};
  std::map<int, int> indice;
  int n = 1;
  for (auto &[k, c] : grupos) {
    pal[n] = {(unsigned char)(c.r >> 2), (unsigned char)(c.g >> 2), (unsigned char)(c.b >> 2), 0};
    // Indices start at 1 and follow the map's sorted key order.
    indice[k] = n++;
  }

  BITMAP *b8 = create_bitmap_ex(8, bmp->w, bmp->h);
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) {
      Cor c = cor_em(bmp, x, y);
      // The same key at the final bit count, so every non-magenta pixel finds its index.
      b8->line[y][x] = e_magenta(c) ? 0 : indice[chave(c, bits)];
    }
  int r = save_gif(caminho.c_str(), b8, pal);
  destroy_bitmap(b8);
  if (r != 0) {
    std::fprintf(stderr, "gera_arte: cannot write %s\n", caminho.c_str());
    std::exit(1);
  }
}

// ---------------------------------------------------------------------------
// The manifest

namespace {
// One flag per manifest picture, set by grava_imagem and checked by confirma_todas.
bool gravadas[recursos::N_IMAGENS];
}

void grava_imagem(const std::string &dir, recursos::id_imagem id, BITMAP *bmp) {
  const recursos::imagem &e = recursos::IMAGENS[id];
  if (bmp->w != e.w || bmp->h != e.h) {
    std::fprintf(stderr, "gera_arte: %s drawn %d x %d, the manifest says %d x %d\n", e.caminho,
                 bmp->w, bmp->h, e.w, e.h);
    std::exit(1);
  }
  std::string caminho = dir + "/" + e.caminho;
  // The suffix test needs at least one character before ".gif".
  if (caminho.size() > 4 && caminho.compare(caminho.size() - 4, 4, ".gif") == 0)
    grava_gif(caminho, bmp);
  else
    grava_bmp(caminho, bmp);
  // A picture is only marked once written, because both writers exit on failure.
  gravadas[id] = true;
}

void grava_e_liberta(const std::string &dir, recursos::id_imagem id, BITMAP *bmp) {
  grava_imagem(dir, id, bmp);
  destroy_bitmap(bmp);
}

void confirma_todas() {
  bool todas = true;
  for (int i = 0; i < recursos::N_IMAGENS; i++)
    if (!gravadas[i]) {
      std::fprintf(stderr, "gera_arte: nothing draws %s of the manifest\n",
                   recursos::IMAGENS[i].caminho);
      todas = false;
    }
  if (!todas) std::exit(1);
}
