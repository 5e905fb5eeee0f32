// SPDX-License-Identifier: MIT
// The main loop stepped pass by pass and the engine drawing into memory, with
// the generated artwork. The library runs without a system driver: the mouse,
// the keys, the frame tick and the clock are set by hand.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>  // _mouse_on: the pointer in the window

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "concha_interna.h"
#include "disposicao.h"
#include "estatisticas.h"
#include "idioma.h"
#include "jogo_guardado.h"
#include "sgif.h"
#include "pastas.h"
#include "reamostra.h"
#include "entrada.h"
#include "substituicao.h"
#include "vorel7.h"

using namespace disposicao;

// ---- the board reads options.cfg while the program starts ----

// The global board is built before main and reads or creates FICHEIRO_OPCOES in
// the working directory, so the process moves into a scratch directory (with
// the artwork) before any ordinary static object is constructed.
// A plain array: a std::string would be constructed (emptied) after this runs.
static char dir_processo[64];
static void apaga_dir_processo() {
  std::error_code ec;
  std::filesystem::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  char modelo[] = "/tmp/brastavel-teste-jogo-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) abort();
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(BRASTAVEL_ARTE_DIR, "vorel") != 0) abort();
}

// ---- the clock ----

// Passes in memory read the simulated clock, moved by hand here.
static bool relogio_corre() { return relogio_a_correr(); }
static void avanca_ms(long ms) { relogio_simulado_ns += ms * 1000000LL; }

// The shell as a start has it, the board read from FICHEIRO_OPCOES as the file
// is now; the clock simulated from 0.
static void estado_de_arranque() {
  reinicia_estado_concha();
  relogio_simulado_ns = 0;
}

// ---- helpers ----

class Ambiente : public ::testing::Environment {
 public:
  void SetUp() override {
    set_uformat(U_UTF8);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    ASSERT_TRUE(mg.inicializa_em_memoria(&mapa));
  }
};
static ::testing::Environment *const ambiente = ::testing::AddGlobalTestEnvironment(new Ambiente);

const int P = PADRAO.painel, F = PADRAO.moldura, B = PADRAO.bloco;
int cx(int c) { return P + F + c * B + B / 2; }
int cy(int r) { return F + r * B + B / 2; }

void passo(int x, int y, int b = 0) { passo_simulado(x, y, b); }

// Pressed in one pass, released in the next.
void clique(int x, int y, int botao) {
  passo(x, y, botao);
  passo(x, y, 0);
}

// The game's own pictures, loaded as the engine loads them.
BITMAP *imagem(const std::string &relativo) {
  std::string c = "vorel/" + relativo;
  BITMAP *b = c.size() > 4 && c.substr(c.size() - 4) == ".gif" ? load_gif(c.c_str(), NULL)
                                                               : load_bmp(c.c_str(), NULL);
  EXPECT_NE(b, nullptr) << c;
  return b;
}

// The picture is in the back buffer at (x, y), pixel for pixel. Each picture
// is loaded once for the whole run (the counter reader asks often).
::testing::AssertionResult mostra(const std::string &relativo, int x, int y) {
  // Never destroyed, so that the pictures stay reachable to the end.
  static auto *carregadas = new std::map<std::string, BITMAP *>;
  BITMAP *&img = (*carregadas)[relativo];
  if (img == NULL) img = imagem(relativo);
  if (img == NULL) return ::testing::AssertionFailure() << "no " << relativo;
  BITMAP *buf = mg.get_buffer();
  int diferentes = 0;
  for (int j = 0; j < img->h; j++)
    for (int i = 0; i < img->w; i++)
      if (getpixel(buf, x + i, y + j) != getpixel(img, i, j)) diferentes++;
  int w = img->w, h = img->h;
  if (diferentes == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << relativo << " at (" << x << ", " << y << "): " << diferentes << " of " << w * h
         << " pixels differ";
}

// A pointer picture of the test's own (11 x 17, hot spot (1, 1)) in place of
// the library's for as long as it lives, so a test knows every pixel drawn.
struct seta_de_teste {
  BITMAP *seta = create_bitmap(11, 17);
  BITMAP *antes = mouse_sprite;
  int fx = mouse_x_focus, fy = mouse_y_focus;
  seta_de_teste() {
    clear_to_color(seta, bitmap_mask_color(seta));
    for (int y = 0; y < 17; y++)
      hline(seta, 0, y, y * 10 / 16, y % 3 ? makecol(0, 0, 0) : makecol(255, 255, 255));
    mouse_sprite = seta;
    mouse_x_focus = 1;
    mouse_y_focus = 1;
  }
  ~seta_de_teste() {
    mouse_sprite = antes;
    mouse_x_focus = fx;
    mouse_y_focus = fy;
    destroy_bitmap(seta);
  }
};

class Jogo : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
    mouse_x = mouse_y = mouse_b = 0;
    // The default 10 x 10 board, as a first start builds it: a size picked in
    // the menu would give that size's own board, and no size is 10 x 10.
    remove(FICHEIRO_OPCOES);
    // Every test's passes keep its game in a file: none is left for the next.
    for (int n = 1; n <= MAX_LUGARES_JOGO; n++) remove(nome_lugar_jogo(n).c_str());
    estado_de_arranque();
    inicia_jogo();
    tamanho_janela_antiga = mapa.get_tamanho_mapa();
    mg.redimensiona_janela();
    srand(7);
  }
  // A cell holding a mine, or one without, once the mines are placed.
  static std::pair<int, int> procura(bool mina) {
    for (int c = 0; c < mapa.get_n_colunas(); c++)
      for (int r = 0; r < mapa.get_n_linhas(); r++)
        if (mapa.existe_bomba(c, r) == mina && mapa.aberto(c, r) == 0) return {c, r};
    return {-1, -1};
  }
};

// ---- the main loop ----

TEST_F(Jogo, FirstLeftClickPlacesMinesAwayFromTheCellStartsTheClockAndUncovers) {
  EXPECT_FALSE(relogio_corre());
  clique(cx(3), cy(4), 1);
  EXPECT_TRUE(primeiro_click);
  EXPECT_TRUE(relogio_corre());
  EXPECT_FALSE(mapa.existe_bomba(3, 4));
  EXPECT_EQ(mapa.aberto(3, 4), BLOCO_ABERTO);
  EXPECT_EQ(fim_jogo, 0);
  int bombas = 0;
  for (int c = 0; c < 10; c++)
    for (int r = 0; r < 10; r++) bombas += mapa.existe_bomba(c, r);
  EXPECT_EQ(bombas, mapa.get_bombas_total());
}

TEST_F(Jogo, FlagsBeforeTheFirstClickDoNotStartTheClockAndAFlaggedFirstCellStaysCovered) {
  clique(cx(2), cy(2), 2);
  EXPECT_TRUE(mapa.protegido(2, 2));
  EXPECT_EQ(mapa.get_n_bandeiras(), 13);
  EXPECT_FALSE(relogio_corre());
  clique(cx(2), cy(2), 1);  // places the mines, leaves the flag alone
  EXPECT_TRUE(relogio_corre());
  EXPECT_TRUE(mapa.protegido(2, 2));
  clique(cx(2), cy(2), 2);
  EXPECT_FALSE(mapa.protegido(2, 2));
  EXPECT_EQ(mapa.get_n_bandeiras(), 14);
}

TEST_F(Jogo, WithNoFlagLeftARightClickOnlyRemovesFlags) {
  mapa.set_n_bandeiras(1);
  clique(cx(0), cy(0), 2);
  clique(cx(1), cy(0), 2);
  EXPECT_TRUE(mapa.protegido(0, 0));
  EXPECT_EQ(mapa.aberto(1, 0), BLOCO_FECHADO);
  clique(cx(0), cy(0), 2);
  EXPECT_FALSE(mapa.protegido(0, 0));
}

TEST_F(Jogo, UncoveringAMineLosesStopsTheClockShowsTheMinesAndTintsTheFrameRed) {
  clique(cx(0), cy(0), 1);
  auto m = procura(true);
  ASSERT_GE(m.first, 0);
  clique(cx(m.first), cy(m.second), 1);
  EXPECT_EQ(fim_jogo, 1);
  EXPECT_FALSE(relogio_corre());
  EXPECT_EQ(mg.get_cor_moldura(), -1);
  for (int c = 0; c < 10; c++)
    for (int r = 0; r < 10; r++)
      if (mapa.existe_bomba(c, r)) {
        EXPECT_EQ(mapa.aberto(c, r), BLOCO_ABERTO);
      }
  // After the end, clicks neither uncover nor flag.
  auto livre = procura(false);
  clique(cx(livre.first), cy(livre.second), 1);
  clique(cx(livre.first), cy(livre.second), 2);
  EXPECT_EQ(mapa.aberto(livre.first, livre.second), BLOCO_FECHADO);
  // A new game brings the plain frame back.
  simula_tecla(KEY_LSHIFT, true);
  simula_tecla(KEY_LSHIFT, false);
  for (int i = 0; i < 3; i++) passo(0, 0);
  EXPECT_EQ(fim_jogo, 0);
  EXPECT_EQ(mg.get_cor_moldura(), 0);
}

// A full high-score table that every game of this board beats none of, so a
// win asks for no initials.
static std::string tabela_imbativel() {
  std::string t;
  for (int i = 0; i < 15; i++) t += "TOP-4-4-00:00:00\n";
  FILE *f = fopen(FICHEIRO_PONTUACOES, "w");
  fputs(t.c_str(), f);
  fclose(f);
  return t;
}

static std::string le_ficheiro(const char *nome) {
  std::string s;
  FILE *f = fopen(nome, "r");
  if (f == NULL) return s;
  for (int c; (c = fgetc(f)) != EOF;) s += static_cast<char>(c);
  fclose(f);
  return s;
}

TEST_F(Jogo, WinningOnTheLastCellTintsTheFrameGreenAndMarksTheWinHandled) {
  std::string tabela = tabela_imbativel();
  clique(cx(5), cy(5), 1);
  for (auto l = procura(false); l.first >= 0 && fim_jogo == 0; l = procura(false))
    clique(cx(l.first), cy(l.second), 1);
  EXPECT_EQ(fim_jogo, 2);
  EXPECT_TRUE(high_score_guardada);
  EXPECT_FALSE(relogio_corre());
  EXPECT_EQ(mg.get_cor_moldura(), 1);
  EXPECT_EQ(mapa.get_n_bandeiras(), 0);
  EXPECT_EQ(le_ficheiro(FICHEIRO_PONTUACOES), tabela) << "ranks below a full table: no change";
  remove(FICHEIRO_PONTUACOES);
}

// ---- high scores ----

TEST_F(Jogo, ARankedResultCarriesTheIndexesOfTheGamePlayed) {
  // Played at difficulty 1 on size 1 (sum 2); the options chose 4 and 4 since.
  FILE *f = fopen(FICHEIRO_PONTUACOES, "w");
  fputs("AAA-2-1-00:00:00\nBBB-1-1-00:05:00\n", f);
  fclose(f);
  mapa.set_dificuldade(4);
  mapa.set_tamanho_mapa(4);
  tempo = 1000;
  EXPECT_EQ(nova_highscore(), 1) << "sum 2: after the sum-3 line, ahead of a slower sum-2 one";
  tempo = 0;
  remove(FICHEIRO_PONTUACOES);
}

// ---- the options menu ----

class Menu : public Jogo {
 protected:
  // A point over Back.
  static constexpr int VOLTAR_X = OP_VOLTAR.x + OP_VOLTAR.w / 2, VOLTAR_Y = OP_VOLTAR.y + 5;
  // One menu pass with the pointer at (x, y) and the buttons `b` held.
  void passo_menu(int x, int y, int b = 0) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = b;
    desenha = 1;
    passo_menu_opcoes(premido);
  }
  void SetUp() override {
    Jogo::SetUp();
    sair_op = 0;
    premido = false;
  }
  bool premido = false;
};

TEST_F(Menu, DifficultyAndSizeAreTakenWhileAButtonIsHeldAlongTheRow) {
  int colunas = mapa.get_n_colunas();
  passo_menu(30, 90, 1);
  EXPECT_EQ(mapa.get_dificuldade(), 0);
  for (int x : {60, 100, 150}) passo_menu(x, 90, 1);
  EXPECT_EQ(mapa.get_dificuldade(), 3);
  passo_menu(150, 90, 0);
  EXPECT_EQ(mapa.get_dificuldade(), 3) << "the last one under the pointer stays";
  passo_menu(231, 140, 4);  // the middle button selects too
  EXPECT_EQ(mapa.get_tamanho_mapa(), 4);
  passo_menu(120, 140, 0);  // moving without a button changes nothing
  EXPECT_EQ(mapa.get_tamanho_mapa(), 4);
  EXPECT_EQ(mapa.get_n_colunas(), colunas) << "the board waits for a new game";
  EXPECT_EQ(sair_op, 0);
}

// The arrows' focus: along a row it stops at the ends; up and down it goes
// to the nearest choice of the next row, round from the last row to the first.
TEST(FocoOpcoes, ArrowsWalkTheRowsToTheNearestChoice) {
  const struct {
    int foco, tecla, depois;
  } casos[] = {
      {0, KEY_DOWN, 13},  {0, KEY_LEFT, 13},  // the first arrow shows it, top left
      {13, KEY_LEFT, 13}, {13, KEY_RIGHT, 14}, {14, KEY_RIGHT, 14},
      {13, KEY_DOWN, 16}, {14, KEY_DOWN, 17},  {16, KEY_UP, 13},  // the two toggles
      {16, KEY_DOWN, 6},  {17, KEY_DOWN, 7},                      // OFF (column 3) over Expert
      {6, KEY_UP, 16},    {3, KEY_UP, 16},                        // Easy: the nearest, OFF
      {3, KEY_DOWN, 8},   {10, KEY_DOWN, 15},                     // 16x14 over CUSTOM
      {8, KEY_DOWN, 15},  {15, KEY_DOWN, 2},   {15, KEY_UP, 10},
      {2, KEY_DOWN, 1},   {1, KEY_DOWN, 13},  // round to the top
      {13, KEY_UP, 1},    {1, KEY_UP, 2},      {2, KEY_UP, 15},
  };
  for (const auto &c : casos)
    EXPECT_EQ(move_foco_opcoes(c.foco, c.tecla), c.depois) << c.foco << " " << c.tecla;
}

TEST_F(Menu, EnterWorksTheFocusAndEscLeaves) {
  int foco = 0;  // lasts across the passes, as in the menu's own loop
  auto passos = [&] {
    mouse_x = 300, mouse_y = 10, mouse_b = 0;
    for (int i = 0; i < 12; i++) {
      desenha = 1;
      passo_menu_opcoes(premido, foco);
    }
  };
  mapa.set_dificuldade(1);
  // No-guess OFF, question marks OFF, Expert, Insane, picked.
  for (int k : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ENTER}) {
    simula_tecla(k, true);
    simula_tecla(k, false);
  }
  passos();
  EXPECT_EQ(foco, 7);
  EXPECT_EQ(mapa.get_dificuldade(), 4);
  EXPECT_EQ(sair_op, 0);
  simula_tecla(KEY_ESC, true);
  simula_tecla(KEY_ESC, false);
  passos();
  EXPECT_EQ(sair_op, 1);
  sair_op = 0;
  concha.ciclo.sair_retido = false;
  mapa.set_dificuldade(1);
}

TEST_F(Menu, BackLeavesOnlyOnAReleaseOverIt) {
  passo_menu(VOLTAR_X, VOLTAR_Y, 1);
  passo_menu(120, 20, 0);  // pressed over Back, released elsewhere
  EXPECT_EQ(sair_op, 0);
  passo_menu(120, 20, 2);  // pressed elsewhere, released over Back
  passo_menu(VOLTAR_X, VOLTAR_Y, 0);
  EXPECT_EQ(sair_op, 1);
  sair_op = 0;
  passo_menu(VOLTAR_X, VOLTAR_Y, 4);  // the middle button cannot work Back
  passo_menu(VOLTAR_X, VOLTAR_Y, 0);
  EXPECT_EQ(sair_op, 0);
}

TEST_F(Menu, MarkersFollowTheBoardAndBackGlowsWhileUnderThePointer) {
  mapa.set_dificuldade(4);
  mapa.set_tamanho_mapa(0);
  passo_menu(VOLTAR_X, VOLTAR_Y);
  EXPECT_TRUE(mostra("gui/icones/icone_seta_opcoes.gif", 219, 91));
  EXPECT_TRUE(mostra("gui/icones/icone_seta_opcoes.gif", 19, 144));
  EXPECT_TRUE(mostra("gui/options_bg_en.gif", 0, 0) == false) << "Back is lit";
  passo_menu(VOLTAR_X, VOLTAR_Y);
  for (int i = 0; i < 10; i++) passo_menu(300, 10);
  BITMAP *fundo = imagem("gui/options_bg_en.gif");
  BITMAP *buf = mg.get_buffer();
  int diferentes = 0;
  const zona &v = OP_VOLTAR;
  for (int y = v.y; y <= v.y1(); y++)
    for (int x = v.x; x <= v.x1(); x++) diferentes += getpixel(buf, x, y) != getpixel(fundo, x, y);
  EXPECT_EQ(diferentes, 0) << "no glow ten frames after the pointer left";
  destroy_bitmap(fundo);
  mg.reinicia_anims();
}

