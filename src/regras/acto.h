// SPDX-License-Identifier: MIT
// The player's act on the board as one value: what a click and a key both
// produce, what the rules apply in one place (`partida::aplica`) and what
// they report the act did. Everything that follows a game (its replay, its
// figures, its sound) reads this one stream rather than the devices.
#pragma once

// The kinds of act, as the replay file writes them.
enum tipo_acto : char {
  ACTO_DESCOBRE = 'u',  // uncover (left click, Enter on a covered cell)
  ACTO_BANDEIRA = 'f',  // flag, question mark, nothing (right click, F)
  ACTO_MARCA = 'q',     // the same act, as a replay writes it when question marks were on
  ACTO_ACORDE = 'c',    // chord (both buttons, Enter on an uncovered number)
  ACTO_PISTA = 'h',     // a hint asked for: the solver's safe cell shown
};

// The device an act came from: a replay keeps keyboard acts as they were.
enum origem_acto : char { ORIGEM_RATO = 'm', ORIGEM_TECLADO = 'k' };

struct acto {
  tipo_acto tipo;
  int coluna, linha;
  origem_acto origem = ORIGEM_RATO;
};

// What a flag act did to its cell.
enum marca_acto : char {
  MARCA_NENHUMA = 0,
  BANDEIRA_POSTA,
  BANDEIRA_TIRADA,  // and, with question marks on, the mark put in its place
  INTERROGACAO_POSTA,
  INTERROGACAO_TIRADA,
};

// What the rules report one act did. An act refused (off the board, the game
// over or paused, a flagged cell clicked, a chord whose flags do not match)
// changed nothing.
struct efeito_acto {
  int descobertas = 0;  // cells uncovered by it (the flood's and the chord's, all of them)
  marca_acto marca = MARCA_NENHUMA;
  bool minas_postas = false;  // it was the game's first uncovering: it laid the mines
  int fim = 0;                // the end it brought (a fim_de_jogo), or 0 (EM_JOGO)
  bool pista = false;         // a hint was taken
  bool mudou() const {
    return descobertas > 0 || marca != MARCA_NENHUMA || minas_postas || fim != 0;
  }
};
