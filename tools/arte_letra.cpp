// SPDX-License-Identifier: MIT
// The 5 x 7 typeface of every label and of the font datafile.
#include "arte.h"

#include <cstring>

namespace {

struct Glifo {
  int c;
  const char *linhas[GLIFO_A];
};

// '#' marks a pixel. Kept in code point order.
const Glifo GLIFOS[] = {
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"}},
    {'2', {".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"}},
    {'3', {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
};

// Marks above a capital (rows -3 and -2, a blank row between them and the
// letter) and the cedilla below (rows 7 and 8).
const char *const AGUDO[2] = {"...#.", "..#.."};
const char *const GRAVE[2] = {".#...", "..#.."};
const char *const CIRCUNFLEXO[2] = {"..#..", ".#.#."};
const char *const TIL[2] = {".##.#", "#.##."};
const char *const CEDILHA[2] = {"..#..", ".##.."};

struct Acentuada {
  int c;     // the accented capital
  int base;  // the capital it is drawn on
  const char *const *marca;
};

const Acentuada ACENTUADAS[] = {
    {0xC0, 'A', GRAVE},   {0xC1, 'A', AGUDO},       {0xC2, 'A', CIRCUNFLEXO}, {0xC3, 'A', TIL},
    {0xC7, 'C', CEDILHA}, {0xC9, 'E', AGUDO},       {0xCA, 'E', CIRCUNFLEXO}, {0xCD, 'I', AGUDO},
    {0xD3, 'O', AGUDO},   {0xD4, 'O', CIRCUNFLEXO}, {0xD5, 'O', TIL},         {0xDA, 'U', AGUDO},
};

const Glifo *procura(int c) {
  for (const Glifo &g : GLIFOS)
    if (g.c == c) return &g;
  return nullptr;
}

const Acentuada *procura_acentuada(int c) {
  for (const Acentuada &a : ACENTUADAS)
    if (a.c == c) return &a;
  return nullptr;
}

// Lower-case letters (but the small x) and accented lower case draw as capitals.
int maiuscula(int c) {
  if (c >= 'a' && c <= 'z' && c != 'x') return c - 'a' + 'A';
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

// Decodes UTF-8 into code points; a malformed byte stands for itself.
std::vector<int> codigos(const std::string &s) {
  std::vector<int> r;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    if (b >= 0xC0 && b < 0xE0 && i + 1 < s.size()) {
      r.push_back(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    } else {
      r.push_back(b);
      i += 1;
    }
  }
  return r;
}

}  // namespace

bool glifo_pixel(int c, int linha, int coluna) {
  if (coluna < 0 || coluna >= GLIFO_L) return false;
  c = maiuscula(c);
  if (const Acentuada *a = procura_acentuada(c)) {
    bool cedilha = a->marca == CEDILHA;
    int m = cedilha ? linha - GLIFO_A : linha + 3;
    if (m >= 0 && m < 2 && (cedilha ? linha >= GLIFO_A : linha < 0))
      return a->marca[m][coluna] == '#';
    c = a->base;
  }
  const Glifo *g = procura(c);
  if (!g || linha < 0 || linha >= GLIFO_A) return false;
  return g->linhas[linha][coluna] == '#';
}

bool glifo_existe(int c) {
  c = maiuscula(c);
  return c == ' ' || procura(c) || procura_acentuada(c);
}

int largura_texto(const std::string &t, int escala) {
  size_t n = codigos(t).size();
  return n ? (int(n) * (GLIFO_L + 1) - 1) * escala : 0;
}

void texto(BITMAP *bmp, const std::string &t, int x, int y, int escala, Cor c) {
  int cor = px(c);
  for (int codigo : codigos(t)) {
    for (int l = -3; l < GLIFO_A + 2; l++)
      for (int k = 0; k < GLIFO_L; k++)
        if (glifo_pixel(codigo, l, k))
          rectfill(bmp, x + k * escala, y + l * escala, x + (k + 1) * escala - 1,
                   y + (l + 1) * escala - 1, cor);
    x += (GLIFO_L + 1) * escala;
  }
}

void texto_sombra(BITMAP *bmp, const std::string &t, int x, int y, int escala, Cor c, Cor sombra) {
  texto(bmp, t, x + 1, y + 1, escala, sombra);
  texto(bmp, t, x, y, escala, c);
}

int centra_texto(const std::string &t, int escala, int x1, int x2) {
  return x1 + (x2 - x1 + 1 - largura_texto(t, escala)) / 2;
}
