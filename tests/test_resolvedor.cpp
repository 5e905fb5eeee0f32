// SPDX-License-Identifier: MIT
// The solver against a literal enumeration of every layout, on many small
// boards played from a first click, and on a table of hostile positions.
#include "escolhas.h"
#include "resolvedor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// A small board with its mines, played as the game plays: uncovering a 0
// uncovers its neighbours.
struct tabuleiro {
  int colunas, linhas, minas;
  std::vector<char> mina, aberta;
  std::vector<int> numero;

  tabuleiro(int c, int l, const std::vector<char> &m)
      : colunas(c), linhas(l), minas(0), mina(m), aberta(c * l, 0), numero(c * l, 0) {
    for (int i = 0; i < c * l; i++) {
      minas += m[i];
      for (int j : vizinhos(i)) numero[i] += m[j];
    }
  }
  std::vector<int> vizinhos(int i) const {
    std::vector<int> r;
    int c = i / linhas, l = i % linhas;
    for (int dc = -1; dc <= 1; dc++)
      for (int dl = -1; dl <= 1; dl++) {
        int cc = c + dc, ll = l + dl;
        if ((dc || dl) && cc >= 0 && cc < colunas && ll >= 0 && ll < linhas)
          r.push_back(cc * linhas + ll);
      }
    return r;
  }
  void abre(int i) {
    std::vector<int> pilha{i};
    while (!pilha.empty()) {
      int x = pilha.back();
      pilha.pop_back();
      if (aberta[x]) continue;
      aberta[x] = 1;
      if (numero[x] == 0)
        for (int j : vizinhos(x)) pilha.push_back(j);
    }
  }
  bool ganho() const {
    for (size_t i = 0; i < mina.size(); i++)
      if (!mina[i] && !aberta[i]) return false;
    return true;
  }
  posicao vista() const {
    posicao p{colunas, linhas, minas, std::vector<int>(colunas * linhas, COBERTA)};
    for (size_t i = 0; i < mina.size(); i++)
      if (aberta[i]) p.celulas[i] = numero[i];
    return p;
  }
};

// What every layout that fits a position says: whether there is one, and per
// cell whether some layout puts a mine there and whether some leaves it free.
struct oraculo {
  bool alguma = false;
  uint64_t pode_mina = 0, pode_segura = 0;
  bool operator==(const oraculo &o) const {
    return alguma == o.alguma && pode_mina == o.pode_mina && pode_segura == o.pode_segura;
  }
};

struct vizinhanca {
  int v[8], n = 0;
  const int *begin() const { return v; }
  const int *end() const { return v + n; }
};
vizinhanca vizinhos_de(const posicao &p, int i) {
  vizinhanca r;
  int c = i / p.linhas, l = i % p.linhas;
  for (int dc = -1; dc <= 1; dc++)
    for (int dl = -1; dl <= 1; dl++) {
      int cc = c + dc, ll = l + dl;
      if ((dc || dl) && cc >= 0 && cc < p.colunas && ll >= 0 && ll < p.linhas)
        r.v[r.n++] = cc * p.linhas + ll;
    }
  return r;
}

