// SPDX-License-Identifier: MIT
// The window against a bare Allegro window of the same size and frame tick,
// both on one Xvfb of this run, in turns: how long from the program's start
// to its window mapped, and from a click (XTest, right button on a covered
// cell while the game's clock runs, which flags it or takes the flag off) to
// the changed pixels on the screen, at scale 1 and 3. The pixels are looked at
// whenever the X server reports a change to the window (DAMAGE), never by
// polling it.
#include <allegro.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xvfb.h"

namespace fs = std::filesystem;

namespace {

double agora_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The board: 10 x 10 cells dense enough that the first uncovering opens
// little, the window 480 x 240 game pixels.
const int COLUNAS = 10, LINHAS = 10, MINAS = 40, LARGURA = 480, ALTURA = 240;
// Game pixels of a cell's centre (panel 240, frame 20, cells of 20).
int centro_x(int c) { return 240 + 20 + 20 * c + 10; }
int centro_y(int l) { return 20 + 20 * l + 10; }

// ---- the bare window ----

volatile int tique = 0;
volatile int cliques = 0;

void conta_tique() { tique = 1; }
END_OF_FUNCTION(conta_tique)

void ve_rato(int flags) {
  if (flags & MOUSE_FLAG_RIGHT_UP) cliques = cliques + 1;
}
END_OF_FUNCTION(ve_rato)

// The library alone, the way a game on it is written: a 16 ms timer, the
// input the library's thread reports, the back buffer copied to the window at
// every tick; a right release turns the square at the flagged cell's place
// from one grey to another.
int referencia(int w, int h, int n) {
  install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
  install_keyboard();
  install_mouse();
  install_timer();
  install_int(conta_tique, 16);
  mouse_callback = ve_rato;
  set_window_title("Brastavel");
  set_color_depth(16);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) return 1;
  BITMAP *tras = create_bitmap(w, h);
  clear_to_color(tras, makecol(90, 90, 90));
  int vistos = 0;
  bool marcado = false;
  for (;;) {
    while (!tique) rest(1);
    tique = 0;
    if (cliques != vistos) {
      vistos = cliques;
      marcado = !marcado;
      int x = (centro_x(COLUNAS - 1) - 10) * n, y = (centro_y(LINHAS - 1) - 10) * n;
      rectfill(tras, x, y, x + 20 * n - 1, y + 20 * n - 1,
               marcado ? makecol(200, 40, 40) : makecol(90, 90, 90));
    }
    blit(tras, screen, 0, 0, 0, 0, w, h);
  }
}

// ---- the measurer's side of the X server ----

struct olho {
  Display *d = NULL;
  int evento_dano = 0, erro_dano = 0;
};

// The top-level window named Brastavel that mapped after `desde`: waits for
// its MapNotify on the root (SubstructureNotify), `limite_ms` at most.
Window espera_mapa(olho &o, double limite_ms, double *quando) {
  double fim = agora_ms() + limite_ms;
  while (agora_ms() < fim) {
    while (XPending(o.d)) {
      XEvent ev;
      XNextEvent(o.d, &ev);
      if (ev.type != MapNotify) continue;
      char *nome = NULL;
      Window w = ev.xmap.window;
      bool nosso = XFetchName(o.d, w, &nome) && nome != NULL && strcmp(nome, "Brastavel") == 0;
      if (nome != NULL) XFree(nome);
      if (nosso) {
        *quando = agora_ms();
        return w;
      }
    }
    pollfd p = {ConnectionNumber(o.d), POLLIN, 0};
    poll(&p, 1, 5);
  }
  return None;
}

// Every window of the tree under `w` reports its changes.
void vigia_danos(olho &o, Window w) {
  XDamageCreate(o.d, w, XDamageReportRawRectangles);
  Window raiz, pai, *filhos = NULL;
  unsigned int n = 0;
  if (XQueryTree(o.d, w, &raiz, &pai, &filhos, &n)) {
    for (unsigned int i = 0; i < n; i++) vigia_danos(o, filhos[i]);
    if (filhos != NULL) XFree(filhos);
  }
}

