// SPDX-License-Identifier: MIT
// The shell's well-known entry points. Each is a thin call into the room that
// owns its concern (concha_interna.h names them); the main loop's pass is
// here, as the order in which the rooms act on one frame.
#include "vorel7.h"

#include "concha_interna.h"
#include "entrada.h"
#include "janela_x11.h"
#include "pastas.h"

bool init() {
  if (!plataforma_inicia()) return false;
  // Input reaches the loops as events from here on, so that a game started
  // by the first version's calls alone (init, the close hook, the title,
  // mg.inicializa, inicia_jogo, the passes) has its dialogues typed into.
  plataforma_liga({recebe_rato, recebe_tecla, saida}, "Brastavel");
  return true;
}

void saida() {
  sair = 1;
  sair_op = 1;
}

int mouse_over_blocos() { return rato_sobre_celulas(); }
int mouse_over_botoes(int menu) { return botao_sob_rato(menu); }
void clique(int id) { clica_painel(id); }
void inicia_jogo() {
  // A game started by the first version's calls alone has not made the
  // player's folder: its window is up by now, so the folder is made here.
  if (!pasta_utilizador_pronta()) prepara_ficheiros_jogador();
  comeca_jogo_novo();
}
void menu_opcoes() { corre_menu_opcoes(); }
int nova_highscore() { return posicao_do_tempo(); }
int adiciona_highscore(int posicao) { return guarda_pontuacao(posicao); }
void mostrar_highscores() { mostra_tabela_pontuacoes(); }

void passo_ciclo() {
  le_entrada();
  vigia_pausa();
  if (concha.jogo.pausado()) {
    passo_em_pausa();
    return;
  }
  le_teclas();
  bool abre_opcoes = tecla_abre_opcoes();
  // Before the buttons: a release may open the options menu, whose passes
  // take keys of their own.
  bool tecla_agiu = teclas_do_tabuleiro();
  int coluna, linha;
  bool clicou = actos_do_rato(coluna, linha);
  if (abre_opcoes && !sair) corre_menu_opcoes();   // O: after this pass's keys and clicks
  if (clicou || tecla_agiu) mg.set_pista(-1, -1);  // the hint lasts until the player acts
  if (cursor_celula.mostrado) {                    // the glow shows where the keys act
    coluna = cursor_celula.coluna;
    linha = cursor_celula.linha;
  }
  desenha_passo(coluna, linha, clicou, tecla_agiu);
  fim_do_jogo(coluna, linha, clicou);
  desenha_figuras_passo();
  desenha_aviso_passo();
  apresenta(!relogio_a_correr() && vista.b == 0 && !tecla_do_ciclo_em_baixo() &&
            !aviso_a_mostrar());
}

// The notes of at least `importancia` not yet shown, the most important first.
static std::vector<notas::nota> notas_de(notas::peso importancia) {
  std::vector<notas::nota> v;
  for (const notas::nota &n : notas::toma())
    if (n.importancia >= importancia) v.push_back(n);
  return v;
}

int corre_jogo() {
  if (!init()) return 1;
  if (!arranca()) {
    // A player who started the game from the desktop's menu would see nothing.
    if (!concha.ciclo.janela_perdida) mostra_notas_e_espera(notas_de(notas::FATAL));
    return 1;
  }
  while (!sair) passo_ciclo();
  if (concha.ciclo.janela_perdida) return 1;
  guarda_jogo_em_curso(true);  // while the board still has its cells
  // A game left in progress that is not kept for the next start ends here.
  if (!mapa.get_continuar()) regista_partida_deixada();
  mapa.acaba();
  // What could not be kept is said before the window goes.
  mostra_notas_e_espera(notas_de(notas::PERDA));
  mg.liberta_mem_gui();
  return 0;
}
