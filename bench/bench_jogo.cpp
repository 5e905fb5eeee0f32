// SPDX-License-Identifier: MIT
// Speed of the game: one full repaint pass (the pass after a click, which
// redraws every cell) at 37 x 35 cells into memory, against one copy of the
// whole window as the reference; and the processor use of the built game left
// idle for ten seconds on its own Xvfb at the default and the largest board,
// against a bare Allegro window waiting on the same frame tick; the clock
// running and the pointer moving at scale 1 and at scale 2 (--scale 2).
#include <allegro.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mediana.h"
#include "xvfb.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"

namespace fs = std::filesystem;

namespace {

void escreve_opcoes(const fs::path &dir, int colunas, int linhas, int bombas) {
  std::ofstream f(dir / "options.cfg");
  f << "tamanho=240\nn_colunas=" << colunas << "\nn_linhas=" << linhas << "\nn_bombas=" << bombas
    << "\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";
}

fs::path dir_temporario() {
  char modelo[] = "/tmp/brastavel-bench-XXXXXX";
  if (mkdtemp(modelo) == NULL) exit(1);
  fs::path d = modelo;
  fs::create_directory_symlink(BRASTAVEL_ARTE_DIR, d / "vorel");
  return d;
}

// ---- one repaint pass in memory ----

void passo_repintura() {
  fs::path d = dir_temporario();
  fs::path antes = fs::current_path();
  fs::current_path(d);
  escreve_opcoes(d, 37, 35, 324);
  set_uformat(U_UTF8);
  install_allegro(SYSTEM_NONE, &errno, atexit);
  mapa_jogo *mapa = new mapa_jogo();
  mapa->inicializa_mapa();
  motor_grafico *mg = new motor_grafico();
  if (!mg->inicializa_em_memoria(mapa)) exit(1);
  // A game under way: mines placed, a few regions uncovered, some flags.
  srand(1);
  mapa->inicializa_bombas(18, 17);
  for (int i = 0; i < 40; i++) mapa->revela_espacos(rand() % 37, rand() % 35);
  for (int c = 0; c < 37; c += 3)
    if (mapa->aberto(c, 0) == 0) mapa->protege(c, 0);

  BITMAP *buf = mg->get_buffer();
  int pixeis = 0;
  double passo = mediana_ms(400, [&] {
    mg->desenha_gui();
    mg->desenha_mapa(18, 17, true);
    mg->desenha_botoes(0, true);
    mg->desenha_contadores();
    mg->actualiza_relogio(123456);
    putpixel(buf, 0, 0, ++pixeis & 1);  // a changed frame, so it is copied out
    mg->desenha();
  });
  BITMAP *copia = create_bitmap(buf->w, buf->h);
  double blit_ms = mediana_ms(400, [&] { blit(buf, copia, 0, 0, 0, 0, buf->w, buf->h); });
  double quieto = mediana_ms(400, [&] {
    mg->desenha_gui();
    mg->desenha_mapa(-1, -1, false);
    mg->desenha_botoes(0, false);
    mg->desenha_contadores();
    mg->desenha();
  });
  printf("repaint pass, 37 x 35 cells (%d x %d window, 16-bit, into memory)\n", buf->w, buf->h);
  printf("  click pass (every cell redrawn)   %7.3f ms   target < 1 ms\n", passo);
  printf("  quiet pass (nothing changed)      %7.3f ms\n", quieto);
  printf("  reference: one whole-window blit  %7.3f ms   click pass / blit = %.1f\n", blit_ms,
         passo / blit_ms);
  destroy_bitmap(copia);
  mg->liberta_mem_gui();
  delete mapa;
  fs::current_path(antes);
  fs::remove_all(d);
}

// ---- processor use on Xvfb ----

// Processor time (seconds) and times put on a processor, which counts its
// wake-ups, of every thread of the process so far.
struct consumo {
  double cpu_s = 0;
  double acordares = 0;
};
consumo consumo_de(pid_t p) {
  consumo c;
  std::error_code ec;
  for (const auto &t : fs::directory_iterator("/proc/" + std::to_string(p) + "/task", ec)) {
    std::ifstream f(t.path() / "schedstat");
    double ns = 0, espera = 0, vezes = 0;
    if (f >> ns >> espera >> vezes) {
      c.cpu_s += ns / 1e9;
      c.acordares += vezes;
    }
  }
  return c;
}

// The game measured: the one built beside this program, or another build named
// by BRASTAVEL_BENCH_JOGO (to compare with an older one).
std::string jogo_medido() {
  const char *outro = getenv("BRASTAVEL_BENCH_JOGO");
  return outro != NULL && outro[0] != 0 ? outro : BRASTAVEL_JOGO;
}

enum class accao { nenhuma, relogio, rato };

struct medida {
  double cpu_pct, acordares_s;
};

// The program's use over `segundos` once its window is up: untouched, after a
// click on a board cell (the clock runs), or with the pointer moving over the
// board every 20 ms; window positions are the board's times `n`, the window's
// scale.
medida uso(const std::vector<std::string> &programa, const fs::path &dir, accao a, int segundos,
           int n = 1) {
  pid_t p = lanca(programa, dir);
  const char *procura = "timeout 20 xdotool search --sync --onlyvisible --name '^Brastavel$' ";
  std::string cmd = std::string(procura) + ">/dev/null && xdotool mousemove 0 0";
  if (a == accao::relogio)
    cmd = std::string(procura) + "mousemove --window %1 " + std::to_string(330 * n) + " " +
          std::to_string(90 * n) + " click 1 sleep 0.3 mousemove 0 0";
  if (system(cmd.c_str()) != 0)
    fprintf(stderr, "bench_jogo: no window for %s\n", programa[0].c_str());
  pid_t mexe = -1;
  if (a == accao::rato) {
    mexe = fork();
    if (mexe == 0) {
      setpgid(0, 0);
      std::string n_ = std::to_string(n);
      std::string mexe_cmd =
          "w=$(xdotool search --onlyvisible --name '^Brastavel$' | head -n1); "
          "while :; do for x in 280 320 360 400 440 400 360 320; do "
          "xdotool mousemove --window $w $((x * " +
          n_ + ")) $((120 * " + n_ +
          ")); "
          "sleep 0.02; done; done";
      execlp("sh", "sh", "-c", mexe_cmd.c_str(), (char *)NULL);
      _exit(127);
    }
  }
  sleep(2);  // start-up done, the first frames presented
  consumo a0 = consumo_de(p);
  sleep(segundos);
  consumo a1 = consumo_de(p);
  if (mexe > 0) {
    kill(-mexe, SIGTERM);
    waitpid(mexe, NULL, 0);
  }
  kill(p, SIGKILL);  // measured already; the bare window's own SIGTERM handler can hang
  waitpid(p, NULL, 0);
  return {(a1.cpu_s - a0.cpu_s) / segundos * 100, (a1.acordares - a0.acordares) / segundos};
}

// The reference: the library alone with a window of the same size, the same
// 16 ms frame timer and one sleep per tick, drawing nothing.
int referencia(int w, int h) {
  static volatile int tique = 0;
  set_uformat(U_UTF8);
  install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
  install_keyboard();
  install_mouse();
  install_timer();
  install_int([] { tique = 1; }, 16);
  set_window_title("Brastavel");
  set_color_depth(16);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) return 1;
  for (;;) {
    while (!tique) rest(16);
    tique = 0;
  }
}

