// SPDX-License-Identifier: MIT
// Inside the solver: what its rooms share. The cheap rules
// (resolvedor_regras.cpp), the enumeration of one frontier group
// (resolvedor_busca.cpp), the count across groups (resolvedor_contagem.cpp)
// and the incremental forgetting (resolvedor_esquece.cpp) work on the
// `resolvedor` of resolvedor.h, which puts them together (resolvedor.cpp).
// Not a public interface: only the solver's own files include it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "resolvedor.h"

namespace resolvedor_interno {

// What a covered cell is known to hold (resolvedor::sabe).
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

// ---- the enumeration of one group (resolvedor_busca.cpp) ----

// Backtracking over one group's variables with the numbers propagated (a number
// whose mines are all placed clears its other cells; one that needs all its
// cells fills them) and the group's mine count bounded by a packing of
// disjoint numbers. Every full layout found is recorded as a witness: the
// values each variable was seen to take, overall and per mine count.
class busca {
 public:
  // The search on `g`, counting its nodes in `nos` up to `orcamento`.
  busca(const grupo &g, long long &nos, long long orcamento);

  std::vector<signed char> val;                     // -1 unassigned, else 0/1
  std::vector<unsigned char> vista;                 // VISTA_* bits, any count
  std::vector<std::vector<unsigned char>> vista_k;  // per count (empty: none seen)
  std::vector<char> contagem_vista;
  bool esgotado = false;

  // Only layouts whose mine count is allowed (nullptr: any count).
  void restringe(const std::vector<char> *permitida);
  // Propagates every number at the root; false when nothing can fit.
  bool raiz();
  // Looks for a layout (with `forcada` holding `valor`, unless forcada < 0).
  // True when found; the root is left as it was.
  bool procura(int forcada, int valor);
  // Settles `v` at the root once the other value was shown impossible.
  void fixa(int v, int valor);

  int limite_inf() const { return minas + lb; }
  int limite_sup() const { return minas + nao_atrib - ubs; }

  // Every mine count a layout of the group can have (pode[k] for k mines), in
  // one pass from the root: what the unset variables can still hold depends
  // only on the residue, so each residue's counts are worked out once, where
  // a search per count repeats the same residues for every count that turns
  // out impossible. False when the budget ran out.
  bool todas_as_contagens(std::vector<char> &pode);

 private:
  // Residue -> the counts of mines its unset variables can hold (r[k] for k).
  std::unordered_map<std::string, std::string> contas;

  const grupo &g;
  int n, m;
  long long &nos;
  long long orcamento;
  std::vector<int> falta, livres;
  listas vrest, adj;
  std::vector<int> trilho, fila, ordem;
  std::vector<unsigned char> na_fila;
  std::vector<char> visto;
  std::vector<int> pacote;  // each variable: its number in the packing, or -1
  // What is left of a layout once some variables are set depends only on
  // which are unset, what their numbers still need and (under a count
  // restriction) the mines placed: the residues already shown to have no
  // completion are kept, whole, so the search never repeats one. That makes
  // it a dynamic programme along the frontier rather than an enumeration.
  std::unordered_set<std::string> falhas;
  std::string chave_atual;  // the residue at hand, as `chave` writes it
  int minas = 0, nao_atrib = 0, lb = 0, ubs = 0;
  conjunto_contagens contagens;

  bool conta(size_t i, std::string &r);
  void monta_empacotamento();
  void monta_adjacencia();
  int primeira_livre() const;
  void ordena(int inicio);
  void enfileira(int c);
  void atribui(int v, int b);
  void desfaz(size_t ate);
  bool propaga();
  int preferido(int v) const;
  void regista();
  bool profundidade(size_t i);
  void chave();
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

// The frontier groups, from the numbers that still have unknown cells; the
// count of unknown cells next to no number is what is left. `indice` (one
// entry per cell, all -1) is scratch, left as it was found.
void forma_grupos(const vista_tabuleiro &t, std::vector<int> &indice, std::vector<grupo> &grupos,
                  int &n_fronteira);

// A group written out whole: its cells, then each number's variables and
// what it still needs.
std::string chave_grupo(const grupo &g);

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
std::string resposta_de(const grupo &g, const busca &b);

// An answer kept in `m` under `chave`; a full memory (4096 answers) is
// emptied first.
void lembra(std::unordered_map<std::string, std::string> &m, std::string chave, std::string valor);

// ---- the count across groups (resolvedor_contagem.cpp) ----

// Answers already worked out, by the group written out whole (and, for the
// decisions under the count, the counts allowed after it): the same group
// is met at every step of a game and again in every replay, and proving a
// count impossible can take a long search (on 30 x 16 at 21 %, half the
// time of the slowest boards went on the counts of groups already seen).
struct memorias {
  std::unordered_map<std::string, std::string> &contagens, &decisoes;
};

// The groups, the I cells next to no number and the mines left, together.
// `interior` becomes 0 or 1 when the cells next to no number are all safe or
// all mines.
estado_resolucao com_contagem(const std::vector<grupo> &grupos, int I, int restantes,
                              long long &nos, long long limite, decisoes &d, int &interior,
                              memorias mem);

}  // namespace resolvedor_interno
