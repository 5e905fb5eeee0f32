// SPDX-License-Identifier: MIT
// The generator and its solver as they stood before the work on dense boards
// (commit 1060658), frozen here as the benchmark's reference: the ratios it
// prints compare today's generator with this one on the same seeds in the
// same run, so the machine's load cancels out. Not to be edited or tuned.
#include "gerador_referencia.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "resolvedor.h"

namespace gerador_referencia {

class resolvedor {
 public:
  // A board of colunas x linhas cells (both >= 1), all covered, holding `minas`.
  resolvedor(int colunas, int linhas, int minas, const opcoes_resolvedor &o = {});

  // Covers every cell again and forgets what was known: a new game on the
  // same board, without building its tables again.
  void recomeca();

  // Cell `celula` (column-major index) shows `numero` (0..8). A cell already
  // uncovered is left as it is.
  void descobre(int celula, int numero);

  // The cheap rules to a fixed point: each number alone, pairs of numbers
  // where one's covered cells are among the other's, and the total count.
  // Returns false on a contradiction.
  bool deduz_simples();

  // The cheap rules, then the complete search: after it every decided cell is
  // known, unless the budget ran out (get_estado tells).
  void deduz();

  decisao get_decisao(int celula) const;
  estado_resolucao get_estado() const { return estado; }
  long long get_nos() const { return nos; }
  int get_descobertas() const { return descobertas; }

  // Takes a covered cell found mine-free since the last call and not yet
  // uncovered; false when there is none.
  bool proxima_segura(int &celula);

 private:
  int colunas, linhas, n, minas_total;
  opcoes_resolvedor opcoes;
  std::vector<int> viz_ini, viz;    // neighbours of cell i: viz[viz_ini[i] .. viz_ini[i+1])
  std::vector<signed char> numero;  // -1 covered, else the number shown
  std::vector<unsigned char> sabe;  // covered cells: 0 unknown, 1 mine, 2 safe
  std::vector<int> falta;           // uncovered: mines still to place among its unknown neighbours
  std::vector<int> incognitas;      // uncovered: its unknown neighbours
  std::vector<int> fila;            // uncovered cells whose counts changed
  std::vector<unsigned char> na_fila;
  std::vector<int> sujos;  // uncovered cells changed since the last pair rule
  std::vector<unsigned char> sujo;
  std::vector<int> seguras;  // safe cells found, to hand out
  int restantes;             // mines not yet known
  int desconhecidas;         // covered cells not yet known
  int descobertas = 0;
  long long nos = 0;
  estado_resolucao estado = estado_resolucao::COMPLETA;
  // What the numbers alone decide in each frontier group met so far, by the
  // group written out whole; kept across recomeca.
  std::unordered_map<std::string, std::string> memoria;
  std::vector<int> indice;  // scratch for the grouping

  void marca(int celula, bool mina);
  bool regra_isolada(int k, bool &mudou);
  bool regra_subconjunto(bool &mudou);
  bool par_contido(int a, int b, bool &mudou);
  bool regra_contagem(bool &mudou);
  void completa();
};

namespace {

const unsigned char DESCONHECIDA = 0, E_MINA = 1, E_SEGURA = 2;
// Bits of what the search has seen a variable hold.
const unsigned char VISTA_SEGURA = 1, VISTA_MINA = 2;

// Lists of ints kept in one array: list i is dados[ini[i] .. ini[i + 1]).
struct listas {
  struct faixa {
    const int *b, *e;
    const int *begin() const { return b; }
    const int *end() const { return e; }
    int size() const { return static_cast<int>(e - b); }
  };
  std::vector<int> ini{0}, dados;
  faixa operator[](int i) const { return {dados.data() + ini[i], dados.data() + ini[i + 1]}; }
  void fecha() { ini.push_back(static_cast<int>(dados.size())); }
  // From (list, value) pairs: counts first, then fills.
  void monta(int nlistas, const std::vector<std::pair<int, int>> &pares) {
    ini.assign(nlistas + 1, 0);
    for (auto &p : pares) ini[p.first + 1]++;
    for (int i = 0; i < nlistas; i++) ini[i + 1] += ini[i];
    dados.resize(pares.size());
    std::vector<int> pos(ini.begin(), ini.end() - 1);
    for (auto &p : pares) dados[pos[p.first]++] = p.second;
  }
};

// A connected group of frontier cells: the unknown cells next to a number,
// linked when they share a number. Variables are numbered 0..n-1.
struct grupo {
  std::vector<int> celulas;  // the board cell of each variable
  listas rvars;              // each number: its variables
  std::vector<int> rval;     // each number: mines among them
};

// Counts as a set with prefix sums, so "is any count in [a, b] allowed" is O(1).
struct conjunto_contagens {
  std::vector<int> pref;  // pref[k + 1] = allowed counts <= k
  void define(const std::vector<char> &permitida) {
    pref.assign(permitida.size() + 1, 0);
    for (size_t k = 0; k < permitida.size(); k++) pref[k + 1] = pref[k] + (permitida[k] ? 1 : 0);
  }
  bool algum(int a, int b) const {
    if (pref.empty()) return a <= b;
    a = std::max(a, 0);
    b = std::min(b, static_cast<int>(pref.size()) - 2);
    return a <= b && pref[b + 1] - pref[a] > 0;
  }
};

// Backtracking over one group's variables with the numbers propagated (a number
// whose mines are all placed clears its other cells; one that needs all its
// cells fills them) and the group's mine count bounded by a packing of
// disjoint numbers. Every full layout found is recorded as a witness: the
// values each variable was seen to take, overall and per mine count.
class busca {
 public:
  busca(const grupo &g, long long &nos, long long orcamento)
      : g(g),
        n(static_cast<int>(g.celulas.size())),
        m(static_cast<int>(g.rval.size())),
        nos(nos),
        orcamento(orcamento) {
    val.assign(n, -1);
    vista.assign(n, 0);
    vista_k.assign(n + 1, {});
    contagem_vista.assign(n + 1, 0);
    falta = g.rval;
    livres.resize(m);
    std::vector<std::pair<int, int>> pares;
    for (int c = 0; c < m; c++) {
      livres[c] = g.rvars[c].size();
      for (int v : g.rvars[c]) pares.push_back({v, c});
    }
    vrest.monta(n, pares);
    na_fila.assign(m, 0);
    nao_atrib = n;
    monta_empacotamento();
    monta_adjacencia();
  }

