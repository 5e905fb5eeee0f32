// SPDX-License-Identifier: MIT
#include "teclas.h"

#include <allegro.h>
#include <string.h>

#include "teclado.h"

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
    {KEY_O, ACCAO_OPCOES, "O", "open the options menu (there: arrows, Enter, Esc to close)"},
    {KEY_LCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_RCONTROL, ACCAO_ILUMINA, "Ctrl", CTRL},
    {KEY_LSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_RSHIFT, ACCAO_NOVO_JOGO, "Shift", SHIFT},
    {KEY_ESC, ACCAO_SAIR, "Esc", SAIR},
    {KEY_SPACE, ACCAO_SAIR, "Space", SAIR},
};
const int N_TECLAS_JOGO = sizeof TECLAS_JOGO / sizeof TECLAS_JOGO[0];

accao_tecla accao_da_tecla(int codigo) {
  for (const tecla_jogo &t : TECLAS_JOGO)
    if (t.codigo == codigo) return t.accao;
  return ACCAO_NENHUMA;
}

bool accao_em_baixo(accao_tecla accao, const bool *teclas) {
  for (const tecla_jogo &t : TECLAS_JOGO)
    if (t.accao == accao && teclas[t.codigo]) return true;
  return false;
}

bool accao_enquanto_premida(accao_tecla accao) {
  return accao == ACCAO_ILUMINA || accao == ACCAO_SAIR;
}

void escreve_teclas(FILE *f) {
  size_t largura = 0;
  for (const tecla_jogo &t : TECLAS_JOGO)
    if (strlen(t.nome) > largura) largura = strlen(t.nome);
  for (int i = 0; i < N_TECLAS_JOGO; i++) {
    const tecla_jogo &t = TECLAS_JOGO[i];
    if (i > 0 && strcmp(TECLAS_JOGO[i - 1].nome, t.nome) == 0) continue;  // named once
    fprintf(f, "  %-*s  %s\n", static_cast<int>(largura), t.nome, t.ajuda);
  }
}