// Every layout of the covered cells, cell by cell: those next to a number
// first, in board order, then the others. Two cuts
// only, neither about the game: a partial layout that already breaks a number
// or the count goes no further, and neither does one whose every completion
// could only add (cell, value) pairs already seen, since the answer is the
// union of what the layouts hold.
oraculo enumera(const posicao &p) {
  int n = p.colunas * p.linhas;
  std::vector<int> cobertas;
  std::vector<int> alvo, conta, resta;
  std::vector<std::vector<int>> numeros_de(n);
  uint64_t todas = 0;
  for (int i = 0; i < n; i++)
    if (p.celulas[i] < 0) {
      cobertas.push_back(i);
      todas |= uint64_t(1) << i;
    }
  for (int k = 0; k < n; k++) {
    if (p.celulas[k] < 0) continue;
    int id = static_cast<int>(alvo.size());
    alvo.push_back(p.celulas[k]);
    conta.push_back(0);
    resta.push_back(0);
    for (int j : vizinhos_de(p, k))
      if (p.celulas[j] < 0) {
        numeros_de[j].push_back(id);
        resta[id]++;
      }
  }
  oraculo o;
  for (size_t id = 0; id < alvo.size(); id++)
    if (alvo[id] > resta[id]) return o;
  std::stable_partition(cobertas.begin(), cobertas.end(),
                        [&](int x) { return !numeros_de[x].empty(); });
  int u = static_cast<int>(cobertas.size());
  uint64_t layout = 0, atribuidas = 0;
  int minas = 0;
  auto passo = [&](auto &&self, int d) -> void {
    if (minas > p.minas || minas + (u - d) < p.minas) return;
    uint64_t resto = todas & ~atribuidas;
    if (o.alguma && (layout & ~o.pode_mina) == 0 && (atribuidas & ~layout & ~o.pode_segura) == 0 &&
        (resto & ~(o.pode_mina & o.pode_segura)) == 0)
      return;
    if (d == u) {
      o.alguma = true;
      o.pode_mina |= layout;
      o.pode_segura |= todas & ~layout;
      return;
    }
    int x = cobertas[d];
    atribuidas |= uint64_t(1) << x;
    for (int b = 0; b < 2; b++) {
      bool ok = true;
      for (int id : numeros_de[x]) {
        conta[id] += b;
        resta[id]--;
        ok = ok && conta[id] <= alvo[id] && conta[id] + resta[id] >= alvo[id];
      }
      if (b) layout |= uint64_t(1) << x;
      minas += b;
      if (ok) self(self, d + 1);
      minas -= b;
      layout &= ~(uint64_t(1) << x);
      for (int id : numeros_de[x]) {
        conta[id] -= b;
        resta[id]++;
      }
    }
    atribuidas &= ~(uint64_t(1) << x);
  };
  passo(passo, 0);
  return o;
}

// The same without any pruning: every subset of the covered cells of the
// right size (in order, by the next-subset bit trick), checked against every
// number. Small positions only.
oraculo enumera_bruto(const posicao &p) {
  int n = p.colunas * p.linhas;
  std::vector<int> cobertas;
  std::vector<uint64_t> mascara;
  std::vector<int> alvo;
  for (int i = 0; i < n; i++) {
    if (p.celulas[i] < 0) {
      cobertas.push_back(i);
      continue;
    }
    uint64_t m = 0;
    for (int j : vizinhos_de(p, i)) m |= uint64_t(1) << j;
    mascara.push_back(m);
    alvo.push_back(p.celulas[i]);
  }
  int u = static_cast<int>(cobertas.size());
  oraculo o;
  if (p.minas > u) return o;
  uint64_t todas = 0;
  for (int x : cobertas) todas |= uint64_t(1) << x;
  for (uint64_t s = (uint64_t(1) << p.minas) - 1; s < (uint64_t(1) << u);) {
    uint64_t layout = 0;
    for (int b = 0; b < u; b++)
      if (s >> b & 1) layout |= uint64_t(1) << cobertas[b];
    bool ok = true;
    for (size_t k = 0; k < alvo.size() && ok; k++)
      ok = __builtin_popcountll(layout & mascara[k]) == alvo[k];
    if (ok) {
      o.alguma = true;
      o.pode_mina |= layout;
      o.pode_segura |= todas & ~layout;
    }
    if (s == 0) break;
    uint64_t c = s & -s, r = s + c;
    s = (((r ^ s) >> 2) / c) | r;
  }
  return o;
}

// The oracle's verdict on cell x.
decisao verdito(const oraculo &o, int x) {
  bool m = o.pode_mina >> x & 1, s = o.pode_segura >> x & 1;
  if (m && s) return decisao::INDECISA;
  return m ? decisao::MINA : decisao::SEGURA;
}

// Empty when the solver agrees with the oracle on every cell, else the first
// difference, said in words.
std::string compara(const posicao &p, const oraculo &o, const resultado_resolucao &r) {
  if (!o.alguma)
    return r.estado == estado_resolucao::CONTRADICAO ? "" : "no layout fits, solver found none";
  if (r.estado != estado_resolucao::COMPLETA) return "solver did not complete";
  for (size_t x = 0; x < p.celulas.size(); x++) {
    decisao esperada = p.celulas[x] >= 0 ? decisao::DESCOBERTA : verdito(o, static_cast<int>(x));
    if (r.celulas[x] != esperada)
      return "cell " + std::to_string(x) + ": solver " +
             std::to_string(static_cast<int>(r.celulas[x])) + ", oracle " +
             std::to_string(static_cast<int>(esperada));
  }
  return "";
}