void processador(const char *eu) {
  fs::path d = dir_temporario();
  // Scale 1 unless a row asks for more: not the desktop's of whoever runs this.
  unsetenv("GDK_SCALE");
  pid_t x = inicia_xvfb(d);
  struct {
    const char *nome;
    int c, l, m, w, h;
    accao a;
    int segundos;
    const char *alvo;
    int n;  // the window's scale
  } casos[] = {
      {"idle 10 x 10", 10, 10, 15, 480, 240, accao::nenhuma, 20, "<= 0.25 %, <= 50/s", 1},
      {"idle 37 x 35", 37, 35, 324, 1020, 740, accao::nenhuma, 20, "<= 0.25 %, <= 50/s", 1},
      {"idle scale 2", 10, 10, 15, 480, 240, accao::nenhuma, 10, "<= 0.25 %, <= 50/s", 2},
      {"clock running", 10, 10, 15, 480, 240, accao::relogio, 10, "<= 1.44 %", 1},
      {"clock, scale 2", 10, 10, 15, 480, 240, accao::relogio, 10, "<= 2 x scale 1", 2},
      {"pointer moving", 10, 10, 15, 480, 240, accao::rato, 10, "reported", 1},
      {"pointer, scale 2", 10, 10, 15, 480, 240, accao::rato, 10, "<= 2 x scale 1", 2}};
  printf("processor use on Xvfb (%% of one core and wake-ups per second, all threads)\n");
  printf("  %-16s %18s   %18s\n", "", "game", "bare Allegro window");
  double escala_1[2] = {0, 0};  // the clock's and the pointer's at scale 1
  for (const auto &c : casos) {
    escreve_opcoes(d, c.c, c.l, c.m);
    std::vector<std::string> jogo_args = {jogo_medido()};
    if (c.n > 1) jogo_args.insert(jogo_args.end(), {"--scale", std::to_string(c.n)});
    medida jogo = uso(jogo_args, d, c.a, c.segundos, c.n);
    medida ref = uso({eu, "--referencia", std::to_string(c.w * c.n), std::to_string(c.h * c.n)}, d,
                     c.a, c.segundos, c.n);
    printf("  %-16s %5.2f %% %6.0f/s     %5.2f %% %6.0f/s   game / bare = %.2f   aim %s\n", c.nome,
           jogo.cpu_pct, jogo.acordares_s, ref.cpu_pct, ref.acordares_s,
           ref.cpu_pct > 0 ? jogo.cpu_pct / ref.cpu_pct : 0.0, c.alvo);
    int k = c.a == accao::relogio ? 0 : c.a == accao::rato ? 1 : -1;
    if (k >= 0 && c.n == 1) escala_1[k] = jogo.cpu_pct;
    if (k >= 0 && c.n > 1 && escala_1[k] > 0)
      printf("  %-16s game at scale %d / scale 1 = %.2f   aim <= 2\n", "", c.n,
             jogo.cpu_pct / escala_1[k]);
    fflush(stdout);
  }
  kill(x, SIGTERM);
  waitpid(x, NULL, 0);
  fs::remove_all(d);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && strcmp(argv[1], "--referencia") == 0)
    return referencia(atoi(argv[2]), atoi(argv[3]));
  if (argc == 1 || strcmp(argv[1], "--so-memoria") != 0) {
    pid_t p = fork();  // the X measurement in a child: this process's Allegro stays headless
    if (p == 0) {
      processador(fs::canonical("/proc/self/exe").c_str());
      fflush(stdout);
      _exit(0);
    }
    waitpid(p, NULL, 0);
  }
  passo_repintura();
  return 0;
}
