// SPDX-License-Identifier: MIT
// Replays written as animated GIFs with no display: a two-minute game on
// 16 x 14 (Medium), a fifteen-minute game on 37 x 35 and a hostile replay of
// 1,000 acts (flags taken on and off in two far corners, so that every frame
// spans the board), each drawn in memory and written in a process of its own:
// its size against gifsicle -O3's optimisation of the same file, the
// processor time of the writing, the process's peak memory and what it holds
// once the file is written. Then the two-minute game's time beside giflib
// writing the same frames (the same rectangles and colours, read back from
// our file), in the same run.
#include <allegro.h>
#include <gif_lib.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "concha_interna.h"
#include "mediana.h"
#include "repeticao.h"
#include "vorel7.h"

namespace fs = std::filesystem;

// The shell's board reads options.cfg before main: a scratch folder first,
// with the artwork.
static char dir_processo[64];
static void apaga_dir_processo() {
  std::error_code ec;
  fs::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  char modelo[] = "/tmp/brastavel-bench-gif-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) abort();
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(BRASTAVEL_ARTE_DIR, "vorel") != 0) abort();
}

namespace {

repeticao conferida(const repeticao &r) {
  repeticao lida;
  std::string motivo;
  if (!le_texto_repeticao(texto_repeticao(r), lida, motivo)) {
    fprintf(stderr, "bench: the game made is not a replay: %s\n", motivo.c_str());
    exit(1);
  }
  return lida;
}

// A won game of `colunas` x `linhas` with `minas` mines: the first click in
// the middle, then the free cells still covered uncovered in a shuffled
// order, every third mine flagged on the way; its acts spread evenly over
// `minutos`.
repeticao jogo_ganho(int colunas, int linhas, int minas, int minutos, unsigned semente) {
  ficheiros f;
  f.altera_n_colunas(colunas);
  f.altera_n_linhas(linhas);
  f.altera_n_bombas(minas);
  mapa_jogo m(f);
  partida p(m);
  srand(semente);
  p.nova();
  gravador g;
  g.comeca(m, p.estado);
  p.descobre(colunas / 2, linhas / 2, 0);
  g.acto(ACTO_DESCOBRE, colunas / 2, linhas / 2, m, p.estado);
  std::vector<int> ordem;
  for (int i = 0; i < colunas * linhas; i++) ordem.push_back(i);
  for (int i = colunas * linhas - 1; i > 0; i--) std::swap(ordem[i], ordem[rand() % (i + 1)]);
  int vistas = 0;
  for (int i : ordem) {
    int c = i / linhas, l = i % linhas;
    if (m.aberto(c, l) != BLOCO_FECHADO) continue;
    if (m.existe_bomba(c, l) && vistas++ % 3 == 0) {
      p.alterna_bandeira(c, l, 0);
      g.acto(ACTO_BANDEIRA, c, l, m, p.estado);
    } else if (!m.existe_bomba(c, l)) {
      p.descobre(c, l, 0);
      g.acto(ACTO_DESCOBRE, c, l, m, p.estado);
    }
  }
  repeticao r = g.repeticao_feita();
  size_t n = r.actos.size();
  for (size_t i = 0; i < n; i++)
    r.actos[i].centesimos = static_cast<int>(i * (minutos * 6000LL) / (n - 1));
  r.tempo_ms = r.actos.back().centesimos * 10;
  return conferida(r);
}

// A valid replay made to cost the writer most: on 37 x 35, the first click,
// then 998 flags put on and taken off in the top-left and bottom-right
// corners by turns (each frame spans the board and the panel's counter),
// then a mine uncovered; an act every tenth of a second.
repeticao replay_hostil() {
  ficheiros f;
  f.altera_n_colunas(37);
  f.altera_n_linhas(35);
  f.altera_n_bombas(300);
  mapa_jogo m(f);
  partida p(m);
  srand(11);
  p.nova();
  gravador g;
  g.comeca(m, p.estado);
  p.descobre(18, 17, 0);
  g.acto(ACTO_DESCOBRE, 18, 17, m, p.estado);
  // Two covered cells far apart, and a mine to end on.
  int cantos[2][2] = {{-1, -1}, {-1, -1}}, mina_c = -1, mina_l = -1;
  for (int c = 0; c < 37 && cantos[0][0] < 0; c++)
    for (int l = 0; l < 35 && cantos[0][0] < 0; l++)
      if (m.aberto(c, l) == BLOCO_FECHADO) cantos[0][0] = c, cantos[0][1] = l;
  for (int c = 36; c >= 0 && cantos[1][0] < 0; c--)
    for (int l = 34; l >= 0 && cantos[1][0] < 0; l--)
      if (m.aberto(c, l) == BLOCO_FECHADO) cantos[1][0] = c, cantos[1][1] = l;
  for (int i = 0; i < 37 * 35 && mina_c < 0; i++)
    if (m.existe_bomba(i / 35, i % 35) && i / 35 != cantos[0][0] && i / 35 != cantos[1][0])
      mina_c = i / 35, mina_l = i % 35;
  for (int k = 0; k < 998; k++) {
    int *cc = cantos[k % 2];
    p.alterna_bandeira(cc[0], cc[1], 0);
    g.acto(ACTO_BANDEIRA, cc[0], cc[1], m, p.estado);
  }
  p.descobre(mina_c, mina_l, 0);
  g.acto(ACTO_DESCOBRE, mina_c, mina_l, m, p.estado);
  repeticao r = g.repeticao_feita();
  for (size_t i = 0; i < r.actos.size(); i++) r.actos[i].centesimos = static_cast<int>(i * 10);
  r.tempo_ms = r.actos.back().centesimos * 10;
  return conferida(r);
}

int escreve_giflib(GifFileType *g, const GifByteType *d, int n) {
  std::vector<unsigned char> *v = static_cast<std::vector<unsigned char> *>(g->UserData);
  v->insert(v->end(), d, d + n);
  return n;
}

// giflib writing the frames of `lido` (a GIF read whole) into memory, each
// with its rectangle, local table and delay; the bytes written.
size_t giflib_reescreve(GifFileType *lido) {
  std::vector<unsigned char> saida;
  int erro = 0;
  GifFileType *g = EGifOpen(&saida, escreve_giflib, &erro);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, lido->SWidth, lido->SHeight, 8, 0, lido->SColorMap);
  for (int i = 0; i < lido->ImageCount; i++) {
    const SavedImage &img = lido->SavedImages[i];
    GraphicsControlBlock gcb;
    DGifSavedExtensionToGCB(lido, i, &gcb);
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    const GifImageDesc &d = img.ImageDesc;
    EGifPutImageDesc(g, d.Left, d.Top, d.Width, d.Height, false, d.ColorMap);
    for (int y = 0; y < d.Height; y++) EGifPutLine(g, img.RasterBits + y * d.Width, d.Width);
  }
  EGifCloseFile(g, &erro);
  return saida.size();
}

