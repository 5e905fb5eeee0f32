// SPDX-License-Identifier: MIT
#include "resolvedor.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

  // Every mine count a layout of the group can have (pode[k] for k mines), in
  // one pass from the root: what the unset variables can still hold depends
  // only on the residue, so each residue's counts are worked out once, where
  // a search per count repeats the same residues for every count that turns
  // out impossible. False when the budget ran out.
  bool todas_as_contagens(std::vector<char> &pode) {
    restringe(nullptr);
    contas.clear();
    pode.assign(n + 1, 0);
    std::string r;
    ordena(primeira_livre());
    if (!conta(0, r)) return false;
    for (size_t k = 0; k < r.size(); k++)
      if (r[k]) pode[minas + k] = 1;
    return true;
  }

 private:
  // Residue -> the counts of mines its unset variables can hold (r[k] for k).
  std::unordered_map<std::string, std::string> contas;

  bool conta(size_t i, std::string &r) {
    if (++nos > orcamento) {
      esgotado = true;
      return false;
    }
    while (i < ordem.size() && val[ordem[i]] >= 0) i++;
    if (i == ordem.size()) {
      r.assign(1, 1);
      return true;
    }
    chave();
    auto lembrado = contas.find(chave_atual);
    if (lembrado != contas.end()) {
      r = lembrado->second;
      return true;
    }
    std::string minha = chave_atual, sub;
    r.assign(nao_atrib + 1, 0);
    int v = ordem[i], antes = minas;
    for (int b = 0; b < 2; b++) {
      size_t marca = trilho.size();
      atribui(v, b);
      bool ok = propaga() && conta(i + 1, sub);
      for (size_t k = 0; ok && k < sub.size(); k++)
        if (sub[k]) r[minas - antes + k] = 1;
      desfaz(marca);
      if (esgotado) return false;
    }
    contas.emplace(std::move(minha), r);
    return true;
  }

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
  const std::vector<int> &ativas;  // the numbers with unknown cells, in no order
  std::vector<int> &ativos, &fronteira, &pai, &qual, &var;  // scratch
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
  std::vector<int> &ativos = t.ativos, &celulas = t.fronteira, &pai = t.pai;
  ativos = t.ativas;
  std::sort(ativos.begin(), ativos.end());
  celulas.clear();
  pai.clear();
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
  std::vector<int> &qual = t.qual, &var = t.var;
  qual.assign(celulas.size(), -1);
  var.resize(celulas.size());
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
  // From a remembered answer: each variable 0 or 1 when settled, else 2.
  void junta(const grupo &g, const std::string &resposta) {
    for (size_t v = 0; v < g.celulas.size(); v++)
      if (resposta[v] != 2) {
        celulas.push_back(g.celulas[v]);
        mina.push_back(resposta[v]);
      }
  }
};

// A group's settled variables as remembered: 0 or 1, else 2.
std::string resposta_de(const grupo &g, const busca &b) {
  std::string r(g.celulas.size(), 2);
  for (size_t v = 0; v < g.celulas.size(); v++)
    if (b.val[v] >= 0) r[v] = static_cast<char>(b.val[v]);
  return r;
}

// The mine counts a group can take. False when the budget ran out.
bool contagens_do_grupo(busca &b, int, std::vector<char> &pode) {
  return b.todas_as_contagens(pode);
}

// Answers already worked out, by the group written out whole (and, for the
// decisions under the count, the counts allowed after it): the same group
// is met at every step of a game and again in every replay, and proving a
// count impossible can take a long search (on 30 x 16 at 21 %, half the
// time of the slowest boards went on the counts of groups already seen).
struct memorias {
  std::unordered_map<std::string, std::string> &contagens, &decisoes;
};

void lembra(std::unordered_map<std::string, std::string> &m, std::string chave, std::string valor) {
  if (m.size() >= 4096) m.clear();
  m.emplace(std::move(chave), std::move(valor));
}

// The search on one group for the count phase, built when a group is not
// remembered. False on a contradiction.
bool prepara_busca(std::unique_ptr<busca> &b, const grupo &g, long long &nos, long long limite) {
  if (b) return true;
  b.reset(new busca(g, nos, limite));
  return b->raiz();
}

