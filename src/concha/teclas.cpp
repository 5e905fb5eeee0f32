// SPDX-License-Identifier: MIT
#include "teclas.h"

#include <allegro.h>
#include <string.h>

#include <algorithm>

#include "idioma.h"
#include "teclado.h"
#include "utf8.h"

// The board's acts are the cursor's keys, passed on unchanged.
static_assert(ACCAO_ESQUERDA == static_cast<int>(TECLA_ESQUERDA) &&
                  ACCAO_BANDEIRA == static_cast<int>(TECLA_BANDEIRA),
              "the board's acts are teclado.h's keys");

// The key names a keyboard prints (Enter, Esc, F12, the letters) stay as
// they are; the others are said in the player's language.
static const char *const SETAS = N_("move the cell cursor one cell");
static const char *const ENTER =
    N_("uncover the cursor's cell (on a number: its other neighbours)");
static const char *const CTRL = N_("light up every covered cell while held");
static const char *const SHIFT = N_("new game, on release if no other key or button came between");
static const char *const SAIR = N_("quit; the settings and a game in progress are kept");

// Rows that share a name must sit next to each other, since the help prints a name only when it
// differs from the row above; `accao_em` also returns the first row whose code matches, so a key
// listed twice would act only on its first row.
const tecla_jogo TECLAS_JOGO[] = {
    {KEY_LEFT, ACCAO_ESQUERDA, N_("Arrow keys"), SETAS},
    {KEY_RIGHT, ACCAO_DIREITA, N_("Arrow keys"), SETAS},
    {KEY_UP, ACCAO_CIMA, N_("Arrow keys"), SETAS},
    {KEY_DOWN, ACCAO_BAIXO, N_("Arrow keys"), SETAS},
    {KEY_ENTER, ACCAO_DESCOBRE, "Enter", ENTER},
    {KEY_ENTER_PAD, ACCAO_DESCOBRE, "Enter", ENTER},
    {KEY_F, ACCAO_BANDEIRA, "F",
     N_("put a flag on the cursor's cell, or take it off (question marks on: flag, ?, nothing)")},
    {KEY_H, ACCAO_PISTA, "H",
     N_("hint: light a cell that is surely free (the game is not ranked)")},
    {KEY_P, ACCAO_PAUSA, "P",
     N_("pause: the clock stands and the board is hidden; any key or click plays on")},
    {KEY_A, ACCAO_REPETE, "A",
     N_("after a loss: the same board again, its first cell open (the game is not ranked)")},
    {KEY_S, ACCAO_ESTATISTICAS, "S",
     N_("statistics of every board played (Esc, Enter or a click closes)")},
    {KEY_O, ACCAO_OPCOES, "O", N_("open the options menu (there: arrows, Enter, Esc to close)")},
    {KEY_LCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_RCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_LSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_RSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_R, ACCAO_REPETICAO, "R", N_("after a game: watch it again (its replay)")},
    {KEY_G, ACCAO_GIF, "G", N_("save the last game as an animated GIF, in the pictures folder")},
    {KEY_F12, ACCAO_FOTOGRAFIA, "F12", N_("save the screen as a GIF, in the pictures folder")},
    {KEY_ESC, ACCAO_SAIR, "Esc", SAIR},
    {KEY_SPACE, ACCAO_SAIR, N_("Space"), SAIR},
};
// Counted from the array's size, so a row added to the table is counted without another change.
const int N_TECLAS_JOGO = sizeof TECLAS_JOGO / sizeof TECLAS_JOGO[0];

// Shared by N and Right: the two names differ, so each gets its own help line with the same text.
static const char *const SEGUINTE = N_("pause, and play the next act");

const tecla_jogo TECLAS_REPETICAO[] = {
    {KEY_SPACE, ACCAO_REP_PAUSA, N_("Space"), N_("pause, or go on")},
    {KEY_1, ACCAO_REP_1X, "1", N_("play at the game's own pace")},
    {KEY_2, ACCAO_REP_2X, "2", N_("play twice as fast")},
    {KEY_4, ACCAO_REP_4X, "4", N_("play four times as fast")},
    {KEY_N, ACCAO_REP_SEGUINTE, "N", SEGUINTE},
    {KEY_RIGHT, ACCAO_REP_SEGUINTE, N_("Right"), SEGUINTE},
    {KEY_G, ACCAO_GIF, "G", N_("save the replay as an animated GIF, in the pictures folder")},
    {KEY_ESC, ACCAO_REP_PARA, "Esc", N_("stop watching")},
};
const int N_TECLAS_REPETICAO = sizeof TECLAS_REPETICAO / sizeof TECLAS_REPETICAO[0];

// A linear search of one table only, so Space gives ACCAO_SAIR in TECLAS_JOGO but ACCAO_REP_PAUSA
// in TECLAS_REPETICAO; a code missing from the table gives ACCAO_NENHUMA.
static accao_tecla accao_em(const tecla_jogo *tabela, int n, int codigo) {
  for (int i = 0; i < n; i++)
    if (tabela[i].codigo == codigo) return tabela[i].accao;
  return ACCAO_NENHUMA;
}

accao_tecla accao_da_tecla(int codigo) { return accao_em(TECLAS_JOGO, N_TECLAS_JOGO, codigo); }

accao_tecla accao_da_tecla_repeticao(int codigo) {
  return accao_em(TECLAS_REPETICAO, N_TECLAS_REPETICAO, codigo);
}

// Looks only at TECLAS_JOGO and is true if any row of the act is down, so either Ctrl alone lights
// the board; `teclas` must hold an entry for every scan code in the table.
bool accao_em_baixo(accao_tecla accao, const bool *teclas) {
  for (const tecla_jogo &t : TECLAS_JOGO)
    if (t.accao == accao && teclas[t.codigo]) return true;
  return false;
}

// Only these two act on every pass while held; the other acts fire once, on a press or, for
// ACCAO_NOVO_JOGO, on a release.
bool accao_enquanto_premida(accao_tecla accao) {
  return accao == ACCAO_ILUMINA || accao == ACCAO_SAIR;
}

// The names padded in characters, not bytes: a translated key name may hold
// letters of several bytes and the help texts still start in one column.
static void escreve_tabela(FILE *f, const tecla_jogo *tabela, int n) {
  // The width is the widest translated name in characters, taken over every row, the repeated ones
  // too.
  size_t largura = 0;
  for (int i = 0; i < n; i++) largura = std::max(largura, utf8::caracteres(_(tabela[i].nome)));
  for (int i = 0; i < n; i++) {
    const tecla_jogo &t = tabela[i];
    // Compares the untranslated names, so the four arrow rows print one "Arrow keys" line, while
    // the two Enter rows and the two Ctrl rows each print once.
    if (i > 0 && strcmp(tabela[i - 1].nome, t.nome) == 0) continue;  // named once
    fprintf(f, "  %s  %s\n", utf8::preenche(_(t.nome), largura).c_str(), _(t.ajuda));
  }
}

// The main loop's keys come first, then a blank line, the replay heading and the replay screen's
// keys, each table padded to its own width.
void escreve_teclas(FILE *f) {
  escreve_tabela(f, TECLAS_JOGO, N_TECLAS_JOGO);
  fprintf(f, "\n%s\n", _("Keys while watching a replay (--replay, R):"));
  escreve_tabela(f, TECLAS_REPETICAO, N_TECLAS_REPETICAO);
}
