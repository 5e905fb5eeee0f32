// SPDX-License-Identifier: MIT
// Boards that never need a guess: for every board size and difficulty of the
// game, at 30 % and 35 % too, and 37 x 35, the generator's success within a
// second and its time per board (median, p99, max), beside plain rejection
// sampling (draw a uniform layout with the first 3 x 3 clear, keep it if the
// solver wins it) measured on the same seeds up to 25 % (above, it never
// wins); the generator against the one it replaced (gerador_referencia.h)
// on the same seeds, as ratios; the per-cell mine rate against the uniform
// rate, for both; and the solver's own time per position.
//
//   bench_sem_palpites [--sementes N] [--comparacao N] [--uniformidade N]
//
// N seeds per pair (default 1000, clicks cycling centre, edge, corner), N
// seeds for the comparison (default 600 up to 25 %, a sixth of it at 30 %,
// a thirtieth at 35 %, where the old generator takes its whole second), and N
// boards per density for the uniformity figure (default 10000). Times are
// processor time of this thread (the machine may be shared); wall time is
// shown beside the generator's.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "escolhas.h"
#include "gerador.h"
#include "gerador_referencia.h"
#include "resolvedor.h"

namespace {

// The game's difficulties, from its own table, and two denser ones.
const std::vector<double> DENSIDADES = [] {
  std::vector<double> v;
  for (const escolhas::dificuldade &d : escolhas::DIFICULDADES) v.push_back(d.densidade);
  v.push_back(0.30);
  v.push_back(0.35);
  return v;
}();
using escolhas::TAMANHOS;

// The game's rule: cells x density, truncated, the product exact.
int minas_para(int celulas, double d) {
  return static_cast<int>(static_cast<long double>(celulas) * d);
}

double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double parede_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct estatistica {
  std::vector<double> v;
  double quantil(double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * v.size())) - (q > 0 ? 1 : 0);
    return v[std::min(i, v.size() - 1)];
  }
};

// First click of seed s: centre, an edge (middle of the top row), a corner.
void clique(int s, int colunas, int linhas, int &c, int &l) {
  switch (s % 3) {
    case 0:
      c = colunas / 2, l = linhas / 2;
      break;
    case 1:
      c = colunas / 2, l = 0;
      break;
    default:
      c = 0, l = 0;
      break;
  }
}

// The game on a layout, played by the solver from the first click through
// `resolve` (a fresh resolution at every position). True when won. Adds the
// time of each resolution to `tempos` when given.
bool joga(int colunas, int linhas, const std::vector<char> &mina, int primeira,
          std::vector<double> *tempos = nullptr) {
  return ganha_so_com_deducoes(colunas, linhas, mina, primeira, [tempos](const posicao &p) {
    double t0 = cpu_ms();
    resultado_resolucao r = resolve(p);
    if (tempos) tempos->push_back(cpu_ms() - t0);
    return r;
  });
}

// A uniform layout with the 3 x 3 around the first cell clear (fewer cells at
// an edge), drawn from `semente`; with a fixed seed sequence, the same in
// every run.
std::vector<char> uniforme(int colunas, int linhas, int minas, int primeira, uint64_t &semente) {
  int n = colunas * linhas, c0 = primeira / linhas, l0 = primeira % linhas;
  std::vector<int> livres;
  for (int i = 0; i < n; i++)
    if (std::abs(i / linhas - c0) > 1 || std::abs(i % linhas - l0) > 1) livres.push_back(i);
  std::vector<char> mina(n, 0);
  for (int k = 0; k < minas; k++) {
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
    int j = k + static_cast<int>((semente >> 33) % (livres.size() - k));
    std::swap(livres[k], livres[j]);
    mina[livres[k]] = 1;
  }
  return mina;
}

void rejeicao(int colunas, int linhas, int minas, int sementes);

void mede_par(int colunas, int linhas, double d, int sementes) {
  int minas = minas_para(colunas * linhas, d);
  estatistica cpu, parede;
  int sucessos = 0;
  long reparacoes = 0;
  for (int s = 0; s < sementes; s++) {
    int c, l;
    clique(s, colunas, linhas, c, l);
    double a = cpu_ms(), w = parede_ms();
    resultado_gerador r = gera_sem_palpites(colunas, linhas, minas, c, l, 1000003ULL * s + 17);
    double dt = cpu_ms() - a, dw = parede_ms() - w;
    cpu.v.push_back(dt);
    parede.v.push_back(dw);
    bool ganho = r.sucesso && joga(colunas, linhas, r.minas, c * linhas + l);
    if (r.sucesso && !ganho)
      std::printf("  FAULT: seed %d served a board the solver cannot win\n", s);
    sucessos += ganho && dw <= 1000;
    reparacoes += r.reparacoes;
  }
  std::printf("%2dx%-2d %3d mines | %5.1f%% %7.2f %7.2f %7.2f ms (wall p99 %6.2f) %6.1f moves |",
              colunas, linhas, minas, 100.0 * sucessos / sementes, cpu.quantil(0.5),
              cpu.quantil(0.99), cpu.quantil(1.0), parede.quantil(0.99),
              static_cast<double>(reparacoes) / sementes);
  if (d <= 0.25)
    rejeicao(colunas, linhas, minas, sementes);
  else
    std::printf(" (no rejection sampling above 25 %%: it never wins)\n");
}