std::vector<unsigned long> pixeis(olho &o, int x, int y, int lado) {
  std::vector<unsigned long> v;
  XImage *im = XGetImage(o.d, DefaultRootWindow(o.d), x, y, lado, lado, AllPlanes, ZPixmap);
  if (im == NULL) return v;
  for (int j = 0; j < lado; j++)
    for (int i = 0; i < lado; i++) v.push_back(XGetPixel(im, i, j));
  XDestroyImage(im);
  return v;
}

void clica(olho &o, int x, int y, int botao) {
  XTestFakeMotionEvent(o.d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(o.d, botao, True, CurrentTime);
  XTestFakeButtonEvent(o.d, botao, False, CurrentTime);
  XFlush(o.d);
}

// Milliseconds from a right click at root (x, y) to the square of `lado`
// pixels at (qx, qy) shown changed; negative when it did not change within
// half a second.
double um_clique(olho &o, int x, int y, int qx, int qy, int lado) {
  XSync(o.d, False);
  XEvent ev;
  while (XPending(o.d)) XNextEvent(o.d, &ev);
  std::vector<unsigned long> antes = pixeis(o, qx, qy, lado);
  double t0 = agora_ms();
  clica(o, x, y, 3);
  while (agora_ms() < t0 + 500) {
    bool dano = false;
    while (XPending(o.d)) {
      XNextEvent(o.d, &ev);
      if (ev.type == o.evento_dano + XDamageNotify) dano = true;
    }
    if (dano && pixeis(o, qx, qy, lado) != antes) return agora_ms() - t0;
    pollfd p = {ConnectionNumber(o.d), POLLIN, 0};
    poll(&p, 1, 2);
  }
  return -1;
}

struct amostras {
  std::vector<double> cliques_ms, arranques_ms;
};

double quantil(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

// One turn of a program: started, its window's mapping timed, then `n_cliques`
// right clicks on the last cell, each at a random moment of the frame.
void uma_vez(olho &o, const std::vector<std::string> &prog, const fs::path &dir, bool jogo,
             int escala, int n_cliques, amostras &a) {
  XSelectInput(o.d, DefaultRootWindow(o.d), SubstructureNotifyMask);
  XSync(o.d, False);
  double t0 = agora_ms();
  pid_t p = lanca(prog, dir);
  double mapeada = 0;
  Window w = espera_mapa(o, 20000, &mapeada);
  XSelectInput(o.d, DefaultRootWindow(o.d), NoEventMask);
  if (w == None) {
    fprintf(stderr, "bench_janela: no window for %s\n", prog[0].c_str());
  } else {
    a.arranques_ms.push_back(mapeada - t0);
    usleep(600000);  // the window placed and its first frames shown
    Window filho;
    int ox = 0, oy = 0;
    XTranslateCoordinates(o.d, w, DefaultRootWindow(o.d), 0, 0, &ox, &oy, &filho);
    vigia_danos(o, w);
    auto raiz_x = [&](int gx) { return ox + gx * escala; };
    auto raiz_y = [&](int gy) { return oy + gy * escala; };
    // The first uncovering starts the game's clock (the bare window ignores it).
    if (jogo) clica(o, raiz_x(centro_x(0)), raiz_y(centro_y(0)), 1);
    usleep(300000);
    int cx = centro_x(COLUNAS - 1), cy = centro_y(LINHAS - 1);
    int lado = 12 * escala;
    for (int i = 0; i < n_cliques; i++) {
      usleep(60000 + rand() % 40000);
      double ms =
          um_clique(o, raiz_x(cx), raiz_y(cy), raiz_x(cx) - lado / 2, raiz_y(cy) - lado / 2, lado);
      if (ms >= 0) a.cliques_ms.push_back(ms);
    }
  }
  kill(p, SIGKILL);
  waitpid(p, NULL, 0);
  XSync(o.d, False);
  XEvent ev;
  while (XPending(o.d)) XNextEvent(o.d, &ev);
}

void escreve_opcoes(const fs::path &dados) {
  fs::create_directories(dados / "brastavel");
  std::ofstream f(dados / "brastavel" / "options.cfg");
  f << "tamanho=240\nn_colunas=" << COLUNAS << "\nn_linhas=" << LINHAS << "\nn_bombas=" << MINAS
    << "\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";
}

void linha(const char *nome, const amostras &jogo, const amostras &nu) {
  double mj = quantil(jogo.cliques_ms, 0.5), mn = quantil(nu.cliques_ms, 0.5);
  printf("  %-22s median %5.1f ms  p99 %5.1f ms (%zu)   bare %5.1f ms  p99 %5.1f ms (%zu)\n", nome,
         mj, quantil(jogo.cliques_ms, 0.99), jogo.cliques_ms.size(), mn,
         quantil(nu.cliques_ms, 0.99), nu.cliques_ms.size());
  printf("  %-22s game / bare = %.2f   aim: median <= 12 ms, p99 <= 20 ms, ratio <= 0.75\n", "",
         mn > 0 ? mj / mn : 0.0);
}

int mede(const char *eu, const char *jogo_exe, int voltas, int n_cliques) {
  char modelo[] = "/tmp/brastavel-bench-XXXXXX";
  if (mkdtemp(modelo) == NULL) return 1;
  fs::path d = modelo;
  unsetenv("GDK_SCALE");
  setenv("BRASTAVEL_SEMENTE", "7", 1);
  pid_t x = inicia_xvfb(d, "1600x1200x24");
  olho o;
  o.d = XOpenDisplay(NULL);
  if (o.d == NULL || !XDamageQueryExtension(o.d, &o.evento_dano, &o.erro_dano)) {
    fprintf(stderr, "bench_janela: no display with DAMAGE\n");
    return 1;
  }
  const int escalas[] = {1, 3};
  amostras jogo[2], nu[2];
  for (int v = 0; v < voltas; v++) {
    for (int k = 0; k < 2; k++) {
      int n = escalas[k];
      // A fresh player's folder each turn: nothing of the last game continued.
      fs::path dados = d / ("dados" + std::to_string(v) + "-" + std::to_string(k));
      escreve_opcoes(dados);
      setenv("XDG_DATA_HOME", dados.c_str(), 1);
      uma_vez(o, {jogo_exe, "--scale", std::to_string(n)}, d, true, n, n_cliques, jogo[k]);
      uma_vez(o,
              {eu, "--referencia", std::to_string(LARGURA * n), std::to_string(ALTURA * n),
               std::to_string(n)},
              d, false, n, n_cliques, nu[k]);
    }
  }
  printf("click to pixels on Xvfb (right click on a covered cell, the clock running)\n");
  linha("scale 1", jogo[0], nu[0]);
  linha("scale 3", jogo[1], nu[1]);
  std::vector<double> aj = jogo[0].arranques_ms, an = nu[0].arranques_ms;
  aj.insert(aj.end(), jogo[1].arranques_ms.begin(), jogo[1].arranques_ms.end());
  an.insert(an.end(), nu[1].arranques_ms.begin(), nu[1].arranques_ms.end());
  double sj = quantil(aj, 0.5), sn = quantil(an, 0.5);
  printf("start-up to the window mapped\n");
  printf("  game %6.1f ms   bare %6.1f ms   game / bare = %.2f   aim <= 1.2  (%zu starts each)\n",
         sj, sn, sn > 0 ? sj / sn : 0.0, aj.size());
  XCloseDisplay(o.d);
  kill(x, SIGTERM);
  waitpid(x, NULL, 0);
  fs::remove_all(d);
  return 0;
}

}  // namespace

// `--voltas N` turns of each program at each scale (default 4), `--cliques N`
// clicks a turn (default 30); BRASTAVEL_BENCH_JOGO names another build.
int main(int argc, char **argv) {
  if (argc == 5 && strcmp(argv[1], "--referencia") == 0)
    return referencia(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
  int voltas = 4, n_cliques = 30;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--voltas") == 0) voltas = atoi(argv[i + 1]);
    if (strcmp(argv[i], "--cliques") == 0) n_cliques = atoi(argv[i + 1]);
  }
  const char *outro = getenv("BRASTAVEL_BENCH_JOGO");
  const char *jogo = outro != NULL && outro[0] != 0 ? outro : BRASTAVEL_JOGO;
  srand(1);
  return mede(fs::canonical("/proc/self/exe").c_str(), jogo, voltas, n_cliques);
}
