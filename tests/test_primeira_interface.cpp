// SPDX-License-Identifier: MIT
// A caller of the first version's interface: every call and every value in
// the tests' bodies is written as that interface has it (C text for the
// initials and the score table, three ints for an effect record, the
// rectangles of its buttons), so this file compiles only while those forms
// do. The harness around them (a scratch folder, the engine in memory, the
// player's clicks from a second thread, the back buffer read back) is the
// tests' own.
#include <gtest/gtest.h>

#include <allegro.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "sgif.h"
#include "vorel7.h"

// ---- harness ----

// The board reads its settings while the program starts: into a scratch
// folder with the generated pictures first.
static char dir_processo[64];
static void apaga_dir_processo() {
  std::error_code ec;
  std::filesystem::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  char modelo[] = "/tmp/brastavel-teste-interface-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) abort();
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(BRASTAVEL_ARTE_DIR, "vorel") != 0) abort();
}

namespace {

// A modal dialogue runs on the test's thread: while it lives, a second
// thread gives it frames due and clicks outside the dialogue every 40 ms
// (a busy machine may run no pass during one short click).
class jogador_que_clica {
 public:
  jogador_que_clica()
      : fio_([this] {
          for (int i = 0; !fim_; i++) {
            if (i % 20 == 10) mouse_x = 2, mouse_y = 2, mouse_b = 1;
            if (i % 20 == 0) mouse_b = 0;
            desenha = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~jogador_que_clica() {
    fim_ = true;
    fio_.join();
    mouse_b = 0;
  }

 private:
  std::atomic<bool> fim_{false};
  std::thread fio_;
};

// Pixels of colour `cor` in row y of the first 240 columns of the back buffer.
int cor_na_linha(int y, int cor) {
  int n = 0;
  for (int x = 0; x < 240; x++) n += getpixel(mg.get_buffer(), x, y) == cor;
  return n;
}

// One pass of the main loop with the pointer at (x, y), no button down.
void aponta(int x, int y) {
  mouse_x = x;
  mouse_y = y;
  mouse_b = 0;
  desenha = 1;
  passo_ciclo();
}

}  // namespace

// ---- the caller ----

// The won game's calls: the rank, the initials asked for and stored, the
// table read back as C text and split in place, the initials as C text of the
// caller's own.
TEST(PrimeiraInterface, TheScoreCallsInTheirCForms) {
  remove("highscores.dta");
  mapa.set_iniciais("XYZ");  // harness: the dialogue opens on these, a click keeps them
  tempo = 83456;
  int posicao = nova_highscore();
  EXPECT_EQ(posicao, 0);
  {
    jogador_que_clica j;
    adiciona_highscore(posicao);
  }
  char esperada[32];
  snprintf(esperada, sizeof esperada, "XYZ-%d-%d-01:23:45\n", mapa.get_dificuldade(),
           mapa.get_tamanho_mapa());

  ficheiros f;
  char **t = f.high_scores();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t[0], nullptr);
  EXPECT_STREQ(t[0], esperada);
  for (int i = 1; i < 15; i++) EXPECT_EQ(t[i], nullptr) << i;
  // Split at its "-" in place, as the ranking reads a line.
  EXPECT_STREQ(strtok(t[0], "-"), "XYZ");
  EXPECT_EQ(atoi(strtok(NULL, "-")) + atoi(strtok(NULL, "-")),
            mapa.get_dificuldade() + mapa.get_tamanho_mapa());
  EXPECT_STREQ(strtok(NULL, "-"), "01:23:45\n");
  ficheiros g;
  char **u = g.high_scores();
  EXPECT_STREQ(u[0], esperada) << "a fresh object reads the file whole";

  char *iniciais;
  {
    jogador_que_clica j;
    iniciais = pede_iniciais();
  }
  EXPECT_STREQ(iniciais, "XYZ");
  mg.high_score_menu(iniciais);
  free(iniciais);

  char novas[] = "AB_", texto_tempo[] = "00:10:00";
  g.adicionar_hs(novas, 4, 4, texto_tempo, 0);
  ficheiros h;
  char **v = h.high_scores();
  EXPECT_STREQ(v[0], "AB_-4-4-00:10:00\n");
  EXPECT_STREQ(v[1], esperada);
  tempo = 0;
  remove("highscores.dta");
}

// The table's screen given C text: filled entries in their rows and colours,
// an empty entry's row left blank; NULL, the background alone.
TEST(PrimeiraInterface, TheTableScreenTakesCText) {
  char l0[] = "ABC-2-1-01:23:45\n", l2[] = "DEF-0-0-00:00:01\n";
  char *linhas[15] = {l0, NULL, l2};
  mg.show_high_scores(linhas);
  EXPECT_GT(cor_na_linha(40, makecol(135, 99, 31)), 0) << "heading";
  EXPECT_GT(cor_na_linha(52, makecol(50, 160, 50)), 0) << "row 0";
  EXPECT_EQ(cor_na_linha(63, makecol(60, 152, 50)), 0) << "row 1 blank";
  EXPECT_GT(cor_na_linha(74, makecol(70, 144, 50)), 0) << "row 2";
  mg.show_high_scores(NULL);
  BITMAP *fundo = load_gif("vorel/gui/high_scores_back.gif", NULL);
  ASSERT_NE(fundo, nullptr);
  int diferentes = 0;
  for (int y = 0; y < fundo->h; y++)
    for (int x = 0; x < fundo->w; x++)
      diferentes += getpixel(mg.get_buffer(), x, y) != getpixel(fundo, x, y);
  EXPECT_EQ(diferentes, 0) << "a null table: the background alone";
  destroy_bitmap(fundo);
}

// Every button of the panel and of the options menu is found in its
// rectangle as the first version gives it, at its corners and its centre.
TEST(PrimeiraInterface, ButtonsAreFoundInTheirRectangles) {
  const struct {
    int menu, id, x0, x1, y0, y1;
  } botoes[] = {
      {0, 1, 5, 232, 5, 61},       {0, 2, 5, 232, 62, 86},      {1, 1, 10, 230, 194, 220},
      {1, 2, 10, 230, 170, 189},   {1, 3, 10, 53, 83, 100},     {1, 4, 54, 97, 83, 100},
      {1, 5, 98, 141, 83, 100},    {1, 6, 142, 185, 83, 100},   {1, 7, 186, 231, 83, 100},
      {1, 8, 10, 53, 136, 153},    {1, 9, 54, 97, 136, 153},    {1, 10, 98, 141, 136, 153},
      {1, 11, 142, 185, 136, 153}, {1, 12, 186, 231, 136, 153},
  };
  for (const auto &b : botoes) {
    const int xs[] = {b.x0, b.x1, (b.x0 + b.x1) / 2}, ys[] = {b.y0, b.y1, (b.y0 + b.y1) / 2};
    for (int x : xs)
      for (int y : ys) {
        aponta(x, y);
        EXPECT_EQ(mouse_over_botoes(b.menu), b.id) << "menu " << b.menu << " at " << x << "," << y;
      }
  }
  // Outside the panel's buttons: neither.
  for (int x : {4, 233}) {
    aponta(x, 30);
    EXPECT_EQ(mouse_over_botoes(0), 0) << x;
  }
  aponta(120, 221);
  EXPECT_EQ(mouse_over_botoes(1), 0) << "under Back";
}

// An effect record is three ints; ilumina_blocos starts the yellow flash
// (kind 1) at full light on a covered cell.
TEST(PrimeiraInterface, EffectRecordsAreThreeInts) {
  animacao a = {100, 0, 1};
  a.tipo = 1;
  inicia_jogo();
  mg.ilumina_blocos();
  const animacao &b = mg.anim_bloco(0, 0);
  EXPECT_EQ(b.nivel, a.nivel);
  EXPECT_EQ(b.tipo, a.tipo);
  mg.reinicia_anims();
}

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  if (!mg.inicializa_em_memoria(&mapa)) return 1;
  inicia_jogo();
  return RUN_ALL_TESTS();
}
