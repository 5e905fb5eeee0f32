// SPDX-License-Identifier: MIT
// The screen layout, in one place: every rectangle and anchor of the side panel,
// the options menu and the high-score screens, and the geometry of the cells and
// the frame. The shell's click tests, the engine's drawing, the artwork
// generator and the tests all read it, so a button is drawn exactly where it
// takes clicks. Pixels, window client coordinates, origin at the top left.
#pragma once

namespace disposicao {

// A rectangle of w x h pixels whose top-left pixel is (x, y).
struct zona {
  int x, y, w, h;
  constexpr int x1() const { return x + w - 1; }  // last column, inclusive
  constexpr int y1() const { return y + h - 1; }  // last row, inclusive
  constexpr bool contem(int px, int py) const {
    return px >= x && px <= x1() && py >= y && py <= y1();
  }
};

// A button: its id (what the shell's `mouse_over_botoes` answers) and its area,
// which is both where it takes clicks and where its picture is drawn.
struct botao_zona {
  int id;
  zona area;
};

// The id of the first button of `tabela` (`n` entries) holding (x, y), tested
// in table order; 0 for none.
constexpr int botao_em(const botao_zona *tabela, int n, int x, int y) {
  for (int i = 0; i < n; i++)
    if (tabela[i].area.contem(x, y)) return tabela[i].id;
  return 0;
}

// ---- the side panel ----

constexpr zona NOVO_JOGO = {5, 5, 228, 57};
constexpr zona OPCOES = {5, 62, 228, 25};
constexpr botao_zona BOTOES_PAINEL[] = {{1, NOVO_JOGO}, {2, OPCOES}};
constexpr int N_BOTOES_PAINEL = sizeof BOTOES_PAINEL / sizeof BOTOES_PAINEL[0];

// The clock: its background, and the places of the eight characters of
// "MM:SS:CC" (six digits, two separators) on one row.
constexpr zona RELOGIO = {4, 93, 232, 67};
constexpr int RELOGIO_Y = 100;
constexpr int RELOGIO_X[8] = {20, 51, 82, 88, 119, 150, 156, 187};

// The two counters, 0 flags still to place and 1 cells still to uncover: their
// background, the anchor where a normal-size last digit starts, and the
// multiplication sign before the number.
struct contador {
  zona fundo;
  int ancora_x;
  int sinal_x;
};
constexpr contador CONTADORES[2] = {{{4, 167, 117, 69}, 87, 57}, {{120, 167, 116, 69}, 202, 173}};
constexpr int CONTADOR_Y = 185;  // top of a normal-size digit
constexpr int SINAL_Y = 199;
// A four-digit number's digits: the small ones drawn at this size, so that four
// end where one normal digit does and start after the sign (either counter).
constexpr int CONTADOR_XS_W = 10, CONTADOR_XS_H = 17;

// ---- the options menu ----

// The two wide buttons, where the first version's interface has them: each
// takes clicks in its area, and its picture is cut from the menu's background
// (and lit) at its `_RECORTE`, one pixel up and to the left. The background
// draws each button where the two meet, so a click on any of its pixels works
// it (and one past its right or bottom edge too).
constexpr zona OP_VOLTAR = {10, 194, 221, 27};
constexpr zona OP_RECORDES = {10, 170, 221, 20};
constexpr zona OP_VOLTAR_RECORTE = {9, 193, 221, 27};
constexpr zona OP_RECORDES_RECORTE = {9, 169, 221, 20};
constexpr zona interseccao(const zona &a, const zona &b) {
  int x = a.x > b.x ? a.x : b.x, y = a.y > b.y ? a.y : b.y;
  int x1 = a.x1() < b.x1() ? a.x1() : b.x1(), y1 = a.y1() < b.y1() ? a.y1() : b.y1();
  return {x, y, x1 - x + 1, y1 - y + 1};
}
// The way to the statistics: a small button right of the title, apart from
// the other rows (its id 20, after the rows' ids).
constexpr zona OP_ESTATISTICAS = {188, 2, 46, 20};
constexpr int ID_OP_ESTATISTICAS = 20;
// The two rows of five choices: difficulty 0 to 4, then size 0 to 4, in the
// first version's columns: 44 pixels wide from x 10, the last 46. Each holds
// its marker (50 apart, below); the other rows of the menu use the same
// columns.
constexpr int FILA_DIFICULDADE_Y = 83, FILA_TAMANHO_Y = 136, FILA_A = 18;
constexpr zona coluna(int y, int k) {
  return k == 4 ? zona{186, y, 46, FILA_A} : zona{10 + 44 * k, y, 44, FILA_A};
}
// The no-guess toggle: a row of two choices, off then on, in the last two
// columns of the rows below, under the menu's title (its name to their left);
// the question marks' toggle, a row like it, under it. Both above the
// difficulty's title, clear of the first version's rows.
constexpr int FILA_SEM_PALPITES_Y = 29, COLUNA_SEM_PALPITES = 3;
constexpr int FILA_INTERROGACOES_Y = 47, COLUNA_INTERROGACOES = 3;
// The custom board: one more choice under the sizes, in their middle column,
// which opens its dialogue: its label and its marker's row, in the room the
// first version leaves between the sizes and High scores.
constexpr int FILA_PERSONALIZADO_Y = 154, COLUNA_PERSONALIZADO = 2;
constexpr zona OP_PERSONALIZADO = {
    coluna(FILA_PERSONALIZADO_Y, COLUNA_PERSONALIZADO).x, FILA_PERSONALIZADO_Y,
    coluna(FILA_PERSONALIZADO_Y, COLUNA_PERSONALIZADO).w, OP_RECORDES.y - FILA_PERSONALIZADO_Y};
constexpr botao_zona BOTOES_OPCOES[] = {
    {1, OP_VOLTAR},
    {2, OP_RECORDES},
    {3, coluna(FILA_DIFICULDADE_Y, 0)},
    {4, coluna(FILA_DIFICULDADE_Y, 1)},
    {5, coluna(FILA_DIFICULDADE_Y, 2)},
    {6, coluna(FILA_DIFICULDADE_Y, 3)},
    {7, coluna(FILA_DIFICULDADE_Y, 4)},
    {8, coluna(FILA_TAMANHO_Y, 0)},
    {9, coluna(FILA_TAMANHO_Y, 1)},
    {10, coluna(FILA_TAMANHO_Y, 2)},
    {11, coluna(FILA_TAMANHO_Y, 3)},
    {12, coluna(FILA_TAMANHO_Y, 4)},
    {13, coluna(FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES)},
    {14, coluna(FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES + 1)},
    {ID_OP_ESTATISTICAS, OP_ESTATISTICAS},
    {15, OP_PERSONALIZADO},
    {16, coluna(FILA_INTERROGACOES_Y, COLUNA_INTERROGACOES)},
    {17, coluna(FILA_INTERROGACOES_Y, COLUNA_INTERROGACOES + 1)},
};
constexpr int N_BOTOES_OPCOES = sizeof BOTOES_OPCOES / sizeof BOTOES_OPCOES[0];
// The marker of the chosen difficulty and size: x = 19 + 50 x index, on the
// row just under the labels (the engine clears that row across the panel).
// Its point, and the centre of the label above it, is MARCADOR_CENTRO further.
constexpr int MARCADOR_X0 = 19, MARCADOR_PASSO = 50, MARCADOR_CENTRO = 4;
constexpr int MARCADOR_DIFICULDADE_Y = 91, MARCADOR_TAMANHO_Y = 144;
constexpr int MARCADOR_SEM_PALPITES_Y = FILA_SEM_PALPITES_Y + 8;
constexpr int MARCADOR_PERSONALIZADO_Y = FILA_PERSONALIZADO_Y + 8;
constexpr int MARCADOR_INTERROGACOES_Y = FILA_INTERROGACOES_Y + 8;
// The keyboard's focus in the menu: its rows top to bottom, each a run of
// button ids left to right (a row of one for the wide buttons).
struct fila_foco {
  int primeiro, n;
};
constexpr fila_foco FILAS_FOCO[] = {{13, 2}, {16, 2}, {3, 5}, {8, 5}, {15, 1}, {2, 1}, {1, 1}};
constexpr int N_FILAS_FOCO = sizeof FILAS_FOCO / sizeof FILAS_FOCO[0];
// The focus frame's picture, drawn in four quarters from its corners so that
// it frames any area up to its size: a choice, a value, a dialogue's button.
constexpr int FOCO_W = 100, FOCO_H = 30;

// ---- the custom board's dialogue, over the options menu ----

constexpr zona PERSONALIZADO = {4, 14, 232, 212};
// Its three values, one row each: the name, then - , the value, +.
constexpr int PERS_FILA_Y[3] = {52, 82, 112}, PERS_FILA_A = 24;
constexpr int PERS_MENOS_X = 104, PERS_VALOR_X = 132, PERS_MAIS_X = 196;
constexpr int PERS_BOTAO_W = 26, PERS_VALOR_W = 60;
constexpr zona pers_menos(int k) {
  return {PERS_MENOS_X, PERS_FILA_Y[k], PERS_BOTAO_W, PERS_FILA_A};
}
constexpr zona pers_valor(int k) {
  return {PERS_VALOR_X, PERS_FILA_Y[k], PERS_VALOR_W, PERS_FILA_A};
}
constexpr zona pers_mais(int k) { return {PERS_MAIS_X, PERS_FILA_Y[k], PERS_BOTAO_W, PERS_FILA_A}; }
// The density, and the line that says why the board is refused.
constexpr int PERS_DENSIDADE_Y = 146, PERS_MOTIVO_Y = 162;
constexpr zona PERS_OK = {16, 184, 96, 28};
constexpr zona PERS_CANCELAR = {128, 184, 96, 28};
// Its buttons by id: 1 OK, 2 Cancel, 3 + 2k the - of value k, 4 + 2k its +.
constexpr botao_zona BOTOES_PERSONALIZADO[] = {
    {1, PERS_OK},       {2, PERS_CANCELAR}, {3, pers_menos(0)}, {4, pers_mais(0)},
    {5, pers_menos(1)}, {6, pers_mais(1)},  {7, pers_menos(2)}, {8, pers_mais(2)},
};
constexpr int N_BOTOES_PERSONALIZADO = sizeof BOTOES_PERSONALIZADO / sizeof BOTOES_PERSONALIZADO[0];
// The version number sits this far in from the window's bottom-right corner.
constexpr int VERSAO_MARGEM = 3;

// ---- the high-score screens ----

// The three initials, relative to the dialogue's top-left corner.
constexpr int INICIAIS_X[3] = {73, 111, 148};
constexpr int INICIAIS_Y = 75;
// Its OK button, relative to the dialogue's top-left corner too.
constexpr zona INICIAIS_OK = {88, 103, 60, 20};
// Left of OK, "TIME" over the time being ranked, in the library's font,
// centred on x INICIAIS_TEMPO_X from y INICIAIS_TEMPO_Y, a line every
// INICIAIS_TEMPO_PASSO: on a small window the dialogue lies over the clock.
constexpr int INICIAIS_TEMPO_X = 45, INICIAIS_TEMPO_Y = 105, INICIAIS_TEMPO_PASSO = 10;
// The table: heading and fifteen rows, from x 10.
constexpr int TABELA_X = 10, TABELA_CABECALHO_Y = 40, TABELA_Y = 52, TABELA_PASSO = 11;

// ---- the records: the statistics and a finished game's figures ----

// The statistics screen (over the panel, as the score tables): the current
// board's lines from the top of its paper, then the table of every board,
// ESTAT_LINHAS rows of it at a time, all from x ESTAT_X in an 8-pixel font.
constexpr int ESTAT_X = 8, ESTAT_CIMA_Y = 40, ESTAT_PASSO = 10;
constexpr int ESTAT_CABECALHO_Y = 122, ESTAT_TABELA_Y = 134, ESTAT_LINHAS = 8;
// A trouble with the statistics file is said under the paper, from this row.
constexpr int ESTAT_AVISO_Y = 227;
// A finished game's figures, on a plate over the panel's two buttons (the
// final board, the clock and the counters stay in view; the buttons still
// take clicks): one line of text every FIGURAS_PASSO pixels from FIGURAS_Y,
// the second column FIGURAS_COLUNA characters in.
constexpr zona FIGURAS = {4, 4, 230, 84};
constexpr int FIGURAS_X = 6, FIGURAS_Y = 6, FIGURAS_PASSO = 11, FIGURAS_COLUNA = 14;

// ---- notices on the panel ----

// A short notice shows for a while in place of the clock, on a picture of the
// clock's size (RELOGIO).
constexpr long long AVISO_NS = 2500000000LL;
// How long each note for the player stays in place of the clock: long enough
// to read two lines.
constexpr long long NOTA_NS = 4000000000LL;

// ---- cells and frame ----

// Floor division, so that a pixel left of or above the board maps to a
// negative cell rather than to cell 0.
constexpr int divide_chao(int a, int b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The board's geometry from the settings: P the panel's width, F the frame's,
// B a cell's side. The cells start at (P + F, F) inside a frame ring F wide.
struct geometria {
  int painel, moldura, bloco;
  // The column and row of the cell holding pixel (x, y); outside the board
  // they are out of its range (negative left of and above it).
  constexpr int coluna_em(int x) const { return divide_chao(x - painel - moldura, bloco); }
  constexpr int linha_em(int y) const { return divide_chao(y - moldura, bloco); }
  // (x, y) strictly inside the cells of a board of `colunas` x `linhas`: the
  // board's first pixel column and row count as outside, as the glow shows.
  constexpr bool sobre_celulas(int x, int y, int colunas, int linhas) const {
    return painel + moldura < x && x < painel + moldura + bloco * colunas && moldura < y &&
           y < moldura + bloco * linhas;
  }
  constexpr int x_celula(int coluna) const { return painel + moldura + coluna * bloco; }
  constexpr int y_celula(int linha) const { return moldura + linha * bloco; }
  constexpr int largura_janela(int colunas) const { return painel + 2 * moldura + colunas * bloco; }
  // As high as the panel or the framed board, whichever is higher.
  constexpr int altura_janela(int linhas) const {
    return painel > 2 * moldura + linhas * bloco ? painel : 2 * moldura + linhas * bloco;
  }
};

// The settings' defaults, which the artwork is drawn for.
constexpr geometria PADRAO = {240, 20, 20};

}  // namespace disposicao
