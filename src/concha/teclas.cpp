// SPDX-License-Identifier: MIT
#include "teclas.h"

#include <allegro.h>
#include <string.h>

#include <algorithm>

#include "teclado.h"
#include "utf8.h"

// The board's acts are the cursor's keys, passed on unchanged.
static_assert(ACCAO_ESQUERDA == static_cast<int>(TECLA_ESQUERDA) &&
                  ACCAO_BANDEIRA == static_cast<int>(TECLA_BANDEIRA),
              "the board's acts are teclado.h's keys");

static const char SETAS[] = "move the cell cursor one cell";
static const char ENTER[] = "uncover the cursor's cell (on a number: its other neighbours)";
static const char CTRL[] = "light up every covered cell while held";
static const char SHIFT[] = "new game, on release if no other key or button came between";
static const char SAIR[] = "quit; the settings and a game in progress are kept";

const tecla_jogo TECLAS_JOGO[] = {
    {KEY_LEFT, ACCAO_ESQUERDA, "Arrow keys", SETAS},
    {KEY_RIGHT, ACCAO_DIREITA, "Arrow keys", SETAS},
    {KEY_UP, ACCAO_CIMA, "Arrow keys", SETAS},
    {KEY_DOWN, ACCAO_BAIXO, "Arrow keys", SETAS},
    {KEY_ENTER, ACCAO_DESCOBRE, "Enter", ENTER},
    {KEY_ENTER_PAD, ACCAO_DESCOBRE, "Enter", ENTER},
    {KEY_F, ACCAO_BANDEIRA, "F",
     "put a flag on the cursor's cell, or take it off (question marks on: flag, ?, nothing)"},
    {KEY_H, ACCAO_PISTA, "H", "hint: light a cell that is surely free (the game is not ranked)"},
    {KEY_P, ACCAO_PAUSA, "P",
     "pause: the clock stands and the board is hidden; any key or click plays on"},
    {KEY_A, ACCAO_REPETE, "A",
     "after a loss: the same board again, its first cell open (the game is not ranked)"},
    {KEY_S, ACCAO_ESTATISTICAS, "S",
     "statistics of every board played (Esc, Enter or a click closes)"},
    {KEY_O, ACCAO_OPCOES, "O", "open the options menu (there: arrows, Enter, Esc to close)"},
    {KEY_LCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_RCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_LSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_RSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_R, ACCAO_REPETICAO, "R", "after a game: watch it again (its replay)"},
    {KEY_G, ACCAO_GIF, "G", "save the last game as an animated GIF, in the pictures folder"},
    {KEY_F12, ACCAO_FOTOGRAFIA, "F12", "save the screen as a GIF, in the pictures folder"},
    {KEY_ESC, ACCAO_SAIR, "Esc", SAIR},
    {KEY_SPACE, ACCAO_SAIR, "Space", SAIR},
};
const int N_TECLAS_JOGO = sizeof TECLAS_JOGO / sizeof TECLAS_JOGO[0];

static const char SEGUINTE[] = "pause, and play the next act";

const tecla_jogo TECLAS_REPETICAO[] = {
    {KEY_SPACE, ACCAO_REP_PAUSA, "Space", "pause, or go on"},
    {KEY_1, ACCAO_REP_1X, "1", "play at the game's own pace"},
    {KEY_2, ACCAO_REP_2X, "2", "play twice as fast"},
    {KEY_4, ACCAO_REP_4X, "4", "play four times as fast"},
    {KEY_N, ACCAO_REP_SEGUINTE, "N", SEGUINTE},
    {KEY_RIGHT, ACCAO_REP_SEGUINTE, "Right", SEGUINTE},
    {KEY_G, ACCAO_GIF, "G", "save the replay as an animated GIF, in the pictures folder"},
    {KEY_ESC, ACCAO_REP_PARA, "Esc", "stop watching"},
};
const int N_TECLAS_REPETICAO = sizeof TECLAS_REPETICAO / sizeof TECLAS_REPETICAO[0];

static accao_tecla accao_em(const tecla_jogo *tabela, int n, int codigo) {
  for (int i = 0; i < n; i++)
    if (tabela[i].codigo == codigo) return tabela[i].accao;
  return ACCAO_NENHUMA;
}

accao_tecla accao_da_tecla(int codigo) { return accao_em(TECLAS_JOGO, N_TECLAS_JOGO, codigo); }

accao_tecla accao_da_tecla_repeticao(int codigo) {
  return accao_em(TECLAS_REPETICAO, N_TECLAS_REPETICAO, codigo);
}

bool accao_em_baixo(accao_tecla accao, const bool *teclas) {
  for (const tecla_jogo &t : TECLAS_JOGO)
    if (t.accao == accao && teclas[t.codigo]) return true;
  return false;
}

bool accao_enquanto_premida(accao_tecla accao) {
  return accao == ACCAO_ILUMINA || accao == ACCAO_SAIR;
}

// The names padded in characters, not bytes: a key's name may hold letters of
// several bytes and the help texts still start in one column.
static void escreve_tabela(FILE *f, const tecla_jogo *tabela, int n) {
  size_t largura = 0;
  for (int i = 0; i < n; i++) largura = std::max(largura, utf8::caracteres(tabela[i].nome));
  for (int i = 0; i < n; i++) {
    const tecla_jogo &t = tabela[i];
    if (i > 0 && strcmp(tabela[i - 1].nome, t.nome) == 0) continue;  // named once
    fprintf(f, "  %s  %s\n", utf8::preenche(t.nome, largura).c_str(), t.ajuda);
  }
}

void escreve_teclas(FILE *f) {
  escreve_tabela(f, TECLAS_JOGO, N_TECLAS_JOGO);
  fputs("\nKeys while watching a replay (--replay, R):\n", f);
  escreve_tabela(f, TECLAS_REPETICAO, N_TECLAS_REPETICAO);
}