TEST_F(Menu, TheNoGuessToggleIsTakenWhileHeldAndShapesTheNextGame) {
  const zona off = coluna(FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES),
             on = coluna(FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES + 1);
  ASSERT_EQ(mapa.get_sem_palpites(), 0);
  passo_menu(on.x + 5, on.y + 5, 1);
  EXPECT_EQ(mapa.get_sem_palpites(), 1);
  passo_menu(on.x + 5, on.y + 5, 0);
  const int seta_y = MARCADOR_SEM_PALPITES_Y;
  EXPECT_TRUE(mostra("gui/icones/icone_seta_opcoes.gif",
                     MARCADOR_X0 + MARCADOR_PASSO * (COLUNA_SEM_PALPITES + 1), seta_y));
  EXPECT_FALSE(jogo.estado.sem_palpites) << "the game in play keeps its mode";
  passo_menu(off.x + 5, off.y + 5, 1);
  passo_menu(off.x + 5, off.y + 5, 0);
  EXPECT_EQ(mapa.get_sem_palpites(), 0);
  EXPECT_TRUE(mostra("gui/icones/icone_seta_opcoes.gif",
                     MARCADOR_X0 + MARCADOR_PASSO * COLUNA_SEM_PALPITES, seta_y));
  mapa.set_sem_palpites(1);
  inicia_jogo();
  EXPECT_TRUE(jogo.estado.sem_palpites);
  mapa.set_sem_palpites(0);
  inicia_jogo();
}

// ---- the no-guess mode and the hint ----

// One press of the H key, with the pointer at (x, y).
static void tecla_h(int x, int y) {
  simula_tecla(KEY_H, true);
  simula_tecla(KEY_H, false);
  passo(x, y);
}

// The covered or flagged cell the hint lights: at full light on yellow, less
// the one frame drawn since; (-1, -1) for none.
static std::pair<int, int> celula_da_pista() {
  std::pair<int, int> achada = {-1, -1};
  for (int c = 0; c < mapa.get_n_colunas(); c++)
    for (int r = 0; r < mapa.get_n_linhas(); r++)
      if (mapa.aberto(c, r) != BLOCO_ABERTO && mg.anim_bloco(c, r).tipo == 1 &&
          mg.anim_bloco(c, r).nivel >= 90) {
        EXPECT_EQ(achada.first, -1) << "a second lit cell";
        achada = {c, r};
      }
  return achada;
}

// A no-guess game played through the main loop by the hint alone: every cell
// it lights is free, and it lights one until the game is won; the won game,
// helped, asks for no initials and stores nothing, and the panel says why.
TEST_F(Jogo, ANoGuessGameIsWonByFollowingTheHintAndIsNotRanked) {
  // A table no game beats, so that a ranking wrongly tried would not wait for
  // initials here: the panel's notice tells the game was not ranked.
  std::string cheia;
  for (int i = 0; i < 15; i++) cheia += "TOP-4-4-00:00:00\n";
  FILE *f = fopen(FICHEIRO_PONTUACOES_SP, "w");
  fputs(cheia.c_str(), f);
  fclose(f);
  mapa.set_sem_palpites(1);
  mapa.set_tamanho_mapa(0);
  mapa.set_dificuldade(4);
  inicia_jogo();
  ASSERT_TRUE(jogo.estado.sem_palpites);
  tecla_h(cx(7), cy(8));
  EXPECT_TRUE(mostra("gui/aviso_qualquer.gif", RELOGIO.x, RELOGIO.y)) << "before the first click";
  EXPECT_FALSE(jogo.estado.pista_usada);
  clique(cx(7), cy(8), 1);
  ASSERT_EQ(mapa.valor_bloco(7, 8), 0) << "the first click opens an area";
  for (int vezes = 0; fim_jogo == EM_JOGO && vezes < 72; vezes++) {
    tecla_h(cx(7), cy(8));
    auto c = celula_da_pista();
    ASSERT_GE(c.first, 0) << "no cell lit";
    ASSERT_FALSE(mapa.existe_bomba(c.first, c.second));
    clique(cx(c.first), cy(c.second), 1);
    EXPECT_EQ(celula_da_pista().first, -1) << "the click drops the hint";
  }
  EXPECT_EQ(fim_jogo, GANHO);
  EXPECT_TRUE(jogo.estado.pista_usada);
  EXPECT_TRUE(mostra("gui/aviso_nao_classificada.gif", RELOGIO.x, RELOGIO.y));
  EXPECT_EQ(le_ficheiro(FICHEIRO_PONTUACOES_SP), cheia);
  EXPECT_EQ(le_ficheiro(FICHEIRO_PONTUACOES), "");
  avanca_ms(AVISO_NS / 1000000);
  passo(cx(7), cy(8));
  EXPECT_FALSE(mostra("gui/aviso_nao_classificada.gif", RELOGIO.x, RELOGIO.y)) << "for a while";
  remove(FICHEIRO_PONTUACOES_SP);
  mapa.set_sem_palpites(0);
}

// In an ordinary game the hint may find no proven cell: the panel says a
// guess is needed, and the game is unranked all the same.
TEST_F(Jogo, AHintWithNoProvenCellSaysAGuessIsNeeded) {
  // 2 x 2 with one mine: the first click shows 1, and the mine may be under
  // any of the three other cells.
  FILE *f = fopen(FICHEIRO_OPCOES, "w");
  fputs("n_colunas=2\nn_linhas=2\nn_bombas=1\n", f);
  fclose(f);
  estado_de_arranque();
  inicia_jogo();
  mg.redimensiona_janela();
  clique(cx(0), cy(0), 1);
  ASSERT_EQ(mapa.valor_bloco(0, 0), 1);
  tecla_h(cx(0), cy(0));
  EXPECT_EQ(celula_da_pista().first, -1);
  EXPECT_TRUE(mostra("gui/aviso_sem_pista.gif", RELOGIO.x, RELOGIO.y));
  EXPECT_TRUE(jogo.estado.pista_usada);
  remove(FICHEIRO_OPCOES);
}

// A no-guess board too small to be proven is dealt at random when first
// uncovered, by the mouse or by Enter alike: the game is then an ordinary
// one, and the panel says so. A new game (a Shift tapped after) clears the notice.
TEST_F(Jogo, ANoGuessBoardThatCannotBeDealtBecomesAnOrdinaryGameAndSaysSo) {
  struct {
    const char *nome;
    std::vector<int> teclas;  // each tapped, in order; none: a left click
    bool novo_depois;
  } casos[] = {
      {"left click", {}, false},
      {"Enter", {KEY_ENTER}, false},
      {"Enter, then Shift", {KEY_ENTER, KEY_LSHIFT}, true},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nome);
    FILE *f = fopen(FICHEIRO_OPCOES, "w");
    fputs("n_colunas=2\nn_linhas=2\nn_bombas=1\nsem_palpites=1\n", f);
    fclose(f);
    estado_de_arranque();
    inicia_jogo();
    mg.redimensiona_janela();
    ASSERT_TRUE(jogo.estado.sem_palpites);
    for (int t : k.teclas) {
      simula_tecla(t, true);
      simula_tecla(t, false);
    }
    if (k.teclas.empty()) clique(cx(0), cy(0), 1);
    for (int i = 0; i < 4; i++) passo(cx(0), cy(0));
    EXPECT_EQ(jogo.estado.sem_palpites, k.novo_depois) << "no proven board: an ordinary game";
    EXPECT_EQ(static_cast<bool>(mostra("gui/aviso_sem_tabuleiro.gif", RELOGIO.x, RELOGIO.y)),
              !k.novo_depois);
    if (k.novo_depois) continue;
    EXPECT_TRUE(minas_postas);
    EXPECT_FALSE(mapa.existe_bomba(0, 0));
    EXPECT_EQ(mapa.get_bombas_total(), 1);
  }
  remove(FICHEIRO_OPCOES);
}

// The reset puts back every part of the shell a start has fresh, and reads
// the board from the settings file again.
TEST_F(Jogo, ResettingTheShellGivesAFreshStart) {
  clique(cx(3), cy(4), 1);
  sair = sair_op = desenha = 1;
  esq_premido = dir_premido = true;
  fluxo_pontuacao_feito = true;
  cursor_celula.coluna = 5;
  cursor_celula.mostrado = true;
  FILE *f = fopen(FICHEIRO_OPCOES, "w");
  fputs("n_colunas=7\nn_linhas=6\n", f);
  fclose(f);
  reinicia_estado_concha();
  EXPECT_EQ(mapa.get_n_colunas(), 7);
  EXPECT_EQ(mapa.get_n_linhas(), 6);
  EXPECT_FALSE(minas_postas);
  EXPECT_EQ(tempo, 0);
  EXPECT_EQ(sair + sair_op + desenha, 0);
  EXPECT_FALSE(esq_premido || dir_premido);
  EXPECT_FALSE(fluxo_pontuacao_feito);
  EXPECT_EQ(cursor_celula.coluna, 0);
  EXPECT_FALSE(cursor_celula.mostrado);
  EXPECT_LT(relogio_simulado_ns, 0) << "the clock is the monotonic one again";
  remove(FICHEIRO_OPCOES);
}

// ---- the high-score screens ----

static int cor_na_linha(int y, int cor) {
  BITMAP *buf = mg.get_buffer();
  int n = 0;
  for (int j = y; j < y + 8; j++)
    for (int x = 10; x < 240; x++) n += getpixel(buf, x, j) == cor;
  return n;
}

TEST_F(Jogo, TheTableShowsFilledEntriesInTheirRowsAndColours) {
  linha_hs tabela[15];
  tabela[0] = "ABC-2-1-01:23:45\n";
  tabela[2] = "X\n";  // short: shown as it is, never read past its end
  tabela[14] = "ZZZ-0-0-00:00:01";
  mg.show_high_scores(tabela, TABELA_NORMAL);
  EXPECT_GT(cor_na_linha(40, makecol(135, 99, 31)), 0) << "heading";
  EXPECT_GT(cor_na_linha(52, makecol(50, 160, 50)), 0) << "row 0";
  EXPECT_EQ(cor_na_linha(63, makecol(60, 152, 50)), 0) << "row 1 blank";
  EXPECT_GT(cor_na_linha(74, makecol(70, 144, 50)), 0) << "row 2";
  EXPECT_GT(cor_na_linha(206, makecol(190, 48, 50)), 0) << "row 14";
  mg.show_high_scores(NULL);
  EXPECT_TRUE(mostra("gui/high_scores_back.gif", 0, 0)) << "a null table: the background alone";
}

TEST_F(Jogo, TheInitialsDialogueIsCentredAndShowsUnderscoresForUntypedPlaces) {
  BITMAP *d = imagem("gui/high_scores_inserir_iniciais.gif");
  BITMAP *buf = mg.get_buffer();
  int esq = buf->w / 2 - d->w / 2, topo = buf->h / 2 - d->h / 2;
  auto lugar = [&](int i) {  // the pixels of place i, as a string
    std::string s;
    const int xs[3] = {73, 111, 148};
    for (int y = topo + 75; y < topo + 75 + 20; y++)
      for (int x = esq + xs[i]; x < esq + xs[i] + 20; x++)
        s += std::to_string(getpixel(buf, x, y)) + ",";
    return s;
  };
  mg.high_score_menu("A__");
  std::string a = lugar(0), sub1 = lugar(1), sub2 = lugar(2);
  EXPECT_EQ(sub1, sub2) << "both untyped places show the same '_'";
  mg.high_score_menu("AB_");
  EXPECT_EQ(lugar(0), a);
  EXPECT_NE(lugar(1), sub1);
  EXPECT_EQ(lugar(2), sub2);
  EXPECT_EQ(getpixel(buf, esq, topo), getpixel(d, 0, 0));
  EXPECT_EQ(getpixel(buf, esq + d->w - 1, topo + d->h - 1), getpixel(d, d->w - 1, d->h - 1));
  destroy_bitmap(d);
}

// Left of OK the dialogue shows, whole, the time the clock was drawn at (the
// one ranked): on a small window the dialogue lies over the panel's clock.
TEST_F(Jogo, TheInitialsDialogueShowsTheTimeItRanks) {
  BITMAP *buf = mg.get_buffer();
  const recursos::imagem &d = recursos::IMAGENS[recursos::IMG_HS_INICIAIS];
  int esq = buf->w / 2 - d.w / 2, topo = buf->h / 2 - d.h / 2;
  const int tinta = makecol(72, 58, 46);
  for (int t : {83456, 3599990}) {
    char texto[9];
    texto_relogio(t, texto);
    SCOPED_TRACE(texto);
    mg.actualiza_relogio(t);
    mg.high_score_menu("ABC");
    const int w = text_length(font, texto), h = text_height(font);
    BITMAP *molde = create_bitmap(w, h);
    clear_to_color(molde, 0);
    textout_ex(molde, font, texto, 0, 0, 1, -1);
    int x0 = esq + INICIAIS_TEMPO_X - w / 2, y0 = topo + INICIAIS_TEMPO_Y + INICIAIS_TEMPO_PASSO;
    int erradas = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        erradas += (getpixel(molde, x, y) != 0) != (getpixel(buf, x0 + x, y0 + y) == tinta);
    destroy_bitmap(molde);
    EXPECT_EQ(erradas, 0);
  }
}

TEST_F(Jogo, AResultTheFileRefusedIsToldOnTheInitialsDialogueUntilAClick) {
  BITMAP *d = imagem("gui/high_scores_inserir_iniciais.gif");
  BITMAP *buf = mg.get_buffer();
  int esq = buf->w / 2 - d->w / 2, topo = buf->h / 2 - d->h / 2;
  auto vermelhos = [&] {  // red pixels on the dialogue's last 24 rows
    int n = 0;
    for (int y = topo + d->h - 25; y < topo + d->h - 1; y++)
      for (int x = esq; x < esq + d->w; x++) n += getpixel(buf, x, y) == makecol(190, 30, 30);
    return n;
  };
  mouse_b = 0;
  bool viu = false;
  EXPECT_FALSE(passo_aviso_nao_guardada("ABC", viu));
  EXPECT_GT(vermelhos(), 100) << "NOT SAVED in red";
  EXPECT_EQ(getpixel(buf, esq, topo), getpixel(d, 0, 0)) << "on the dialogue";
  mouse_b = 1;
  EXPECT_FALSE(passo_aviso_nao_guardada("ABC", viu));
  mouse_b = 0;
  EXPECT_TRUE(passo_aviso_nao_guardada("ABC", viu)) << "closed by the click's release";
  destroy_bitmap(d);
}

TEST_F(Jogo, BothButtonsReleasedTogetherChordAroundASatisfiedNumber) {
  clique(cx(0), cy(0), 1);
  // A numbered uncovered cell: flag its mines, then chord.
  for (int c = 0; c < 10; c++)
    for (int r = 0; r < 10; r++) {
      if (mapa.aberto(c, r) != BLOCO_ABERTO || mapa.valor_bloco(c, r) <= 0) continue;
      for (int dc = -1; dc <= 1; dc++)
        for (int dr = -1; dr <= 1; dr++)
          if (c + dc >= 0 && c + dc < 10 && r + dr >= 0 && r + dr < 10 &&
              mapa.existe_bomba(c + dc, r + dr) && !mapa.protegido(c + dc, r + dr))
            clique(cx(c + dc), cy(r + dr), 2);
      passo(cx(c), cy(r), 3);
      passo(cx(c), cy(r), 0);
      for (int dc = -1; dc <= 1; dc++)
        for (int dr = -1; dr <= 1; dr++)
          if (c + dc >= 0 && c + dc < 10 && r + dr >= 0 && r + dr < 10) {
            EXPECT_NE(mapa.aberto(c + dc, r + dr), BLOCO_FECHADO) << c + dc << "," << r + dr;
          }
      EXPECT_EQ(fim_jogo, 0);
      return;
    }
  FAIL() << "no numbered cell after the first click";
}

TEST_F(Jogo, TheFirstPixelColumnAndRowOfTheBoardAreOutsideIt) {
  clique(P + F, cy(0), 2);
  clique(cx(0), F, 2);
  EXPECT_EQ(mapa.get_n_bandeiras(), 14);
  clique(P + F + 1, F + 1, 2);
  EXPECT_TRUE(mapa.protegido(0, 0));
}