  std::vector<signed char> val;                     // -1 unassigned, else 0/1
  std::vector<unsigned char> vista;                 // VISTA_* bits, any count
  std::vector<std::vector<unsigned char>> vista_k;  // per count (empty: none seen)
  std::vector<char> contagem_vista;
  bool esgotado = false;

  // Only layouts whose mine count is allowed (nullptr: any count).
  void restringe(const std::vector<char> *permitida) {
    if (permitida)
      contagens.define(*permitida);
    else
      contagens.pref.clear();
    falhas.clear();
  }

  // Propagates every number at the root; false when nothing can fit.
  bool raiz() {
    for (int c = 0; c < m; c++) enfileira(c);
    return propaga();
  }

  // Looks for a layout (with `forcada` holding `valor`, unless forcada < 0).
  // True when found; the root is left as it was.
  bool procura(int forcada, int valor) {
    size_t marca = trilho.size();
    bool ok = true;
    if (forcada >= 0) {
      atribui(forcada, valor);
      ok = propaga();
    }
    if (ok) {
      ordena(forcada >= 0 ? forcada : primeira_livre());
      ok = profundidade(0);
    }
    desfaz(marca);
    return ok;
  }

  // Settles `v` at the root once the other value was shown impossible.
  void fixa(int v, int valor) {
    atribui(v, valor);
    propaga();
  }

  int limite_inf() const { return minas + lb; }
  int limite_sup() const { return minas + nao_atrib - ubs; }

 private:
  const grupo &g;
  int n, m;
  long long &nos;
  long long orcamento;
  std::vector<int> falta, livres;
  listas vrest, adj;
  std::vector<int> trilho, fila, ordem;
  std::vector<unsigned char> na_fila;
  std::vector<char> visto;
  std::vector<int> pacote;
  // What is left of a layout once some variables are set depends only on
  // which are unset, what their numbers still need and (under a count
  // restriction) the mines placed: the residues already shown to have no
  // completion are kept, whole, so the search never repeats one. That makes
  // it a dynamic programme along the frontier rather than an enumeration.
  std::unordered_set<std::string> falhas;
  std::string chave_atual;  // each variable: its number in the packing, or -1
  int minas = 0, nao_atrib = 0, lb = 0, ubs = 0;
  conjunto_contagens contagens;

  // Disjoint numbers, smallest first: their missing mines bound the count
  // from below, their missing safe cells from above.
  void monta_empacotamento() {
    pacote.assign(n, -1);
    std::vector<int> ordem_r(m);
    for (int c = 0; c < m; c++) ordem_r[c] = c;
    std::stable_sort(ordem_r.begin(), ordem_r.end(),
                     [&](int a, int b) { return g.rvars[a].size() < g.rvars[b].size(); });
    for (int c : ordem_r) {
      bool livre = true;
      for (int v : g.rvars[c]) livre = livre && pacote[v] < 0;
      if (!livre) continue;
      for (int v : g.rvars[c]) pacote[v] = c;
      lb += falta[c];
      ubs += livres[c] - falta[c];
    }
  }

