// SPDX-License-Identifier: MIT
// The solver put together: its tables, the complete resolution (the cheap
// rules, each group enumerated, then the count across groups), `resolve` on a
// position and the referee that plays a layout by deductions alone. Its rooms
// share resolvedor_interno.h.
#include "resolvedor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "resolvedor_interno.h"

using namespace resolvedor_interno;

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
