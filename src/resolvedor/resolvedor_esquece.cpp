// SPDX-License-Identifier: MIT
// The solver's incremental forgetting: a new game on the same tables, and
// what a caller that moves a mine under the position (the generator) makes
// it forget, so that it need not start again.
#include "resolvedor_interno.h"

using namespace resolvedor_interno;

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
