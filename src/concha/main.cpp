// SPDX-License-Identifier: MIT
// The program: the command line answered and the folders settled before the
// board reads its settings, then the whole run.
#include <allegro.h>

#include <stdio.h>
#include <unistd.h>

#include "catalogos.h"
#include "pastas.h"
#include "vorel7.h"

// `--help` and `--version` touch no file: they end the program here, in the
// desktop's language (`idioma=` is the settings', read after them).
void antes_do_tabuleiro(int argc, char **argv) {
  escolhe_idioma("");
  int estado = responde_linha_comandos(argc, argv, stdout, stderr);
  if (estado < 0 && !define_pastas_jogo()) estado = 1;
  // The board reads its settings next, and says in this language what it
  // does not take.
  if (estado < 0) escolhe_idioma(idioma_definido());
  if (estado >= 0) {
    fflush(stdout);
    _exit(estado);
  }
}

int main() {
  if (gif_linha_comandos != NULL) return exporta_gif(repeticao_linha_comandos, gif_linha_comandos);
  if (repeticao_linha_comandos != NULL) return corre_repeticao(repeticao_linha_comandos);
  return corre_jogo();
}
END_OF_MAIN()
