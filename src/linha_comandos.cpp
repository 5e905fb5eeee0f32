/*
 * Turns the command line into the exit status the program must end with. Every argument is scanned
 * before anything is printed, so any unknown one fails with status 2 even beside --help. Only then
 * does help take precedence over version; with no arguments it returns -1 and the game starts.
 */
#include "linha_comandos.h"

#include <string.h>

#ifndef BRASTAVEL_VERSAO
#define BRASTAVEL_VERSAO "1.0"
#endif

namespace {

const char USO[] = "Usage: brastavel [--help | --version]\n";

const char AJUDA[] =
    "Brastavel, a mine-finding puzzle game.\n"
    "\n"
    "Uncover every cell of the grid that holds no mine. Left click uncovers a\n"
    "cell, right click flags it, both buttons on a number uncover its other\n"
    "neighbours, Ctrl or the middle button lights the covered cells, Shift starts\n"
    "a new game, Esc or Space quits.\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Settings and scores are kept in $XDG_DATA_HOME/brastavel (by default\n"
    "~/.local/share/brastavel) as options.cfg and highscores.dta.\n"
    "See brastavel(6).\n";

}  // namespace

int responde_linha_comandos(int argc, char **argv, FILE *saida, FILE *erros) {
  bool ajuda = false, versao = false;
  // Flags only record what was asked: "--version --help" prints the help alone, and "--help x"
  // prints nothing but the error.
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0) {
      ajuda = true;
    } else if (strcmp(argv[i], "--version") == 0) {
      versao = true;
    } else {
      // A leading dash tells a misspelt option from a stray word; both cases end with the same
      // usage line.
      if (argv[i][0] == '-')
        fprintf(erros, "brastavel: unknown option '%s'\n", argv[i]);
      else
        fprintf(erros, "brastavel: unexpected argument '%s'\n", argv[i]);
      fputs(USO, erros);
      return 2;
    }
  }
  if (ajuda) {
    fputs(USO, saida);
    fputs("\n", saida);
    fputs(AJUDA, saida);
    return 0;
  }
  if (versao) {
    fputs("brastavel " BRASTAVEL_VERSAO "\n", saida);
    return 0;
  }
  return -1;
}