// Whatever the solver calls decided is decided (it may leave more undecided).
bool so_decide_o_certo(const posicao &p, const oraculo &o, const resultado_resolucao &r) {
  if (!o.alguma) return true;
  if (r.estado == estado_resolucao::CONTRADICAO) return false;
  for (size_t x = 0; x < p.celulas.size(); x++)
    if ((r.celulas[x] == decisao::MINA || r.celulas[x] == decisao::SEGURA) &&
        r.celulas[x] != verdito(o, static_cast<int>(x)))
      return false;
  return true;
}

// The game's mine count: cells x density, truncated, the product exact.
int minas_para(int celulas, double densidade) {
  return static_cast<int>(static_cast<long double>(celulas) * densidade);
}

// The game's densities, read from its own table of choices.
const std::vector<double> DENSIDADES = [] {
  std::vector<double> v;
  for (const escolhas::dificuldade &d : escolhas::DIFICULDADES) v.push_back(d.densidade);
  return v;
}();

}  // namespace

// 10,000 boards up to 6 x 6, 2,000 per density (one test per density), each played from a first
// click by uncovering the cells the oracle calls safe, and now and then a random mine-free cell to
// reach positions that need more. At every position every cell is compared; positions with one
// number or the mine count altered check that contradictions are seen. The weakened solver (no mine
// count), run on every fourth board, must be caught by the same comparison, and never be wrong in
// what it does decide. On every other board the solver kept from position to position (as the
// generator keeps it) is compared too.
class Literal : public ::testing::TestWithParam<int> {};

TEST_P(Literal, IgualAEnumeracaoLiteral) {
  const double densidade = DENSIDADES[GetParam()];
  std::mt19937 rng(20240611 + GetParam());
  long posicoes = 0, contradicoes = 0, brutas = 0, fracas_diferentes = 0;
  for (int tab = 0; tab < 2000; tab++) {
    int colunas, linhas;
    do {
      colunas = 2 + static_cast<int>(rng() % 5);
      linhas = 2 + static_cast<int>(rng() % 5);
      // The largest boards are few: their first positions are the slow ones.
    } while (colunas * linhas > 20 && rng() % 8 != 0);
    int n = colunas * linhas;
    int minas = minas_para(n, densidade);
    int primeira = static_cast<int>(rng() % n);
    std::vector<int> livres;
    for (int i = 0; i < n; i++)
      if (i != primeira) livres.push_back(i);
    std::shuffle(livres.begin(), livres.end(), rng);
    std::vector<char> mina(n, 0);
    for (int k = 0; k < minas && k < static_cast<int>(livres.size()); k++) mina[livres[k]] = 1;
    tabuleiro t(colunas, linhas, mina);
    t.abre(primeira);
    // The kept solver, as the generator uses it: started again at every
    // position, remembering the groups it met before.
    resolvedor guardado(colunas, linhas, minas);
    for (;;) {
      posicao p = t.vista();
      oraculo o = enumera(p);
      posicoes++;
      if (tab % 2 == 0) {
        guardado.recomeca();
        for (int x = 0; x < n; x++)
          if (p.celulas[x] >= 0) guardado.descobre(x, p.celulas[x]);
        guardado.deduz();
        resultado_resolucao rg;
        rg.estado = guardado.get_estado();
        for (int x = 0; x < n; x++) rg.celulas.push_back(guardado.get_decisao(x));
        ASSERT_EQ(compara(p, o, rg), "") << "kept solver, board " << tab;
      }
      int cobertas = 0;
      for (int v : p.celulas) cobertas += v < 0;
      if (cobertas <= 14) {
        ASSERT_TRUE(o == enumera_bruto(p)) << "the two enumerations differ";
        brutas++;
      }
      ASSERT_EQ(compara(p, o, resolve(p)), "") << colunas << "x" << linhas << " board " << tab;
      if (tab % 4 == 0) {
        opcoes_resolvedor fraco;
        fraco.usa_contagem = false;
        resultado_resolucao rf = resolve(p, fraco);
        ASSERT_TRUE(so_decide_o_certo(p, o, rf));
        if (compara(p, o, rf) != "") fracas_diferentes++;
      }

      if (rng() % 5 == 0) {
        posicao q = p;
        int x = static_cast<int>(rng() % n);
        if (q.celulas[x] >= 0)
          q.celulas[x] = static_cast<int>(rng() % 9);
        else
          q.minas = std::max(0, q.minas + static_cast<int>(rng() % 5) - 2);
        oraculo oq = enumera(q);
        contradicoes += !oq.alguma;
        ASSERT_EQ(compara(q, oq, resolve(q)), "") << "altered position, board " << tab;
      }
      if (t.ganho()) break;
      bool abriu = false;
      for (int x = 0; x < n; x++)
        if (!t.aberta[x] && verdito(o, x) == decisao::SEGURA) {
          t.abre(x);
          abriu = true;
        }
      if (!abriu || rng() % 3 == 0) {
        std::vector<int> seguras;
        for (int x = 0; x < n; x++)
          if (!t.aberta[x] && !t.mina[x]) seguras.push_back(x);
        if (!seguras.empty()) t.abre(seguras[rng() % seguras.size()]);
      }
    }
  }
  EXPECT_GT(fracas_diferentes, 0) << "the comparison cannot tell a solver without the count";
  EXPECT_GT(contradicoes, 100);
  EXPECT_GT(brutas, 2000);
  RecordProperty("posicoes", static_cast<int>(posicoes));
  std::printf(
      "density %.2f: %ld positions compared (%ld also by brute force), %ld contradictions, "
      "weakened solver wrong at %ld\n",
      densidade, posicoes, brutas, contradicoes, fracas_diferentes);
}

