// SPDX-License-Identifier: MIT
// A replay written as an animated GIF with no display: a two-minute game on
// 16 x 14 (Medium) drawn in memory and written, its size and time; against
// giflib writing the same frames (the same rectangles and colours, read back
// from our file) in the same run. The target: under 200 KB, under 500 ms.
#include <allegro.h>
#include <gif_lib.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "concha_interna.h"
#include "mediana.h"
#include "repeticao.h"
#include "vorel7.h"

namespace fs = std::filesystem;

// The shell's board reads options.cfg before main: a scratch folder first,
// with the artwork.
static char dir_processo[64];
static void apaga_dir_processo() {
  std::error_code ec;
  fs::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  char modelo[] = "/tmp/brastavel-bench-gif-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) abort();
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(BRASTAVEL_ARTE_DIR, "vorel") != 0) abort();
}

namespace {

// A won game of 16 x 14 with 31 mines: the first click in the middle, then
// the free cells still covered uncovered in a shuffled order, every third
// mine flagged on the way; its acts spread evenly over two minutes.
repeticao jogo_de_dois_minutos() {
  ficheiros f;
  f.altera_n_colunas(16);
  f.altera_n_linhas(14);
  f.altera_n_bombas(31);
  mapa_jogo m(f);
  partida p(m);
  srand(5);
  p.nova();
  gravador g;
  g.comeca(m, p.estado);
  p.descobre(8, 7, 0);
  g.acto(ACTO_DESCOBRE, 8, 7, m, p.estado);
  std::vector<int> ordem;
  for (int i = 0; i < 16 * 14; i++) ordem.push_back(i);
  for (int i = 16 * 14 - 1; i > 0; i--) std::swap(ordem[i], ordem[rand() % (i + 1)]);
  int minas = 0;
  for (int i : ordem) {
    int c = i / 14, l = i % 14;
    if (m.aberto(c, l) != BLOCO_FECHADO) continue;
    if (m.existe_bomba(c, l) && minas++ % 3 == 0) {
      p.alterna_bandeira(c, l, 0);
      g.acto(ACTO_BANDEIRA, c, l, m, p.estado);
    } else if (!m.existe_bomba(c, l)) {
      p.descobre(c, l, 0);
      g.acto(ACTO_DESCOBRE, c, l, m, p.estado);
    }
  }
  repeticao r = g.repeticao_feita();
  size_t n = r.actos.size();
  for (size_t i = 0; i < n; i++) r.actos[i].centesimos = static_cast<int>(i * 12000 / (n - 1));
  r.tempo_ms = r.actos.back().centesimos * 10;
  repeticao conferida;
  std::string motivo;
  if (!le_texto_repeticao(texto_repeticao(r), conferida, motivo)) {
    fprintf(stderr, "bench: the game made is not a replay: %s\n", motivo.c_str());
    exit(1);
  }
  return conferida;
}

int escreve_giflib(GifFileType *g, const GifByteType *d, int n) {
  std::vector<unsigned char> *v = static_cast<std::vector<unsigned char> *>(g->UserData);
  v->insert(v->end(), d, d + n);
  return n;
}

// giflib writing the frames of `lido` (a GIF read whole) into memory, each
// with its rectangle, local table and delay; the bytes written.
size_t giflib_reescreve(GifFileType *lido) {
  std::vector<unsigned char> saida;
  int erro = 0;
  GifFileType *g = EGifOpen(&saida, escreve_giflib, &erro);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, lido->SWidth, lido->SHeight, 8, 0, lido->SColorMap);
  for (int i = 0; i < lido->ImageCount; i++) {
    const SavedImage &img = lido->SavedImages[i];
    GraphicsControlBlock gcb;
    DGifSavedExtensionToGCB(lido, i, &gcb);
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    const GifImageDesc &d = img.ImageDesc;
    EGifPutImageDesc(g, d.Left, d.Top, d.Width, d.Height, false, d.ColorMap);
    for (int y = 0; y < d.Height; y++) EGifPutLine(g, img.RasterBits + y * d.Width, d.Width);
  }
  EGifCloseFile(g, &erro);
  return saida.size();
}

double ms_desde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  repeticao r = jogo_de_dois_minutos();
  std::string motivo;
  auto t0 = std::chrono::steady_clock::now();
  if (!escreve_gif_repeticao(r, "jogo.gif", motivo)) {
    fprintf(stderr, "bench: %s\n", motivo.c_str());
    return 1;
  }
  double primeira = ms_desde(t0);  // with the artwork read
  int erro = 0;
  GifFileType *lido = DGifOpenFileName("jogo.gif", &erro);
  if (!lido || DGifSlurp(lido) != GIF_OK) return 1;
  size_t bytes_deles = 0;
  double m_nossos = mediana_ms(7, [&] { escreve_gif_repeticao(r, "jogo.gif", motivo); });
  double m_deles = mediana_ms(7, [&] { bytes_deles = giflib_reescreve(lido); });
  double kb = static_cast<double>(fs::file_size("jogo.gif")) / 1024;
  printf("replay as GIF, 16 x 14 Medium, %zu acts over 2 min, %d frames:\n", r.actos.size(),
         lido->ImageCount);
  printf("  size     %.1f KB (target < 200 KB); giflib, same frames: %.1f KB; ratio %.2f\n", kb,
         static_cast<double>(bytes_deles) / 1024, kb * 1024 / static_cast<double>(bytes_deles));
  printf(
      "  time     %.1f ms drawn and written (first, with the artwork read: %.1f ms; target <"
      " 500 ms)\n",
      m_nossos, primeira);
  printf("           giflib writing the same frames alone: %.1f ms; ratio %.1f\n", m_deles,
         m_nossos / m_deles);
  DGifCloseFile(lido, &erro);
  return 0;
}