// Rejection sampling on the same seeds' clicks, each board capped.
void rejeicao(int colunas, int linhas, int minas, int sementes) {
  const double TETO_MS = 50;
  const int TETO_TENTATIVAS = 200;
  int rej_sementes = std::min(sementes, 200), rej_sucessos = 0;
  long tentativas = 0;
  estatistica rej;
  for (int s = 0; s < rej_sementes; s++) {
    int c, l;
    clique(s, colunas, linhas, c, l);
    uint64_t semente = 1000003ULL * s + 17;
    double a = cpu_ms();
    bool ok = false;
    for (int t = 0; t < TETO_TENTATIVAS && cpu_ms() - a < TETO_MS && !ok; t++) {
      tentativas++;
      ok = joga(colunas, linhas, uniforme(colunas, linhas, minas, c * linhas + l, semente),
                c * linhas + l);
    }
    rej.v.push_back(cpu_ms() - a);
    rej_sucessos += ok;
  }
  double por_tentativa = 0;
  for (double x : rej.v) por_tentativa += x;
  por_tentativa /= std::max(1L, tentativas);
  std::printf(" %5.1f%% in %d tries/%g ms, %6.3f ms/try, p(win) %.4f\n",
              100.0 * rej_sucessos / rej_sementes, TETO_TENTATIVAS, TETO_MS, por_tentativa,
              static_cast<double>(rej_sucessos) / std::max(1L, tentativas));
}

using gerador_fn = resultado_gerador (*)(int, int, int, int, int, uint64_t, const opcoes_gerador &);

// Processor time of one board, the least of three runs when it is quick:
// the work is the same each time (same seed), so the least is the one the
// other programs on the machine disturbed least. The board of the first run.
double tempo_de(gerador_fn gera, int colunas, int linhas, int minas, int c, int l, uint64_t semente,
                resultado_gerador &r) {
  double melhor = 1e300;
  for (int vez = 0; vez < 3; vez++) {
    double a = cpu_ms();
    resultado_gerador x = gera(colunas, linhas, minas, c, l, semente, {});
    melhor = std::min(melhor, cpu_ms() - a);
    if (vez == 0) r = std::move(x);
    if (melhor > 100) break;
  }
  return melhor;
}

// Today's generator against the reference on the same seeds, the two taking
// turns board by board (and which goes first) so that a change in the
// machine's load falls on both.
void compara(int colunas, int linhas, double d, int sementes) {
  int minas = minas_para(colunas * linhas, d);
  const gerador_fn geradores[2] = {gera_sem_palpites, gerador_referencia::gera};
  estatistica t[2];
  int sucessos[2] = {0, 0};
  for (int s = 0; s < sementes; s++) {
    int c, l;
    clique(s, colunas, linhas, c, l);
    for (int vez = 0; vez < 2; vez++) {
      int g = (s + vez) % 2;
      resultado_gerador r;
      t[g].v.push_back(
          tempo_de(geradores[g], colunas, linhas, minas, c, l, 1000003ULL * s + 17, r));
      bool ganho = r.sucesso && joga(colunas, linhas, r.minas, c * linhas + l);
      if (r.sucesso && !ganho)
        std::printf("  FAULT: seed %d served a board the solver cannot win\n", s);
      sucessos[g] += ganho;
    }
  }
  double q[2][3];
  for (int g = 0; g < 2; g++) {
    q[g][0] = t[g].quantil(0.5);
    q[g][1] = t[g].quantil(0.99);
    q[g][2] = t[g].quantil(1.0);
  }
  std::printf(
      "%2dx%-2d %2.0f%% %4d seeds | %5.1f%% %7.2f %7.2f %7.2f | %5.1f%% %7.2f %7.2f %7.2f |"
      " %5.2f %5.2f %5.2f\n",
      colunas, linhas, 100 * d, sementes, 100.0 * sucessos[0] / sementes, q[0][0], q[0][1], q[0][2],
      100.0 * sucessos[1] / sementes, q[1][0], q[1][1], q[1][2], q[0][0] / q[1][0],
      q[0][1] / q[1][1], q[0][2] / q[1][2]);
}