INSTANTIATE_TEST_SUITE_P(Densidades, Literal, ::testing::Range(0, 5));

namespace {

// The kept solver's verdicts on every cell, as a resolution.
resultado_resolucao verditos(const resolvedor &s, int n) {
  resultado_resolucao r;
  r.estado = s.get_estado();
  for (int x = 0; x < n; x++) r.celulas.push_back(s.get_decisao(x));
  return r;
}

// Uncovers, in `t` and in the kept solver, every cell the solver hands out.
void abre_as_seguras(tabuleiro &t, resolvedor &s) {
  int x;
  while (s.proxima_segura(x)) {
    ASSERT_FALSE(t.mina[x]) << "the kept solver handed out a mine";
    std::vector<char> antes = t.aberta;
    t.abre(x);
    for (size_t i = 0; i < antes.size(); i++)
      if (!antes[i] && t.aberta[i]) s.descobre(static_cast<int>(i), t.numero[i]);
  }
}

}  // namespace

// A mine moved under a position, as the generator's repairs do, from a covered
// cell to a covered one (even boards) or to an uncovered one, covered again
// (cobre; odd boards): the kept solver is told the numbers that changed
// (renumera) and forgets every covered cell (esquece); it must then decide
// exactly what the literal enumeration of the new position decides, hand out
// no cell it knew safe before the move, and go on agreeing one step later.
// 300 small boards per density.
TEST(Resolvedor, MinaMovidaDebaixoDaPosicao) {
  std::mt19937 rng(777);
  long comparadas = 0;
  for (double densidade : DENSIDADES)
    for (int tab = 0; tab < 300; tab++) {
      int colunas = 2 + static_cast<int>(rng() % 4), linhas = 2 + static_cast<int>(rng() % 4);
      int n = colunas * linhas, minas = std::max(1, minas_para(n, densidade));
      std::vector<char> mina(n, 0);
      std::vector<int> ordem(n);
      for (int i = 0; i < n; i++) ordem[i] = i;
      std::shuffle(ordem.begin(), ordem.end(), rng);
      for (int k = 1; k <= minas && k < n; k++) mina[ordem[k]] = 1;
      tabuleiro t(colunas, linhas, mina);
      resolvedor s(colunas, linhas, minas);
      t.abre(ordem[0]);
      for (int x = 0; x < n; x++)
        if (t.aberta[x]) s.descobre(x, t.numero[x]);
      s.deduz();
      abre_as_seguras(t, s);
      s.deduz();
      // The move: a covered mine to a mine-free cell, covered or not (but
      // never the first cell, whose area stays open).
      bool cobre = tab % 2 == 1;
      std::vector<int> de, para;
      for (int x = 0; x < n; x++) {
        if (!t.aberta[x] && t.mina[x]) de.push_back(x);
        if (!t.mina[x] && x != ordem[0] && t.aberta[x] == cobre) para.push_back(x);
      }
      if (de.empty() || para.empty()) continue;
      int a = de[rng() % de.size()], b = para[rng() % para.size()];
      mina[a] = 0;
      mina[b] = 1;
      tabuleiro u(colunas, linhas, mina);
      u.aberta = t.aberta;
      if (cobre) {
        u.aberta[b] = 0;
        s.cobre(b);
      }
      for (int x = 0; x < n; x++) {
        if (u.aberta[x] && u.numero[x] != t.numero[x]) s.renumera(x, u.numero[x]);
        if (!u.aberta[x]) s.esquece(x);
      }
      int x;
      EXPECT_FALSE(s.proxima_segura(x)) << "a forgotten safe cell was handed out, board " << tab;
      for (int passo = 0; passo < 2 && !u.ganho(); passo++) {
        s.deduz();
        posicao p = u.vista();
        ASSERT_EQ(compara(p, enumera(p), verditos(s, n)), "")
            << "board " << tab << ", step " << passo;
        comparadas++;
        abre_as_seguras(u, s);
      }
    }
  EXPECT_GT(comparadas, 1000);
}

