// SPDX-License-Identifier: MIT
// The engine's start, resize and release, and what callers of the first
// version's interface use. The
// rooms: motor_janela.cpp (window and scale), motor_apresenta.cpp (what
// reaches the window), motor_artes.cpp (the artwork), motor_tabuleiro.cpp
// (the board and its effects), motor_painel.cpp (frame and panel),
// motor_menus.cpp (options menu and high-score screens).
#include "motor_grafico.h"

#include <stdio.h>

#include "escala.h"
#include "janela_x11.h"
#include "mapa_jogo.h"
#include "motor_interno.h"

const motor_grafico *motor_grafico::ultimo = NULL;

namespace {

DATAFILE *le_data_file() {
  const motor_grafico *m = motor_grafico::ultimo_carregado();
  return m != NULL ? m->get_data_file() : NULL;
}
BITMAP *le_botao_regressar() {
  const motor_grafico *m = motor_grafico::ultimo_carregado();
  return m != NULL ? m->get_op_botao_regressar_anim() : NULL;
}
BITMAP *le_botao_ver_score() {
  const motor_grafico *m = motor_grafico::ultimo_carregado();
  return m != NULL ? m->get_op_botao_ver_score() : NULL;
}

}  // namespace

const nome_antigo<DATAFILE> data_file(le_data_file);
const nome_antigo<BITMAP> op_botao_regressar_anim(le_botao_regressar);
const nome_antigo<BITMAP> op_botao_ver_score(le_botao_ver_score);

motor_grafico::~motor_grafico() {
  if (ultimo == this) ultimo = NULL;
}

int motor_grafico::get_largura_janela() const {
  return geometria().largura_janela(tabuleiro->get_n_colunas());
}

bool motor_grafico::inicializa(const mapa_jogo *t) { return prepara(t, true); }

bool motor_grafico::inicializa_em_memoria(const mapa_jogo *t) { return prepara(t, false); }

bool motor_grafico::prepara(const mapa_jogo *t, bool janela) {
  set_color_depth(16);
  tabuleiro = t;
  tamanho = t->get_tamanho();
  tam_bloco = bloco_pedido = t->get_tam_bloco();
  tam_moldura = t->get_tam_moldura();
  altura_janela = geometria().altura_janela(t->get_n_linhas());
  set_color_conversion(COLORCONV_TOTAL);
  // Everything is read and checked before a window opens, so a bad asset
  // directory ends the start with its cause and no window.
  if (!carrega_graficos()) return false;

  com_janela = janela;
  janela_aberta = false;
  mede_janela();
  escala::define_atual(escolhe_escala_janela());
  if (com_janela && !abre_janela()) return false;
  if (com_janela) center_window();
  converte_graficos();
  if (com_janela) poe_icone();
  if (com_janela) janela_poe_identidade();
  cria_buffer();
  cria_tabela_blocos();
  for (animacao &a : anim_botoes) a = {0, animacao::REALCE, 0};
  for (animacao &a : anim_contadores) a = {0, animacao::REALCE, 0};
  cria_tiras_moldura();
  desenha_gui();
  return true;
}

void motor_grafico::cria_tabela_blocos() {
  colunas_tabela = tabuleiro->get_n_colunas();
  linhas_tabela = tabuleiro->get_n_linhas();
  const size_t n = static_cast<size_t>(colunas_tabela) * linhas_tabela;
  anim_blocos.assign(n, animacao{0, animacao::VERMELHO, 1});
  vistas_celulas.assign(n, vista_celula{NULL, NULL, 0, false});
}

bool motor_grafico::redimensiona_janela() {
  mede_janela();
  escala::define_atual(escolhe_escala_janela());
  const int escala = escala::atual();
  int w = get_largura_janela() * escala, h = altura_janela * escala;
  bool ok = true;
  if (com_janela && !poe_janela()) {
    // The previous mode is gone with a failed switch: no window is left.
    fprintf(stderr, "brastavel: cannot resize the window to %d x %d: %s\n", w, h, allegro_error);
    com_janela = janela_aberta = false;
    ok = false;
  }
  if (com_janela) center_window();
  cria_buffer();
  cria_tabela_blocos();
  cria_tiras_moldura();
  desenha_gui();
  return ok;
}

// A new window is a new video mode: the old one unmapped, the new one mapped,
// and the keyboard's focus lost on the way. A replay of the board in play
// needs none.
bool motor_grafico::troca_tabuleiro(const mapa_jogo *t) {
  tabuleiro = t;
  int altura = geometria().altura_janela(tabuleiro->get_n_linhas());
  if (!janela_aberta || buffer == NULL || get_largura_janela() != buffer->w || altura != buffer->h)
    return redimensiona_janela();
  cria_buffer();
  cria_tabela_blocos();
  cria_tiras_moldura();
  desenha_gui();
  return true;
}

void motor_grafico::liberta_mem_gui() {
  std::vector<animacao>().swap(anim_blocos);
  std::vector<vista_celula>().swap(vistas_celulas);
  colunas_tabela = linhas_tabela = 0;
  if (fonte_dados != NULL) unload_datafile(fonte_dados);
  fonte_dados = NULL;
}

void motor_grafico::imprime(int x, int y, int n, const char *texto) {
  (void)n;
  // The first version's call, kept as it was: its background is what the
  // library's deprecated text mode says (a box of colour 0 unless changed).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  textprintf(buffer, font, x, y, makecol(0, 150, 0), "%s", texto);
#pragma GCC diagnostic pop
  marca(x, y, text_length(font, texto), text_height(font));
}
