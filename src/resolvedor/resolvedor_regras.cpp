// SPDX-License-Identifier: MIT
// The solver's cheap rules: the counts each number keeps of its unknown
// neighbours, a cell becoming known, and the rules run to a fixed point (a
// number alone, a pair of numbers one inside the other, the total count).
#include <algorithm>
#include <cstdlib>

#include "resolvedor_interno.h"

using namespace resolvedor_interno;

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
