// SPDX-License-Identifier: MIT
#include "gerador.h"

#include <algorithm>
#include <chrono>

#include "resolvedor.h"

namespace {

// splitmix64: small, fast, and the same stream on every platform.
struct aleatorio {
  uint64_t s;
  uint64_t proximo() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (n >= 1), without the bias of a plain modulo.
  int abaixo(int n) {
    uint64_t limite = UINT64_MAX - UINT64_MAX % static_cast<uint64_t>(n);
    uint64_t x;
    do x = proximo();
    while (x >= limite);
    return static_cast<int>(x % static_cast<uint64_t>(n));
  }
  template <class T>
  const T &escolhe(const std::vector<T> &v) {
    return v[abaixo(static_cast<int>(v.size()))];
  }
};

// The board being built, and the solver's game on it.
struct partida {
  int colunas, linhas, n, minas;
  std::vector<int> viz_ini, viz;
  std::vector<char> mina, aberta;
  std::vector<int> numero;
  std::vector<unsigned char> vizinhas_abertas;  // of each cell, for the repairs' scan
  resolvedor r;
  int abertas = 0;

  partida(int c, int l, int m, const opcoes_resolvedor &o)
      : colunas(c), linhas(l), n(c * l), minas(m), r(c, l, m, o) {
    monta_vizinhos(colunas, linhas, viz_ini, viz);
  }

  void conta_numeros() {
    numero.assign(n, 0);
    for (int i = 0; i < n; i++)
      if (mina[i])
        for (int k = viz_ini[i]; k < viz_ini[i + 1]; k++) numero[viz[k]]++;
  }

  // Uncovers a mine-free cell as the game does, the flood included.
  std::vector<int> pilha;
  void abre(int i) {
    pilha.assign(1, i);
    while (!pilha.empty()) {
      int x = pilha.back();
      pilha.pop_back();
      if (aberta[x]) continue;
      aberta[x] = 1;
      abertas++;
      for (int k = viz_ini[x]; k < viz_ini[x + 1]; k++) vizinhas_abertas[viz[k]]++;
      r.descobre(x, numero[x]);
      if (numero[x] == 0)
        for (int k = viz_ini[x]; k < viz_ini[x + 1]; k++)
          if (!aberta[viz[k]]) pilha.push_back(viz[k]);
    }
  }

  // A fresh game from the first click.
  void comeca(int primeira) {
    aberta.assign(n, 0);
    vizinhas_abertas.assign(n, 0);
    abertas = 0;
    r.recomeca();
    abre(primeira);
  }

  // After a mine moved from `de` to `para`: the position keeps every
  // uncovered cell but `para` (covered again when the mine lands on it), and
  // the solver what it knew, but near the two cells (two steps at most: what
  // the numbers around them could have told), which it forgets; the numbers
  // around them change. Starting the solver again over the whole area
  // instead cost most of a repair's time.
  void refaz_perto(int de, int para) {
    if (aberta[para]) {
      aberta[para] = 0;
      abertas--;
      for (int k = viz_ini[para]; k < viz_ini[para + 1]; k++) vizinhas_abertas[viz[k]]--;
      r.cobre(para);
    }
    for (int x : {de, para}) {
      int cx = x / linhas, lx = x % linhas;
      for (int c = std::max(cx - 2, 0); c <= std::min(cx + 2, colunas - 1); c++)
        for (int l = std::max(lx - 2, 0); l <= std::min(lx + 2, linhas - 1); l++)
          r.esquece(c * linhas + l);
      for (int k = viz_ini[x]; k < viz_ini[x + 1]; k++)
        if (aberta[viz[k]]) r.renumera(viz[k], numero[viz[k]]);
    }
  }

  bool ganha() const { return abertas == n - minas; }

  // Set if the solver ever called a mine safe: a fault, but one that must
  // not end in a board served unproven.
  bool erro = false;

  bool abre_seguras() {
    bool abriu = false;
    int i;
    while (!erro && r.proxima_segura(i)) {
      if (mina[i])
        erro = true;
      else
        abre(i);
      abriu = true;
    }
    return abriu && !erro;
  }

  // Uncovers proven cells until the game is won (true) or nothing more is
  // proven (false).
  bool joga() {
    for (;;) {
      r.deduz_simples();
      if (abre_seguras()) continue;
      if (ganha()) return true;
      r.deduz();
      if (!abre_seguras()) return ganha();
    }
  }

  bool perto_de_aberta(int i) const { return vizinhas_abertas[i] != 0; }

