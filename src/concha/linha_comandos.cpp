// SPDX-License-Identifier: MIT
// The command line: --help (its key list from the key table), --version,
// --scale N, --replay FILE, --gif REPLAY OUT.gif, and the usage error. Answered before anything of
// the game is set up; it touches none of the shell's state, so it is tested on its own.
#include <stdio.h>
#include <string.h>

#include "escala.h"
#include "idioma.h"
#include "teclas.h"
#include "vorel7.h"

#ifndef BRASTAVEL_VERSAO
// Default version string printed by --version; a build that defines BRASTAVEL_VERSAO replaces it.
#define BRASTAVEL_VERSAO "1.0"
#endif

// Set before any static object is built (antes_do_tabuleiro): a plain int,
// outside the state object, which is built after it.
int escala_linha_comandos = 0;
// Replay path from --replay or --gif, pointing into argv; NULL when neither option was given.
const char *repeticao_linha_comandos = NULL;
// GIF output path, set only by --gif; stays NULL after --replay, which is how main tells watching
// from exporting.
const char *gif_linha_comandos = NULL;

static const char *const USO =
    N_("Usage: brastavel [-h | --help | -V | --version | --scale N | --replay FILE |\n"
       "                  --gif REPLAY OUT.gif]\n");

static const char *const AJUDA_JOGO =
    N_("Brastavel, a mine-finding puzzle game.\n"
       "\n"
       "Uncover every cell of the grid that holds no mine. Left click uncovers a\n"
       "cell, right click flags it, both buttons on a number uncover its other\n"
       "neighbours, the middle button lights the covered cells. The keys play by\n"
       "the same rules, on the cell cursor.\n"
       "\n"
       "Keys:\n");

static const char *const AJUDA_OPCOES =
    N_("\n"
       "Options:\n"
       "  -h, --help     print this help and exit\n"
       "  -V, --version  print the version and exit\n"
       "  --scale N      draw the window N times larger (N from 1 to 4), each pixel\n"
       "                 an N x N block; lowered when the window would not fit the\n"
       "                 screen\n"
       "  --replay FILE  watch a replay: the game played again on its own screens,\n"
       "                 the clock running (keys below)\n"
       "  --gif REPLAY OUT.gif\n"
       "                 write a replay as an animated GIF and exit; needs no display.\n"
       "                 A frame where the screen changes, each shown for the real\n"
       "                 time to the next act; pauses longer than a second are\n"
       "                 shortened to one second\n"
       "\n"
       "Without --scale, the scale is escala=N in options.cfg (0 or no line:\n"
       "automatic), else the desktop's own: GDK_SCALE, else the X resource Xft.dpi\n"
       "(N = Xft.dpi / 96, to the nearest whole number), else 1.\n"
       "\n"
       "The language is idioma=CODE in options.cfg (no line: the desktop's), else\n"
       "LANGUAGE, LC_ALL, LC_MESSAGES or LANG, else English.\n"
       "\n"
       "Settings and scores are kept in $XDG_DATA_HOME/brastavel (by default\n"
       "~/.local/share/brastavel) as options.cfg, highscores.dta and, for the\n"
       "no-guess mode, highscores_sp.dta; a game left in progress on quitting is\n"
       "kept there as jogo.txt and continued at the next start. Every finished game\n"
       "is kept as replays/last.replay there, and each board's best games (by time\n"
       "and by 3BV/s) beside it; R watches the last one. G and F12 save GIFs in\n"
       "$XDG_PICTURES_DIR, else ~/Pictures when it exists, else that folder.\n"
       "See brastavel(6).\n");

// Help goes out as the usage line, a blank line, the game text ending in "Keys:", the key list
// from escreve_teclas, then the options text.
static void escreve_ajuda(FILE *saida) {
  fputs(_(USO), saida);
  fputs("\n", saida);
  fputs(_(AJUDA_JOGO), saida);
  escreve_teclas(saida);
  fputs(_(AJUDA_OPCOES), saida);
}