  void monta_adjacencia() {
    std::vector<int> ultimo(n, -1);
    adj.ini.clear();
    adj.ini.push_back(0);
    for (int v = 0; v < n; v++) {
      for (int c : vrest[v])
        for (int u : g.rvars[c])
          if (u != v && ultimo[u] != v) {
            ultimo[u] = v;
            adj.dados.push_back(u);
          }
      adj.fecha();
    }
  }

  int primeira_livre() const {
    for (int v = 0; v < n; v++)
      if (val[v] < 0) return v;
    return 0;
  }

  // Breadth-first from `inicio`: the cells nearest a forced one are tried
  // first, so a contradiction close to it shows up near the root.
  void ordena(int inicio) {
    ordem.clear();
    visto.assign(n, 0);
    ordem.push_back(inicio);
    visto[inicio] = 1;
    for (size_t i = 0; i < ordem.size(); i++)
      for (int u : adj[ordem[i]])
        if (!visto[u]) {
          visto[u] = 1;
          ordem.push_back(u);
        }
  }

  void enfileira(int c) {
    if (!na_fila[c]) {
      na_fila[c] = 1;
      fila.push_back(c);
    }
  }

  void atribui(int v, int b) {
    val[v] = static_cast<signed char>(b);
    trilho.push_back(v);
    minas += b;
    nao_atrib--;
    if (pacote[v] >= 0) {
      lb -= b;
      ubs -= 1 - b;
    }
    for (int c : vrest[v]) {
      falta[c] -= b;
      livres[c]--;
      enfileira(c);
    }
  }

  void desfaz(size_t ate) {
    while (trilho.size() > ate) {
      int v = trilho.back();
      trilho.pop_back();
      int b = val[v];
      val[v] = -1;
      minas -= b;
      nao_atrib++;
      if (pacote[v] >= 0) {
        lb += b;
        ubs += 1 - b;
      }
      for (int c : vrest[v]) {
        falta[c] += b;
        livres[c]++;
      }
    }
  }

  bool propaga() {
    bool ok = true;
    for (size_t i = 0; i < fila.size() && ok; i++) {
      int c = fila[i];
      na_fila[c] = 0;
      if (falta[c] < 0 || falta[c] > livres[c]) {
        ok = false;
      } else if (livres[c] > 0 && (falta[c] == 0 || falta[c] == livres[c])) {
        int b = falta[c] == 0 ? 0 : 1;
        for (int v : g.rvars[c])
          if (val[v] < 0) atribui(v, b);
      }
    }
    for (int c : fila) na_fila[c] = 0;
    fila.clear();
    return ok && contagens.algum(limite_inf(), limite_sup());
  }

  // Tries first the value not yet seen, so each layout found tends to
  // witness something new.
  int preferido(int v) const {
    if (!(vista[v] & VISTA_MINA)) return 1;
    return 0;
  }

  void regista() {
    if (!vista_k[minas].size()) vista_k[minas].assign(n, 0);
    contagem_vista[minas] = 1;
    for (int v = 0; v < n; v++) {
      unsigned char bit = val[v] ? VISTA_MINA : VISTA_SEGURA;
      vista[v] |= bit;
      vista_k[minas][v] |= bit;
    }
  }

  bool profundidade(size_t i) {
    if (++nos > orcamento) {
      esgotado = true;
      return false;
    }
    while (i < ordem.size() && val[ordem[i]] >= 0) i++;
    if (i == ordem.size()) {
      regista();
      return true;
    }
    chave();
    if (falhas.count(chave_atual)) return false;
    std::string minha = chave_atual;
    int v = ordem[i];
    int b0 = preferido(v);
    for (int t = 0; t < 2; t++) {
      size_t marca = trilho.size();
      atribui(v, t ? 1 - b0 : b0);
      if (propaga() && profundidade(i + 1)) return true;
      desfaz(marca);
      if (esgotado) return false;
    }
    falhas.insert(std::move(minha));
    return false;
  }

