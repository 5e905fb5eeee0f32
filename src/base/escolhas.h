// SPDX-License-Identifier: MIT
// The five board sizes and the five difficulties the player chooses among, in
// one table: the label the options screen shows, the board's columns and rows,
// the share of its cells that hold a mine. The board, the shell and the artwork
// generator all read it. No dependencies: plain constants.
#pragma once

namespace escolhas {

struct tamanho {
  const char *rotulo;
  int colunas, linhas;
};

struct dificuldade {
  const char *rotulo;
  double densidade;  // mines = cells x density, truncated (mapa_jogo.cpp)
};

constexpr int N_TAMANHOS = 5, N_DIFICULDADES = 5;

// Size indexes 0 to 4, smallest first (a board's size index is the first size
// whose cell count it does not exceed).
constexpr tamanho TAMANHOS[N_TAMANHOS] = {
    {"8x9", 8, 9}, {"13x11", 13, 11}, {"16x14", 16, 14}, {"22x20", 22, 20}, {"29x27", 29, 27}};

// Difficulty indexes 0 to 4, easiest first.
constexpr dificuldade DIFICULDADES[N_DIFICULDADES] = {
    {"EASY", 0.1}, {"NORMAL", 0.14}, {"HARD", 0.18}, {"EXPERT", 0.21}, {"INSANE", 0.25}};

}  // namespace escolhas