namespace {

// A position drawn row by row as seen: '.' covered, 'F' flagged, a digit a
// number shown.
posicao desenha(const std::vector<std::string> &linhas, int minas) {
  posicao p;
  p.linhas = static_cast<int>(linhas.size());
  p.colunas = static_cast<int>(linhas[0].size());
  p.minas = minas;
  p.celulas.assign(p.colunas * p.linhas, COBERTA);
  for (int l = 0; l < p.linhas; l++)
    for (int c = 0; c < p.colunas; c++) {
      char ch = linhas[l][c];
      p.celulas[c * p.linhas + l] = ch == '.' ? COBERTA : ch == 'F' ? BANDEIRA : ch - '0';
    }
  return p;
}

// The result drawn the same way: 'm' mine, 's' safe, '?' undecided, '#' shown.
std::vector<std::string> desenho(const posicao &p, const resultado_resolucao &r) {
  std::vector<std::string> d(p.linhas, std::string(p.colunas, ' '));
  for (int c = 0; c < p.colunas; c++)
    for (int l = 0; l < p.linhas; l++) {
      decisao x = r.celulas[c * p.linhas + l];
      d[l][c] = x == decisao::DESCOBERTA ? '#'
                : x == decisao::MINA     ? 'm'
                : x == decisao::SEGURA   ? 's'
                                         : '?';
    }
  return d;
}

}  // namespace

// Positions no game deals, and the smallest and largest boards.
TEST(Resolvedor, PosicoesHostis) {
  const auto C = estado_resolucao::COMPLETA, X = estado_resolucao::CONTRADICAO;
  struct caso {
    const char *nome;
    std::vector<std::string> posicao;
    int minas;
    estado_resolucao estado;
    std::vector<std::string> esperado;  // empty for a contradiction
  } casos[] = {
      {"a number above its covered cells", {"2."}, 1, X, {}},
      {"four in a corner with three cells", {"4.", ".."}, 3, X, {}},
      {"two numbers that disagree", {"0.1"}, 1, X, {}},
      {"a number with no covered cell", {"10"}, 0, X, {}},
      {"more mines than covered cells", {"..", ".."}, 5, X, {}},
      {"numbers and count that disagree", {".1."}, 2, X, {}},
      {"all covered", {"...", "...", "..."}, 2, C, {"???", "???", "???"}},
      {"all covered, all mines", {"...", "...", "..."}, 9, C, {"mmm", "mmm", "mmm"}},
      {"all covered, no mine", {"....", "....", "...."}, 0, C, {"ssss", "ssss", "ssss"}},
      {"1 x 1, no mine", {"."}, 0, C, {"s"}},
      {"1 x 1, one mine", {"."}, 1, C, {"m"}},
      {"1 x 1, too many mines", {"."}, 2, X, {}},
      {"1 x 1 shown", {"0"}, 0, C, {"#"}},
      {"1 x 1 shown, one mine", {"0"}, 1, X, {}},
      {"the count clears the cells next to no number", {".1.."}, 1, C, {"?#?s"}},
      {"the count fills the cells next to no number", {".1.."}, 2, C, {"?#?m"}},
      {"a flag is not trusted", {"0F."}, 1, C, {"#sm"}},
      {"flags where mines are: still only decided", {"F1F"}, 1, C, {"?#?"}},
      {"the count settles a pair the numbers leave",
       {"..", "11", "..", ".1"},
       2,
       C,
       {"??", "##", "ss", "m#"}},
  };
  for (const caso &k : casos) {
    posicao p = desenha(k.posicao, k.minas);
    resultado_resolucao r = resolve(p);
    EXPECT_EQ(r.estado, k.estado) << k.nome;
    if (k.estado == C) {
      EXPECT_EQ(desenho(p, r), k.esperado) << k.nome;
    }
    EXPECT_EQ(compara(p, enumera(p), r), "") << k.nome;
  }

  posicao vazio{37, 35, 323, std::vector<int>(37 * 35, COBERTA)};
  resultado_resolucao r = resolve(vazio);
  EXPECT_EQ(r.estado, estado_resolucao::COMPLETA);
  EXPECT_EQ(std::count(r.celulas.begin(), r.celulas.end(), decisao::INDECISA), 37 * 35);

  posicao torta{3, 3, 1, std::vector<int>(8, COBERTA)};
  EXPECT_EQ(resolve(torta).estado, estado_resolucao::CONTRADICAO) << "cells do not match the size";
  posicao nove = desenha({"9.."}, 1);
  EXPECT_EQ(resolve(nove).estado, estado_resolucao::CONTRADICAO) << "a 9";
  posicao nada{0, 5, 0, {}};
  EXPECT_EQ(resolve(nada).estado, estado_resolucao::CONTRADICAO) << "no columns";
  posicao negativa = desenha({".."}, -1);
  EXPECT_EQ(resolve(negativa).estado, estado_resolucao::CONTRADICAO) << "negative count";
}