// Mine rate of every cell outside the first 3 x 3, over `tabuleiros` boards
// clicked at (c, l), against the uniform rate mines / (cells - 9). The noise
// alone gives a relative spread of about sigma per cell.
void mede_uniformidade(int colunas, int linhas, double d, int c, int l, int tabuleiros,
                       gerador_fn gera = gera_sem_palpites, const char *nome = "") {
  int n = colunas * linhas, minas = minas_para(n, d);
  std::vector<long> conta(n, 0);
  for (int s = 0; s < tabuleiros; s++) {
    resultado_gerador r = gera(colunas, linhas, minas, c, l, 7777777ULL * s + 3, {});
    for (int i = 0; i < n; i++) conta[i] += r.minas[i];
  }
  int fora = 0;
  for (int i = 0; i < n; i++) fora += std::abs(i / linhas - c) > 1 || std::abs(i % linhas - l) > 1;
  double u = static_cast<double>(minas) / fora, mn = 1e9, mx = 0, qui = 0;
  for (int i = 0; i < n; i++) {
    if (std::abs(i / linhas - c) <= 1 && std::abs(i % linhas - l) <= 1) continue;
    double taxa = static_cast<double>(conta[i]) / tabuleiros / u;
    mn = std::min(mn, taxa);
    mx = std::max(mx, taxa);
    double esperado = u * tabuleiros;
    qui += (conta[i] - esperado) * (conta[i] - esperado) / (esperado * (1 - u));
  }
  double sigma = std::sqrt((1 - u) / (u * tabuleiros));
  std::printf(
      "%-9s %2dx%-2d %.2f click (%2d,%2d) %6d boards: rate min %.3f max %.3f of uniform"
      " (noise sigma %.3f: %+.1f / %+.1f sigma), chi2/cells %.2f\n",
      nome, colunas, linhas, d, c, l, tabuleiros, mn, mx, sigma, (mn - 1) / sigma, (mx - 1) / sigma,
      qui / fora);
}

void mede_resolvedor(int sementes) {
  std::vector<double> tempos;
  for (int s = 0; s < sementes; s++) {
    resultado_gerador r =
        gera_sem_palpites(37, 35, minas_para(37 * 35, 0.25), 18, 17, 99991ULL * s);
    if (r.sucesso) joga(37, 35, r.minas, 18 * 35 + 17, &tempos);
  }
  estatistica e{tempos};
  std::printf(
      "37x35 25%%, %zu positions of %d served boards: median %.3f ms, p99 %.3f ms, "
      "max %.3f ms per position\n",
      tempos.size(), sementes, e.quantil(0.5), e.quantil(0.99), e.quantil(1.0));
}

// The per-cell mine rate of today's generator, then of the reference.
void uniformidade_de_ambos(int colunas, int linhas, double d, int c, int l, int tabuleiros) {
  mede_uniformidade(colunas, linhas, d, c, l, tabuleiros, gera_sem_palpites, "today");
  mede_uniformidade(colunas, linhas, d, c, l, tabuleiros, gerador_referencia::gera, "reference");
}

}  // namespace

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show as they come, even into a file
  int sementes = 1000, comparacao = 600, uniformidade = 10000;
  for (int i = 1; i + 1 < argc; i++) {
    if (!std::strcmp(argv[i], "--sementes"))
      sementes = std::max(3, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--comparacao"))
      comparacao = std::max(3, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--uniformidade"))
      uniformidade = std::max(10, std::atoi(argv[++i]));
  }
  // Both generators warmed up first (caches, the allocator's memory), so
  // that neither pays for starting the program.
  for (int s = 0; s < 20; s++) {
    gera_sem_palpites(29, 27, minas_para(29 * 27, 0.25), 14, 13, s);
    gerador_referencia::gera(29, 27, minas_para(29 * 27, 0.25), 14, 13, s);
  }
  std::printf(
      "Against the generator before the work on dense boards (reference), same seeds,"
      " same run\n(processor ms per board, the least of three runs under 100 ms:"
      " success, median, p99, max; then today / reference)\n"
      "                      | today                          | reference                      |"
      " ratio p50   p99   max\n");
  const struct {
    int colunas, linhas;
    double d;
    int parte;  // of the comparison's seeds
  } linhas_comparacao[] = {{30, 16, 0.21, 1}, {29, 27, 0.25, 1}, {37, 35, 0.25, 1},
                           {30, 16, 0.30, 6}, {37, 35, 0.30, 6}, {30, 16, 0.35, 30},
                           {37, 35, 0.35, 30}};
  for (auto &k : linhas_comparacao)
    compara(k.colunas, k.linhas, k.d, std::max(3, comparacao / k.parte));

  std::printf(
      "\nNo-guess generation, %d seeds per pair (processor ms per board: median, p99, max;"
      " mines moved per board)\n"
      "beside rejection sampling on the first %d of them, each board capped\n",
      sementes, std::min(sementes, 200));
  for (int t = 0; t < 5; t++)
    for (double d : DENSIDADES) mede_par(TAMANHOS[t].colunas, TAMANHOS[t].linhas, d, sementes);
  for (double d : {0.25, 0.30, 0.35}) mede_par(37, 35, d, sementes);

  std::printf("\nPer-cell mine rate, today's generator and the reference\n");
  for (int d = 0; d < 6; d++) uniformidade_de_ambos(16, 14, DENSIDADES[d], 8, 7, uniformidade);
  uniformidade_de_ambos(16, 14, 0.25, 0, 0, uniformidade);
  uniformidade_de_ambos(29, 27, 0.25, 14, 13, uniformidade / 4);
  mede_uniformidade(16, 14, 0.35, 8, 7, uniformidade, gera_sem_palpites, "today");

  std::printf("\nSolver alone, each position resolved from scratch\n");
  mede_resolvedor(std::max(5, sementes / 20));
  return 0;
}
