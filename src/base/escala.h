// SPDX-License-Identifier: MIT
// How many times bigger the window is drawn (nearest neighbour, 1 to 4): the
// choice from the command line, the settings file and the desktop's own
// setting, kept within the screen. A pure computation (no Allegro, no X): the
// caller reads the inputs, so every case is testable without a display.
#pragma once

#include "disposicao.h"

namespace escala {

constexpr int ESCALA_MIN = 1, ESCALA_MAX = 4;
// Xft.dpi at scale 1 (the X server's and the desktops' common default).
constexpr double DPI_BASE = 96.0;

// Where a chosen scale came from, first to last in precedence.
enum origem_escala {
  ORIGEM_LINHA_COMANDOS,  // --scale N
  ORIGEM_DEFINICOES,      // escala=N in options.cfg
  ORIGEM_GDK_SCALE,       // the GDK_SCALE environment variable
  ORIGEM_XFT_DPI,         // the X resource Xft.dpi
  ORIGEM_OMISSAO,         // none of them: 1
};

struct entradas_escala {
  int linha_comandos;      // from --scale (1..4), 0 when not given
  int definicao;           // escala= of the settings; 0 (or anything outside 1..4): automatic
  const char *gdk_scale;   // the environment variable's text, NULL when unset
  const char *xft_dpi;     // the X resource's text, NULL when unset
  int janela_l, janela_a;  // the window at scale 1
  int ecra_l, ecra_a;      // the screen (or the part a window may take); <= 0: unknown
};

struct escolha_escala {
  int n;                 // the scale to draw at, 1..4
  int pedida;            // what the first source that had a value asked for (1..4)
  bool reduzida;         // n < pedida: the window would not have fitted the screen
  origem_escala origem;  // where `pedida` came from
};

// The scale: the first of --scale, the settings, GDK_SCALE (a session's explicit
// choice, so it goes before the resource), Xft.dpi (the nearest whole number to
// dpi / 96, halves up, at least 1) that has a usable value, else 1; capped at
// 4, then lowered to the largest scale at which the whole window fits the
// screen (never below 1). Texts are used only when they are a plain number:
// GDK_SCALE a whole number of at least 1 (larger than 4 counts as 4), Xft.dpi a
// decimal number above 0 and at most 9600 (no sign, exponent or extra text);
// anything else, and an empty text, counts as unset.
escolha_escala escolhe_escala(const entradas_escala &e);

// The cell side at which the window of a `colunas` x `linhas` board fits an
// `ecra_l` x `ecra_a` screen at scale 1, when the settings' own (`g.bloco`)
// does not: the largest from `g.bloco` down to `minimo` at which the whole
// window fits; `minimo` when not even it does (the panel, or a frame, too
// large); `g.bloco` itself when it fits, when it is `minimo` or less, or when
// the screen is unknown (either side <= 0).
int bloco_que_cabe(const disposicao::geometria &g, int colunas, int linhas, int ecra_l, int ecra_a,
                   int minimo);

// The scale the window is drawn at now (1 until a window is made): one value,
// set by the engine whenever it makes a window and read by everything that
// turns window pixels into the game's, so none keeps a copy of its own.
int atual();
void define_atual(int n);

// A window the player resized: the largest scale from 1 to `maximo` at which
// the whole `l` x `a` picture fits a `janela_l` x `janela_a` window (1 when
// not even scale 1 fits), and where the picture at scale `n` lies centred in
// it: its top-left corner, halves rounded down, never left of or above the
// window's own (a window too small shows the picture's top-left part).
int escala_que_cabe(int l, int a, int janela_l, int janela_a, int maximo);
void centra(int l, int a, int n, int janela_l, int janela_a, int *x, int *y);

// The game's pixel under window pixel `v` at scale `n` (n >= 1): v / n
// rounded down, also for a negative v (a pointer left of or above the window).
inline int pixel_reduzido(int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }

// The text of --scale's argument: on "1" to "4" stores the number in *n and
// returns NULL; otherwise returns the reason, for the command line to report
// ("must be a whole number from 1 to 4"), and leaves *n alone.
const char *le_argumento_escala(const char *texto, int *n);

// How a source is named to the player ("--scale", "escala in options.cfg",
// "GDK_SCALE", "Xft.dpi", "the default").
const char *nome_origem(origem_escala o);

}  // namespace escala