double ms_desde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double cpu_s() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

long rss_kib() {
  long paginas = 0, residentes = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &paginas, &residentes) != 2) residentes = 0;
    fclose(f);
  }
  return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a process of its own measured writing one replay: processor seconds
// of the write (the engine and its artwork already made by an earlier write
// of the first act), peak memory of the whole process, memory held after.
struct medida {
  double cpu_s = 0;
  long pico_kib = 0, antes_kib = 0, depois_kib = 0;
  long bytes = 0, bytes_gifsicle = 0;
  bool ok = false;
};

medida mede(const repeticao &r, const char *nome) {
  int tubo[2];
  if (pipe(tubo) != 0) exit(1);
  pid_t p = fork();
  if (p == 0) {
    close(tubo[0]);
    medida m;
    std::string motivo;
    repeticao curta = r;  // the engine made and its artwork read, by a write of one act
    curta.actos.resize(1);
    escreve_gif_repeticao(curta, "aquece.gif", motivo);
    malloc_trim(0);
    m.antes_kib = rss_kib();
    double c0 = cpu_s();
    m.ok = escreve_gif_repeticao(r, nome, motivo);
    m.cpu_s = cpu_s() - c0;
    m.depois_kib = rss_kib();
    if (!m.ok) fprintf(stderr, "bench: %s\n", motivo.c_str());
    ssize_t w = write(tubo[1], &m, sizeof m);
    _exit(w == sizeof m ? 0 : 1);
  }
  close(tubo[1]);
  medida m;
  if (read(tubo[0], &m, sizeof m) != sizeof m) m.ok = false;
  close(tubo[0]);
  struct rusage ru;
  int estado = 0;
  wait4(p, &estado, 0, &ru);
  m.pico_kib = ru.ru_maxrss;
  if (m.ok) {
    m.bytes = static_cast<long>(fs::file_size(nome));
    std::string cmd = std::string("gifsicle -O3 ") + nome + " -o gifsicle.gif";
    if (system(cmd.c_str()) == 0)
      m.bytes_gifsicle = static_cast<long>(fs::file_size("gifsicle.gif"));
  }
  return m;
}