TEST_F(Jogo, PanelButtonsByTheirEdges) {
  struct caso {
    int x, y, id;
  } casos[] = {{5, 5, 1},  {232, 61, 1}, {5, 62, 2},  {232, 86, 2},
               {4, 30, 0}, {233, 30, 0}, {100, 4, 0}, {100, 87, 0}};
  for (const caso &c : casos) {
    passo(c.x, c.y);  // the pass's view of the pointer is what the tests read
    EXPECT_EQ(mouse_over_botoes(0), c.id) << c.x << "," << c.y;
  }
  passo(OP_VOLTAR.x, OP_VOLTAR.y);
  EXPECT_EQ(mouse_over_botoes(1), 1);
  passo(231, 136);
  EXPECT_EQ(mouse_over_botoes(1), 12);
  EXPECT_EQ(mouse_over_botoes(2), 0);
}

// Every button of both menus takes clicks on its four corners and not just
// outside them, and its picture is drawn exactly over that area.
TEST_F(Jogo, EveryButtonTakesClicksWhereItIsDrawn) {
  struct menu {
    int n;
    const botao_zona *botoes;
    int num;
  } menus[] = {{0, BOTOES_PAINEL, N_BOTOES_PAINEL}, {1, BOTOES_OPCOES, N_BOTOES_OPCOES}};
  for (const menu &m : menus)
    for (int i = 0; i < m.num; i++) {
      const zona &a = m.botoes[i].area;
      const int dentro[4][2] = {{a.x, a.y}, {a.x1(), a.y}, {a.x, a.y1()}, {a.x1(), a.y1()}};
      // A pass takes the pointer into the view that the hit tests read.
      for (const auto &p : dentro) {
        passo_simulado(p[0], p[1], 0);
        EXPECT_EQ(mouse_over_botoes(m.n), m.botoes[i].id) << p[0] << "," << p[1];
      }
      passo_simulado(a.x - 1, a.y, 0);
      EXPECT_NE(mouse_over_botoes(m.n), m.botoes[i].id) << "left of " << m.botoes[i].id;
    }
  // The options menu's buttons under the title lie over the New game button:
  // its hover glow fades in ten frames.
  for (int i = 0; i <= 10; i++) passo(10, 230);
  EXPECT_TRUE(mostra("gui/botao_go.gif", NOVO_JOGO.x, NOVO_JOGO.y));
  EXPECT_TRUE(mostra("gui/botao_options.gif", OPCOES.x, OPCOES.y));
  BITMAP *go = imagem("gui/botao_go.gif");
  EXPECT_EQ(go->w, NOVO_JOGO.w);
  EXPECT_EQ(go->h, NOVO_JOGO.h);
  destroy_bitmap(go);
}

TEST_F(Jogo, AReleaseOverTheNewGameButtonStartsAGameEvenFromAPressOnTheBoard) {
  clique(cx(4), cy(4), 1);
  ASSERT_TRUE(primeiro_click);
  passo(cx(4), cy(4), 1);
  passo(100, 30, 1);
  passo(100, 30, 0);  // released over the button
  EXPECT_FALSE(primeiro_click);
  EXPECT_FALSE(relogio_corre());
  EXPECT_EQ(tempo, 0);
  EXPECT_EQ(mapa.aberto(4, 4), BLOCO_FECHADO);
}

