// SPDX-License-Identifier: MIT
// The count across groups: which mine counts each frontier group can take,
// which of their combinations leave the cells next to no number a count they
// can hold, and what each group's cells hold at the counts the others leave
// it.
#include <memory>
#include <string>
#include <vector>

#include "resolvedor_interno.h"

namespace resolvedor_interno {

namespace {

// Sum set: every a + b with a in x, b in y.
std::vector<char> soma(const std::vector<char> &x, const std::vector<char> &y) {
  std::vector<char> r(x.size() + y.size() - 1, 0);
  for (size_t a = 0; a < x.size(); a++)
    if (x[a])
      for (size_t b = 0; b < y.size(); b++)
        if (y[b]) r[a + b] = 1;
  return r;
}

// The mine counts a group can take. False when the budget ran out.
bool contagens_do_grupo(busca &b, int, std::vector<char> &pode) {
  return b.todas_as_contagens(pode);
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

}  // namespace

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

}  // namespace resolvedor_interno
