// SPDX-License-Identifier: MIT
// Draws the README's picture of the typeface: every glyph of the font datafile
// the build drew, line by line in code point order, each in the labels' form
// at scale 1 (the marks above the capitals) over the font at its own size
// (three times, the marks within the cell), then a sentence of each of the
// game's languages both ways. Written as a 24-bit BMP.
//
// Usage: mostra_fonte <vorel directory> <picture.bmp>
#include "arte.h"

#include "utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int POR_LINHA = 32;           // glyphs on a line of the chart
constexpr int PASSO = 22;               // from one glyph's place to the next
constexpr int MARGEM = 8, ROTULO = 44;  // the left margin, the code point's column
constexpr int W = MARGEM + ROTULO + POR_LINHA * PASSO + MARGEM;

const char *const FRASES[] = {
    "The quick brown fox — “8×9” ‘OK’…",    "Luís argüia à Júlia: «pão, chá, pôr»",
    "¿Qué? ¡Año! El pingüino, kilómetros",  "Voix ambiguë d'un cœur au zéphyr",
    "„Falsches Üben“ quält größeren Zwerg", "Perché è così? Più già però",
    "Zażółć gęślą jaźń · pchnąć łódź",      "Съешь же ещё этих мягких булок",
    "Французских, да выпей же чаю. Йод",
};

// The chart's lines: each range of the font cut where the code point is a
// multiple of 32, the short ranges after the last long one sharing a line.
std::vector<std::vector<int>> linhas_do_mapa(FONT *f) {
  std::vector<std::vector<int>> linhas;
  std::vector<int> soltos;
  for (int r = 0; r < get_font_ranges(f); r++) {
    int primeiro = get_font_range_begin(f, r), ultimo = get_font_range_end(f, r);
    if (ultimo - primeiro < 8) {
      for (int c = primeiro; c <= ultimo; c++) soltos.push_back(c);
      continue;
    }
    for (int c = primeiro; c <= ultimo; c++) {
      if (c == primeiro || c % POR_LINHA == 0) linhas.emplace_back();
      linhas.back().push_back(c);
    }
  }
  if (!soltos.empty()) linhas.push_back(soltos);
  return linhas;
}

std::string hexadecimal(int c) {
  char t[16];
  std::snprintf(t, sizeof t, "%04X", c);
  return t;
}

// One line of the chart from y: the labels' glyphs, the font's under them.
int desenha_linha(BITMAP *b, FONT *f, const std::vector<int> &linha, int y) {
  texto(b, hexadecimal(linha[0]), MARGEM, y + 3, 1, {120, 110, 100});
  for (size_t i = 0; i < linha.size(); i++) {
    int x = MARGEM + ROTULO + int(i) * PASSO;
    std::string c = utf8::codifica(linha[i]);
    texto(b, c, x, y + 3, 1, TINTA);
    textout_ex(b, f, c.c_str(), x, y + 14, px(TINTA), -1);
  }
  return y + 14 + text_height(f) + 8;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <vorel directory> <picture.bmp>\n", argv[0]);
    return 2;
  }
  set_uformat(U_UTF8);
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(24);
  const std::string caminho = std::string(argv[1]) + "/" + recursos::FONTE;
  DATAFILE *d = load_datafile(caminho.c_str());
  if (d == nullptr || d[0].type != DAT_FONT) {
    std::fprintf(stderr, "mostra_fonte: no font in %s\n", caminho.c_str());
    return 1;
  }
  FONT *f = static_cast<FONT *>(d[0].dat);
  const std::vector<std::vector<int>> linhas = linhas_do_mapa(f);
  const int n_frases = int(sizeof FRASES / sizeof FRASES[0]);
  const int h = MARGEM + int(linhas.size()) * (22 + text_height(f)) + 6 +
                n_frases * (22 + text_height(f)) + MARGEM;
  BITMAP *b = nova_tela(W, h, COR_FUNDO);
  int y = MARGEM;
  for (const std::vector<int> &l : linhas) y = desenha_linha(b, f, l, y);
  y += 6;
  for (const char *frase : FRASES) {
    texto(b, frase, MARGEM, y + 3, 1, TINTA);
    textout_ex(b, f, frase, MARGEM, y + 14, px(TINTA), -1);
    y += 22 + text_height(f);
  }
  int r = save_bmp(argv[2], b, nullptr);
  destroy_bitmap(b);
  unload_datafile(d);
  if (r != 0) {
    std::fprintf(stderr, "mostra_fonte: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
END_OF_MAIN()
