// SPDX-License-Identifier: MIT
// The enumeration of one frontier group: the search over its variables (a
// dynamic programme over the residues it meets), the groups formed from the
// numbers with unknown cells, and a group's answers written out to be
// remembered.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "resolvedor_interno.h"

namespace resolvedor_interno {

// Fields are built in order: falta and livres must hold each number's needs and cell counts before
// monta_empacotamento reads them, and vrest before monta_adjacencia walks it.
busca::busca(const grupo &g, long long &nos, long long orcamento)
    : g(g),
      n(static_cast<int>(g.celulas.size())),
      m(static_cast<int>(g.rval.size())),
      nos(nos),
      orcamento(orcamento) {
  val.assign(n, -1);
  vista.assign(n, 0);
  // One witness table per mine count 0..n, left empty until a layout with that count is found.
  vista_k.assign(n + 1, {});
  contagem_vista.assign(n + 1, 0);
  falta = g.rval;
  livres.resize(m);
  // Pairs (variable, number) turn the numbers' lists inward, so vrest[v] lists the numbers that
  // touch v.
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

// Failures found under one count restriction need not hold under another, and the key only carries
// the mine count while a restriction is set, so remembered failures are dropped each time.
void busca::restringe(const std::vector<char> *permitida) {
  if (permitida)
    contagens.define(*permitida);
  else
    contagens.pref.clear();
  falhas.clear();
}

// Nothing here sits behind a trail mark, so what the root propagation settles is never undone by
// procura.
bool busca::raiz() {
  for (int c = 0; c < m; c++) enfileira(c);
  return propaga();
}

// A found layout is left assigned by profundidade until desfaz(marca) here unwinds it, after
// regista has recorded it.
bool busca::procura(int forcada, int valor) {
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

void busca::fixa(int v, int valor) {
  atribui(v, valor);
  propaga();
}

// Assignments settled at the root already hold `minas` mines, so r[k] for the unset rest lands at
// pode[minas + k].
bool busca::todas_as_contagens(std::vector<char> &pode) {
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

// The mine counts the variables from ordem[i] on can hold, the others as
// set (r[k] for k mines), each residue's worked out once; false when the
// budget ran out.
bool busca::conta(size_t i, std::string &r) {
  if (++nos > orcamento) {
    esgotado = true;
    return false;
  }
  while (i < ordem.size() && val[ordem[i]] >= 0) i++;
  // With every variable set, the rest can only hold zero more mines.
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
  // The key is copied now because the recursive calls overwrite chave_atual.
  std::string minha = chave_atual, sub;
  r.assign(nao_atrib + 1, 0);
  int v = ordem[i], antes = minas;
  for (int b = 0; b < 2; b++) {
    size_t marca = trilho.size();
    atribui(v, b);
    // The offset counts v and every mine propagation placed: if v = 1 forces two more mines, minas
    // - antes is 3, so sub[0] marks r[3].
    bool ok = propaga() && conta(i + 1, sub);
    for (size_t k = 0; ok && k < sub.size(); k++)
      if (sub[k]) r[minas - antes + k] = 1;
    desfaz(marca);
    // An exhausted budget leaves r partial, so it is neither returned as complete nor remembered.
    if (esgotado) return false;
  }
  contas.emplace(std::move(minha), r);
  return true;
}

// Disjoint numbers, smallest first: their missing mines bound the count
// from below, their missing safe cells from above.
void busca::monta_empacotamento() {
  pacote.assign(n, -1);
  std::vector<int> ordem_r(m);
  for (int c = 0; c < m; c++) ordem_r[c] = c;
  // Smaller numbers first leave room for more of them to fit disjointly.
  std::stable_sort(ordem_r.begin(), ordem_r.end(),
                   [&](int a, int b) { return g.rvars[a].size() < g.rvars[b].size(); });
  for (int c : ordem_r) {
    bool livre = true;
    for (int v : g.rvars[c]) livre = livre && pacote[v] < 0;
    if (!livre) continue;
    for (int v : g.rvars[c]) pacote[v] = c;
    // A number of 3 cells needing 1 adds 1 to lb (mines still owed) and 2 to ubs (cells that must
    // stay safe).
    lb += falta[c];
    ubs += livres[c] - falta[c];
  }
}

void busca::monta_adjacencia() {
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

int busca::primeira_livre() const {
  for (int v = 0; v < n; v++)
    if (val[v] < 0) return v;
  return 0;
}

// Breadth-first from `inicio`: the cells nearest a forced one are tried
// first, so a contradiction close to it shows up near the root.
void busca::ordena(int inicio) {
  // Variables join a group only through shared numbers, so the walk from any start reaches each of
  // them.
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

void busca::enfileira(int c) {
  // The flag keeps a number from sitting in the queue twice.
  if (!na_fila[c]) {
    na_fila[c] = 1;
    fila.push_back(c);
  }
}

void busca::atribui(int v, int b) {
  val[v] = static_cast<signed char>(b);
  trilho.push_back(v);
  minas += b;
  nao_atrib--;
  // Setting a packed cell pays off part of its number's bound: a mine lowers the mines still owed,
  // a safe cell the safe cells still owed.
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

void busca::desfaz(size_t ate) {
  // Undoes in reverse order of assignment; numbers are not re-queued since the root state they
  // return to was already propagated.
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

bool busca::propaga() {
  bool ok = true;
  // The queue grows while it is read, as atribui queues the numbers of each cell it sets.
  for (size_t i = 0; i < fila.size() && ok; i++) {
    int c = fila[i];
    // Cleared on taking the number out, so a later assignment can queue it again.
    na_fila[c] = 0;
    // Negative need means too many mines; need beyond the free cells means too few cells left.
    if (falta[c] < 0 || falta[c] > livres[c]) {
      ok = false;
    } else if (livres[c] > 0 && (falta[c] == 0 || falta[c] == livres[c])) {
      int b = falta[c] == 0 ? 0 : 1;
      for (int v : g.rvars[c])
        if (val[v] < 0) atribui(v, b);
    }
  }
  // After a failure the numbers never reached still carry their flag.
  for (int c : fila) na_fila[c] = 0;
  fila.clear();
  // The packing bounds must meet an allowed count; with no restriction only lower <= upper is
  // checked.
  return ok && contagens.algum(limite_inf(), limite_sup());
}

// Tries first the value not yet seen, so each layout found tends to
// witness something new.
int busca::preferido(int v) const {
  if (!(vista[v] & VISTA_MINA)) return 1;
  return 0;
}

void busca::regista() {
  // Allocated on the first layout with this count, so empty still means none seen.
  if (!vista_k[minas].size()) vista_k[minas].assign(n, 0);
  contagem_vista[minas] = 1;
  for (int v = 0; v < n; v++) {
    unsigned char bit = val[v] ? VISTA_MINA : VISTA_SEGURA;
    vista[v] |= bit;
    vista_k[minas][v] |= bit;
  }
}

// A layout completing the variables from ordem[i] on, recorded as a
// witness; the residues that have none are kept in `falhas`.
bool busca::profundidade(size_t i) {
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
  // A residue already shown to have no completion is refused without search.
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
  // Reached only when both values failed within the budget, so the residue truly has no
  // completion.
  falhas.insert(std::move(minha));
  return false;
}

// The residue's description: unset variables (bits), then what each
// number with unset cells still needs, then the mines placed when the
// count is restricted.
void busca::chave() {
  std::string &k = chave_atual;
  // One bit per variable: for n = 10 that is 2 bytes, and variable 9 sets bit 1 of byte 1.
  k.assign((n + 7) / 8, '\0');
  for (int v = 0; v < n; v++)
    if (val[v] < 0) k[v >> 3] = static_cast<char>(k[v >> 3] | (1 << (v & 7)));
  for (int c = 0; c < m; c++)
    if (livres[c] > 0) k.push_back(static_cast<char>(falta[c]));
  if (!contagens.pref.empty()) {
    // The mine count in two bytes, low then high.
    k.push_back(static_cast<char>(minas & 0xff));
    k.push_back(static_cast<char>(minas >> 8));
  }
}

// ---- the groups ----

namespace {

int raiz_de(std::vector<int> &pai, int x) {
  while (pai[x] != x) x = pai[x] = pai[pai[x]];
  return x;
}

}  // namespace

void forma_grupos(const vista_tabuleiro &t, std::vector<int> &indice, std::vector<grupo> &grupos,
                  int &n_fronteira) {
  auto incognita = [&](int j) { return t.numero[j] < 0 && t.sabe[j] == DESCONHECIDA; };
  std::vector<int> &ativos = t.ativos, &celulas = t.fronteira, &pai = t.pai;
  ativos = t.ativas;
  // Sorting makes the numbering of cells and groups independent of the order of `ativas`.
  std::sort(ativos.begin(), ativos.end());
  celulas.clear();
  pai.clear();
  for (int k : ativos) {
    int primeira = -1;
    for (int q = t.viz_ini[k]; q < t.viz_ini[k + 1]; q++) {
      int j = t.viz[q];
      if (!incognita(j)) continue;
      // indice[j] < 0 means cell j has no frontier index yet.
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
    // var[f] is the cell's variable number inside its own group.
    var[f] = static_cast<int>(g.celulas.size());
    g.celulas.push_back(celulas[f]);
  }
  for (int k : ativos) {
    grupo *g = nullptr;
    for (int q = t.viz_ini[k]; q < t.viz_ini[k + 1]; q++) {
      int j = t.viz[q];
      if (!incognita(j)) continue;
      int f = indice[j];
      // The group comes from the number's first unknown cell; its other cells share that root.
      if (!g) g = &grupos[qual[raiz_de(pai, f)]];
      g->rvars.dados.push_back(var[f]);
    }
    g->rvars.fecha();
    g->rval.push_back(t.falta[k]);
  }
  // Restores the all -1 state the caller expects.
  for (int j : celulas) indice[j] = -1;
}

// ---- a group's answers remembered ----

std::string chave_grupo(const grupo &g) {
  std::string k;
  // Each int goes in as raw bytes, board cells included, so only the same cells with the same
  // needs share a key.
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

std::string resposta_de(const grupo &g, const busca &b) {
  // 2 marks a variable the search left unsettled.
  std::string r(g.celulas.size(), 2);
  for (size_t v = 0; v < g.celulas.size(); v++)
    if (b.val[v] >= 0) r[v] = static_cast<char>(b.val[v]);
  return r;
}

void lembra(std::unordered_map<std::string, std::string> &m, std::string chave, std::string valor) {
  // Emptying the whole memory keeps it bounded without tracking use.
  if (m.size() >= 4096) m.clear();
  m.emplace(std::move(chave), std::move(valor));
}

}  // namespace resolvedor_interno
