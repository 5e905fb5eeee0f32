// SPDX-License-Identifier: MIT
// The screens of the README's contact sheet, drawn by the game itself: the
// shell's main loop is stepped in memory with a scripted pointer, and the
// engine's back buffer is saved after each scene. A game in progress (a glowing
// cell, New game fading), a lost game (red frame), the initials dialogue over a
// won game (green frame), the options menu and the high-score table, each as a
// BMP in the output directory. The games are seeded, the clock is set by hand,
// so the sheet is the same on every run.
//
// Usage: BRASTAVEL_VOREL=<vorel directory> mostra_arte <output directory>
// (without BRASTAVEL_VOREL, the build's own artwork directory).
#include <allegro.h>

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "pastas.h"
#include "vorel7.h"

// ---- the board reads options.cfg while the program starts ----

// The global board is built before main and reads or creates FICHEIRO_OPCOES in
// the working directory, so the process moves into a scratch directory (with a
// link to the artwork) before any ordinary static object is constructed: no
// settings or scores of the source tree or of a player are read or written.
// Plain arrays: a std::string would be constructed (emptied) after this runs.
static char dir_processo[64];
static char dir_saida[PATH_MAX];
static void apaga_dir_processo() {
  std::error_code ec;
  std::filesystem::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  const char *vorel = getenv("BRASTAVEL_VOREL");
  if (vorel == NULL || vorel[0] == 0) vorel = BRASTAVEL_ARTE_DIR;
  char arte[PATH_MAX];
  if (realpath(vorel, arte) == NULL) {
    fprintf(stderr, "mostra_arte: no artwork directory %s\n", vorel);
    _exit(1);
  }
  // The output directory is resolved here too, while the start directory is
  // still the working one.
  if (getcwd(dir_saida, sizeof dir_saida) == NULL) _exit(1);
  char modelo[] = "/tmp/brastavel-mostra-arte-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) _exit(1);
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(arte, "vorel") != 0) _exit(1);
}