  void move_mina(int de, int para) {
    mina[de] = 0;
    mina[para] = 1;
    for (int k = viz_ini[de]; k < viz_ini[de + 1]; k++) numero[viz[k]]--;
    for (int k = viz_ini[para]; k < viz_ini[para + 1]; k++) numero[viz[k]]++;
  }
};

// Cells that may hold a mine: all but the first cell and, when the others
// have room for every mine, its neighbours.
std::vector<char> zona_livre(const partida &p, int primeira) {
  std::vector<char> livre(p.n, 1);
  livre[primeira] = 0;
  int vizinhos = p.viz_ini[primeira + 1] - p.viz_ini[primeira];
  if (p.minas <= p.n - 1 - vizinhos)
    for (int k = p.viz_ini[primeira]; k < p.viz_ini[primeira + 1]; k++) livre[p.viz[k]] = 0;
  return livre;
}

// A uniform layout over the allowed cells (a partial shuffle).
void sorteia(partida &p, const std::vector<char> &permitida, aleatorio &rng) {
  std::vector<int> permitidas;
  for (int i = 0; i < p.n; i++)
    if (permitida[i]) permitidas.push_back(i);
  p.mina.assign(p.n, 0);
  for (int k = 0; k < p.minas; k++) {
    int j = k + rng.abaixo(static_cast<int>(permitidas.size()) - k);
    std::swap(permitidas[k], permitidas[j]);
    p.mina[permitidas[k]] = 1;
  }
  p.conta_numeros();
}

// A cell drawn uniformly from those `aceita` takes: by rejection from the
// whole board, which needs no list; when they are too few for that, from
// their list (`lista` is scratch). -1 when there is none.
template <class F>
int sorteia_celula(const partida &p, aleatorio &rng, F aceita, std::vector<int> &lista) {
  for (int t = 0; t < 32; t++) {
    int i = rng.abaixo(p.n);
    if (aceita(i)) return i;
  }
  lista.clear();
  for (int i = 0; i < p.n; i++)
    if (aceita(i)) lista.push_back(i);
  return lista.empty() ? -1 : rng.escolhe(lista);
}

// The game is stuck: moves one mine so that something there becomes
// decided. A covered undecided cell next to the uncovered area is chosen at
// random and its content flipped: its mine goes to a mine-free cell, or a
// mine comes to it, the other end drawn uniformly from the cells the first
// click leaves open to mines and no uncovered cell touches (the unexplored
// part), so no number changes but around the chosen cell. Drawing it from the
// uncovered area instead covers a cell there and changes the numbers around
// it: late in a dense game that is where most mine-free cells are, and the
// spot, stuck in turn, sends the mine on again (at 37 x 35, 30 %, the
// slowest boards moved mines ~4,000 times, 9 in 10 moves undoing an earlier
// one). Only when the unexplored part has no fitting cell is the other end
// drawn from the whole board. When every cell next to the area is decided
// (mines wall it in), one of those proven mines is the one that leaves.
// False when no move fits.
bool repara(partida &p, const std::vector<char> &permitida, aleatorio &rng,
            std::vector<int> (&listas)[3], int &de, int &para) {
  std::vector<int> &borda = listas[0], &provadas = listas[1];
  borda.clear();
  provadas.clear();
  for (int i = 0; i < p.n; i++) {
    if (p.aberta[i] || !p.perto_de_aberta(i)) continue;
    decisao d = p.r.get_decisao(i);
    if (d == decisao::INDECISA)
      borda.push_back(i);
    else if (d == decisao::MINA)
      provadas.push_back(i);
  }
  if (borda.empty() && provadas.empty()) return false;
  int x = rng.escolhe(borda.empty() ? provadas : borda);
  char quer = !p.mina[x];  // the other end holds the opposite
  auto cabe = [&](int i) { return permitida[i] && p.mina[i] == quer; };
  int y = sorteia_celula(
      p, rng, [&](int i) { return cabe(i) && !p.aberta[i] && !p.perto_de_aberta(i); }, listas[2]);
  if (y < 0) y = sorteia_celula(p, rng, cabe, listas[2]);
  if (y < 0) return false;
  de = p.mina[x] ? x : y;
  para = p.mina[x] ? y : x;
  p.move_mina(de, para);
  return true;
}

}  // namespace

resultado_gerador gera_sem_palpites(int colunas, int linhas, int minas, int coluna, int linha,
                                    uint64_t semente, const opcoes_gerador &o) {
  resultado_gerador res;
  if (colunas < 1 || linhas < 1 || coluna < 0 || coluna >= colunas || linha < 0 ||
      linha >= linhas || minas < 0 || minas > colunas * linhas - 1)
    return res;
  auto inicio = std::chrono::steady_clock::now();
  auto decorrido = [&]() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
        .count();
  };
  aleatorio rng{semente};
  opcoes_resolvedor opr;
  opr.orcamento = o.orcamento_resolvedor;
  partida p(colunas, linhas, minas, opr);
  int primeira = coluna * linhas + linha;
  std::vector<char> permitida = zona_livre(p, primeira);
  sorteia(p, permitida, rng);
  p.comeca(primeira);
  res.partidas = 1;
  // A win counts only when the game was played from the first click with no
  // mine moved since: that replay is the proof.
  bool limpa = true;
  std::vector<int> listas[3];  // the repairs' scratch
  for (;;) {
    if (p.joga() && !p.erro) {
      if (limpa) {
        res.sucesso = true;
        break;
      }
      p.comeca(primeira);
      res.partidas++;
      limpa = true;
      continue;
    }
    if (decorrido() > o.tempo_max_ms || p.erro) break;
    int de, para;
    if (repara(p, permitida, rng, listas, de, para)) {
      res.reparacoes++;
      limpa = false;
      p.refaz_perto(de, para);
    } else {
      sorteia(p, permitida, rng);
      p.comeca(primeira);
      res.partidas++;
      limpa = true;
    }
  }
  res.minas = p.mina;
  return res;
}

const char *sem_palpites_recusa(int colunas, int linhas, int minas) {
  if (colunas < 2 || linhas < 2 || minas < 1 || minas > colunas * linhas - 1)
    return "NO PROVEN BOARD";
  if (colunas * linhas <= 9) return "TOO SMALL FOR NO-GUESS";
  if ((colunas == 2 || linhas == 2) && minas % 2 != 0) return "2 WIDE: MINES MUST BE EVEN";
  return nullptr;
}