TEST_F(Jogo, TheOptionsButtonOpensTheMenuWhichTheCloseButtonEnds) {
  // The menu is modal: a second thread gives it frames due, then the close button.
  std::atomic<bool> fim{false};
  std::thread janela([&fim] {
    for (int i = 0; !fim; i++) {
      if (i == 20) saida();
      desenha = 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  clique(100, 70, 2);
  fim = true;
  janela.join();
  EXPECT_EQ(sair_op, 1);
  EXPECT_EQ(sair, 1) << "the main loop ends after this pass too";
  sair = 0;
}

// After a lost game the options menu leaves the clock stopped at the final
// time: it only resumes a game still in play.
TEST_F(Jogo, TheOptionsMenuAfterAGameEndedKeepsTheClockStopped) {
  clique(cx(0), cy(0), 1);
  auto m = procura(true);
  ASSERT_GE(m.first, 0);
  tempo = 4321;
  clique(cx(m.first), cy(m.second), 1);
  ASSERT_EQ(fim_jogo, 1);
  ASSERT_FALSE(relogio_corre());
  // The menu is modal: a second thread gives it frames due and clicks Back,
  // again every 40 ms until the menu closes, since a busy machine may run no
  // menu pass during one short press; past 5 s the close button ends it, so
  // a fault fails the test instead of hanging it.
  std::atomic<bool> fim{false}, fechou{false};
  std::thread jogador([&fim, &fechou] {
    for (int i = 0; !fim; i++) {
      if (i % 20 == 10) mouse_x = OP_VOLTAR.x + 5, mouse_y = OP_VOLTAR.y + 5, mouse_b = 1;
      if (i % 20 == 0) mouse_b = 0;
      if (i == 2500) fechou = true, saida();
      desenha = 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  menu_opcoes();
  fim = true;
  jogador.join();
  mouse_b = 0;
  ASSERT_FALSE(fechou) << "Back never closed the menu";
  EXPECT_FALSE(relogio_corre());
  passo(10, 230);
  const char *final = "00:04:32";
  for (int i = 0; i < 8; i++) {
    std::string f = final[i] == ':' ? "sep" : std::string(1, final[i]);
    EXPECT_TRUE(mostra("digitos/v1-" + f + ".gif", RELOGIO_X[i], RELOGIO_Y)) << i;
  }
  tempo = 0;
}

TEST_F(Jogo, EscAndSpaceEndTheLoop) {
  for (int k : {KEY_ESC, KEY_SPACE}) {
    sair = 0;
    key[k] = 1;
    passo(0, 0);
    key[k] = 0;
    EXPECT_EQ(sair, 1);
  }
}

// ---- input as events, in order ----

// Every pass the queue still holds a change for: a press and its release are
// never taken in one pass, so each reaches the loop.
static void passos_ate_vazia(int n = 4) {
  for (int i = 0; i < n; i++) passo_simulado();
}

TEST_F(Jogo, APressAndReleaseBetweenTwoPassesIsAClickWhereItWasReleased) {
  simula_rato(cx(3), cy(4), 1);
  simula_rato(cx(3), cy(4), 0);
  simula_rato(cx(8), cy(8), 0);  // moved away before the next pass
  passos_ate_vazia();
  EXPECT_EQ(mapa.aberto(3, 4), BLOCO_ABERTO);
  EXPECT_TRUE(primeiro_click);
  // A right tap flags, a second one unflags: four changes, four passes' worth.
  auto f = procura(false);
  if (mapa.aberto(f.first, f.second) != 0) f = procura(true);
  simula_rato(cx(f.first), cy(f.second), 2);
  simula_rato(cx(f.first), cy(f.second), 0);
  passos_ate_vazia();
  EXPECT_TRUE(mapa.protegido(f.first, f.second));
  simula_rato(cx(f.first), cy(f.second), 2);
  simula_rato(cx(f.first), cy(f.second), 0);
  simula_rato(cx(f.first), cy(f.second), 2);
  simula_rato(cx(f.first), cy(f.second), 0);
  passos_ate_vazia(6);
  EXPECT_TRUE(mapa.protegido(f.first, f.second)) << "two taps: flagged, then unflagged";
}

// The library reports the pointer leaving the window with no event of its
// own: a click whose pointer left before the game's next pass still acts
// where it was released, and what it left lights no more after.
TEST_F(Jogo, AClickActsWhereItWasReleasedWhenThePointerLeftBeforeThePass) {
  simula_rato(cx(3), cy(4), 1);
  simula_rato(cx(3), cy(4), 0);
  _mouse_on = FALSE;
  passos_ate_vazia();
  bool destapada = mapa.aberto(3, 4) == BLOCO_ABERTO;
  auto f = procura(false);
  _mouse_on = TRUE;
  simula_rato(cx(f.first), cy(f.second), 2);
  simula_rato(cx(f.first), cy(f.second), 0);
  _mouse_on = FALSE;
  passos_ate_vazia();
  bool marcada = mapa.protegido(f.first, f.second);
  _mouse_on = TRUE;
  EXPECT_TRUE(destapada) << "the left click uncovered its cell";
  EXPECT_TRUE(marcada) << "the right click flagged its cell";
}

TEST_F(Jogo, TappedKeysActOnce) {
  clique(cx(3), cy(4), 1);
  ASSERT_TRUE(primeiro_click);
  for (int k : {KEY_LSHIFT, KEY_RSHIFT}) {
    clique(cx(3), cy(4), 1);
    simula_tecla(k, true);
    simula_tecla(k, false);
    passos_ate_vazia();
    EXPECT_FALSE(primeiro_click) << "a tapped Shift starts a new game";
    EXPECT_EQ(mapa.aberto(3, 4), BLOCO_FECHADO);
  }
  for (int k : {KEY_ESC, KEY_SPACE}) {
    sair = 0;
    simula_tecla(k, true);
    simula_tecla(k, false);
    passos_ate_vazia();
    EXPECT_EQ(sair, 1);
  }
  sair = 0;
}

// Keys held down for another window as the focus comes: their repeats are no
// presses (Esc and Space do not quit, Shift's release starts no game) until
// they are released and pressed again here; other keys act as ever.
TEST_F(Jogo, KeysHeldAsTheWindowTakesTheFocusActOnlyOncePressedAgain) {
  clique(cx(3), cy(4), 1);
  ASSERT_TRUE(primeiro_click);
  for (int k : {KEY_ESC, KEY_SPACE, KEY_LSHIFT}) {
    SCOPED_TRACE(k);
    sair = 0;
    bool retidas[KEY_MAX] = {};
    retidas[k] = true;
    key[k] = -1;
    teclas_de_outra_janela(retidas);
    for (int i = 0; i < 3; i++) simula_tecla(k, true);  // the keyboard's repeats
    passos_ate_vazia();
    EXPECT_EQ(sair, 0);
    EXPECT_FALSE(vista.teclas[k]);
    simula_tecla(k, false);
    passos_ate_vazia();
    EXPECT_EQ(sair, 0);
    EXPECT_TRUE(primeiro_click) << "the release of a Shift held elsewhere started a game";
    simula_tecla(k, true);
    simula_tecla(k, false);
    passos_ate_vazia();
    EXPECT_EQ(sair, k == KEY_LSHIFT ? 0 : 1) << "pressed here, it acts";
  }
  EXPECT_FALSE(primeiro_click) << "Shift tapped here starts a game";
  sair = 0;
}

// The initials dialogue's passes, each with the frame due, until Enter: the
// initials, or "no Enter" followed by what the places show.
static std::string iniciais_ate_enter(int passos = 40) {
  char iniciais[4] = "___";
  int escritas = 0;
  for (int i = 0; i < passos; i++) {
    desenha = 1;
    if (passo_iniciais(iniciais, escritas)) return iniciais;
  }
  return std::string("no Enter ") + iniciais;
}

// The dialogue opened, then `teclas` each pressed and released.
static std::string iniciais_de(const std::vector<int> &teclas) {
  abre_iniciais();
  for (int k : teclas) {
    simula_tecla(k, true);
    simula_tecla(k, false);
  }
  return iniciais_ate_enter();
}

TEST_F(Jogo, InitialsTypedQuicklyAllCountInOrder) {
  struct {
    std::vector<int> teclas;
    const char *esperado;
  } casos[] = {
      {{KEY_X, KEY_Y, KEY_Z, KEY_ENTER}, "XYZ"},
      {{KEY_ENTER}, "___"},                        // Enter with nothing typed
      {{KEY_BACKSPACE, KEY_A, KEY_ENTER}, "A__"},  // Backspace with nothing typed
      {{KEY_A, KEY_B, KEY_BACKSPACE, KEY_7, KEY_ENTER}, "A7_"},
      {{KEY_A, KEY_B, KEY_C, KEY_D, KEY_ENTER}, "ABC"},  // a fourth is ignored
      {{KEY_SPACE, KEY_ESC, KEY_ENTER_PAD, KEY_Q, KEY_ENTER}, "Q__"},
  };
  for (const auto &c : casos) EXPECT_EQ(iniciais_de(c.teclas), c.esperado);
  // Keys held down together (each pressed before the last one is up) count too.
  abre_iniciais();
  for (int k : {KEY_J, KEY_K, KEY_L}) simula_tecla(k, true);
  for (int k : {KEY_J, KEY_K, KEY_L}) simula_tecla(k, false);
  simula_tecla(KEY_ENTER, true);
  simula_tecla(KEY_ENTER, false);
  EXPECT_EQ(iniciais_ate_enter(), "JKL");
}

// The key that won the game may still be down as the dialogue opens, and the
// keyboard then repeats it as presses with no release between them: those
// type nothing, while other keys do; once released, the key acts again.
TEST_F(Jogo, AKeyHeldAsTheInitialsDialogueOpensActsOnlyWhenPressedAgain) {
  struct {
    int retida;
    std::vector<int> depois;  // tapped once the held key is up
    const char *esperado;
  } casos[] = {
      {KEY_ENTER, {KEY_ENTER}, "A__"},     // won by Enter on the last cell
      {KEY_F, {KEY_F, KEY_ENTER}, "AF_"},  // won by F on the last mine
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.retida);
    char iniciais[4] = "___";
    int escritas = 0;
    // Passes with the frame due; whether one of them took an Enter.
    auto passos = [&](int n) {
      bool enter = false;
      for (int i = 0; i < n && !enter; i++) {
        desenha = 1;
        enter = passo_iniciais(iniciais, escritas);
      }
      return enter;
    };
    simula_tecla(k.retida, true);  // the press the game took as its last act
    abre_iniciais();
    for (int i = 0; i < 3; i++) simula_tecla(k.retida, true);  // the repeats
    simula_tecla(KEY_A, true);
    simula_tecla(KEY_A, false);
    for (int i = 0; i < 3; i++) simula_tecla(k.retida, true);
    EXPECT_FALSE(passos(12));
    EXPECT_STREQ(iniciais, "A__");
    simula_tecla(k.retida, false);
    for (int t : k.depois) {
      simula_tecla(t, true);
      simula_tecla(t, false);
    }
    EXPECT_TRUE(passos(12));
    EXPECT_STREQ(iniciais, k.esperado);
  }
}

TEST_F(Jogo, ARightReleaseOnAPanelButtonWorksIt) {
  clique(cx(3), cy(4), 1);
  ASSERT_TRUE(primeiro_click);
  clique(100, 30, 2);
  EXPECT_FALSE(primeiro_click) << "New game, by the right button";
}

// Both buttons pressed over a covered cell, the left released first (the
// chord, which leaves a covered cell alone), the right held for a pass more
// (its latch set again), then released: a plain right click, the flag.
TEST_F(Jogo, ButtonsReleasedOneAfterTheOtherChordThenClickAlone) {
  passo(cx(2), cy(2), 3);
  passo(cx(2), cy(2), 2);
  EXPECT_FALSE(mapa.protegido(2, 2));
  EXPECT_EQ(mapa.aberto(2, 2), BLOCO_FECHADO);
  passo(cx(2), cy(2), 2);
  passo(cx(2), cy(2), 0);
  EXPECT_TRUE(mapa.protegido(2, 2)) << "the second release is a click of its own";
  // The right released first: the left release after it uncovers.
  passo(cx(5), cy(5), 3);
  passo(cx(5), cy(5), 1);
  EXPECT_EQ(mapa.aberto(5, 5), BLOCO_FECHADO);
  EXPECT_FALSE(mapa.protegido(5, 5));
  passo(cx(5), cy(5), 0);
  EXPECT_EQ(mapa.aberto(5, 5), BLOCO_ABERTO);
  // Both in one pass: the chord alone.
  passo(cx(7), cy(7), 3);
  passo(cx(7), cy(7), 0);
  EXPECT_FALSE(mapa.protegido(7, 7));
}

TEST_F(Jogo, TheClockCountsMonotonicTimeWhileAGameRunsAndStopsAtTheEnd) {
  clique(cx(0), cy(0), 1);
  ASSERT_TRUE(relogio_corre());
  avanca_ms(1234);
  passo(10, 200);
  EXPECT_EQ(tempo, 1234);
  relogio_simulado_ns += 600000;  // 0.6 ms: kept for the next pass
  passo(10, 200);
  EXPECT_EQ(tempo, 1234);
  relogio_simulado_ns += 500000;
  passo(10, 200);
  EXPECT_EQ(tempo, 1235);
  auto m = procura(true);
  avanca_ms(10);
  clique(cx(m.first), cy(m.second), 1);
  EXPECT_EQ(fim_jogo, 1);
  EXPECT_EQ(tempo, 1245);
  avanca_ms(5000);
  passo(10, 200);
  EXPECT_EQ(tempo, 1245) << "stopped with the game";
}

// ---- the board's drawing ----

TEST_F(Jogo, ClicksRepaintTheBoardFromTheCellStates) {
  passo(0, 0);
  EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F, F));
  clique(cx(0), cy(0), 2);
  // The flag glowed under the pointer and faded to the plain flag; a click
  // (a release over the panel) repaints it the same.
  for (int i = 0; i < 12; i++) passo(10, 200);
  EXPECT_TRUE(mostra("blocos/flag.bmp", P + F, F));
  clique(10, 200, 1);
  EXPECT_TRUE(mostra("blocos/flag.bmp", P + F, F));
  clique(cx(9), cy(9), 1);
  passo(0, 0);
  const char *nomes[] = {"bloco_c", "um",   "dois", "tres", "quatro",
                         "cinco",   "seis", "sete", "oito"};
  EXPECT_TRUE(mostra(std::string("blocos/") + nomes[mapa.valor_bloco(9, 9)] + ".bmp", P + F + 9 * B,
                     F + 9 * B));
}

// The sum of one colour channel (0 red, 1 green, 2 blue) over an area of the
// back buffer: how lit it is drawn.
static long canal(const zona &a, int c) {
  BITMAP *buf = mg.get_buffer();
  long n = 0;
  for (int y = a.y; y <= a.y1(); y++)
    for (int x = a.x; x <= a.x1(); x++) {
      int p = getpixel(buf, x, y);
      n += c == 0 ? getr(p) : c == 1 ? getg(p) : getb(p);
    }
  return n;
}

static zona celula(int c, int r) { return {P + F + c * B, F + r * B, B, B}; }

TEST_F(Jogo, TheGlowFollowsThePointerAndFades) {
  passo(10, 200);
  const long plano = canal(celula(2, 2), 0);
  long aceso = 0;
  for (int i = 0; i < 3; i++) {
    passo(cx(2), cy(2));
    if (i > 0) {
      EXPECT_EQ(canal(celula(2, 2), 0), aceso) << "a steady glow while it stays";
    }
    aceso = canal(celula(2, 2), 0);
  }
  EXPECT_GT(aceso, plano + 20 * B * B) << "red added under the pointer";
  long antes = aceso;
  for (int i = 0; i < 9; i++) {
    passo(10, 200);  // over the panel: no cell lights
    long agora = canal(celula(2, 2), 0);
    EXPECT_LE(agora, antes) << "pass " << i;
    EXPECT_GT(agora, plano) << "still fading at pass " << i;
    antes = agora;
  }
  passo(10, 200);
  EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F + 2 * B, F + 2 * B)) << "plain after ten passes";
}

// A flag's glow fades the same way, down to the plain flag: none of it stays
// once the pointer has left, with no click to repaint the board.
TEST_F(Jogo, AFlagsGlowFadesToThePlainFlag) {
  const std::string bandeira = "blocos/flag.bmp";
  clique(cx(4), cy(6), 2);
  ASSERT_TRUE(mapa.protegido(4, 6));
  for (int i = 0; i < 3; i++) passo(cx(4), cy(6));
  EXPECT_FALSE(mostra(bandeira, P + F + 4 * B, F + 6 * B)) << "lit under the pointer";
  for (int i = 0; i < 9; i++) {
    passo(10, 200);
    EXPECT_FALSE(mostra(bandeira, P + F + 4 * B, F + 6 * B)) << "still fading at pass " << i;
  }
  for (int i = 0; i < 5; i++) passo(10, 200);
  EXPECT_TRUE(mostra(bandeira, P + F + 4 * B, F + 6 * B)) << "plain once faded";
}

// ---- keyboard play ----

static void toca(int k) {
  simula_tecla(k, true);
  simula_tecla(k, false);
}

// Keys typed faster than the frames all act, in the order typed: the cursor's
// moves, Enter and F, and a lone Shift's release before or after an Enter in
// the same pass.
TEST_F(Jogo, KeysTypedQuicklyAllActInOrderOnTheCursorsCell) {
  passo(10, 200);
  for (int k : {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_ENTER, KEY_LEFT, KEY_F}) toca(k);
  passos_ate_vazia(14);
  EXPECT_TRUE(primeiro_click) << "Enter laid the mines";
  EXPECT_FALSE(mapa.existe_bomba(2, 1));
  EXPECT_EQ(mapa.aberto(2, 1), BLOCO_ABERTO);
  EXPECT_EQ(mapa.aberto(1, 1) == BLOCO_PROTEGIDO, mapa.aberto(1, 1) != BLOCO_ABERTO)
      << "F flagged (1, 1) unless Enter's flood had uncovered it";
  // In one pass an Enter, then a lone Shift's release: each acts in its turn.
  simula_tecla(KEY_LSHIFT, true);
  passo_simulado();
  EXPECT_TRUE(primeiro_click) << "a Shift does nothing while down";
  simula_tecla(KEY_ENTER, true);
  simula_tecla(KEY_ENTER, false);
  passo_simulado();
  EXPECT_TRUE(primeiro_click) << "Enter with Shift held: the same game";
  simula_tecla(KEY_LSHIFT, false);
  passos_ate_vazia();
  EXPECT_TRUE(primeiro_click) << "a Shift with another key between starts nothing";
  simula_tecla(KEY_RSHIFT, true);
  passo_simulado();
  simula_tecla(KEY_RSHIFT, false);
  simula_tecla(KEY_ENTER, true);
  passo_simulado();
  EXPECT_TRUE(primeiro_click) << "Shift's release, then Enter: the new game's first uncovering";
  EXPECT_EQ(mapa.aberto(0, 0), BLOCO_ABERTO) << "the new game's cursor is at the top left";
  simula_tecla(KEY_ENTER, false);
  passos_ate_vazia();
  simula_tecla(KEY_ENTER, true);
  passo_simulado();
  simula_tecla(KEY_ENTER, false);
  simula_tecla(KEY_LSHIFT, true);
  passo_simulado();
  simula_tecla(KEY_LSHIFT, false);
  passo_simulado();
  EXPECT_FALSE(primeiro_click) << "Enter, then a Shift tapped alone: a fresh game";
  passos_ate_vazia();
}

// The rule of a key tapped alone, event by event: each case's events in
// order ('S' Shift down, 's' up, 'F' F down, 'f' up, 'R' a repeat of Shift,
// 'B' a mouse button down, 'b' up) and the events after which Shift counts
// as tapped alone (any key may be; the game acts on Shift's alone).
TEST(ToqueSozinho, OnlyAKeyPressedAndReleasedWithNothingBetweenIsATap) {
  struct {
    const char *eventos;
    const char *toques;  // '1' where a tap of Shift ends, 'F' one of F, '.' elsewhere
  } casos[] = {
      {"Ss", ".1"},         {"SRRs", "...1"}, {"SFfs", "...."},  // a capital F
      {"SFsf", "...."},                                          // F let go after Shift
      {"FSsf", "...."},                                          // Shift while F is held
      {"FSfs", "...."},     {"SBbs", "...."},  // a button pressed while Shift is down
      {"BSsb", "...."},                        // Shift while a button is held
      {"SFfsSs", ".....1"},                    // a capital, then Shift alone
      {"FfSs", ".F.1"},                        // F tapped alone, then Shift alone
      {"SFfRs", "....."},                      // a repeat does not make it alone again
      {"SsSs", ".1.1"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.eventos);
    toque_sozinho t;
    bool shift = false, f = false, botao = false;
    std::string visto;
    for (const char *e = c.eventos; *e; e++) {
      int r = -1;
      switch (*e) {
        case 'S':
        case 'R':
          r = t.tecla_muda(KEY_LSHIFT, true, shift, f || botao);
          shift = true;
          break;
        case 's':
          r = t.tecla_muda(KEY_LSHIFT, false, shift, f || botao);
          shift = false;
          break;
        case 'F':
          r = t.tecla_muda(KEY_F, true, f, shift || botao);
          f = true;
          break;
        case 'f':
          r = t.tecla_muda(KEY_F, false, f, shift || botao);
          f = false;
          break;
        case 'B':
        case 'b':
          t.botao_muda();
          botao = *e == 'B';
          break;
      }
      visto += r == KEY_LSHIFT ? '1' : r == KEY_F ? 'F' : r < 0 ? '.' : '?';
    }
    EXPECT_EQ(visto, c.toques);
  }
}

// A capital letter typed on a game in progress keeps the game, whole; a Shift
// tapped alone then starts a new one.
TEST_F(Jogo, AShiftHeldForACapitalKeepsTheGameATapAloneStartsANewOne) {
  clique(cx(3), cy(4), 1);
  ASSERT_TRUE(primeiro_click);
  const int abertas = mapa.get_espacos_vazios();
  struct {
    const char *nome;
    std::vector<std::pair<int, bool>> eventos;
  } casos[] = {
      {"Shift+F", {{KEY_LSHIFT, true}, {KEY_F, true}, {KEY_F, false}, {KEY_LSHIFT, false}}},
      {"Shift+A, A let go last",
       {{KEY_RSHIFT, true}, {KEY_A, true}, {KEY_RSHIFT, false}, {KEY_A, false}}},
      {"Shift held with a click",
       {{KEY_LSHIFT, true}, {KEY_LSHIFT, false}}},  // the click is pressed between, below
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    for (size_t i = 0; i < c.eventos.size(); i++) {
      if (i == 1 && c.eventos.size() == 2) {
        simula_rato(10, 300, 1);
        simula_rato(10, 300, 0);
      }
      simula_tecla(c.eventos[i].first, c.eventos[i].second);
    }
    passos_ate_vazia(8);
    EXPECT_TRUE(primeiro_click) << "the game goes on";
    EXPECT_EQ(mapa.aberto(3, 4), BLOCO_ABERTO);
    EXPECT_EQ(mapa.get_espacos_vazios(), abertas);
  }
  toca(KEY_LSHIFT);
  passos_ate_vazia();
  EXPECT_FALSE(primeiro_click) << "a Shift tapped alone: a new game";
  EXPECT_EQ(mapa.aberto(3, 4), BLOCO_FECHADO);
  EXPECT_TRUE(cursor_celula.mostrado) << "the keyboard was used last";
  // The pointer moving right after the release, taken in the same pass: the
  // mouse was used last, so the new game shows no keyboard cursor.
  simula_tecla(KEY_LSHIFT, true);
  passos_ate_vazia();
  simula_tecla(KEY_LSHIFT, false);
  simula_rato(14, 310, 0);
  passos_ate_vazia();
  EXPECT_FALSE(primeiro_click);
  EXPECT_FALSE(cursor_celula.mostrado);
}

// The glow shows the cursor after a key and the pointer's cell after the mouse
// moved, each fading as the pointer's glow does; on an uncovered cell too for
// the cursor, which no pointer shows.
TEST_F(Jogo, TheGlowFollowsTheDeviceUsedLast) {
  const std::string bloco = "blocos/bloco.bmp";
  auto plana = [&](int c, int r) { return mostra(bloco, P + F + c * B, F + r * B); };
  passo(cx(5), cy(5));
  EXPECT_FALSE(plana(5, 5));
  toca(KEY_DOWN);
  passos_ate_vazia(12);
  EXPECT_FALSE(plana(0, 1)) << "the cursor lit where the arrow took it";
  EXPECT_TRUE(plana(5, 5)) << "the pointer's glow faded though it did not move";
  passo(cx(7), cy(7));  // the mouse moves: the glow goes back to the pointer
  for (int i = 0; i < 11; i++) passo_simulado();
  EXPECT_FALSE(plana(7, 7));
  EXPECT_TRUE(plana(0, 1));
  // Enter uncovers the cursor's cell, which stays lit; lit from its own picture.
  toca(KEY_ENTER);
  passos_ate_vazia();
  ASSERT_EQ(mapa.aberto(0, 1), BLOCO_ABERTO);
  const char *nomes[] = {"bloco_c", "um",   "dois", "tres", "quatro",
                         "cinco",   "seis", "sete", "oito"};
  std::string aberta = std::string("blocos/") + nomes[mapa.valor_bloco(0, 1)] + ".bmp";
  EXPECT_FALSE(mostra(aberta, P + F, F + B)) << "lit";
  EXPECT_GT(canal(celula(0, 1), 0), canal(celula(0, 1), 2)) << "in red";
  passo(cx(7), cy(7) + 1);  // the mouse again: the cursor's glow fades, 90 to 10
  for (int i = 0; i < 9; i++) {
    EXPECT_FALSE(mostra(aberta, P + F, F + B)) << "still fading at pass " << i;
    passo_simulado();
  }
  EXPECT_TRUE(mostra(aberta, P + F, F + B)) << "plain on the tenth pass";
  // Shift: a new game from the keyboard shows the cursor on the top-left cell.
  toca(KEY_RSHIFT);
  passos_ate_vazia();
  EXPECT_FALSE(plana(0, 0));
  EXPECT_TRUE(cursor_celula.mostrado);
}

// A key pressed with the pointer resting on a panel button repaints the board
// but does not press the button.
TEST_F(Jogo, AKeyDoesNotPressThePanelButtonUnderThePointer) {
  passo(100, 30);
  for (int i = 0; i < 3; i++) passo_simulado();
  toca(KEY_F);
  passos_ate_vazia();
  EXPECT_TRUE(mapa.protegido(0, 0));
  EXPECT_EQ(mg.anim_botao(0).tipo, 0) << "no pressed look";
}

// Keys typed while the options menu is open do nothing on the board, also
// those taken in the menu's last pass, with the release on Back.
TEST_F(Jogo, KeysTypedInTheOptionsMenuDoNothingOnTheBoard) {
  std::atomic<bool> fim{false};
  std::thread rede([&fim] {  // should the menu not end, the close button ends it
    for (int i = 0; !fim && i < 500; i++) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!fim) saida();
  });
  simula_rato(100, 70, 1);  // Options pressed
  simula_rato(100, 70, 0);  // and released: the menu opens
  simula_rato(OP_VOLTAR.x + 5, OP_VOLTAR.y + 5, 1);
  simula_tecla(KEY_ENTER, true);
  simula_rato(OP_VOLTAR.x + 5, OP_VOLTAR.y + 5, 0);  // Back
  simula_tecla(KEY_F, true);
  simula_tecla(KEY_DOWN, true);
  passos_ate_vazia();
  fim = true;
  rede.join();
  EXPECT_EQ(sair, 0) << "the menu ended by Back";
  for (int k : {KEY_ENTER, KEY_F, KEY_DOWN}) simula_tecla(k, false);
  passos_ate_vazia();
  EXPECT_FALSE(primeiro_click);
  EXPECT_FALSE(mapa.protegido(0, 0));
  EXPECT_EQ(cursor_celula.linha, 0);
  sair = sair_op = 0;
}

TEST_F(Jogo, ControlFlashesEveryCoveredCellYellowOverTenPasses) {
  clique(cx(0), cy(0), 2);  // a flag, which the flash leaves alone
  passo(10, 200);
  const long verde = canal(celula(5, 5), 1), azul = canal(celula(5, 5), 2);
  const long bandeira = canal(celula(0, 0), 1);
  key[KEY_LCONTROL] = 1;
  passo(10, 200);
  key[KEY_LCONTROL] = 0;
  EXPECT_GT(canal(celula(5, 5), 1), verde + 20 * B * B) << "yellow: green added";
  EXPECT_LT(canal(celula(5, 5), 2), azul + 15 * B * B) << "yellow: little blue added";
  EXPECT_EQ(canal(celula(0, 0), 1), bandeira) << "the flag is not flashed";
  long antes = canal(celula(5, 5), 1);
  for (int i = 0; i < 9; i++) {
    passo(10, 200);
    EXPECT_LE(canal(celula(5, 5), 1), antes) << "pass " << i;
    antes = canal(celula(5, 5), 1);
  }
  EXPECT_FALSE(mostra("blocos/bloco.bmp", P + F + 5 * B, F + 5 * B)) << "still faintly lit";
  passo(10, 200);  // drawn plain once more
  EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F + 5 * B, F + 5 * B));
}

// ---- frame and panel ----

// Allegro's own single translucent mix of `tinta` over one pixel.
static int mistura(int base, int tinta) {
  BITMAP *a = create_bitmap(1, 1), *t = create_bitmap(1, 1);
  putpixel(a, 0, 0, base);
  putpixel(t, 0, 0, tinta);
  set_trans_blender(10, 10, 10, 130);
  draw_trans_sprite(a, t, 0, 0);
  int r = getpixel(a, 0, 0);
  destroy_bitmap(a);
  destroy_bitmap(t);
  return r;
}

