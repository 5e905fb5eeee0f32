// SPDX-License-Identifier: MIT
// A game started by the first version's calls alone, in their order: the
// library, the close hook, the title, the engine, a new game, the first
// frame, then passes of the main loop until the quit flag. It defines no
// `antes_do_tabuleiro` and calls nothing the first version had not.
#include <allegro.h>

#include <stdlib.h>
#include <time.h>

#include "vorel7.h"

int main() {
  if (!init()) return 1;
  srand(static_cast<unsigned>(time(NULL)));
// The first version's name of the close-button hook, which the library keeps
// under a deprecation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  set_window_close_hook(saida);
#pragma GCC diagnostic pop
  set_window_title("Brastavel");
  if (!mg.inicializa(&mapa)) return 1;
  inicia_jogo();
  mg.desenha();
  set_display_switch_mode(SWITCH_BACKGROUND);
  sair = 0;
  fim_jogo = 0;
  esq_premido = dir_premido = false;
  tamanho_janela_antiga = mapa.get_tamanho_mapa();
  while (!sair) passo_ciclo();
  mapa.acaba();
  mg.liberta_mem_gui();
  return 0;
}
END_OF_MAIN()
