// SPDX-License-Identifier: MIT
// The end of a game: what the screen shows once it is won or lost, and the
// won game's high-score flow, run once per win: the ranking, the initials and
// the result stored.
#include <string>

#include "concha_interna.h"
#include "ficheiros.h"
#include "idioma.h"
#include "vorel7.h"

tabela_pontuacoes tabela_do_jogo() {
  return concha.jogo.estado.sem_palpites ? TABELA_SEM_PALPITES : TABELA_NORMAL;
}

int posicao_do_tempo() {
  ficheiros f;
  linha_hs *tabela = f.high_scores(tabela_do_jogo());
  char texto[9];
  texto_tempo_hs(tempo, texto);
  return posicao_hs(tabela, f.ler_max_hs(), dificuldade_jogo + tamanho_jogo, texto);
}

// The player must not believe a result was kept when it was not: the dialogue
// says why until a key, a click or the close button.
static void diz_nao_guardada(const std::string &iniciais, int guardada) {
  const char *aviso = guardada == HS_FORA       ? _("NOT RANKED")
                      : guardada == HS_PENDENTE ? _("KEPT FOR LATER")
                                                : _("NOT SAVED");
  bool viu_botao = false;
  while (!passo_aviso_nao_guardada(iniciais.c_str(), viu_botao, aviso)) {
  }
  descarta_teclas();
}

int guarda_pontuacao(int posicao) {
  fluxo_pontuacao_feito = true;
  if (posicao < 0) return HS_FORA;
  std::string iniciais = pede_iniciais();
  char texto[9];
  texto_tempo_hs(tempo, texto);
  // Ranked again under the table's lock: another game may have stored results
  // while the initials were typed.
  // Another game holding the table's lock (stopped, or on a slow disk) is
  // waited for as long as the player lets the dialogue say so; Esc keeps the
  // result for the next start instead.
  ficheiros f;
  int guardada =
      f.adicionar_hs(tabela_do_jogo(), iniciais.c_str(), dificuldade_jogo, tamanho_jogo, texto,
                     [&iniciais] { return passo_espera_tranca(iniciais.c_str()); });
  if (guardada >= 0) concha.mapa.set_iniciais(iniciais);
  if (guardada < 0) diz_nao_guardada(iniciais, guardada);
  return guardada;
}

// The panel brought up to date under the dialogue, the final time kept in
// view, then the ranking, and the initials when the time ranks, and the table
// with the new line marked; an unranked game says so instead.
static void regista_vitoria(int coluna, int linha, bool clicou) {
  motor_grafico &mg = concha.mg;
  // No light stays lit under a dialogue, which no pass fades: the won
  // board plain, the keyboard cursor's glow and its trail put out.
  mg.reinicia_anims();
  mg.desenha_mapa(-1, -1, true);
  mg.desenha_gui();
  mg.actualiza_relogio(tempo);  // desenha_gui leaves a zero clock
  mg.acaba_contagem();
  mg.desenha_contadores();
  mg.desenha_botoes(botao_sob_rato(0), clicou);
  if (nao_classificado(concha.jogo.estado)) {
    const estado_partida &e = concha.jogo.estado;
    mostra_aviso(e.pista_usada     ? recursos::IMG_AVISO_NAO_CLASSIFICADA
                 : e.personalizado ? recursos::IMG_AVISO_PERSONALIZADO
                                   : recursos::IMG_AVISO_REPETIDO);
    return;
  }
  int posicao = posicao_do_tempo();
  if (posicao >= 0) {
    int guardada = guarda_pontuacao(posicao);
    mg.redesenha_jogo(coluna, linha, tempo);
    if (guardada < 0) return;
    mostra_tabela_pontuacoes(guardada);  // over the panel, the won board beside it
    mg.redesenha_jogo(coluna, linha, tempo);
  }
}

// What the end of a game shows (the rules have stopped the clock): the final
// time, the frame's tint, and once after a win the high-score flow.
void fim_do_jogo(int coluna, int linha, bool clicou) {
  if (fim_jogo == EM_JOGO) return;
  regista_fim_partida();
  concha.mg.actualiza_relogio(tempo);
  if (fim_jogo == GANHO) {
    concha.mg.set_cor_moldura(1);
    if (!fluxo_pontuacao_feito) {
      regista_vitoria(coluna, linha, clicou);
      fluxo_pontuacao_feito = true;  // also when the time did not rank
    }
  }
  if (fim_jogo == PERDIDO) concha.mg.set_cor_moldura(-1);
}