TEST_F(Jogo, TheEndTintMixesEveryFramePixelExactlyOnce) {
  passo(10, 200);
  BITMAP *buf = mg.get_buffer();
  BITMAP *plano = create_bitmap(buf->w, buf->h);
  blit(buf, plano, 0, 0, 0, 0, buf->w, buf->h);
  struct {
    int estado, r, g, b;
  } tintas[] = {{1, 50, 255, 50}, {-1, 255, 50, 50}};
  for (const auto &t : tintas) {
    mg.set_cor_moldura(t.estado);
    mg.desenha_gui();
    int cor = makecol(t.r, t.g, t.b), erros = 0;
    for (int y = 0; y < 2 * F + 10 * B; y++)
      for (int x = P; x < P + 2 * F + 10 * B; x++) {
        bool anel = x < P + F || x >= P + F + 10 * B || y < F || y >= F + 10 * B;
        int esperado = anel ? mistura(getpixel(plano, x, y), cor) : getpixel(plano, x, y);
        if (getpixel(buf, x, y) != esperado && erros++ < 5)
          ADD_FAILURE() << "(" << x << ", " << y << ") tint " << t.estado;
      }
    EXPECT_EQ(erros, 0);
  }
  destroy_bitmap(plano);
  mg.set_cor_moldura(0);
}

// The first version's text call: green letters of the library's font at the
// place given, into the buffer and from there onto the screen, and nowhere else.
TEST_F(Jogo, ImprimeWritesGreenTextAtItsPlaceAndItReachesTheScreen) {
  passo(10, 200);
  const int verde = makecol(0, 150, 0), x = P + F + 3, y = F + 25;
  const char *texto = "BRASTAVEL";
  const int w = text_length(font, texto), h = text_height(font);
  mg.imprime(x, y, 0, texto);
  mg.desenha();
  BITMAP *bitmaps[2] = {mg.get_buffer(), mg.get_mostrado()};
  for (BITMAP *b : bitmaps) {
    int dentro = 0, fora = 0;
    for (int j = 0; j < b->h; j++)
      for (int i = 0; i < b->w; i++) {
        if (getpixel(b, i, j) != verde) continue;
        bool na_caixa = i >= x && i < x + w && j >= y && j < y + h;
        (na_caixa ? dentro : fora)++;
      }
    EXPECT_GE(dentro, 9 * 8) << "about a row of each letter";
    EXPECT_EQ(fora, 0);
  }
}

// A caller written from the older interface alone: the globals by their
// names, the calls as they were named, nothing added. It compiles, and it
// keeps its meaning: the table read with no argument is the ordinary one, a
// result stored at the rank the caller chose lands there.
static int chamador_antigo(char *iniciais, char *texto_tempo) {
  ficheiros f;
  linha_hs *tabela = f.high_scores();
  int posicao = 0;
  while (posicao < f.ler_max_hs() && !tabela[posicao].empty()) posicao++;
  ficheiros g;
  g.adicionar_hs(iniciais, mapa.get_dificuldade(), mapa.get_tamanho_mapa(), texto_tempo, posicao);
  mg.imprime(0, 0, 0, "debug");
  bool calmo = fim_jogo == 0 && !primeiro_click && tempo == 0 && !high_score_guardada &&
               mg.acabei_animar() && sair == 0 && mouse_over_blocos() == 0;
  return calmo ? posicao : -1;
}

TEST_F(Jogo, ACallerOfTheOlderInterfaceCompilesAndKeepsItsMeaning) {
  std::remove(FICHEIRO_PONTUACOES);
  std::ofstream(FICHEIRO_PONTUACOES) << "AAA-0-0-00:00:01\n";
  std::ofstream(FICHEIRO_PONTUACOES_SP) << "SPX-4-4-00:00:01\nSPY-4-4-00:00:02\n";
  char iniciais[] = "OLD", texto[] = "00:09:42";
  ASSERT_EQ(chamador_antigo(iniciais, texto), 1) << "after the ordinary table's one line";
  ficheiros f;
  std::string esperado = "OLD-" + std::to_string(mapa.get_dificuldade()) + "-" +
                         std::to_string(mapa.get_tamanho_mapa()) + "-00:09:42\n";
  EXPECT_EQ(f.high_scores()[0], "AAA-0-0-00:00:01\n");
  EXPECT_EQ(f.high_scores()[1], esperado) << "at the rank given, though a worse time";
  std::remove(FICHEIRO_PONTUACOES);
  std::remove(FICHEIRO_PONTUACOES_SP);
}

// The older global names read the engine's own font and menu buttons.
TEST_F(Jogo, TheOlderNamesReadTheEnginesFontAndMenuButtons) {
  ASSERT_NE(mg.get_data_file(), nullptr);
  EXPECT_EQ(static_cast<DATAFILE *>(data_file), mg.get_data_file());
  EXPECT_EQ(data_file[0].type, DAT_FONT);
  ASSERT_NE(mg.get_op_botao_regressar_anim(), nullptr);
  ASSERT_NE(mg.get_op_botao_ver_score(), nullptr);
  EXPECT_EQ(static_cast<BITMAP *>(op_botao_regressar_anim), mg.get_op_botao_regressar_anim());
  EXPECT_EQ(static_cast<BITMAP *>(op_botao_ver_score), mg.get_op_botao_ver_score());
  EXPECT_EQ(op_botao_regressar_anim->h, OP_VOLTAR.h);
  EXPECT_EQ(op_botao_ver_score->h, OP_RECORDES.h);
}

// No end-of-game animation is ever left to run, in play or after a loss.
TEST_F(Jogo, NoEndOfGameAnimationIsEverPending) {
  EXPECT_TRUE(mg.acabei_animar());
  clique(cx(0), cy(0), 1);
  auto m = procura(true);
  ASSERT_GE(m.first, 0);
  clique(cx(m.first), cy(m.second), 1);
  ASSERT_EQ(fim_jogo, 1);
  EXPECT_TRUE(mg.acabei_animar());
}

TEST_F(Jogo, TheFrameAndPanelPiecesSitWhereTheLayoutPutsThem) {
  // The options menu's buttons under the title lie over the New game button:
  // its hover glow fades in ten frames.
  for (int i = 0; i <= 10; i++) passo(10, 230);
  EXPECT_TRUE(mostra("gui/botao_go.gif", NOVO_JOGO.x, NOVO_JOGO.y));
  EXPECT_TRUE(mostra("gui/botao_options.gif", OPCOES.x, OPCOES.y));
  // The counters' backgrounds lie under their numbers: their corners show.
  BITMAP *ib = imagem("gui/icones/icone_bandeira.gif"), *ic = imagem("gui/icones/icone_blocos.gif");
  const zona &fb = CONTADORES[0].fundo, &fc = CONTADORES[1].fundo;
  EXPECT_EQ(getpixel(mg.get_buffer(), fb.x, fb.y), getpixel(ib, 0, 0));
  EXPECT_EQ(getpixel(mg.get_buffer(), fc.x1(), fc.y1()), getpixel(ic, fc.w - 1, fc.h - 1));
  destroy_bitmap(ib);
  destroy_bitmap(ic);
  EXPECT_TRUE(mostra("gui/moldura_sup_esq.gif", 240, 0));
  EXPECT_TRUE(mostra("gui/moldura_sup_dir.gif", 460, 0));
  EXPECT_TRUE(mostra("gui/moldura_inf_esq.gif", 240, 220));
  EXPECT_TRUE(mostra("gui/moldura_inf_dir.gif", 460, 220));
  BITMAP *h = imagem("gui/moldura_horizontal.gif"), *v = imagem("gui/moldura_vertical.gif");
  for (int i = 0; i < F; i++) {
    for (int x : {260, 359, 459}) {
      EXPECT_EQ(getpixel(mg.get_buffer(), x, i), getpixel(h, 0, i));
      EXPECT_EQ(getpixel(mg.get_buffer(), x, 220 + i), getpixel(h, 0, i));
    }
    for (int y : {20, 219}) {
      EXPECT_EQ(getpixel(mg.get_buffer(), 240 + i, y), getpixel(v, i, 0));
      EXPECT_EQ(getpixel(mg.get_buffer(), 460 + i, y), getpixel(v, i, 0));
    }
  }
  destroy_bitmap(h);
  destroy_bitmap(v);
}

TEST_F(Jogo, TheClockShowsMinutesSecondsAndHundredths) {
  struct {
    int t;
    const char *digitos;
  } casos[] = {{0, "00:00:00"},      {59999, "00:59:99"},  {60000, "01:00:00"},
               {100000, "01:40:00"}, {754321, "12:34:32"}, {5999990, "99:59:99"},
               {6000000, "00:00:00"}};  // minutes modulo 100, as the panel always showed
  for (const auto &c : casos) {
    mg.actualiza_relogio(c.t);
    for (int i = 0; i < 8; i++) {
      std::string f = c.digitos[i] == ':' ? "sep" : std::string(1, c.digitos[i]);
      EXPECT_TRUE(mostra("digitos/v1-" + f + ".gif", RELOGIO_X[i], RELOGIO_Y)) << c.t << " " << i;
    }
  }
}

// The small digit `d` drawn at the four-digit size, as the back buffer holds
// it at (x, y), pixel for pixel.
static bool digito_menor_em(int d, int x, int y) {
  static BITMAP *menores[10] = {};  // made once, reachable to the end
  if (menores[d] == NULL) {
    BITMAP *s = imagem("gui/numeros/num_" + std::to_string(d) + "_s.bmp");
    menores[d] = reamostra(s, CONTADOR_XS_W, CONTADOR_XS_H);
    destroy_bitmap(s);
  }
  BITMAP *buf = mg.get_buffer();
  for (int j = 0; j < menores[d]->h; j++)
    for (int i = 0; i < menores[d]->w; i++)
      if (getpixel(buf, x + i, y + j) != getpixel(menores[d], i, j)) return false;
  return true;
}

// The number counter k shows, read from the back buffer against the digit
// pictures (normal for one digit, medium for two, small for three, small drawn
// smaller for four); -1 when none matches.
static int contador_mostra(int k) {
  auto em = [](const std::string &nome, int x, int y) {
    ::testing::AssertionResult r = mostra("gui/numeros/" + nome + ".bmp", x, y);
    return static_cast<bool>(r);
  };
  const int X = CONTADORES[k].ancora_x, Y = CONTADOR_Y;
  BITMAP *n0 = imagem("gui/numeros/num_0.bmp"), *m0 = imagem("gui/numeros/num_0_m.bmp"),
         *s0 = imagem("gui/numeros/num_0_s.bmp");
  const int N = n0->w, M = m0->w, S = s0->w;
  const int ym = Y + (n0->h - m0->h) / 2, ys = Y + (n0->h - s0->h) / 2, N_ALTURA = n0->h;
  destroy_bitmap(n0);
  destroy_bitmap(m0);
  destroy_bitmap(s0);
  std::string d = "0123456789";
  for (char u : d)
    if (em(std::string("num_") + u, X, Y)) return u - '0';
  for (char u : d)
    for (char t : d)
      if (em(std::string("num_") + t + "_m", X + N - 2 * M, ym) &&
          em(std::string("num_") + u + "_m", X + N - M, ym))
        return (t - '0') * 10 + (u - '0');
  for (char u : d)
    if (em(std::string("num_") + u + "_s", X + N - S, ys))
      for (char t : d)
        if (em(std::string("num_") + t + "_s", X + N - 2 * S, ys))
          for (char c : d)
            if (em(std::string("num_") + c + "_s", X + N - 3 * S, ys))
              return (c - '0') * 100 + (t - '0') * 10 + (u - '0');
  const int XS = CONTADOR_XS_W, yxs = Y + (N_ALTURA - CONTADOR_XS_H) / 2;
  int v = 0;
  for (int i = 0; i < 4; i++) {
    int achado = -1;
    for (int dd = 0; dd < 10 && achado < 0; dd++)
      if (digito_menor_em(dd, X + N - (4 - i) * XS, yxs)) achado = dd;
    if (achado < 0) return -1;
    v = v * 10 + achado;
  }
  return v;
}

// A counter that drops by two or more counts down to its new value: never
// rising, never below the value, and settling on it.
TEST_F(Jogo, ACounterCountsDownToItsValueAndSettles) {
  const int casos[][2] = {{50, 40}, {120, 3}, {999, 0}, {12, 10}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c[0]) + " to " + std::to_string(c[1]));
    mg.reinicia_anims();
    mapa.set_n_bandeiras(c[0]);
    mg.desenha_contadores();
    ASSERT_EQ(contador_mostra(0), c[0]);
    mapa.set_n_bandeiras(c[1]);
    int antes = c[0], passos = 0;
    for (; passos < 200 && antes != c[1]; passos++) {
      mg.desenha_contadores();
      int agora = contador_mostra(0);
      ASSERT_GE(agora, c[1]) << "passed its value";
      ASSERT_LE(agora, antes) << "rose";
      antes = agora;
    }
    EXPECT_EQ(antes, c[1]) << "settled";
    EXPECT_GT(passos, 1) << "counted down, not jumped";
    for (int i = 0; i < 5; i++) {
      mg.desenha_contadores();
      EXPECT_EQ(contador_mostra(0), c[1]) << "stays";
    }
  }
  // A drop of one and a rise show at once.
  const int logo[][2] = {{86, 85}, {86, 90}};
  for (const auto &c : logo) {
    mg.reinicia_anims();
    mapa.set_n_bandeiras(c[0]);
    mg.desenha_contadores();
    mapa.set_n_bandeiras(c[1]);
    mg.desenha_contadores();
    EXPECT_EQ(contador_mostra(0), c[1]) << c[0] << " to " << c[1];
  }
}

// The reader above finds a number only in the digits of its length at their
// places: normal for one digit, medium for two, small for three, smaller for
// four; each length drawn over the one before, longer or shorter.
TEST_F(Jogo, CountersUseNormalMediumAndSmallDigitsByLength) {
  const int casos[][2] = {{7, 7},       {42, 42},     {123, 123},    {1500, 1500},
                          {1295, 1295}, {9999, 9999}, {12000, 9999}, {8, 8}};
  for (const auto &c : casos) {
    mg.reinicia_anims();
    mapa.set_n_bandeiras(c[0]);
    mg.desenha_contadores();
    EXPECT_EQ(contador_mostra(0), c[1]) << c[0];
    EXPECT_TRUE(mostra("gui/icones/icone_x.gif", CONTADORES[0].sinal_x, SINAL_Y));
  }
}

// The largest board the settings allow: the cells counter shows all 1,295.
TEST_F(Jogo, TheCellsCounterShowsEveryCellOfTheLargestBoard) {
  FILE *f = fopen(FICHEIRO_OPCOES, "w");
  fputs("n_colunas=37\nn_linhas=35\nn_bombas=181\n", f);
  fclose(f);
  estado_de_arranque();
  inicia_jogo();
  mg.redimensiona_janela();
  for (int i = 0; i < 3; i++) passo_simulado();
  EXPECT_EQ(contador_mostra(1), 1295);
  EXPECT_EQ(contador_mostra(0), mapa.get_n_bandeiras());
  EXPECT_TRUE(mostra("gui/icones/icone_x.gif", CONTADORES[1].sinal_x, SINAL_Y));
  remove(FICHEIRO_OPCOES);
}

// The pixels of an area of the back buffer.
static std::vector<int> pixels(const zona &a) {
  std::vector<int> v;
  for (int y = a.y; y <= a.y1(); y++)
    for (int x = a.x; x <= a.x1(); x++) v.push_back(getpixel(mg.get_buffer(), x, y));
  return v;
}

TEST_F(Jogo, AButtonGlowsUnderThePointerAndShowsThePressedLookForElevenPasses) {
  const int x = NOVO_JOGO.x + NOVO_JOGO.w / 2, y = NOVO_JOGO.y + NOVO_JOGO.h / 2;
  passo(10, 230);
  const std::vector<int> plano = pixels(NOVO_JOGO);
  passo(x, y);
  passo(x, y);
  const std::vector<int> brilho = pixels(NOVO_JOGO);
  passo(x, y);
  EXPECT_EQ(pixels(NOVO_JOGO), brilho) << "a steady glow under the pointer";
  EXPECT_GT(canal(NOVO_JOGO, 2), 0);
  EXPECT_NE(brilho, plano);
  passo(x, y, 1);
  passo(x, y, 0);  // the click: a new game and the pressed look
  const std::vector<int> premido = pixels(NOVO_JOGO);
  EXPECT_NE(premido, brilho);
  EXPECT_NE(premido, plano);
  for (int i = 0; i < 9; i++) {
    passo(x, y);
    EXPECT_NE(pixels(NOVO_JOGO), brilho) << "no glow while pressed, pass " << i;
    EXPECT_NE(pixels(NOVO_JOGO), plano) << "pass " << i;
  }
  passo(x, y);
  EXPECT_EQ(pixels(NOVO_JOGO), plano) << "the pressed look over after ten more passes";
  passo(x, y);
  passo(x, y);
  EXPECT_EQ(pixels(NOVO_JOGO), brilho) << "then the glow again";
  passo(10, 230);
  long antes = canal(NOVO_JOGO, 0) + canal(NOVO_JOGO, 1) + canal(NOVO_JOGO, 2);
  for (int i = 0; i < 9; i++) {
    passo(10, 230);
    long agora = canal(NOVO_JOGO, 0) + canal(NOVO_JOGO, 1) + canal(NOVO_JOGO, 2);
    EXPECT_LE(agora, antes) << "fading, pass " << i;
    antes = agora;
  }
  EXPECT_EQ(pixels(NOVO_JOGO), plano) << "plain once faded";
}