// The value of --scale, "--scale N" or "--scale=N"; `i` moves past it.
// Returns false having said what is wrong.
static bool le_opcao_escala(int argc, char **argv, int &i, int *n, FILE *erros) {
  // Index 7 is just past "--scale". For "--scale=3" it is '=', so the text is "3". For "--scale 3"
  // it is the terminator, so the next argument is taken and `i` advances over it. For a final
  // "--scale" the text is NULL.
  const char *texto = argv[i][7] == '=' ? argv[i] + 8 : i + 1 < argc ? argv[++i] : NULL;
  if (texto == NULL) {
    fprintf(erros, "brastavel: %s\n", _("--scale needs a number from 1 to 4"));
    return false;
  }
  // Whether the text is a valid scale is left to escala::le_argumento_escala, which gives an error
  // text or NULL; only NULL means `n` was set.
  const char *erro = escala::le_argumento_escala(texto, n);
  if (erro != NULL)
    fprintf(erros, "brastavel: %s\n",
            idioma::formata(_("--scale '%s' must be a whole number from 1 to 4"), texto).c_str());
  return erro == NULL;
}

static bool e_opcao(const char *arg, const char *longa, const char *curta) {
  return strcmp(arg, longa) == 0 || strcmp(arg, curta) == 0;
}

// An argument the program does not take, said with the usage line.
static int erro_de_uso(const char *arg, FILE *erros) {
  // Text beginning with '-' is reported as an unknown option, any other as an unexpected argument;
  // NULL reports nothing, for callers that have already said what is wrong, and only the usage
  // line follows.
  if (arg != NULL && arg[0] == '-')
    fprintf(erros, "brastavel: %s\n", idioma::formata(_("unknown option '%s'"), arg).c_str());
  else if (arg != NULL)
    fprintf(erros, "brastavel: %s\n", idioma::formata(_("unexpected argument '%s'"), arg).c_str());
  fputs(_(USO), erros);
  // Usage errors end with status 2, apart from the 0 of help and version.
  return 2;
}

// Returns the exit status when the program should stop here (0 for help or version, 2 for a usage
// error), or -1 to go on with the three globals set. The whole line is checked before help or
// version is answered, so "--help --bogus" still ends with 2.
int responde_linha_comandos(int argc, char **argv, FILE *saida, FILE *erros) {
  bool ajuda = false, versao = false;
  int escala = 0;
  const char *repeticao = NULL, *gif = NULL;
  for (int i = 1; i < argc; i++) {
    if (e_opcao(argv[i], "--help", "-h")) {
      ajuda = true;
    } else if (e_opcao(argv[i], "--version", "-V")) {
      versao = true;
    } else if (strcmp(argv[i], "--scale") == 0 || strncmp(argv[i], "--scale=", 8) == 0) {
      if (!le_opcao_escala(argc, argv, i, &escala, erros)) return erro_de_uso(NULL, erros);
    } else if (strcmp(argv[i], "--replay") == 0 || strcmp(argv[i], "--gif") == 0) {
      // The third character tells --gif from --replay. --gif needs two more arguments: with argv
      // "brastavel --gif a.replay" (argc 3), i is 1 and 1+2 >= 3, so it fails.
      int precisa = argv[i][2] == 'g' ? 2 : 1;
      if (i + precisa >= argc) {
        fprintf(erros, "brastavel: %s\n",
                precisa == 2 ? _("--gif needs a replay file and a GIF file")
                             : _("--replay needs a replay file"));
        return erro_de_uso(NULL, erros);
      }
      // A later --replay or --gif replaces an earlier one, and a --replay after --gif clears the
      // GIF path.
      repeticao = argv[i + 1];
      gif = precisa == 2 ? argv[i + 2] : NULL;
      i += precisa;
    } else {
      return erro_de_uso(argv[i], erros);
    }
  }
  if (ajuda) escreve_ajuda(saida);
  // When both are asked for, help is printed and the version line is not.
  if (!ajuda && versao) fputs("brastavel " BRASTAVEL_VERSAO "\n", saida);
  if (ajuda || versao) return 0;
  // The globals are written only when the run goes on, so help, version and errors leave them as
  // they were.
  escala_linha_comandos = escala;
  repeticao_linha_comandos = repeticao;
  gif_linha_comandos = gif;
  return -1;
}