// What one group's cells hold at the counts `permitida` allows: remembered,
// or searched (with the group's counts worked out again first: their
// layouts are the witnesses that spare most searches).
estado_resolucao decide_sob_contagem(const grupo &g, const std::string &chave,
                                     const std::vector<char> &permitida, std::unique_ptr<busca> &bp,
                                     long long &nos, long long limite, decisoes &d, memorias mem) {
  std::string chave_d = chave + std::string(permitida.begin(), permitida.end());
  auto lembrado = mem.decisoes.find(chave_d);
  if (lembrado != mem.decisoes.end()) {
    d.junta(g, lembrado->second);
    return estado_resolucao::COMPLETA;
  }
  int nj = static_cast<int>(g.celulas.size());
  std::vector<char> pode;
  if (!bp && (!prepara_busca(bp, g, nos, limite) || !contagens_do_grupo(*bp, nj, pode)))
    return bp->esgotado ? estado_resolucao::SEM_ORCAMENTO : estado_resolucao::CONTRADICAO;
  busca &b = *bp;
  b.restringe(&permitida);
  bool ok = decide_variaveis(b, nj, [&](int v, unsigned char bit) {
    for (int k = 0; k <= nj; k++)
      if (permitida[k] && !b.vista_k[k].empty() && (b.vista_k[k][v] & bit)) return true;
    return false;
  });
  d.junta(g, b);
  if (!ok) return estado_resolucao::SEM_ORCAMENTO;
  lembra(mem.decisoes, std::move(chave_d), resposta_de(g, b));
  return estado_resolucao::COMPLETA;
}

// The groups, the I cells next to no number and the mines left, together.
// `interior` becomes 0 or 1 when the cells next to no number are all safe or
// all mines.
estado_resolucao com_contagem(const std::vector<grupo> &grupos, int I, int restantes,
                              long long &nos, long long limite, decisoes &d, int &interior,
                              memorias mem) {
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
  std::vector<std::unique_ptr<busca>> bs(ng);
  std::vector<std::string> chaves(ng);
  std::vector<std::vector<char>> pode(ng);
  for (int j = 0; j < ng; j++) {
    int nj = static_cast<int>(grupos[j].celulas.size());
    chaves[j] = chave_grupo(grupos[j]);
    auto lembrado = mem.contagens.find(chaves[j]);
    if (lembrado != mem.contagens.end()) {
      pode[j].assign(lembrado->second.begin(), lembrado->second.end());
      continue;
    }
    if (!prepara_busca(bs[j], grupos[j], nos, limite)) return estado_resolucao::CONTRADICAO;
    if (!contagens_do_grupo(*bs[j], nj, pode[j])) return estado_resolucao::SEM_ORCAMENTO;
    lembra(mem.contagens, chaves[j], std::string(pode[j].begin(), pode[j].end()));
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
    estado_resolucao e =
        decide_sob_contagem(grupos[j], chaves[j], permitida, bs[j], nos, limite, d, mem);
    if (e != estado_resolucao::COMPLETA) return e;
  }
  return estado_resolucao::COMPLETA;
}

}  // namespace

// The ranges are clipped to the board rather than each neighbour tested:
// a generated board builds these tables afresh, and on 30 x 16 building them
// was a tenth of the work.
void monta_vizinhos(int colunas, int linhas, std::vector<int> &ini, std::vector<int> &viz) {
  int n = colunas * linhas, k = 0;
  ini.assign(n + 1, 0);
  viz.resize(8 * static_cast<size_t>(n));
  for (int c = 0; c < colunas; c++)
    for (int l = 0; l < linhas; l++) {
      ini[c * linhas + l] = k;
      for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, colunas - 1); cc++)
        for (int ll = std::max(l - 1, 0); ll <= std::min(l + 1, linhas - 1); ll++)
          if (cc != c || ll != l) viz[k++] = cc * linhas + ll;
    }
  ini[n] = k;
  viz.resize(k);
}

resolvedor::resolvedor(int colunas_, int linhas_, int minas, const opcoes_resolvedor &o)
    : colunas(colunas_), linhas(linhas_), n(colunas_ * linhas_), minas_total(minas), opcoes(o) {
  monta_vizinhos(colunas, linhas, viz_ini, viz);
  recomeca();
}

void resolvedor::recomeca() {
  numero.assign(n, -1);
  sabe.assign(n, DESCONHECIDA);
  falta.assign(n, 0);
  incognitas.assign(n, 0);
  na_fila.assign(n, 0);
  sujo.assign(n, 0);
  lugar_ativa.assign(n, -1);
  ativas.clear();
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
    if (numero[celula] < 0 && sabe[celula] == E_SEGURA) return true;
  }
  return false;
}

void resolvedor::esquece(int i) {
  if (numero[i] >= 0 || sabe[i] == DESCONHECIDA) return;
  bool mina = sabe[i] == E_MINA;
  sabe[i] = DESCONHECIDA;
  desconhecidas++;
  if (mina) restantes++;
  for (int k = viz_ini[i]; k < viz_ini[i + 1]; k++) {
    int j = viz[k];
    if (numero[j] < 0) continue;
    if (incognitas[j]++ == 0) ativa(j);
    if (mina) falta[j]++;
    enfileira(j);
  }
  estado = estado_resolucao::COMPLETA;
}

void resolvedor::renumera(int i, int num) {
  if (numero[i] < 0 || numero[i] == num) return;
  falta[i] += num - numero[i];
  numero[i] = static_cast<signed char>(num);
  enfileira(i);
  estado = estado_resolucao::COMPLETA;
}

