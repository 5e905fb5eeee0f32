// SPDX-License-Identifier: MIT
// The game's figures and its place in the statistics: the acts counted as
// they happen, the game counted once (at its end, or when left in progress),
// and its figures shown on the panel at its end until a key or a button.
#include <stdio.h>

#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "estatisticas.h"
#include "figuras.h"
#include "idioma.h"
#include "jogo_guardado.h"
#include "utf8.h"
#include "vorel7.h"

void conta_acto(const acto &a, const efeito_acto &e, bool fim_antes) {
  const mapa_jogo &m = concha.mapa;
  if (fim_antes || a.tipo == ACTO_PISTA || a.coluna < 0 || a.linha < 0 ||
      a.coluna >= m.get_n_colunas() || a.linha >= m.get_n_linhas())
    return;
  concha.registo.actos++;
  if (e.mudou()) concha.registo.actos_uteis++;
}

void reinicia_registo() {
  estado_concha::registo_t &r = concha.registo;
  std::string nota = r.nota;
  r = estado_concha::registo_t();
  r.nota = nota;
}

namespace {

std::string tempo_texto(int ms) {
  char t[9];
  texto_tempo_hs(ms, t);
  return t;
}

// Two figures side by side on one line of the plate, the second from its
// column whatever the bytes of the first's letters, and at least a space
// apart (a translation may be longer than the English).
std::string par(const std::string &esquerda, const std::string &direita = "") {
  if (direita.empty()) return esquerda;
  if (utf8::caracteres(esquerda) >= disposicao::FIGURAS_COLUNA) return esquerda + " " + direita;
  return utf8::preenche(esquerda, disposicao::FIGURAS_COLUNA) + direita;
}

// The lines the end of the game shows: time, 3BV (done, after a loss),
// 3BV/s, acts, efficiency ("EFF.", as players write it: the plate holds 28
// characters a line) and the bests it beat.
std::vector<std::string> linhas_figuras(bool ganha, int feito, int total, novos_melhores n) {
  const estado_concha::registo_t &r = concha.registo;
  std::vector<std::string> l;
  using idioma::formata;
  l.push_back(ganha ? _("GAME WON") : _("GAME LOST"));
  long long v = bbbv_por_segundo_milesimos(feito, tempo);
  l.push_back(par(formata(_("TIME %s"), tempo_texto(tempo).c_str()),
                  ganha ? formata(_("3BV %d"), total) : formata(_("3BV %d/%d"), feito, total)));
  l.push_back(par(formata(_("3BV/S %lld.%03lld"), v / 1000, v % 1000),
                  r.actos > 0 ? formata(_("EFF. %lld%%"), feito * 100LL / r.actos) : ""));
  l.push_back(par(formata(_("CLICKS %d/%d"), r.actos_uteis, r.actos), _("(CHANGED/ALL)")));
  if (fora_dos_melhores(concha.jogo.estado) != nullptr)
    l.push_back(concha.jogo.estado.pista_usada ? _("HINT USED: NOT RANKED")
                                               : _("SAME BOARD AGAIN: NOT RANKED"));
  if (n.tempo || n.bbbv_s)
    l.push_back(n.tempo && n.bbbv_s ? _("NEW BEST TIME AND 3BV/S!")
                : n.tempo           ? _("NEW BEST TIME!")
                                    : _("NEW BEST 3BV/S!"));
  return l;
}

void conta_regra(figuras_tabuleiro &f, const partida_terminada &p) { conta_partida(f, p); }

// The game in play counted in its board's statistics, its kept file taken
// in the same step (a game killed then is never both counted and
// continued); which bests it beat.
novos_melhores conta_na_estatistica(bool ganha, int bbbv_total) {
  const mapa_jogo &m = concha.mapa;
  const estado_partida &e = concha.jogo.estado;
  jogo_terminado j{{m.get_n_colunas(), m.get_n_linhas(), m.get_bombas_total(), e.sem_palpites},
                   {ganha, fora_dos_melhores(e) != nullptr, tempo, bbbv_total}};
  figuras_tabuleiro antes;
  conta_jogo(j, conta_regra, caminho_jogo_proprio(), antes, concha.registo.nota);
  concha.registo.contada = true;
  return conta_partida(antes, j.partida);
}

}  // namespace

void regista_fim_partida() {
  estado_concha::registo_t &r = concha.registo;
  if (r.contada || fim_jogo == EM_JOGO || !minas_postas) return;
  bool ganha = fim_jogo == GANHO;
  int total = bbbv(concha.mapa);
  int feito = ganha ? total : bbbv_feito(concha.mapa);
  novos_melhores n = conta_na_estatistica(ganha, total);
  r.ganha = ganha;
  r.feito = feito;
  r.total = total;
  r.novo_tempo = n.tempo;
  r.novo_bbbv_s = n.bbbv_s;
  r.figuras = linhas_figuras(ganha, feito, total, n);
  r.figuras_visiveis = true;
  r.figuras_novas = true;
}

void conta_partidas_pendentes() { conta_jogos_pendentes(conta_regra); }

void regista_partida_deixada() {
  if (concha.registo.contada || !em_curso(concha.jogo.estado)) return;
  conta_na_estatistica(false, 0);
}

void refaz_figuras() {
  estado_concha::registo_t &r = concha.registo;
  novos_melhores n;
  n.tempo = r.novo_tempo;
  n.bbbv_s = r.novo_bbbv_s;
  if (r.figuras_visiveis) r.figuras = linhas_figuras(r.ganha, r.feito, r.total, n);
}

void desenha_figuras_passo() {
  estado_concha::registo_t &r = concha.registo;
  if (!r.figuras_visiveis) return;
  // Put away by anything the player does after the pass that ended the game
  // (the key that won it among this pass's); the panel under them is drawn
  // at every pass.
  if (!r.figuras_novas && (!premidas.empty() || vista.b != 0)) {
    r.figuras_visiveis = false;
    return;
  }
  r.figuras_novas = false;
  concha.mg.desenha_figuras(r.figuras);
}
