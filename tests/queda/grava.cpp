// SPDX-License-Identifier: MIT
// The game's saves and their readers, one call per run, for the crash test
// (queda.sh), which kills this program at every file-changing call of a
// save, then starts the game's next run (`recupera`) and reads what is left
// with the game's own readers.
//   grava opcoes N      the settings with n_colunas=N, n_linhas=N-1
//   grava pontuacoes    the score NEW-4-4-00:00:01 ranked into the table
//   grava jogo T        a game in progress of T milliseconds
//   grava pendente      a start storing the scores kept for later
//   grava estatisticas  a lost 8 x 9 game counted, taking its jogo.txt
//   grava estatisticas_pendente   a start counting the games kept for later
//   recupera            what a start does with what waits
//   le KIND             what the game's readers take from the files
// Works in the current folder.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "estatisticas.h"
#include "ficheiros.h"
#include "figuras.h"
#include "jogo_guardado.h"

namespace {

// An 8 x 9 Easy game, every cell covered, its 7 mines along the top.
jogo_guardado um_jogo(int tempo) {
  jogo_guardado j;
  j.colunas = 8;
  j.linhas = 9;
  j.tempo = tempo;
  j.celulas.assign(72, bloco{BLOCO_FECHADO, 0});
  for (int c = 0; c < 7; c++) j.celulas[static_cast<size_t>(c) * 9].valor = BOMBA;
  return j;
}

void mostra(const std::string &s) {
  for (unsigned char c : s) c >= ' ' && c < 127 ? putchar(c) : printf("\\x%02x", c);
  putchar('\n');
}

void regra(figuras_tabuleiro &f, const partida_terminada &p) { conta_partida(f, p); }

int grava(const char *tipo, const char *valor) {
  if (strcmp(tipo, "pendente") == 0) return guarda_pontuacoes_pendentes() == 2 ? 0 : 1;
  if (strcmp(tipo, "estatisticas_pendente") == 0) return conta_jogos_pendentes(regra) == 1 ? 0 : 1;
  if (strcmp(tipo, "estatisticas") == 0) {
    // As the game counts a lost game it kept: taking its own file.
    jogo_guardado antes;
    le_jogo_guardado(antes);
    figuras_tabuleiro f;
    std::string nota;
    jogo_terminado j{{8, 9, 7, false}, {false, false, 0, 0}};
    return conta_jogo(j, regra, caminho_jogo_proprio(), f, nota) == CONTADA ? 0 : 1;
  }
  if (strcmp(tipo, "opcoes") == 0) {
    ficheiros f;
    f.le_parametros();
    f.altera_n_colunas(atoi(valor));
    f.altera_n_linhas(atoi(valor) - 1);
    return f.grava_parametros() ? 0 : 1;
  }
  if (strcmp(tipo, "pontuacoes") == 0) {
    ficheiros f;
    return f.adicionar_hs(TABELA_NORMAL, "NEW", 4, 4, "00:00:01") >= 0 ? 0 : 1;
  }
  // As a continued game saves: over the file it was continued from.
  jogo_guardado antes;
  le_jogo_guardado(antes);
  return grava_jogo(um_jogo(atoi(valor))) ? 0 : 1;
}

int le(const char *tipo) {
  ficheiros f;
  if (strcmp(tipo, "opcoes") == 0) {
    f.le_parametros();
    printf("n_colunas=%d n_linhas=%d n_bombas=%d\n", f.ler_n_colunas(), f.ler_n_linhas(),
           f.ler_n_bombas());
  } else if (strcmp(tipo, "pontuacoes") == 0 || strcmp(tipo, "pendente") == 0) {
    linha_hs *t = f.high_scores();
    for (int i = 0; i < f.ler_max_hs(); i++) mostra(t[i]);
    printf("waiting: %zu\n", pendentes_de(caminho_utilizador(FICHEIRO_PONTUACOES)).size());
  } else if (strncmp(tipo, "estatisticas", 12) == 0) {
    tabela_estatisticas t;
    std::string nota;
    le_estatisticas(t, nota);
    const figuras_tabuleiro &e = t[{8, 9, 7, false}];
    printf("played=%lld won=%lld best=%lld waiting=%zu\n", e.jogadas, e.ganhas, e.melhor_tempo_ms,
           pendentes_de(caminho_utilizador(FICHEIRO_ESTATISTICAS)).size());
    jogo_guardado j;
    printf("continued: %s\n", le_jogo_guardado(j) == JOGO_GUARDADO_LIDO ? "yes" : "no");
  } else {
    jogo_guardado j;
    resultado_jogo_guardado r = le_jogo_guardado(j);
    printf(r == JOGO_GUARDADO_LIDO ? "tempo=%d\n" : "no game (%d)\n",
           r == JOGO_GUARDADO_LIDO ? j.tempo : static_cast<int>(r));
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && strcmp(argv[1], "le") == 0) return le(argv[2]);
  if (argc >= 2 && strcmp(argv[1], "recupera") == 0) {
    guarda_pontuacoes_pendentes();
    conta_jogos_pendentes(regra);
    return 0;
  }
  if (argc >= 3 && strcmp(argv[1], "grava") == 0) return grava(argv[2], argc > 3 ? argv[3] : "0");
  fprintf(stderr, "usage: grava recupera | le KIND | grava KIND [value]\n");
  return 2;
}
