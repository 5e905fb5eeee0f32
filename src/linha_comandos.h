// The game's command line: `--help` and `--version` answer and end the
// program; no argument starts the game; anything else is a usage error.
// No Allegro here: the answer is given before anything of the game is set up.
#pragma once

#include <stdio.h>

// Answers the command line `argv[1..argc-1]`: help or version on `saida`, an
// error with the usage line on `erros`. Returns the status the program must end
// with (0 after help or version, 2 after an error), or -1 when the game is to
// start (no arguments).
int responde_linha_comandos(int argc, char **argv, FILE *saida, FILE *erros);
