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
#include "jogo_guardado.h"
#include "vorel7.h"

long long assinatura_tabuleiro() {
  const mapa_jogo &m = concha.mapa;
  const estado_partida &e = concha.jogo.estado;
  // Every act that changes the board changes one of these: an uncovering the
  // cells left (or, on a mine, the end), a flag the flags left, the first
  // uncovering the mines' placing.
  return (static_cast<long long>(m.get_espacos_vazios()) << 32) ^
         (static_cast<long long>(m.get_n_bandeiras()) << 8) ^ (e.fim_jogo << 2) ^
         (e.primeiro_click ? 1 : 0);
}

void conta_acto(int coluna, int linha, long long antes, bool fim_antes) {
  const mapa_jogo &m = concha.mapa;
  if (fim_antes || coluna < 0 || linha < 0 || coluna >= m.get_n_colunas() ||
      linha >= m.get_n_linhas())
    return;
  concha.registo.actos++;
  if (assinatura_tabuleiro() != antes) concha.registo.actos_uteis++;
}

void reinicia_registo() {
  estado_concha::registo_t &r = concha.registo;
  std::string nota = r.nota;
  r = estado_concha::registo_t();
  r.nota = nota;
}

namespace {

std::string numero(const char *formato, long long a, long long b = 0) {
  char t[64];
  snprintf(t, sizeof t, formato, a, b);
  return t;
}

std::string tempo_texto(int ms) {
  char t[9];
  texto_tempo_hs(ms, t);
  return t;
}

// Two figures side by side on one line of the plate.
std::string par(const std::string &esquerda, const std::string &direita = "") {
  std::string l = esquerda;
  if (l.size() < disposicao::FIGURAS_COLUNA) l.resize(disposicao::FIGURAS_COLUNA, ' ');
  return l + direita;
}

// The lines the end of the game shows: time, 3BV (done, after a loss),
// 3BV/s, acts, efficiency ("EFF.", as players write it: the plate holds 28
// characters a line) and the bests it beat.
std::vector<std::string> linhas_figuras(bool ganha, int feito, int total, novos_melhores n) {
  const estado_concha::registo_t &r = concha.registo;
  std::vector<std::string> l;
  l.push_back(ganha ? "GAME WON" : "GAME LOST");
  long long v = bbbv_por_segundo_milesimos(feito, tempo);
  l.push_back(par("TIME " + tempo_texto(tempo),
                  ganha ? numero("3BV %lld", total) : numero("3BV %lld/%lld", feito, total)));
  l.push_back(par(numero("3BV/S %lld.%03lld", v / 1000, v % 1000),
                  r.actos > 0 ? numero("EFF. %lld%%", feito * 100LL / r.actos) : ""));
  l.push_back(par(numero("CLICKS %lld/%lld", r.actos_uteis, r.actos), "(CHANGED/ALL)"));
  if (const char *marca = fora_dos_melhores(concha.jogo.estado))
    l.push_back(std::string(marca) + ": NOT RANKED");
  if (n.tempo || n.bbbv_s)
    l.push_back(n.tempo && n.bbbv_s ? "NEW BEST TIME AND 3BV/S!"
                : n.tempo           ? "NEW BEST TIME!"
                                    : "NEW BEST 3BV/S!");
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
  r.figuras = linhas_figuras(ganha, feito, total, n);
  r.figuras_visiveis = true;
  r.figuras_novas = true;
}

void conta_partidas_pendentes() { conta_jogos_pendentes(conta_regra); }

void regista_partida_deixada() {
  if (concha.registo.contada || !em_curso(concha.jogo.estado)) return;
  conta_na_estatistica(false, 0);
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