TEST_F(Jogo, AFrameIdenticalToTheOneShownIsNotCopiedAgain) {
  passo(10, 230);
  long antes = mg.get_copias();
  passo(10, 230);
  passo(10, 230);
  EXPECT_EQ(mg.get_copias(), antes);
  passo(cx(3), cy(3));  // a glowing cell changes the frame
  EXPECT_EQ(mg.get_copias(), antes + 1);
}

// ---- the game kept at exit and continued at the next start ----

// Passes with the pointer away from every button and cell, until every
// counter and glow has settled, after a click on the panel's bare corner that
// repaints every cell (a flag's glow leaves a faint trace until then): the
// screen a player leaves.
static void assenta() {
  for (int i = 0; i < 20; i++) passo(2, 2);
  clique(2, 2, 1);
  for (int i = 0; i < 20; i++) passo(2, 2);
}

static std::vector<int> pixeis(BITMAP *b) {
  std::vector<int> v;
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++) v.push_back(getpixel(b, x, y));
  return v;
}

// "" when `b` holds the pixels `antes`, else where they differ.
static std::string diferencas(const std::vector<int> &antes, BITMAP *b) {
  std::vector<int> depois = pixeis(b);
  if (depois.size() != antes.size()) return "another size";
  int n = 0, x0 = b->w, y0 = b->h, x1 = -1, y1 = -1;
  for (size_t i = 0; i < antes.size(); i++)
    if (antes[i] != depois[i]) {
      int x = static_cast<int>(i) % b->w, y = static_cast<int>(i) / b->w;
      n++;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (n == 0) return "";
  return std::to_string(n) + " pixels in (" + std::to_string(x0) + ", " + std::to_string(y0) +
         ") - (" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
}

// Esc while paused quits and nothing more: the game is kept paused, as the
// README says, not resumed by the key that quits.
TEST_F(Jogo, EscWhilePausedQuitsAndTheGameIsKeptPaused) {
  clique(cx(3), cy(4), 1);
  ASSERT_TRUE(relogio_corre());
  toca(KEY_P);
  passos_ate_vazia();
  ASSERT_TRUE(jogo.pausado());
  sair = 0;
  toca(KEY_ESC);
  passos_ate_vazia();
  EXPECT_EQ(sair, 1);
  EXPECT_TRUE(jogo.pausado()) << "Esc resumed the game it quit";
  guarda_jogo_em_curso();
  EXPECT_NE(le_ficheiro(FICHEIRO_JOGO).find("\nem_pausa=1\n"), std::string::npos)
      << le_ficheiro(FICHEIRO_JOGO);
  sair = 0;
}

// R with no game finished, or with a last replay that cannot be read, says
// so on the panel rather than nothing.
TEST_F(Jogo, RWithNoReplayToWatchSaysWhy) {
  const std::string ultima = caminho_ultima_repeticao();
  remove(ultima.c_str());
  apaga_aviso();
  toca(KEY_R);
  passos_ate_vazia();
  EXPECT_EQ(concha.aviso.texto,
            (std::vector<std::string>{"NO GAME FINISHED YET", "TO WATCH AGAIN"}));
  std::filesystem::create_directories(std::filesystem::path(ultima).parent_path());
  std::ofstream(ultima) << "brastavel-replay 2\n";
  apaga_aviso();
  toca(KEY_R);
  passos_ate_vazia();
  EXPECT_EQ(concha.aviso.texto,
            (std::vector<std::string>{"THE LAST GAME'S REPLAY", "CANNOT BE READ"}));
  remove(ultima.c_str());
  apaga_aviso();
}

// The next start as the program makes it: the board from the settings, a new
// game, then the kept one continued.
static void arranca_de_novo() {
  estado_de_arranque();
  inicia_jogo();
  continua_jogo_guardado();
}

// Kept on a 13 x 11 board while the settings say 10 x 10: the next start
// rebuilds the window for it and shows the same screen, counters and clock
// included; the clock waits for the next act, and a new game is 10 x 10 again.
TEST_F(Jogo, AGameKeptAtExitComesBackOnTheSameScreenItsFileKeptUntilItEnds) {
  mapa.set_tamanho_mapa(1);
  inicia_jogo();
  clique(cx(6), cy(5), 1);
  std::pair<int, int> mina = procura(true), livre = procura(false);
  clique(cx(mina.first), cy(mina.second), 2);
  clique(cx(livre.first), cy(livre.second), 2);
  avanca_ms(83456);
  assenta();
  std::vector<int> antes = pixeis(mg.get_buffer());
  int largura = mg.get_buffer()->w;
  guarda_jogo_em_curso();
  ASSERT_EQ(access(FICHEIRO_JOGO, F_OK), 0);
  const std::string guardado = le_ficheiro(FICHEIRO_JOGO);

  remove(FICHEIRO_OPCOES);
  arranca_de_novo();
  EXPECT_EQ(le_ficheiro(FICHEIRO_JOGO), guardado)
      << "the file stays, holding the continued game, so a kill now loses nothing";
  EXPECT_EQ(mg.get_buffer()->w, largura);
  avanca_ms(5000);  // time between the start and the next act does not count
  for (int i = 0; i < 20; i++) passo(2, 2);  // no click: the first frames must show it all
  EXPECT_EQ(diferencas(antes, mg.get_buffer()), "") << "the screen differs from the one left";
  EXPECT_FALSE(relogio_corre());
  EXPECT_EQ(tamanho_jogo, 1);
  clique(cx(livre.first), cy(livre.second), 2);  // the wrong flag off: the clock runs on
  EXPECT_TRUE(relogio_corre());
  avanca_ms(1000);
  passo(2, 2);
  EXPECT_EQ(tempo, 83456 + 1000);

  inicia_jogo();
  EXPECT_EQ(mapa.get_n_colunas(), 10);
  EXPECT_EQ(mg.get_buffer()->w, 480);
  guarda_jogo_em_curso();
  EXPECT_NE(access(FICHEIRO_JOGO, F_OK), 0) << "a game not started is not kept";
}

// ---- a game's figures and the statistics ----

// The figures of the board in play as the file holds them (zero when none).
static figuras_tabuleiro figuras_do_tabuleiro() {
  tabela_estatisticas t;
  std::string nota;
  EXPECT_TRUE(le_estatisticas(t, nota)) << nota;
  chave_tabuleiro c{mapa.get_n_colunas(), mapa.get_n_linhas(), mapa.get_bombas_total(),
                    jogo.estado.sem_palpites};
  return t[c];
}

// A game counts once it has its first click; left for a new game it is
// played and not won, and a lost one is too; the streak ends with either.
TEST_F(Jogo, AGameCountsFromItsFirstClickLeftOrLostPlayedNotWon) {
  remove(FICHEIRO_ESTATISTICAS);
  inicia_jogo();
  EXPECT_NE(access(FICHEIRO_ESTATISTICAS, F_OK), 0) << "a game with no click is not counted";
  clique(cx(3), cy(4), 1);
  ASSERT_EQ(fim_jogo, EM_JOGO);
  inicia_jogo();
  EXPECT_EQ(figuras_do_tabuleiro().jogadas, 1);
  clique(cx(3), cy(4), 1);
  std::pair<int, int> mina = procura(true);
  clique(cx(mina.first), cy(mina.second), 1);
  ASSERT_EQ(fim_jogo, PERDIDO);
  for (int i = 0; i < 3; i++) passo(2, 2);  // the end seen by more passes: still once
  inicia_jogo();
  figuras_tabuleiro f = figuras_do_tabuleiro();
  EXPECT_EQ(f.jogadas, 2);
  EXPECT_EQ(f.ganhas, 0);
  EXPECT_EQ(f.serie, 0);
}

// Kept at a quit and continued at the next start, a game is one game: the
// quit counts nothing, its end counts it once.
TEST_F(Jogo, AContinuedGameCountsOnceAtItsEnd) {
  remove(FICHEIRO_ESTATISTICAS);
  clique(cx(3), cy(4), 1);
  guarda_jogo_em_curso();
  arranca_de_novo();
  EXPECT_NE(access(FICHEIRO_ESTATISTICAS, F_OK), 0) << "counted at the quit";
  std::pair<int, int> mina = procura(true);
  clique(cx(mina.first), cy(mina.second), 1);
  ASSERT_EQ(fim_jogo, PERDIDO);
  EXPECT_EQ(figuras_do_tabuleiro().jogadas, 1);
}

// Every act on the board counts; those that changed it count apart, and the
// lost game's figures say both, with the part of the 3BV done.
TEST_F(Jogo, ActsOnTheBoardAreCountedAndTheLossShowsThem) {
  remove(FICHEIRO_ESTATISTICAS);
  clique(cx(3), cy(4), 1);  // the first: changes the board
  clique(cx(3), cy(4), 1);  // on an uncovered cell: changes nothing
  std::pair<int, int> livre = procura(false);
  clique(cx(livre.first), cy(livre.second), 2);  // a flag on, then off
  clique(cx(livre.first), cy(livre.second), 2);
  clique(2, 2, 1);  // off the board: no act
  EXPECT_EQ(concha.registo.actos, 4);
  EXPECT_EQ(concha.registo.actos_uteis, 3);
  std::pair<int, int> mina = procura(true);
  clique(cx(mina.first), cy(mina.second), 1);
  ASSERT_EQ(fim_jogo, PERDIDO);
  ASSERT_TRUE(concha.registo.figuras_visiveis);
  const std::vector<std::string> &l = concha.registo.figuras;
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[3].rfind("CLICKS 4/5 ", 0), 0u) << l[3];
  // The part of the 3BV done, of the whole: "3BV d/t" in the second column.
  size_t bbbv = l[1].find("3BV ");
  ASSERT_NE(bbbv, std::string::npos) << l[1];
  EXPECT_NE(l[1].find('/', bbbv), std::string::npos) << l[1];
  // The efficiency: the 3BV done per act, of the five acts.
  int feito = 0, total = 0;
  ASSERT_EQ(sscanf(l[1].c_str() + bbbv, "3BV %d/%d", &feito, &total), 2) << l[1];
  EXPECT_NE(l[2].find("EFF. " + std::to_string(feito * 100 / 5) + "%"), std::string::npos)
      << l[2] << " with 3BV " << feito << "/" << total;
  // Any key or button later puts them away.
  passo(2, 2);
  EXPECT_TRUE(concha.registo.figuras_visiveis);
  clique(2, 2, 1);
  EXPECT_FALSE(concha.registo.figuras_visiveis);
}

// A won game's efficiency: its 3BV per act, every act counted (one that
// changed nothing too).
TEST_F(Jogo, AWonGamesEfficiencyIsIts3bvPerAct) {
  tabela_imbativel();
  clique(cx(5), cy(5), 1);
  clique(cx(5), cy(5), 1);  // on an uncovered cell: an act that changes nothing
  for (auto l = procura(false); l.first >= 0 && fim_jogo == EM_JOGO; l = procura(false))
    clique(cx(l.first), cy(l.second), 1);
  ASSERT_EQ(fim_jogo, GANHO);
  const estado_concha::registo_t &r = concha.registo;
  ASSERT_LT(r.actos_uteis, r.actos);
  ASSERT_GE(r.figuras.size(), 3u);
  int total = 0;
  ASSERT_EQ(sscanf(r.figuras[1].c_str() + r.figuras[1].find("3BV "), "3BV %d", &total), 1)
      << r.figuras[1];
  EXPECT_NE(r.figuras[2].find("EFF. " + std::to_string(total * 100 / r.actos) + "%"),
            std::string::npos)
      << r.figuras[2] << " with 3BV " << total << " in " << r.actos << " acts";
  remove(FICHEIRO_PONTUACOES);
}

// The figures' title says the end in its colour, as the frame does: green
// for a win, red for a loss.
TEST_F(Jogo, TheFiguresTitleIsGreenForAWinAndRedForALoss) {
  tabela_imbativel();
  const int verde = makecol(30, 110, 40), vermelho = makecol(190, 30, 30);
  auto conta = [](int cor) {
    int n = 0;
    for (int y = FIGURAS.y + FIGURAS_Y; y < FIGURAS.y + FIGURAS_Y + 8; y++)
      for (int x = FIGURAS.x; x < FIGURAS.x + FIGURAS.w; x++)
        n += getpixel(mg.get_buffer(), x, y) == cor;
    return n;
  };
  for (bool ganha : {true, false}) {
    SCOPED_TRACE(ganha ? "won" : "lost");
    inicia_jogo();
    clique(cx(5), cy(5), 1);
    for (auto l = procura(!ganha); l.first >= 0 && fim_jogo == EM_JOGO; l = procura(!ganha))
      clique(cx(l.first), cy(l.second), 1);
    ASSERT_EQ(fim_jogo, ganha ? GANHO : PERDIDO);
    ASSERT_TRUE(concha.registo.figuras_visiveis);
    EXPECT_GT(conta(ganha ? verde : vermelho), 0);
    EXPECT_EQ(conta(ganha ? vermelho : verde), 0);
  }
  remove(FICHEIRO_PONTUACOES);
}

// The language switched while a lost game's figures show: they are said
// again in it at once, and the choice is the settings' idioma= at exit.
TEST_F(Jogo, ALanguageSwitchedSaysTheFiguresAgainAndIsKept) {
  std::string bytes, motivo;
  bool existe = false;
  ASSERT_TRUE(le_ficheiro_pequeno(BRASTAVEL_LOCALE_DIR "/pt/LC_MESSAGES/brastavel.mo", 1 << 22,
                                  bytes, existe, motivo))
      << motivo;
  idioma::catalogo pt;
  ASSERT_TRUE(pt.le(bytes, motivo)) << motivo;
  idioma::usa("pt", pt);  // loaded, so muda_idioma reads no file
  idioma::usa(idioma::INGLES);
  struct de_volta {  // the other tests read English, whatever happens here
    ~de_volta() { idioma::usa(idioma::INGLES); }
  } volta;
  clique(cx(3), cy(4), 1);
  std::pair<int, int> mina = procura(true);
  clique(cx(mina.first), cy(mina.second), 1);
  ASSERT_TRUE(concha.registo.figuras_visiveis);
  EXPECT_EQ(concha.registo.figuras[0], "GAME LOST");
  EXPECT_TRUE(muda_idioma("pt"));
  EXPECT_EQ(concha.registo.figuras[0], "JOGO PERDIDO");
  EXPECT_EQ(concha.registo.figuras[3].rfind("CLIQUES ", 0), 0u) << concha.registo.figuras[3];
  EXPECT_EQ(concha.mapa.get_idioma(), "pt");
  EXPECT_FALSE(muda_idioma("xx"));
  EXPECT_EQ(concha.mapa.get_idioma(), "pt") << "a language not shipped is not kept";
  EXPECT_TRUE(muda_idioma(idioma::INGLES));
  EXPECT_EQ(concha.registo.figuras[0], "GAME LOST");
  EXPECT_EQ(concha.mapa.get_idioma(), "en");
}