void linha(const char *nome, const repeticao &r, const medida &m, bool tempo_alvo) {
  printf("  %-28s %5zu acts  %8.1f KB  gifsicle -O3 %8.1f KB  ours/gifsicle = %.3f  (aim <= 1.0)\n",
         nome, r.actos.size(), m.bytes / 1024.0, m.bytes_gifsicle / 1024.0,
         m.bytes_gifsicle > 0 ? static_cast<double>(m.bytes) / m.bytes_gifsicle : 0.0);
  printf("  %-28s cpu %.3f s%s  peak %.1f MiB (aim <= 32)  held after: %+.1f MiB\n", "", m.cpu_s,
         tempo_alvo ? " (aim <= 1 s)" : "", m.pico_kib / 1024.0,
         (m.depois_kib - m.antes_kib) / 1024.0);
}

}  // namespace

// `--replay-longo FILE` writes the fifteen-minute game's replay file (the
// bench fixture bench/fixtures/longo.replay, which bench_sgif decodes as the
// game writes it) and stops.
int main(int argc, char **argv) {
  repeticao r = jogo_ganho(16, 14, 31, 2, 5);
  repeticao longo = jogo_ganho(37, 35, 324, 15, 6);
  if (argc == 3 && strcmp(argv[1], "--replay-longo") == 0) {
    FILE *f = fopen(argv[2], "w");
    std::string t = texto_repeticao(longo);
    bool ok = f && fwrite(t.data(), 1, t.size(), f) == t.size();
    if (f) ok = fclose(f) == 0 && ok;
    return ok ? 0 : 1;
  }
  repeticao hostil = replay_hostil();
  printf("replays as GIFs, each written by a process of its own:\n");
  linha("16 x 14, 2 min", r, mede(r, "curto.gif"), false);
  linha("37 x 35, 15 min", longo, mede(longo, "longo.gif"), true);
  linha("37 x 35, hostile", hostil, mede(hostil, "hostil.gif"), false);

  std::string motivo;
  auto t0 = std::chrono::steady_clock::now();
  if (!escreve_gif_repeticao(r, "jogo.gif", motivo)) {
    fprintf(stderr, "bench: %s\n", motivo.c_str());
    return 1;
  }
  double primeira = ms_desde(t0);  // with the artwork read
  int erro = 0;
  GifFileType *lido = DGifOpenFileName("jogo.gif", &erro);
  if (!lido || DGifSlurp(lido) != GIF_OK) return 1;
  size_t bytes_deles = 0;
  double m_nossos = mediana_ms(7, [&] { escreve_gif_repeticao(r, "jogo.gif", motivo); });
  double m_deles = mediana_ms(7, [&] { bytes_deles = giflib_reescreve(lido); });
  double kb = static_cast<double>(fs::file_size("jogo.gif")) / 1024;
  printf("replay as GIF, 16 x 14 Medium, %zu acts over 2 min, %d frames:\n", r.actos.size(),
         lido->ImageCount);
  printf("  size     %.1f KB (target < 200 KB); giflib, same frames: %.1f KB; ratio %.2f\n", kb,
         static_cast<double>(bytes_deles) / 1024, kb * 1024 / static_cast<double>(bytes_deles));
  printf(
      "  time     %.1f ms drawn and written (first, with the artwork read: %.1f ms; target <"
      " 500 ms)\n",
      m_nossos, primeira);
  printf("           giflib writing the same frames alone: %.1f ms; ratio %.1f\n", m_deles,
         m_nossos / m_deles);
  DGifCloseFile(lido, &erro);
  return 0;
}