void resolvedor::cobre(int i) {
  if (numero[i] < 0) return;
  numero[i] = -1;
  descobertas--;
  desativa(i);
  // Its counts are zeroed so that the rules pass over it if it is queued.
  falta[i] = incognitas[i] = 0;
  esquece(i);
}

void resolvedor::enfileira(int i) {
  if (!na_fila[i]) {
    na_fila[i] = 1;
    fila.push_back(i);
  }
}

void resolvedor::ativa(int i) {
  if (lugar_ativa[i] >= 0) return;
  lugar_ativa[i] = static_cast<int>(ativas.size());
  ativas.push_back(i);
}

void resolvedor::desativa(int i) {
  int p = lugar_ativa[i];
  if (p < 0) return;
  lugar_ativa[ativas.back()] = p;
  ativas[p] = ativas.back();
  ativas.pop_back();
  lugar_ativa[i] = -1;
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
  if (incog > 0) ativa(i);
  enfileira(i);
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
    if (--incognitas[j] == 0) desativa(j);
    if (mina) falta[j]--;
    enfileira(j);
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
  std::vector<int> &lista = pares;
  lista.clear();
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
  vista_tabuleiro t{n,      viz_ini, viz,       numero, sabe, falta, incognitas,
                    ativas, ativos,  fronteira, pai,    qual, var};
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
      d.junta(g, lembrado->second);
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
    lembra(memoria, std::move(chave), resposta_de(g, b));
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
  estado = com_contagem(grupos, desconhecidas - n_fronteira, restantes, nos, limite, d, interior,
                        {memoria_contagens, memoria_decisoes});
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

resultado_resolucao resolve(const posicao &p, const opcoes_resolvedor &o) {
  resultado_resolucao r;
  long long n = static_cast<long long>(p.colunas) * p.linhas;
  bool valida = p.colunas >= 1 && p.linhas >= 1 && static_cast<long long>(p.celulas.size()) == n &&
                p.minas >= 0;
  for (int v : p.celulas) valida = valida && v >= BANDEIRA && v <= 8;
  if (!valida) {
    r.estado = estado_resolucao::CONTRADICAO;
    for (int v : p.celulas) r.celulas.push_back(v >= 0 ? decisao::DESCOBERTA : decisao::INDECISA);
    return r;
  }
  resolvedor s(p.colunas, p.linhas, p.minas, o);
  for (int i = 0; i < n; i++)
    if (p.celulas[i] >= 0) s.descobre(i, p.celulas[i]);
  s.deduz();
  r.estado = s.get_estado();
  r.nos = s.get_nos();
  r.celulas.resize(n);
  for (int i = 0; i < n; i++) {
    decisao d = s.get_decisao(i);
    if (r.estado == estado_resolucao::CONTRADICAO && d != decisao::DESCOBERTA)
      d = decisao::INDECISA;
    r.celulas[i] = d;
  }
  return r;
}

bool ganha_so_com_deducoes(int colunas, int linhas, const std::vector<char> &mina, int primeira,
                           const std::function<resultado_resolucao(const posicao &)> &resolve_com) {
  int n = colunas * linhas, minas = 0;
  if (colunas < 1 || linhas < 1 || static_cast<int>(mina.size()) != n || primeira < 0 ||
      primeira >= n || mina[primeira])
    return false;
  auto vizinhos = [&](int i, auto f) {
    int c = i / linhas, l = i % linhas;
    for (int dc = -1; dc <= 1; dc++)
      for (int dl = -1; dl <= 1; dl++) {
        int cc = c + dc, ll = l + dl;
        if ((dc || dl) && cc >= 0 && cc < colunas && ll >= 0 && ll < linhas) f(cc * linhas + ll);
      }
  };
  std::vector<int> numero(n, 0);
  for (int i = 0; i < n; i++) {
    minas += mina[i] ? 1 : 0;
    vizinhos(i, [&](int j) { numero[i] += mina[j] ? 1 : 0; });
  }
  posicao p{colunas, linhas, minas, std::vector<int>(n, COBERTA)};
  int abertas = 0;
  auto abre = [&](int i) {
    std::vector<int> pilha{i};
    while (!pilha.empty()) {
      int x = pilha.back();
      pilha.pop_back();
      if (p.celulas[x] != COBERTA) continue;
      p.celulas[x] = numero[x];
      abertas++;
      if (numero[x] == 0) vizinhos(x, [&](int j) { pilha.push_back(j); });
    }
  };
  abre(primeira);
  while (abertas < n - minas) {
    resultado_resolucao r = resolve_com ? resolve_com(p) : resolve(p);
    if (r.estado != estado_resolucao::COMPLETA) return false;
    bool abriu = false;
    for (int i = 0; i < n; i++)
      if (r.celulas[i] == decisao::SEGURA) {
        if (mina[i]) return false;  // a solver fault: the tests would see it
        abre(i);
        abriu = true;
      }
    if (!abriu) return false;
  }
  return true;
}