// A no-guess game keeps its mode and its hint over the quit, whatever the
// setting at the next start: won, it is ranked against the no-guess table
// (full of results it cannot beat, while the ordinary one is empty), or, when
// a hint was used, not ranked at all.
TEST_F(Jogo, AContinuedNoGuessGameRanksInItsOwnTableAndAHintedOneNowhere) {
  std::string cheia;
  for (int i = 0; i < 15; i++) cheia += "TOP-4-4-00:00:00\n";
  for (bool pista : {false, true}) {
    SCOPED_TRACE(pista ? "hinted" : "no hint");
    FILE *f = fopen(FICHEIRO_PONTUACOES_SP, "w");
    fputs(cheia.c_str(), f);
    fclose(f);
    remove(FICHEIRO_PONTUACOES);
    mapa.set_sem_palpites(1);
    inicia_jogo();
    clique(cx(5), cy(5), 1);
    ASSERT_TRUE(jogo.estado.sem_palpites);
    if (pista) tecla_h(cx(5), cy(5));
    ASSERT_EQ(jogo.estado.pista_usada, pista);
    guarda_jogo_em_curso();

    arranca_de_novo();
    ASSERT_EQ(mapa.get_sem_palpites(), 0) << "the setting is ordinary at this start";
    EXPECT_TRUE(primeiro_click);
    // Checked before the win: a result wrongly ranked would wait for initials.
    ASSERT_TRUE(jogo.estado.sem_palpites);
    ASSERT_EQ(jogo.estado.pista_usada, pista);
    ASSERT_EQ(nova_highscore(), -1) << "ranked against the no-guess table";
    for (auto l = procura(false); l.first >= 0 && fim_jogo == EM_JOGO; l = procura(false))
      clique(cx(l.first), cy(l.second), 1);
    EXPECT_EQ(fim_jogo, GANHO);
    EXPECT_TRUE(high_score_guardada);
    EXPECT_EQ(static_cast<bool>(mostra("gui/aviso_nao_classificada.gif", RELOGIO.x, RELOGIO.y)),
              pista);
    EXPECT_EQ(le_ficheiro(FICHEIRO_PONTUACOES_SP), cheia);
    EXPECT_EQ(le_ficheiro(FICHEIRO_PONTUACOES), "");
  }
  remove(FICHEIRO_PONTUACOES_SP);
}

// The game on the board as its file would hold it ("" for none).
static std::string jogo_agora() {
  jogo_guardado j;
  return tira_jogo(mapa, jogo.estado, j) ? texto_jogo(j) : "";
}
// The cells and counters of a saved game's text: the time played left out.
static std::string sem_tempo(std::string t) {
  size_t i = t.find("tempo=");
  if (i != std::string::npos) t.erase(i, t.find('\n', i) - i);
  return t;
}

// Every act that changes the board reaches the file while the game is played,
// a fast run of them one write per 250 ms at most and none later than that;
// the file is removed when the game is lost or a new one is started.
TEST_F(Jogo, ActsAreWrittenAsTheyArePlayedAtMostOneWriteEvery250ms) {
  clique(cx(4), cy(4), 1);
  ASSERT_EQ(fim_jogo, EM_JOGO);
  EXPECT_EQ(sem_tempo(le_ficheiro(FICHEIRO_JOGO)), sem_tempo(jogo_agora()))
      << "the first act after a quiet spell is written at once";
  std::pair<int, int> minas[3];
  for (auto &m : minas) {
    m = procura(true);
    clique(cx(m.first), cy(m.second), 2);  // a flag: each pass is 0 ms apart
  }
  const std::string escrito = le_ficheiro(FICHEIRO_JOGO);
  EXPECT_NE(sem_tempo(escrito), sem_tempo(jogo_agora()));
  avanca_ms(249);
  passo(2, 2);
  EXPECT_EQ(le_ficheiro(FICHEIRO_JOGO), escrito) << "a write 249 ms after the last";
  avanca_ms(1);
  passo(2, 2);
  EXPECT_EQ(sem_tempo(le_ficheiro(FICHEIRO_JOGO)), sem_tempo(jogo_agora()))
      << "the run of flags written 250 ms after the last write";

  // What a kill leaves: the next start continues the board played.
  const std::string tabuleiro = jogo_agora();
  estado_de_arranque();
  inicia_jogo();
  continua_jogo_guardado();
  EXPECT_EQ(sem_tempo(jogo_agora()), sem_tempo(tabuleiro));

  // Lost: the file goes (once the interval since the last write has passed).
  avanca_ms(1000);
  auto m = procura(true);
  clique(cx(m.first), cy(m.second), 1);
  ASSERT_EQ(fim_jogo, PERDIDO);
  EXPECT_NE(access(FICHEIRO_JOGO, F_OK), 0) << "a lost game is not kept";

  // A new game started over one in progress: the file goes.
  inicia_jogo();
  clique(cx(4), cy(4), 1);
  avanca_ms(1000);
  passo(2, 2);
  ASSERT_EQ(access(FICHEIRO_JOGO, F_OK), 0);
  inicia_jogo();
  avanca_ms(1000);
  passo(2, 2);
  EXPECT_NE(access(FICHEIRO_JOGO, F_OK), 0) << "a new game started removes the old one's file";
}

// Two games quit in turn both come back, one at each start, the most recent
// first; each game writes its own file, never the other's.
TEST_F(Jogo, TwoGamesQuitInTurnComeBackOneAtEachStartTheLatestFirst) {
  clique(cx(4), cy(4), 1);
  guarda_jogo_em_curso();
  const std::string primeiro = jogo_agora();
  ASSERT_EQ(le_ficheiro(FICHEIRO_JOGO), primeiro);
  std::string segundo;
  {
    // The first game still running: its file's lock held (here by a lock of
    // the test's own, this process having given its slot up).
    estado_de_arranque();
    tranca_ficheiro vivo(FICHEIRO_JOGO, 0);
    ASSERT_TRUE(vivo.obtida());
    inicia_jogo();
    continua_jogo_guardado();
    EXPECT_FALSE(primeiro_click) << "a live game's file is not continued";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // file times are coarse
    clique(cx(0), cy(9), 1);
    guarda_jogo_em_curso();
    segundo = jogo_agora();
    ASSERT_NE(sem_tempo(segundo), sem_tempo(primeiro));
    EXPECT_EQ(le_ficheiro(FICHEIRO_JOGO), primeiro) << "the first game's file is not written over";
    EXPECT_EQ(le_ficheiro("jogo-2.txt"), segundo);
  }
  // Both quit: the next start continues the second, quit last.
  arranca_de_novo();
  EXPECT_EQ(sem_tempo(jogo_agora()), sem_tempo(segundo));
  inicia_jogo();  // a new game over it: its file goes
  guarda_jogo_em_curso();
  EXPECT_NE(access("jogo-2.txt", F_OK), 0);
  // The start after continues the first.
  arranca_de_novo();
  EXPECT_EQ(sem_tempo(jogo_agora()), sem_tempo(primeiro));
}

// continuar=0: nothing is kept, and a kept game is neither continued nor
// touched.
TEST_F(Jogo, WithContinuarOffNothingIsKeptNorContinued) {
  FILE *f = fopen(FICHEIRO_OPCOES, "w");
  fputs("continuar=0\n", f);
  fclose(f);
  estado_de_arranque();
  inicia_jogo();
  clique(cx(3), cy(4), 1);
  guarda_jogo_em_curso();
  EXPECT_NE(access(FICHEIRO_JOGO, F_OK), 0);

  f = fopen(FICHEIRO_JOGO, "w");
  fputs("kept by a run that continued games\n", f);
  fclose(f);
  arranca_de_novo();
  EXPECT_FALSE(primeiro_click);
  EXPECT_EQ(access(FICHEIRO_JOGO, F_OK), 0);
  EXPECT_NE(access("jogo.txt.damaged", F_OK), 0);
  remove(FICHEIRO_JOGO);
}

TEST_F(Jogo, PickingTheMarkedSizeOnTheDefaultBoardGivesItsOwnBoardAndWindow) {
  // The default 10 x 10 board counts as size 1 (the menu marks 13 x 11); picking
  // size 1 plays 13 x 11, in a window rebuilt for it.
  ASSERT_EQ(mapa.get_tamanho_mapa(), 1);
  mapa.set_tamanho_mapa(1);
  inicia_jogo();
  EXPECT_EQ(mapa.get_n_colunas(), 13);
  EXPECT_EQ(mapa.get_n_linhas(), 11);
  EXPECT_EQ(mapa.get_bombas_total(), 20);
  EXPECT_EQ(mg.get_buffer()->w, 540);
  EXPECT_EQ(mg.get_buffer()->h, 260);
  passo(0, 0);
  EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F + 12 * B, F + 10 * B));
}

// Last, since it leaves the board at another size.
TEST_F(Jogo, ANewSizeRebuildsTheBufferAndTheCellTable) {
  const int tamanhos[5][4] = {{8, 9, 440, 240},
                              {13, 11, 540, 260},
                              {16, 14, 600, 320},
                              {22, 20, 720, 440},
                              {29, 27, 860, 580}};
  for (int i : {0, 4, 2, 3, 1}) {
    mapa.set_tamanho_mapa(i);
    inicia_jogo();
    EXPECT_EQ(tamanho_janela_antiga, i);
    EXPECT_EQ(mapa.get_n_colunas(), tamanhos[i][0]);
    EXPECT_EQ(mg.get_buffer()->w, tamanhos[i][2]) << i;
    EXPECT_EQ(mg.get_buffer()->h, tamanhos[i][3]) << i;
    passo(0, 0);
    int r = tamanhos[i][1] - 1, c = tamanhos[i][0] - 1;
    EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F + c * B, F + r * B)) << i;
    EXPECT_EQ(mg.anim_bloco(c, r).dirty, 0);
  }
}

// ---- what a player meets ----

// What reaches the screen is the back buffer with the pointer drawn once, at
// the place read for that frame: after many random jumps (some half out of
// the window) no pointer, nor a piece of one, is left anywhere else, and the
// buffer itself never keeps it.
TEST_F(Jogo, AfterManyPointerJumpsTheScreenIsTheBufferWithOnePointer) {
  seta_de_teste ponteiro;
  BITMAP *seta = ponteiro.seta;
  BITMAP *buf = mg.get_buffer();
  BITMAP *esperado = create_bitmap(buf->w, buf->h);
  srand(5);
  int erradas = 0;
  for (int i = 0; i < 400 && erradas == 0; i++) {
    int x = rand() % (buf->w + 20) - 10, y = rand() % (buf->h + 20) - 10;
    passo(x, y);
    blit(buf, esperado, 0, 0, 0, 0, buf->w, buf->h);
    draw_sprite(esperado, seta, x - 1, y - 1);
    BITMAP *ecra = mg.get_mostrado();
    for (int yy = 0; yy < buf->h; yy++)
      for (int xx = 0; xx < buf->w; xx++) {
        erradas += getpixel(ecra, xx, yy) != getpixel(esperado, xx, yy);
      }
    EXPECT_EQ(erradas, 0) << "jump " << i << " to " << x << "," << y;
  }
  _mouse_on = FALSE;
  passo(50, 50);
  _mouse_on = TRUE;
  bool sem_rato = true;
  for (int yy = 0; yy < buf->h; yy++)
    for (int xx = 0; xx < buf->w; xx++)
      sem_rato &= getpixel(mg.get_mostrado(), xx, yy) == getpixel(buf, xx, yy);
  EXPECT_TRUE(sem_rato) << "with the pointer out of the window the screen is the buffer";
  destroy_bitmap(esperado);
}

// A lit cell is the one a click acts on: the board's first pixel column and
// row are outside it for both.
TEST_F(Jogo, TheGlowAndTheClickAgreeOnTheBoardsFirstPixelColumnAndRow) {
  const int bordas[][2] = {{P + F, cy(0)}, {cx(0), F}, {P + F, F}};
  for (const auto &p : bordas) {
    for (int i = 0; i < 12; i++) passo(10, 200);
    passo(p[0], p[1]);
    passo(p[0], p[1]);
    EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F, F)) << "lit at " << p[0] << "," << p[1];
    clique(p[0], p[1], 2);
    EXPECT_FALSE(mapa.protegido(0, 0));
  }
  passo(P + F + 1, F + 1);
  EXPECT_FALSE(mostra("blocos/bloco.bmp", P + F, F)) << "one pixel in, it lights";
  clique(P + F + 1, F + 1, 2);
  EXPECT_TRUE(mapa.protegido(0, 0)) << "and takes the click";
}

// A pointer that left the window lights nothing where it was last seen.
TEST_F(Jogo, NoCellStaysLitOnceThePointerLeavesTheWindow) {
  passo(cx(2), cy(2));
  EXPECT_FALSE(mostra("blocos/bloco.bmp", P + F + 2 * B, F + 2 * B));
  _mouse_on = FALSE;
  for (int i = 0; i < 11; i++) passo(cx(2), cy(2));
  bool apagada = mostra("blocos/bloco.bmp", P + F + 2 * B, F + 2 * B);
  clique(cx(2), cy(2), 1);
  bool destapada = mapa.aberto(2, 2) != BLOCO_FECHADO;
  _mouse_on = TRUE;
  EXPECT_TRUE(apagada) << "the glow faded out";
  EXPECT_FALSE(destapada) << "a release outside the window uncovers nothing";
  passo(cx(2), cy(2));
  EXPECT_FALSE(mostra("blocos/bloco.bmp", P + F + 2 * B, F + 2 * B)) << "back in, it lights";
}

// Behind the initials dialogue the counters show the game's end, not a
// number still counting down (the flags counter drops by all the mines left
// at the last uncovering).
TEST_F(Jogo, TheCountersShowTheirFinalValuesInThePassThatWins) {
  tabela_imbativel();
  clique(cx(5), cy(5), 1);
  for (auto l = procura(false); l.first >= 0 && fim_jogo == 0; l = procura(false)) {
    passo(cx(l.first), cy(l.second), 1);
    passo(cx(l.first), cy(l.second), 0);
  }
  ASSERT_EQ(fim_jogo, 2);
  EXPECT_EQ(contador_mostra(0), 0);
  EXPECT_EQ(contador_mostra(1), 0);
  remove(FICHEIRO_PONTUACOES);
}

// A lost game shows the mine uncovered apart from the others, and a flag
// that stood where no mine was as wrong; right flags stay flags.
TEST_F(Jogo, ALostGameShowsTheMineUncoveredAndTheWrongFlags) {
  clique(cx(0), cy(0), 1);
  auto livre = procura(false), mina = procura(true);
  ASSERT_GE(livre.first, 0);
  clique(cx(livre.first), cy(livre.second), 2);
  clique(cx(mina.first), cy(mina.second), 2);  // a right flag
  auto perdida = procura(true);
  clique(cx(perdida.first), cy(perdida.second), 1);
  ASSERT_EQ(fim_jogo, 1);
  for (int i = 0; i < 12; i++) passo(10, 200);  // the flags' glows over
  clique(10, 200, 1);                           // and repainted
  auto em = [](std::pair<int, int> c) {
    return std::make_pair(P + F + c.first * B, F + c.second * B);
  };
  EXPECT_TRUE(mostra("blocos/bomba_detonada.bmp", em(perdida).first, em(perdida).second));
  EXPECT_TRUE(mostra("blocos/flag_errada.bmp", em(livre).first, em(livre).second));
  EXPECT_TRUE(mostra("blocos/flag.bmp", em(mina).first, em(mina).second));
  int outras = 0;
  for (int c = 0; c < 10; c++)
    for (int r = 0; r < 10; r++)
      if (mapa.existe_bomba(c, r) && mapa.aberto(c, r) == BLOCO_ABERTO &&
          std::make_pair(c, r) != perdida) {
        EXPECT_TRUE(mostra("blocos/bomba.bmp", P + F + c * B, F + r * B)) << c << "," << r;
        outras++;
      }
  EXPECT_GT(outras, 0);
}

// After the initials dialogue on a board smaller than the dialogue, nothing
// of it stays: the bare background beside and below the frame is cleared too.
TEST_F(Jogo, NothingOfTheInitialsDialogueStaysOnASmallBoard) {
  FILE *f = fopen(FICHEIRO_OPCOES, "w");
  fputs(
      "tamanho=240\nn_colunas=3\nn_linhas=3\nn_bombas=0\nn_lados_peca=4\n"
      "tamanho_bloco=20\ntamanho_moldura=20\n",
      f);
  fclose(f);
  estado_de_arranque();
  inicia_jogo();
  passo(10, 200);
  BITMAP *buf = mg.get_buffer();
  ASSERT_EQ(buf->w, P + 2 * F + 3 * B);
  mg.high_score_menu("ABC");
  mg.redesenha_jogo(-1, -1, 1234);
  int fundo = makecol(198, 190, 181), restos = 0;
  for (int y = 2 * F + 3 * B; y < buf->h; y++)
    for (int x = P + 1; x < buf->w; x++) restos += getpixel(buf, x, y) != fundo;
  EXPECT_EQ(restos, 0) << "pixels of the dialogue below the frame";
  EXPECT_TRUE(mostra("blocos/bloco.bmp", P + F, F));
  EXPECT_TRUE(mostra("gui/botao_go.gif", NOVO_JOGO.x, NOVO_JOGO.y));
}

// ---- the window at a whole-number scale ----

// The shared game with its window at scale 2: drawn as ever, magnified on the
// way out, the pointer's window pixels divided back.
class Escala : public Jogo {
 protected:
  void SetUp() override {
    Jogo::SetUp();
    mg.set_escala_pedida(2, 0);
    mg.redimensiona_janela();
  }
  void TearDown() override {
    mg.set_escala_pedida(0, 0);
    mg.redimensiona_janela();
  }
};

