// SPDX-License-Identifier: MIT
// The game's icon: a covered cell with a mine on it, at the icon theme's sizes,
// with a transparent margin so that it sits among other icons at their weight.
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "arte.h"

const int LADOS_ICONE[8] = {16, 22, 24, 32, 48, 64, 128, 256};

namespace {

// RGBA rows of `bmp`, magenta (the mask colour) fully transparent.
std::vector<png_byte> pixels_rgba(BITMAP *bmp) {
  std::vector<png_byte> p;
  p.reserve(static_cast<size_t>(bmp->w) * bmp->h * 4);
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) {
      Cor c = cor_em(bmp, x, y);
      bool fundo = c.r == MAGENTA.r && c.g == MAGENTA.g && c.b == MAGENTA.b;
      p.push_back(static_cast<png_byte>(fundo ? 0 : c.r));
      p.push_back(static_cast<png_byte>(fundo ? 0 : c.g));
      p.push_back(static_cast<png_byte>(fundo ? 0 : c.b));
      p.push_back(static_cast<png_byte>(fundo ? 0 : 255));
    }
  return p;
}

[[noreturn]] void falha(const std::string &caminho, const char *porque) {
  fprintf(stderr, "gera_arte: cannot write %s: %s\n", caminho.c_str(), porque);
  exit(1);
}

// No time or text chunks: the same picture always gives the same file.
void grava_png(const std::string &caminho, BITMAP *bmp) {
  std::vector<png_byte> pixels = pixels_rgba(bmp);
  std::vector<png_bytep> linhas;
  for (int y = 0; y < bmp->h; y++) linhas.push_back(&pixels[static_cast<size_t>(y) * bmp->w * 4]);

  FILE *f = fopen(caminho.c_str(), "wb");
  if (f == NULL) falha(caminho, "cannot open the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  if (info == NULL) falha(caminho, "out of memory");
  if (setjmp(png_jmpbuf(png))) falha(caminho, "libpng failed");
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, bmp->w, bmp->h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, linhas.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, NULL);
  png_destroy_write_struct(&png, &info);
  if (fclose(f) != 0) falha(caminho, "error on closing");
}

BITMAP *icone(int lado) {
  int margem = lado / 16;
  BITMAP *b = nova_tela(lado, lado, MAGENTA);
  BITMAP *celula = celula_com_mina(lado - 2 * margem);
  blit(celula, b, 0, 0, margem, margem, celula->w, celula->h);
  destroy_bitmap(celula);
  return b;
}

}  // namespace

void gera_icone(const std::string &dir) {
  for (int lado : LADOS_ICONE) {
    std::string n = std::to_string(lado);
    std::string pasta = dir + "/hicolor/" + n + "x" + n + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) falha(pasta, ec.message().c_str());
    BITMAP *b = icone(lado);
    grava_png(pasta + "/brastavel.png", b);
    destroy_bitmap(b);
  }
}