// Large boards, too big to enumerate: a 37 x 35 game at 25 % played from the
// centre (a random mine-free cell whenever nothing is decided) completes at
// every position with the default budget, and every cell it decides is what
// the layout holds. With a budget of one node the solver says it ran out and
// still decides nothing wrong.
TEST(Resolvedor, TabuleirosGrandesEOrcamento) {
  std::mt19937 rng(7);
  int minas = minas_para(37 * 35, 0.25), n = 37 * 35;
  long sem_orcamento = 0, posicoes = 0;
  for (int jogo = 0; jogo < 2; jogo++) {
    int centro = 18 * 35 + 17;
    std::vector<int> livres;
    for (int i = 0; i < n; i++)
      if (std::abs(i / 35 - 18) > 1 || std::abs(i % 35 - 17) > 1) livres.push_back(i);
    std::shuffle(livres.begin(), livres.end(), rng);
    std::vector<char> mina(n, 0);
    for (int k = 0; k < minas; k++) mina[livres[k]] = 1;
    tabuleiro t(37, 35, mina);
    t.abre(centro);
    while (!t.ganho()) {
      posicao p = t.vista();
      resultado_resolucao r = resolve(p);
      ASSERT_EQ(r.estado, estado_resolucao::COMPLETA);
      posicoes++;
      opcoes_resolvedor pouco;
      pouco.orcamento = 1;
      resultado_resolucao rp = posicoes % 4 ? r : resolve(p, pouco);
      sem_orcamento += rp.estado == estado_resolucao::SEM_ORCAMENTO;
      bool abriu = false;
      for (int x = 0; x < n; x++) {
        if (r.celulas[x] == decisao::MINA || r.celulas[x] == decisao::SEGURA) {
          ASSERT_EQ(r.celulas[x] == decisao::MINA, mina[x] != 0);
        }
        if (rp.celulas[x] == decisao::MINA || rp.celulas[x] == decisao::SEGURA) {
          ASSERT_EQ(rp.celulas[x], r.celulas[x]);
        }
        if (r.celulas[x] == decisao::SEGURA) {
          t.abre(x);
          abriu = true;
        }
      }
      if (!abriu) {
        std::vector<int> seguras;
        for (int x = 0; x < n; x++)
          if (!t.aberta[x] && !t.mina[x]) seguras.push_back(x);
        t.abre(seguras[rng() % seguras.size()]);
      }
    }
  }
  EXPECT_GT(sem_orcamento, 0);
  std::printf("%ld positions, %ld out of a one-node budget\n", posicoes, sem_orcamento);
}