// Every shown pixel is the N x N block of the frame presented at scale 1, and
// that frame is the buffer with the pointer where the window's pixel falls in
// it (rounded down, also left of or above the window), after pointer jumps,
// glows and clicks.
TEST_F(Escala, EveryShownPixelIsABlockOfTheFramePresentedAtScaleOne) {
  ASSERT_EQ(mg.get_escala(), 2);
  seta_de_teste ponteiro;
  BITMAP *seta = ponteiro.seta;
  BITMAP *buf = mg.get_buffer();
  ASSERT_NE(mg.get_ampliado(), nullptr);
  ASSERT_EQ(mg.get_ampliado()->w, 2 * buf->w);
  ASSERT_EQ(mg.get_ampliado()->h, 2 * buf->h);
  BITMAP *esperado = create_bitmap(buf->w, buf->h);
  srand(11);
  int erradas = 0, blocos = 0;
  // The edges first: an odd negative pixel rounds down, not toward zero.
  const int bordas[][2] = {
      {-1, -1}, {-3, 8}, {0, 0}, {1, 1}, {2 * buf->w - 1, 2 * buf->h - 1}, {2 * buf->w + 1, 9}};
  for (int i = 0; i < 60 && erradas + blocos == 0; i++) {
    int x = rand() % (2 * buf->w + 40) - 20, y = rand() % (2 * buf->h + 40) - 20;
    if (i < 6) x = bordas[i][0], y = bordas[i][1];
    passo(x, y, i % 7 == 3 ? 1 : 0);  // now and then a click, which repaints the board
    blit(buf, esperado, 0, 0, 0, 0, buf->w, buf->h);
    int ex = (x >= 0 ? x / 2 : (x - 1) / 2) - 1, ey = (y >= 0 ? y / 2 : (y - 1) / 2) - 1;
    draw_sprite(esperado, seta, ex, ey);
    BITMAP *ecra = mg.get_mostrado(), *ampliado = mg.get_ampliado();
    for (int yy = 0; yy < ampliado->h; yy++)
      for (int xx = 0; xx < ampliado->w; xx++) {
        if (xx % 2 == 0 && yy % 2 == 0)
          erradas += getpixel(ecra, xx / 2, yy / 2) != getpixel(esperado, xx / 2, yy / 2);
        blocos += getpixel(ampliado, xx, yy) != getpixel(ecra, xx / 2, yy / 2);
      }
    EXPECT_EQ(erradas, 0) << "jump " << i << " to " << x << "," << y;
    EXPECT_EQ(blocos, 0) << "jump " << i << " to " << x << "," << y;
  }
  destroy_bitmap(esperado);
}

// An area magnified at every depth and scale: each pixel an n x n block at n
// times its place, and nothing outside the magnified area touched.
TEST(Amplia, EachPixelOfTheAreaBecomesABlockAndNothingElseChanges) {
  srand(3);
  for (int bits : {8, 15, 16, 24, 32}) {
    BITMAP *de = create_bitmap_ex(bits, 23, 17);
    const int mascara = bits < 31 ? (1 << bits) - 1 : RAND_MAX;
    for (int y = 0; y < de->h; y++)
      for (int x = 0; x < de->w; x++) putpixel(de, x, y, rand() & mascara);
    for (int n = 1; n <= 4; n++) {
      BITMAP *para = create_bitmap_ex(bits, de->w * n, de->h * n);
      const int fora = 5;  // what the pixels outside the magnified area must keep
      clear_to_color(para, fora);
      const int x = 3, y = 2, w = 11, h = 9;
      amplia_regiao(de, para, x, y, w, h, n);
      int erradas = 0;
      for (int yy = 0; yy < para->h; yy++)
        for (int xx = 0; xx < para->w; xx++) {
          bool dentro = xx >= x * n && xx < (x + w) * n && yy >= y * n && yy < (y + h) * n;
          int esperado = dentro ? getpixel(de, xx / n, yy / n) : fora;
          erradas += getpixel(para, xx, yy) != esperado;
        }
      EXPECT_EQ(erradas, 0) << bits << " bits, scale " << n;
      destroy_bitmap(para);
    }
    destroy_bitmap(de);
  }
}

// A click acts on the game pixel its window pixel shows, to the pixel: the
// board's first pixel column is outside it at scale 1, so both window pixels
// of it are too, and the next window pixel is inside.
TEST_F(Escala, AClickActsOnTheGamePixelItsWindowPixelShows) {
  for (int x : {2 * (P + F), 2 * (P + F) + 1}) {
    clique(x, 2 * cy(0), 2);
    EXPECT_FALSE(mapa.protegido(0, 0)) << "window x " << x;
  }
  clique(2 * (P + F) + 2, 2 * cy(0), 2);
  EXPECT_TRUE(mapa.protegido(0, 0)) << "window x " << 2 * (P + F) + 2;
  // Through the event queue: the press and release as the library reports them.
  // Moved away before the pass, so the release is taken from the queue alone.
  simula_rato(2 * cx(3) + 1, 2 * cy(4) + 1, 1);
  simula_rato(2 * cx(3) + 1, 2 * cy(4) + 1, 0);
  simula_rato(2 * cx(8), 2 * cy(8), 0);
  passos_ate_vazia();
  EXPECT_EQ(mapa.aberto(3, 4), BLOCO_ABERTO);
  // The last window pixel of the New game button works it, the next does not.
  clique(2 * (NOVO_JOGO.x + NOVO_JOGO.w), 2 * NOVO_JOGO.y + 5, 1);
  EXPECT_TRUE(primeiro_click) << "beside the button: the game goes on";
  clique(2 * (NOVO_JOGO.x + NOVO_JOGO.w) - 1, 2 * NOVO_JOGO.y + 5, 1);
  EXPECT_FALSE(primeiro_click) << "a new game";
}

// ---- every accepted cell and frame size ----

// The pixel a picture made for the default size shows at pixel d of a run of
// `para` pixels: the one under that pixel's centre (nearest neighbour).
static int de_origem(int d, int de, int para) { return (2 * d + 1) * de / (2 * para); }

// A board and an engine of their own, from a settings file with the given cell
// and frame sizes (the shared `mapa` and `mg` are left as they are), with a
// first click on cell (1, 1) played and every cell drawn once.
class Medidas : public ::testing::Test {
 protected:
  static motor_grafico *motor;  // reused, so its pictures stay reachable
  mapa_jogo *m = nullptr;
  void SetUp() override {
    if (motor == nullptr) motor = new motor_grafico();
  }
  void TearDown() override {
    delete m;
    remove(FICHEIRO_OPCOES);
  }
  BITMAP *abre(int colunas, int linhas, int bloco, int moldura) {
    FILE *f = fopen(FICHEIRO_OPCOES, "w");
    fprintf(f,
            "tamanho=240\nn_colunas=%d\nn_linhas=%d\nn_bombas=%d\nn_lados_peca=4\n"
            "tamanho_bloco=%d\ntamanho_moldura=%d\n",
            colunas, linhas, colunas * linhas / 5, bloco, moldura);
    fclose(f);
    delete m;
    m = new mapa_jogo();
    EXPECT_EQ(m->get_tam_bloco(), bloco);
    EXPECT_EQ(m->get_tam_moldura(), moldura);
    m->inicializa_mapa();
    srand(11);
    m->inicializa_bombas(1, 1);
    m->revela_espacos(1, 1);
    EXPECT_TRUE(motor->inicializa_em_memoria(m));
    motor->desenha_gui();
    motor->desenha_mapa(-1, -1, true);
    return motor->get_buffer();
  }
  // Pixels of the w x h area at (x, y) that are not `img` drawn at that size;
  // the first few named.
  static int diferentes(BITMAP *buf, int x, int y, int w, int h, BITMAP *img, const char *o_que) {
    int n = 0;
    for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++) {
        int esperado = getpixel(img, de_origem(i, img->w, w), de_origem(j, img->h, h));
        if (getpixel(buf, x + i, y + j) != esperado && n++ < 3)
          ADD_FAILURE() << o_que << ": (" << x + i << ", " << y + j << ")";
      }
    return n;
  }
};
motor_grafico *Medidas::motor = nullptr;

// Every frame width the settings take fills the whole ring with the frame
// pictures drawn at that width: corners F x F, edges repeating one column or
// row F long. Nothing else (no background, no stray memory) shows in it.
TEST_F(Medidas, EveryFrameWidthDrawsTheWholeRingFromTheFramePictures) {
  const int C = 3, R = 2;
  BITMAP *canto[4] = {imagem("gui/moldura_sup_esq.gif"), imagem("gui/moldura_sup_dir.gif"),
                      imagem("gui/moldura_inf_esq.gif"), imagem("gui/moldura_inf_dir.gif")};
  BITMAP *h = imagem("gui/moldura_horizontal.gif"), *v = imagem("gui/moldura_vertical.gif");
  for (int f = 1; f <= 128; f++) {
    BITMAP *buf = abre(C, R, B, f);
    int x2 = P + f + C * B, y2 = f + R * B, n = 0;
    ASSERT_EQ(buf->w, x2 + f);
    const int cx[4] = {P, x2, P, x2}, cy[4] = {0, 0, y2, y2};
    for (int k = 0; k < 4; k++) n += diferentes(buf, cx[k], cy[k], f, f, canto[k], "corner");
    for (int x = P + f; x < x2; x++) {
      n += diferentes(buf, x, 0, 1, f, h, "top edge");
      n += diferentes(buf, x, y2, 1, f, h, "bottom edge");
    }
    for (int y = f; y < y2; y++) {
      n += diferentes(buf, P, y, f, 1, v, "left edge");
      n += diferentes(buf, x2, y, f, 1, v, "right edge");
    }
    EXPECT_EQ(n, 0) << "frame width " << f;
  }
  for (BITMAP *b : canto) destroy_bitmap(b);
  destroy_bitmap(h);
  destroy_bitmap(v);
}

// Every cell size the settings take draws each cell's picture at that size,
// edge to edge: the board area is the pictures and nothing between them.
TEST_F(Medidas, EveryCellSizeDrawsTheCellPicturesAtThatSizeWithoutGapsOrOverlaps) {
  const int C = 5, R = 4;
  std::map<int, BITMAP *> por_valor;
  const char *nomes[] = {"bloco_c", "um",   "dois", "tres", "quatro",
                         "cinco",   "seis", "sete", "oito"};
  for (int k = 0; k <= 8; k++) por_valor[k] = imagem(std::string("blocos/") + nomes[k] + ".bmp");
  BITMAP *fechado = imagem("blocos/bloco.bmp");
  for (int b = 16; b <= 64; b++) {
    BITMAP *buf = abre(C, R, b, F);
    int n = 0, abertas = 0;
    ASSERT_EQ(buf->w, P + 2 * F + C * b);
    for (int c = 0; c < C; c++)
      for (int r = 0; r < R; r++) {
        bool aberta = m->aberto(c, r) == BLOCO_ABERTO;
        abertas += aberta;
        BITMAP *img = aberta ? por_valor[m->valor_bloco(c, r)] : fechado;
        n += diferentes(buf, P + F + c * b, F + r * b, b, b, img, "cell");
      }
    EXPECT_GT(abertas, 0) << b;
    EXPECT_EQ(n, 0) << "cell size " << b;
  }
  for (auto &e : por_valor) destroy_bitmap(e.second);
  destroy_bitmap(fechado);
}

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  (void)ambiente;
  return RUN_ALL_TESTS();
}

// ---- the command line ----

namespace {

struct resposta {
  int estado;
  std::string saida, erros;
};

std::string conteudo(FILE *f) {
  fflush(f);
  rewind(f);
  std::string s;
  for (int c; (c = fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

resposta responde(std::vector<std::string> args) {
  args.insert(args.begin(), "brastavel");
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  FILE *saida = tmpfile(), *erros = tmpfile();
  resposta r{responde_linha_comandos(static_cast<int>(args.size()), argv.data(), saida, erros), "",
             ""};
  r.saida = conteudo(saida);
  r.erros = conteudo(erros);
  fclose(saida);
  fclose(erros);
  return r;
}

}  // namespace

TEST(LinhaComandos, AnswersHelpVersionAndErrors) {
  const std::string USO =
      "Usage: brastavel [-h | --help | -V | --version | --scale N | --replay FILE |\n"
      "                  --gif REPLAY OUT.gif]\n";
  struct caso {
    std::vector<std::string> args;
    int estado;
    const char *na_saida, *nos_erros;
  } casos[] = {
      {{}, -1, "", ""},
      {{"--help"}, 0, "Usage: brastavel", ""},
      {{"--version"}, 0, "brastavel 1.0\n", ""},
      {{"--version", "--help"}, 0, "Usage: brastavel", ""},
      {{"--bogus"}, 2, "", "unknown option '--bogus'"},
      {{"-h"}, 0, "Usage: brastavel", ""},
      {{"-V"}, 0, "brastavel 1.0\n", ""},
      {{"-v"}, 2, "", "unknown option '-v'"},
      {{"-hV"}, 2, "", "unknown option '-hV'"},
      {{"jogo.cfg"}, 2, "", "unexpected argument 'jogo.cfg'"},
      {{"--help", "--bogus"}, 2, "", "unknown option '--bogus'"},
      {{""}, 2, "", "unexpected argument ''"},
      {{"--scale"}, 2, "", "--scale needs a number from 1 to 4"},
      {{"--scale", "5"}, 2, "", "--scale '5' must be a whole number from 1 to 4"},
      {{"--scale=0"}, 2, "", "--scale '0' must be"},
      {{"--scale="}, 2, "", "--scale '' must be"},
      {{"--scale", "2x"}, 2, "", "--scale '2x' must be"},
      {{"--scale", "-h"}, 2, "", "--scale '-h' must be"},
      {{"--scales"}, 2, "", "unknown option '--scales'"},
      {{"--scale", "2", "--help"}, 0, "--scale N", ""},
      {{"--help"}, 0, "--gif REPLAY OUT.gif", ""},
      {{"--replay"}, 2, "", "--replay needs a replay file"},
      {{"--gif", "a.replay"}, 2, "", "--gif needs a replay file and a GIF file"},
      {{"--replay", "a.replay"}, -1, "", ""},
      {{"--gif", "a.replay", "a.gif"}, -1, "", ""},
  };
  for (const caso &c : casos) {
    resposta r = responde(c.args);
    std::string nome = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.estado, c.estado) << nome;
    EXPECT_NE(r.saida.find(c.na_saida), std::string::npos) << nome << ": " << r.saida;
    EXPECT_NE(r.erros.find(c.nos_erros), std::string::npos) << nome << ": " << r.erros;
    if (c.estado == 2) {
      EXPECT_NE(r.erros.find(USO), std::string::npos) << nome << ": no usage line";
      EXPECT_EQ(r.saida, "") << nome;
    } else {
      EXPECT_EQ(r.erros, "") << nome;
    }
  }
}

// The replay asked for is kept for main: to watch, or to write as a GIF.
TEST(LinhaComandos, AReplayToWatchOrWriteIsKept) {
  char nome[] = "brastavel", replay[] = "--replay", gif[] = "--gif", a[] = "a.replay",
       b[] = "b.replay", saida[] = "b.gif";
  char *ver[] = {nome, replay, a, nullptr}, *escreve[] = {nome, gif, b, saida, nullptr},
       *nada[] = {nome, nullptr};
  EXPECT_EQ(responde_linha_comandos(3, ver, stdout, stderr), -1);
  EXPECT_EQ(repeticao_linha_comandos, a);
  EXPECT_EQ(gif_linha_comandos, nullptr);
  EXPECT_EQ(responde_linha_comandos(4, escreve, stdout, stderr), -1);
  EXPECT_EQ(repeticao_linha_comandos, b);
  EXPECT_EQ(gif_linha_comandos, saida);
  EXPECT_EQ(responde_linha_comandos(1, nada, stdout, stderr), -1);
  EXPECT_EQ(repeticao_linha_comandos, nullptr);
  EXPECT_EQ(gif_linha_comandos, nullptr);
}

// --scale's N is kept for the window, the last one given winning; only a
// start of the game takes it.
TEST(LinhaComandos, ScaleIsKeptForTheWindow) {
  const struct {
    std::vector<std::string> args;
    int escala;
  } casos[] = {{{}, 0},
               {{"--scale", "2"}, 2},
               {{"--scale=4"}, 4},
               {{"--scale", "1", "--scale=3"}, 3},
               {{"--scale", "0003"}, 3}};
  for (const auto &c : casos) {
    escala_linha_comandos = -7;
    EXPECT_EQ(responde(c.args).estado, -1);
    EXPECT_EQ(escala_linha_comandos, c.escala) << (c.args.empty() ? "(none)" : c.args.back());
  }
  escala_linha_comandos = -7;
  responde({"--scale", "2", "--version"});
  EXPECT_EQ(escala_linha_comandos, -7) << "--version starts nothing";
  escala_linha_comandos = 0;
}
