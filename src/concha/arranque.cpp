// SPDX-License-Identifier: MIT
// Start-up, a new game and the game kept between runs: the window set up over
// the platform, the first game, a kept game continued, and the game in
// progress kept at exit.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "catalogos.h"
#include "concha_interna.h"
#include "entrada.h"
#include "janela_x11.h"
#include "jogo_guardado.h"
#include "pastas.h"
#include "substituicao.h"
#include "vorel7.h"

// How old a temporary file beside the player's files must be to be taken for
// a dead game's (see remove_temporarios_abandonados).
static const int IDADE_TEMPORARIO_ABANDONADO_S = 10;

// Nothing can be shown any more: the run ends, the settings unwritten.
static void perde_janela() {
  concha.ciclo.janela_perdida = true;
  concha.ciclo.sair = concha.ciclo.sair_op = 1;
}

// The window is rebuilt when the game's size index or the board's own
// dimensions changed since it was built.
static void ajusta_janela() {
  int tamanho = concha.mapa.get_tamanho_mapa();
  if (tamanho == concha.ciclo.tamanho_janela_antiga && !concha.mapa.get_dimensoes_mudaram()) return;
  concha.ciclo.tamanho_janela_antiga = tamanho;
  if (!concha.mg.redimensiona_janela()) perde_janela();
}

void comeca_jogo_novo() {
  regista_partida_deixada();  // a game left in progress is played, not won
  reinicia_registo();
  comeca_partida();
  comeca_gravacao();
  concha.cursor_celula.reinicia();
  ajusta_janela();
  motor_grafico &mg = concha.mg;
  mg.reinicia_anims();
  mg.set_pista(-1, -1);
  apaga_aviso();
  mg.actualiza_relogio(tempo);
  mg.set_cor_moldura(0);
  fluxo_pontuacao_feito = false;
}

void guarda_jogo_em_curso(bool no_fim) {
  if (!concha.mapa.get_continuar()) return;
  long long agora = agora_relogio_ns();
  concha.jogo.actualiza_tempo(agora);
  estado_concha::guarda_t &g = concha.guarda;
  jogo_guardado j;
  g.em_curso = tira_jogo(concha.mapa, concha.jogo.estado, j);
  if (g.em_curso) {
    grava_jogo(j, no_fim);
    g.ultimo = j;
  } else {
    apaga_jogo_guardado();  // over, or a new game not yet begun: nothing to continue
  }
  g.ritmo.gravou(agora);
}

void mantem_jogo_guardado() {
  if (!concha.mapa.get_continuar()) return;
  estado_concha::guarda_t &g = concha.guarda;
  long long agora = agora_relogio_ns();
  jogo_guardado j;
  bool em_curso = tira_jogo(concha.mapa, concha.jogo.estado, j);
  if (em_curso != g.em_curso || (em_curso && !mesmo_jogo(j, g.ultimo))) {
    g.ritmo.acto(agora);
    g.em_curso = em_curso;
    g.ultimo = j;
  }
  if (g.ritmo.devida(agora)) guarda_jogo_em_curso();
}

bool jogo_por_gravar() { return concha.guarda.ritmo.pendente(); }

void continua_jogo_guardado() {
  if (!concha.mapa.get_continuar()) return;
  jogo_guardado j;
  if (le_jogo_guardado(j) != JOGO_GUARDADO_LIDO) return;
  repoe_jogo(j, concha.mapa, concha.jogo);
  para_gravacao();  // its first acts were in another run: no replay of it
  motor_grafico &mg = concha.mg;
  if (concha.mapa.get_dimensoes_mudaram() && !mg.redimensiona_janela()) {
    perde_janela();  // not shown, so not taken: the file stays for a start that can show it
    return;
  }
  mg.reinicia_anims();
  mg.set_cor_moldura(0);
  mg.set_tapado(concha.jogo.pausado());  // a game kept paused shows no board
  // Uncovered cells are drawn by a pass that handled a click: all at once now.
  mg.redesenha_jogo(-1, -1, tempo);
  fluxo_pontuacao_feito = false;
  // The same game goes on: counted once, at its end (its acts are counted
  // from here on).
  reinicia_registo();
  // The file stays, now this game's own: written over as the game goes on, so
  // a game killed after continuing is not lost; removed when it ends.
  concha.guarda.em_curso = true;
  concha.guarda.ultimo = j;
}

// The seed of the mine placement: the time, or for tests the number in
// BRASTAVEL_SEMENTE, so that a test knows the board it will meet.
static unsigned semente_inicial() {
  const char *s = getenv("BRASTAVEL_SEMENTE");
  if (s == NULL) return static_cast<unsigned>(time(NULL));
  char *fim = NULL;
  unsigned long n = strtoul(s, &fim, 10);
  if (s[0] != '\0' && *fim == '\0') return static_cast<unsigned>(n);
  fprintf(stderr, "brastavel: BRASTAVEL_SEMENTE=%s is not a number; seeding with the time\n", s);
  return static_cast<unsigned>(time(NULL));
}

// The window up with the first game (or the kept one) in it; false when the
// window or the artwork cannot be set up.
static bool abre_primeiro_jogo() {
  motor_grafico &mg = concha.mg;
  mg.set_escala_pedida(escala_linha_comandos, concha.mapa.get_escala());
  if (!mg.inicializa(&concha.mapa)) return false;
  prepara_ficheiros_jogador();
  guarda_pontuacoes_pendentes();  // results an earlier game could not store
  conta_partidas_pendentes();     // and games it could not count
  // A save's temporary file is renamed within moments: one ten seconds old
  // was left by a game killed mid-save, even with another game running.
  if (pasta_utilizador_pronta()) {
    remove_temporarios_abandonados(caminho_utilizador(""), IDADE_TEMPORARIO_ABANDONADO_S);
    // And a picture a killed G or F12 was writing.
    remove_gifs_parciais_abandonados(pasta_imagens(), IDADE_TEMPORARIO_ABANDONADO_S);
  }
  comeca_jogo_novo();
  if (!concha.ciclo.janela_perdida) continua_jogo_guardado();
  if (concha.ciclo.janela_perdida) return false;
  mg.desenha();
  return true;
}

bool arranca() {
  srand(semente_inicial());
  // Input reaches the loops as events, in order; the session's end acts as
  // the close button.
  plataforma_liga({recebe_rato, recebe_tecla, saida}, "Brastavel");
  if (!abre_primeiro_jogo()) return false;
  plataforma_corre_em_fundo();
  concha.ciclo.sair = 0;
  fim_jogo = EM_JOGO;
  concha.rato = estado_concha::rato_t();
  concha.ciclo.tamanho_janela_antiga = concha.mapa.get_tamanho_mapa();
  return true;
}

bool muda_idioma(const std::string &lingua) {
  bool ok = lingua.empty() ? (escolhe_idioma(""), true) : poe_idioma(lingua);
  if (ok) concha.mapa.set_idioma(lingua);
  refaz_figuras();
  concha.ciclo.desenha = 1;
  return ok;
}