  // The residue's description: unset variables (bits), then what each
  // number with unset cells still needs, then the mines placed when the
  // count is restricted.
  void chave() {
    std::string &k = chave_atual;
    k.assign((n + 7) / 8, '\0');
    for (int v = 0; v < n; v++)
      if (val[v] < 0) k[v >> 3] = static_cast<char>(k[v >> 3] | (1 << (v & 7)));
    for (int c = 0; c < m; c++)
      if (livres[c] > 0) k.push_back(static_cast<char>(falta[c]));
    if (!contagens.pref.empty()) {
      k.push_back(static_cast<char>(minas & 0xff));
      k.push_back(static_cast<char>(minas >> 8));
    }
  }
};

// Every value a variable has not been seen to take is tried; the ones no
// layout allows settle the variable. `aceita(v, bit)` says whether a witness
// already covers it. False when the budget ran out.
template <class F>
bool decide_variaveis(busca &b, int n, F aceita) {
  for (int v = 0; v < n; v++)
    for (int valor = 0; valor < 2; valor++) {
      unsigned char bit = valor ? VISTA_MINA : VISTA_SEGURA;
      if (b.val[v] >= 0 || aceita(v, bit)) continue;
      if (b.procura(v, valor)) continue;
      if (b.esgotado) return false;
      b.fixa(v, 1 - valor);
    }
  return true;
}

// Sum set: every a + b with a in x, b in y.
std::vector<char> soma(const std::vector<char> &x, const std::vector<char> &y) {
  std::vector<char> r(x.size() + y.size() - 1, 0);
  for (size_t a = 0; a < x.size(); a++)
    if (x[a])
      for (size_t b = 0; b < y.size(); b++)
        if (y[b]) r[a + b] = 1;
  return r;
}

// What the grouping reads of the board.
struct vista_tabuleiro {
  int n;
  const std::vector<int> &viz_ini, &viz;
  const std::vector<signed char> &numero;
  const std::vector<unsigned char> &sabe;
  const std::vector<int> &falta, &incognitas;
};

int raiz_de(std::vector<int> &pai, int x) {
  while (pai[x] != x) x = pai[x] = pai[pai[x]];
  return x;
}

// The frontier groups, from the numbers that still have unknown cells; the
// count of unknown cells next to no number is what is left. `indice` (one
// entry per cell, all -1) is scratch, left as it was found.
void forma_grupos(const vista_tabuleiro &t, std::vector<int> &indice, std::vector<grupo> &grupos,
                  int &n_fronteira) {
  auto incognita = [&](int j) { return t.numero[j] < 0 && t.sabe[j] == DESCONHECIDA; };
  std::vector<int> ativos, celulas, pai;
  for (int k = 0; k < t.n; k++)
    if (t.numero[k] >= 0 && t.incognitas[k] > 0) ativos.push_back(k);
  for (int k : ativos) {
    int primeira = -1;
    for (int q = t.viz_ini[k]; q < t.viz_ini[k + 1]; q++) {
      int j = t.viz[q];
      if (!incognita(j)) continue;
      if (indice[j] < 0) {
        indice[j] = static_cast<int>(celulas.size());
        celulas.push_back(j);
        pai.push_back(indice[j]);
      }
      int r = raiz_de(pai, indice[j]);
      if (primeira < 0)
        primeira = r;
      else
        pai[r] = primeira = raiz_de(pai, primeira);
    }
  }
  n_fronteira = static_cast<int>(celulas.size());
  std::vector<int> qual(celulas.size(), -1), var(celulas.size());
  for (size_t f = 0; f < celulas.size(); f++) {
    int r = raiz_de(pai, static_cast<int>(f));
    if (qual[r] < 0) {
      qual[r] = static_cast<int>(grupos.size());
      grupos.emplace_back();
    }
    grupo &g = grupos[qual[r]];
    var[f] = static_cast<int>(g.celulas.size());
    g.celulas.push_back(celulas[f]);
  }
  for (int k : ativos) {
    grupo *g = nullptr;
    for (int q = t.viz_ini[k]; q < t.viz_ini[k + 1]; q++) {
      int j = t.viz[q];
      if (!incognita(j)) continue;
      int f = indice[j];
      if (!g) g = &grupos[qual[raiz_de(pai, f)]];
      g->rvars.dados.push_back(var[f]);
    }
    g->rvars.fecha();
    g->rval.push_back(t.falta[k]);
  }
  for (int j : celulas) indice[j] = -1;
}

}  // namespace

namespace {

// A group written out whole: its cells, then each number's variables and
// what it still needs.
std::string chave_grupo(const grupo &g) {
  std::string k;
  auto poe = [&](int x) { k.append(reinterpret_cast<const char *>(&x), sizeof x); };
  poe(static_cast<int>(g.celulas.size()));
  for (int c : g.celulas) poe(c);
  for (size_t c = 0; c < g.rval.size(); c++) {
    poe(g.rvars[static_cast<int>(c)].size());
    for (int v : g.rvars[static_cast<int>(c)]) poe(v);
    poe(g.rval[c]);
  }
  return k;
}

// Cells a phase settled, applied once the phase is over.
struct decisoes {
  std::vector<int> celulas;
  std::vector<char> mina;
  void junta(const grupo &g, const busca &b) {
    for (size_t v = 0; v < g.celulas.size(); v++)
      if (b.val[v] >= 0) {
        celulas.push_back(g.celulas[v]);
        mina.push_back(static_cast<char>(b.val[v]));
      }
  }
};

// The mine counts a group can take: [lo, hi] bounds them, a search per count
// not yet seen settles each. False when the budget ran out.
bool contagens_do_grupo(busca &b, int n, std::vector<char> &pode) {
  pode.assign(n + 1, 0);
  std::vector<char> so(n + 1, 0);
  for (int k = std::max(b.limite_inf(), 0); k <= std::min(b.limite_sup(), n); k++) {
    if (!b.contagem_vista[k]) {
      so[k] = 1;
      b.restringe(&so);
      b.procura(-1, 0);
      so[k] = 0;
      if (b.esgotado) return false;
    }
    pode[k] = b.contagem_vista[k];
  }
  b.restringe(nullptr);
  return true;
}

// The groups, the I cells next to no number and the mines left, together.
// `interior` becomes 0 or 1 when the cells next to no number are all safe or
// all mines.
estado_resolucao com_contagem(const std::vector<grupo> &grupos, int I, int restantes,
                              long long &nos, long long limite, decisoes &d, int &interior) {
  const int R = restantes, ng = static_cast<int>(grupos.size());
  // Every combination of the groups' counts leaves 1..I-1 mines for the I
  // cells: the count changes nothing the numbers alone decided. Numbers
  // with no cell in common bound each group's count: at least their needs,
  // at most its cells less their safe cells.
  int soma_lo = 0, soma_hi = 0;
  std::vector<char> usada;
  for (const grupo &g : grupos) {
    usada.assign(g.celulas.size(), 0);
    int lo = 0, folga = 0;
    for (int c = 0; c < static_cast<int>(g.rval.size()); c++) {
      bool livre = true;
      for (int v : g.rvars[c]) livre = livre && !usada[v];
      if (!livre) continue;
      for (int v : g.rvars[c]) usada[v] = 1;
      lo += g.rval[c];
      folga += g.rvars[c].size() - g.rval[c];
    }
    soma_lo += lo;
    soma_hi += static_cast<int>(g.celulas.size()) - folga;
  }
  if (soma_hi <= R - 1 && R - soma_lo <= I - 1) return estado_resolucao::COMPLETA;
  std::vector<std::unique_ptr<busca>> bs;
  for (const grupo &g : grupos) {
    bs.emplace_back(new busca(g, nos, limite));
    if (!bs.back()->raiz()) return estado_resolucao::CONTRADICAO;
  }

  std::vector<std::vector<char>> pode(ng);
  for (int j = 0; j < ng; j++) {
    int nj = static_cast<int>(grupos[j].celulas.size());
    if (!contagens_do_grupo(*bs[j], nj, pode[j])) return estado_resolucao::SEM_ORCAMENTO;
  }
  // Sums of the counts of the groups before j (ante[j]) and after it (pos[j + 1]).
  std::vector<std::vector<char>> ante(ng + 1), pos(ng + 1);
  ante[0] = pos[ng] = std::vector<char>(1, 1);
  for (int j = 0; j < ng; j++) ante[j + 1] = soma(ante[j], pode[j]);
  for (int j = ng - 1; j >= 0; j--) pos[j] = soma(pode[j], pos[j + 1]);

  // Which mine counts the cells next to no number can take.
  bool algum = false, com_mina = false, com_segura = false;
  const std::vector<char> &total = ante[ng];
  for (int s = 0; s < static_cast<int>(total.size()); s++) {
    int i = R - s;
    if (!total[s] || i < 0 || i > I) continue;
    algum = true;
    com_mina = com_mina || i > 0;
    com_segura = com_segura || i < I;
  }
  if (!algum) return estado_resolucao::CONTRADICAO;
  if (I > 0 && !com_mina) interior = 0;
  if (I > 0 && !com_segura) interior = 1;

  for (int j = 0; j < ng; j++) {
    std::vector<char> outros = soma(ante[j], pos[j + 1]);
    conjunto_contagens o;
    o.define(outros);
    int nj = static_cast<int>(grupos[j].celulas.size());
    std::vector<char> permitida(nj + 1, 0);
    for (int k = 0; k <= nj; k++) permitida[k] = pode[j][k] && o.algum(R - k - I, R - k);
    busca &b = *bs[j];
    b.restringe(&permitida);
    bool ok = decide_variaveis(b, nj, [&](int v, unsigned char bit) {
      for (int k = 0; k <= nj; k++)
        if (permitida[k] && !b.vista_k[k].empty() && (b.vista_k[k][v] & bit)) return true;
      return false;
    });
    d.junta(grupos[j], b);
    if (!ok) return estado_resolucao::SEM_ORCAMENTO;
  }
  return estado_resolucao::COMPLETA;
}

}  // namespace

resolvedor::resolvedor(int colunas_, int linhas_, int minas, const opcoes_resolvedor &o)
    : colunas(colunas_), linhas(linhas_), n(colunas_ * linhas_), minas_total(minas), opcoes(o) {
  viz_ini.assign(n + 1, 0);
  viz.reserve(8 * n);
  for (int c = 0; c < colunas; c++)
    for (int l = 0; l < linhas; l++) {
      for (int dc = -1; dc <= 1; dc++)
        for (int dl = -1; dl <= 1; dl++) {
          int cc = c + dc, ll = l + dl;
          if ((dc || dl) && cc >= 0 && cc < colunas && ll >= 0 && ll < linhas)
            viz.push_back(cc * linhas + ll);
        }
      viz_ini[c * linhas + l + 1] = static_cast<int>(viz.size());
    }
  recomeca();
}

void resolvedor::recomeca() {
  numero.assign(n, -1);
  sabe.assign(n, DESCONHECIDA);
  falta.assign(n, 0);
  incognitas.assign(n, 0);
  na_fila.assign(n, 0);
  sujo.assign(n, 0);
  fila.clear();
  sujos.clear();
  seguras.clear();
  restantes = minas_total;
  desconhecidas = n;
  descobertas = 0;
  nos = 0;
  estado = estado_resolucao::COMPLETA;
}

decisao resolvedor::get_decisao(int i) const {
  if (numero[i] >= 0) return decisao::DESCOBERTA;
  if (sabe[i] == E_MINA) return decisao::MINA;
  if (sabe[i] == E_SEGURA) return decisao::SEGURA;
  return decisao::INDECISA;
}

bool resolvedor::proxima_segura(int &celula) {
  while (!seguras.empty()) {
    celula = seguras.back();
    seguras.pop_back();
    if (numero[celula] < 0) return true;
  }
  return false;
}

void resolvedor::descobre(int i, int num) {
  if (numero[i] >= 0) return;
  if (sabe[i] == E_MINA) estado = estado_resolucao::CONTRADICAO;
  if (sabe[i] == DESCONHECIDA) marca(i, false);
  numero[i] = static_cast<signed char>(num);
  descobertas++;
  int minas_viz = 0, incog = 0;
  for (int k = viz_ini[i]; k < viz_ini[i + 1]; k++) {
    int j = viz[k];
    if (numero[j] >= 0) continue;
    if (sabe[j] == E_MINA)
      minas_viz++;
    else if (sabe[j] == DESCONHECIDA)
      incog++;
  }
  falta[i] = num - minas_viz;
  incognitas[i] = incog;
  if (!na_fila[i]) {
    na_fila[i] = 1;
    fila.push_back(i);
  }
}

// A covered cell becomes known; the numbers around it are told.
void resolvedor::marca(int i, bool mina) {
  sabe[i] = mina ? E_MINA : E_SEGURA;
  desconhecidas--;
  if (mina)
    restantes--;
  else
    seguras.push_back(i);
  for (int k = viz_ini[i]; k < viz_ini[i + 1]; k++) {
    int j = viz[k];
    if (numero[j] < 0) continue;
    incognitas[j]--;
    if (mina) falta[j]--;
    if (!na_fila[j]) {
      na_fila[j] = 1;
      fila.push_back(j);
    }
  }
}

// One number alone: all its mines placed, or all its unknown cells needed.
bool resolvedor::regra_isolada(int k, bool &mudou) {
  if (falta[k] < 0 || falta[k] > incognitas[k]) return false;
  if (incognitas[k] == 0 || (falta[k] != 0 && falta[k] != incognitas[k])) return true;
  bool mina = falta[k] != 0;
  for (int t = viz_ini[k]; t < viz_ini[k + 1]; t++) {
    int j = viz[t];
    if (numero[j] < 0 && sabe[j] == DESCONHECIDA) marca(j, mina);
  }
  mudou = true;
  return true;
}

// Two numbers A and B where A's unknown cells are all B's: B's other unknown
// cells hold falta[B] - falta[A] mines. Only pairs with a number changed
// since the last pass can say anything new.
bool resolvedor::regra_subconjunto(bool &mudou) {
  std::vector<int> lista;
  lista.swap(sujos);
  for (int k : lista) sujo[k] = 0;
  for (int a : lista) {
    if (incognitas[a] == 0) continue;
    int ca = a / linhas, la = a % linhas;
    for (int cb = std::max(ca - 2, 0); cb <= std::min(ca + 2, colunas - 1); cb++)
      for (int lb = std::max(la - 2, 0); lb <= std::min(la + 2, linhas - 1); lb++) {
        int b = cb * linhas + lb;
        if (b == a || numero[b] < 0) continue;
        if (!par_contido(a, b, mudou) || !par_contido(b, a, mudou)) return false;
        if (incognitas[a] == 0) break;
      }
  }
  return true;
}

// The rule for one ordered pair: false on a contradiction.
bool resolvedor::par_contido(int a, int b, bool &mudou) {
  if (incognitas[a] == 0 || incognitas[b] < incognitas[a]) return true;
  int ca = a / linhas, la = a % linhas, cb = b / linhas, lb = b % linhas;
  for (int t = viz_ini[a]; t < viz_ini[a + 1]; t++) {
    int j = viz[t];
    if (numero[j] >= 0 || sabe[j] != DESCONHECIDA) continue;
    if (std::abs(j / linhas - cb) > 1 || std::abs(j % linhas - lb) > 1) return true;
  }
  int resto = incognitas[b] - incognitas[a], d = falta[b] - falta[a];
  if (d < 0 || d > resto) return false;
  if (resto == 0 || (d != 0 && d != resto)) return true;
  for (int t = viz_ini[b]; t < viz_ini[b + 1]; t++) {
    int j = viz[t];
    if (numero[j] >= 0 || sabe[j] != DESCONHECIDA) continue;
    if (std::abs(j / linhas - ca) <= 1 && std::abs(j % linhas - la) <= 1) continue;
    marca(j, d != 0);
  }
  mudou = true;
  return true;
}

// The total count: no mine left, or as many mines left as unknown cells.
bool resolvedor::regra_contagem(bool &mudou) {
  if (!opcoes.usa_contagem) return true;
  if (restantes < 0 || restantes > desconhecidas) return false;
  if (desconhecidas == 0 || (restantes != 0 && restantes != desconhecidas)) return true;
  bool mina = restantes != 0;
  for (int i = 0; i < n; i++)
    if (numero[i] < 0 && sabe[i] == DESCONHECIDA) marca(i, mina);
  mudou = true;
  return true;
}

bool resolvedor::deduz_simples() {
  if (estado == estado_resolucao::CONTRADICAO) return false;
  for (;;) {
    bool mudou = false;
    for (size_t i = 0; i < fila.size(); i++) {
      int k = fila[i];
      na_fila[k] = 0;
      if (!sujo[k]) {
        sujo[k] = 1;
        sujos.push_back(k);
      }
      if (!regra_isolada(k, mudou)) {
        estado = estado_resolucao::CONTRADICAO;
        break;
      }
    }
    for (int k : fila) na_fila[k] = 0;
    fila.clear();
    if (estado == estado_resolucao::CONTRADICAO) return false;
    if (!regra_contagem(mudou)) break;
    if (mudou) continue;
    if (!regra_subconjunto(mudou)) break;
    if (!mudou) return true;
  }
  estado = estado_resolucao::CONTRADICAO;
  return false;
}

void resolvedor::deduz() {
  if (estado == estado_resolucao::CONTRADICAO) return;
  estado = estado_resolucao::COMPLETA;
  if (!deduz_simples()) return;
  completa();
}

// Each group enumerated on its own, first without the total count (what the
// numbers alone decide), then with it: which mine count each group can take,
// which combinations of them reach the total with 0..I mines among the I cells
// next to no number, and which values each cell takes at the counts left.
void resolvedor::completa() {
  long long limite = nos + opcoes.orcamento;
  vista_tabuleiro t{n, viz_ini, viz, numero, sabe, falta, incognitas};
  std::vector<grupo> grupos;
  int n_fronteira = 0;
  decisoes d;
  auto aplica = [&]() {
    for (size_t i = 0; i < d.celulas.size(); i++)
      if (sabe[d.celulas[i]] == DESCONHECIDA) marca(d.celulas[i], d.mina[i]);
    d = decisoes();
  };

  if (static_cast<int>(indice.size()) != n) indice.assign(n, -1);
  forma_grupos(t, indice, grupos, n_fronteira);
  for (const grupo &g : grupos) {
    // The same group as in an earlier call (same cells, same numbers) has
    // the same answer: games replayed after a repair meet most groups again.
    std::string chave = chave_grupo(g);
    auto lembrado = memoria.find(chave);
    if (lembrado != memoria.end()) {
      for (size_t v = 0; v < g.celulas.size(); v++)
        if (lembrado->second[v] != 2) {
          d.celulas.push_back(g.celulas[v]);
          d.mina.push_back(lembrado->second[v]);
        }
      continue;
    }
    busca b(g, nos, limite);
    if (!b.raiz() || (!b.procura(-1, 0) && !b.esgotado)) {
      estado = estado_resolucao::CONTRADICAO;
      return;
    }
    bool fim = b.esgotado ||
               !decide_variaveis(b, static_cast<int>(g.celulas.size()),
                                 [&](int v, unsigned char bit) { return (b.vista[v] & bit) != 0; });
    d.junta(g, b);
    if (fim) {
      aplica();
      estado = estado_resolucao::SEM_ORCAMENTO;
      return;
    }
    if (memoria.size() >= 4096) memoria.clear();
    std::string resposta(g.celulas.size(), 2);
    for (size_t v = 0; v < g.celulas.size(); v++)
      if (b.val[v] >= 0) resposta[v] = static_cast<char>(b.val[v]);
    memoria.emplace(std::move(chave), std::move(resposta));
  }
  int antes = desconhecidas;
  aplica();
  if (!opcoes.usa_contagem) return;
  if (!deduz_simples()) return;
  // Groups change only where cells were settled.
  if (desconhecidas != antes) {
    grupos.clear();
    forma_grupos(t, indice, grupos, n_fronteira);
  }
  int interior = -1;
  estado = com_contagem(grupos, desconhecidas - n_fronteira, restantes, nos, limite, d, interior);
  if (estado == estado_resolucao::CONTRADICAO) return;
  aplica();
  if (interior < 0) return;
  // The unknown cells next to no number: those no number with unknown
  // cells touches.
  std::vector<char> tocada(n, 0);
  for (int k = 0; k < n; k++)
    if (numero[k] >= 0)
      for (int q = viz_ini[k]; q < viz_ini[k + 1]; q++) tocada[viz[q]] = 1;
  for (int j = 0; j < n; j++)
    if (numero[j] < 0 && sabe[j] == DESCONHECIDA && !tocada[j]) marca(j, interior == 1);
}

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
  resolvedor r;
  int abertas = 0;