namespace {

// The middle of cell (c, r) on the screen, from the board's own geometry.
int cx(int c) { return mapa.get_geometria().x_celula(c) + mapa.get_tam_bloco() / 2; }
int cy(int r) { return mapa.get_geometria().y_celula(r) + mapa.get_tam_bloco() / 2; }
// Over the New game button, and over no button nor cell (between the options
// button and the clock).
const disposicao::zona &NOVO = disposicao::NOVO_JOGO;
const int NOVO_X = NOVO.x + NOVO.w / 2, NOVO_Y = NOVO.y + NOVO.h / 2;
const int LIVRE_X = 120, LIVRE_Y = disposicao::OPCOES.y1() + 3;

void passo(int x, int y, int b = 0) { passo_simulado(x, y, b); }

// Pressed in one pass, released in the next.
void clique(int x, int y, int botao) {
  passo(x, y, botao);
  passo(x, y, 0);
}

// Enough quiet passes for the counters and the glows to settle.
void acalma() {
  for (int i = 0; i < 40; i++) passo(LIVRE_X, LIVRE_Y);
}

bool dentro(int c, int r) {
  return c >= 0 && r >= 0 && c < mapa.get_n_colunas() && r < mapa.get_n_linhas();
}

bool fechada(int c, int r) { return dentro(c, r) && mapa.aberto(c, r) == BLOCO_FECHADO; }

// A covered cell without a mine and with none around it (a click opens a
// region), scanning from column `c0`; {-1, -1} when there is none.
std::pair<int, int> regiao_fechada(int c0) {
  int n = mapa.get_n_colunas();
  for (int k = 0; k < n; k++)
    for (int r = 0; r < mapa.get_n_linhas(); r++) {
      int c = (c0 + k) % n;
      if (fechada(c, r) && !mapa.existe_bomba(c, r) && mapa.valor_bloco(c, r) == 0) return {c, r};
    }
  return {-1, -1};
}

// A new game started with the New game button, seeded, first clicked at
// (c, r), then `regioes` more regions opened and up to `bandeiras` mines next
// to an uncovered cell flagged.
void joga(unsigned semente, int c, int r, int regioes, int bandeiras) {
  clique(NOVO_X, NOVO_Y, 1);
  srand(semente);
  clique(cx(c), cy(r), 1);
  for (int i = 0; i < regioes; i++) {
    auto l = regiao_fechada(i * 4);
    if (l.first >= 0) clique(cx(l.first), cy(l.second), 1);
  }
  for (int c2 = 0; c2 < mapa.get_n_colunas() && bandeiras > 0; c2++)
    for (int r2 = 0; r2 < mapa.get_n_linhas() && bandeiras > 0; r2++) {
      if (!fechada(c2, r2) || !mapa.existe_bomba(c2, r2)) continue;
      bool junto = false;
      for (int d = 0; d < 9; d++)
        junto |= dentro(c2 + d % 3 - 1, r2 + d / 3 - 1) &&
                 mapa.aberto(c2 + d % 3 - 1, r2 + d / 3 - 1) == BLOCO_ABERTO;
      if (junto && (c2 + r2) % 2 == 0) {
        clique(cx(c2), cy(r2), 2);
        bandeiras--;
      }
    }
}

// The first covered cell found with `mina` (with or without a mine).
std::pair<int, int> procura(bool mina) {
  for (int c = mapa.get_n_colunas() - 1; c >= 0; c--)
    for (int r = 0; r < mapa.get_n_linhas(); r++)
      if (fechada(c, r) && mapa.existe_bomba(c, r) == mina) return {c, r};
  return {-1, -1};
}

void grava(const std::string &dir, const char *nome) {
  std::string caminho = dir + "/" + nome;
  if (save_bmp(caminho.c_str(), mg.get_buffer(), NULL) != 0) {
    fprintf(stderr, "mostra_arte: cannot write %s\n", caminho.c_str());
    exit(1);
  }
}

void em_curso(const std::string &saida) {
  joga(11, 1, 5, 3, 6);
  tempo = 83456;
  acalma();
  // The pointer rests on New game, then moves onto a covered cell: the
  // button's glow has begun to fade.
  passo(NOVO_X, NOVO_Y);
  auto l = procura(false);
  passo(cx(l.first), cy(l.second));
  grava(saida, "1-jogo.bmp");
}

void perdido(const std::string &saida) {
  joga(23, 2, 6, 3, 3);
  tempo = 151230;
  auto errada = procura(false);  // a flag where no mine is, shown struck through
  clique(cx(errada.first), cy(errada.second), 2);
  auto m = procura(true);
  clique(cx(m.first), cy(m.second), 1);
  acalma();
  grava(saida, "2-perdido.bmp");
}

// A full table no game beats, so the win asks for no initials: the dialogue is
// drawn over the won game by hand instead of waiting for keys.
void tabela_imbativel() {
  FILE *f = fopen(FICHEIRO_PONTUACOES, "w");
  if (f == NULL) exit(1);
  for (int i = 0; i < 15; i++) fputs("TOP-4-4-00:00:00\n", f);
  fclose(f);
}

void ganho(const std::string &saida) {
  tabela_imbativel();
  joga(37, 6, 5, 2, 0);
  tempo = 83456;
  for (auto l = procura(false); l.first >= 0 && fim_jogo == 0; l = procura(false))
    clique(cx(l.first), cy(l.second), 1);
  if (fim_jogo != 2) {
    fprintf(stderr, "mostra_arte: the sample game was not won\n");
    exit(1);
  }
  acalma();
  mg.high_score_menu("AB_");
  grava(saida, "4-iniciais.bmp");
  remove(FICHEIRO_PONTUACOES);
}

// The menu as it is left with the pointer on High scores for two frames.
void opcoes(const std::string &saida) {
  bool premido = false;
  mouse_x = disposicao::OP_RECORDES.x + disposicao::OP_RECORDES.w / 2;
  mouse_y = disposicao::OP_RECORDES.y + disposicao::OP_RECORDES.h / 2;
  mouse_b = 0;
  for (int i = 0; i < 2; i++) {
    desenha = 1;
    passo_menu_opcoes(premido);
  }
  grava(saida, "3-opcoes.bmp");
}

void recordes(const std::string &saida) {
  linha_hs tabela[15];
  const char *linhas[] = {"ZEK-4-4-04:12:37", "ANA-4-3-03:05:11", "RUI-3-3-02:58:40",
                          "JMS-2-4-05:41:02", "BOB-3-2-01:49:66", "EVA-2-2-01:12:09",
                          "MAX-1-2-00:58:31", "LIA-2-0-00:21:75", "TOM-0-1-00:19:02"};
  for (size_t i = 0; i < sizeof linhas / sizeof *linhas; i++)
    tabela[i] = std::string(linhas[i]) + "\n";
  mg.show_high_scores(tabela, TABELA_NORMAL);
  grava(saida, "5-recordes.bmp");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: BRASTAVEL_VOREL=<vorel directory> %s <output directory>\n", argv[0]);
    return 2;
  }
  std::string saida = argv[1][0] == '/' ? argv[1] : std::string(dir_saida) + "/" + argv[1];
  set_uformat(U_UTF8);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || !mg.inicializa_em_memoria(&mapa)) {
    fprintf(stderr, "mostra_arte: cannot set the engine up in memory\n");
    return 1;
  }
  // 13 x 11 at Hard, the board the options screen then shows chosen. The
  // default 10 x 10 board already counts as that size, so another size is
  // played first for the board to be rebuilt at 13 x 11.
  mapa.set_tamanho_mapa(0);
  inicia_jogo();
  mapa.set_tamanho_mapa(1);
  mapa.set_dificuldade(2);
  inicia_jogo();
  em_curso(saida);
  perdido(saida);
  ganho(saida);
  opcoes(saida);
  recordes(saida);
  return 0;
}
END_OF_MAIN()