  partida(int c, int l, int m, const opcoes_resolvedor &o)
      : colunas(c), linhas(l), n(c * l), minas(m), r(c, l, m, o) {
    viz.reserve(8 * n);
    viz_ini.assign(n + 1, 0);
    for (int i = 0; i < n; i++) {
      int ci = i / linhas, li = i % linhas;
      for (int dc = -1; dc <= 1; dc++)
        for (int dl = -1; dl <= 1; dl++) {
          int cc = ci + dc, ll = li + dl;
          if ((dc || dl) && cc >= 0 && cc < colunas && ll >= 0 && ll < linhas)
            viz.push_back(cc * linhas + ll);
        }
      viz_ini[i + 1] = static_cast<int>(viz.size());
    }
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
      r.descobre(x, numero[x]);
      if (numero[x] == 0)
        for (int k = viz_ini[x]; k < viz_ini[x + 1]; k++)
          if (!aberta[viz[k]]) pilha.push_back(viz[k]);
    }
  }

  // A fresh game from the first click.
  void comeca(int primeira) {
    aberta.assign(n, 0);
    abertas = 0;
    r.recomeca();
    abre(primeira);
  }

  // After mines moved: the cells uncovered so far stay uncovered (they are
  // still mine-free), with their new numbers; nothing else is kept.
  void refaz() {
    std::vector<char> antes = aberta;
    aberta.assign(n, 0);
    abertas = 0;
    r.recomeca();
    for (int i = 0; i < n; i++)
      if (antes[i] && !mina[i]) abre(i);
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

  bool perto_de_aberta(int i) const {
    for (int k = viz_ini[i]; k < viz_ini[i + 1]; k++)
      if (aberta[viz[k]]) return true;
    return false;
  }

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

// The game is stuck: moves one mine so that something there becomes
// decided. A covered undecided cell next to the uncovered area is chosen at
// random and its content flipped: its mine goes to a cell drawn uniformly
// from all the mine-free cells the first click leaves open to mines
// (uncovered ones too: they are covered again), or the mine of a cell drawn
// uniformly from all the mines comes to it. Drawing the other end from the
// whole board keeps the mines from piling up anywhere, far corners
// included. When every cell next to the area is decided (mines wall it in),
// one of those proven mines is the one that leaves. False when no move fits.
bool repara(partida &p, const std::vector<char> &permitida, aleatorio &rng) {
  std::vector<int> borda, provadas, livres, minas;
  for (int i = 0; i < p.n; i++) {
    if (permitida[i]) (p.mina[i] ? minas : livres).push_back(i);
    if (p.aberta[i] || !p.perto_de_aberta(i)) continue;
    decisao d = p.r.get_decisao(i);
    if (d == decisao::INDECISA)
      borda.push_back(i);
    else if (d == decisao::MINA)
      provadas.push_back(i);
  }
  if (borda.empty() && provadas.empty()) return false;
  int x = rng.escolhe(borda.empty() ? provadas : borda);
  if (p.mina[x]) {
    if (livres.empty()) return false;
    p.move_mina(x, rng.escolhe(livres));
  } else {
    if (minas.empty()) return false;
    p.move_mina(rng.escolhe(minas), x);
  }
  return true;
}

}  // namespace

resultado_gerador gera(int colunas, int linhas, int minas, int coluna, int linha, uint64_t semente,
                       const opcoes_gerador &o) {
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
    if (repara(p, permitida, rng)) {
      res.reparacoes++;
      limpa = false;
      p.refaz();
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

}  // namespace gerador_referencia
