// SPDX-License-Identifier: MIT
// The options menu, the initials dialogue and the high-score tables.
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"

using namespace disposicao;
using namespace recursos;

void motor_grafico::desenha_menu_opcoes(int botao) {
  // The step: the two buttons' glows fade, and the one under the pointer
  // lights from the next frame on.
  int luz[2];
  for (int i = 0; i < 2; i++) {
    animacao &a = anim_botoes[2 + i];
    if (a.nivel > 0)
      a.nivel -= 10;
    else
      a.tipo = animacao::REALCE;
    luz[i] = a.nivel;
  }
  if (botao == 1 || botao == 2) anim_botoes[botao + 1].nivel = 100;

  clear_to_color(buffer, cor_fundo);
  BITMAP *fundo = img(IMG_OPTIONS_BG_EN), *versao = img(IMG_VERSION_NUM);
  BITMAP *seta = img(IMG_SETA_OPCOES);
  blit(fundo, buffer, 0, 0, 0, 0, fundo->w, fundo->h);
  blit(versao, buffer, 0, 0, buffer->w - versao->w - VERSAO_MARGEM,
       buffer->h - versao->h - VERSAO_MARGEM, versao->w, versao->h);
  const int filas[3][2] = {
      {MARCADOR_DIFICULDADE_Y, tabuleiro->get_dificuldade()},
      {MARCADOR_TAMANHO_Y, tabuleiro->get_tamanho_mapa()},
      {MARCADOR_SEM_PALPITES_Y, COLUNA_SEM_PALPITES + (tabuleiro->get_sem_palpites() ? 1 : 0)}};
  for (const auto &f : filas) {
    rectfill(buffer, 0, f[0], tamanho, f[0] + seta->h, cor_fundo);
    blit(seta, buffer, 0, 0, MARCADOR_X0 + MARCADOR_PASSO * f[1], f[0], seta->w, seta->h);
  }
  blender_brilho();
  draw_lit_sprite(buffer, botao_voltar_menu, OP_VOLTAR.x, OP_VOLTAR.y, luz[0]);
  draw_lit_sprite(buffer, botao_recordes_menu, OP_RECORDES.x, OP_RECORDES.y, luz[1]);
  // The menu repaints everything; the compare still spares unchanged frames.
  marca(0, 0, buffer->w, buffer->h);
}

// a - b / 2 with the half kept, then truncated toward zero.
static int menos_metade(int a, int b) { return static_cast<int>(a - b / 2.0); }

void motor_grafico::high_score_menu(const char *iniciais) {
  int cx = buffer->w / 2, cy = buffer->h / 2;
  BITMAP *dialogo = img(IMG_HS_INICIAIS);
  int w = dialogo->w, h = dialogo->h;
  int esq = menos_metade(cx, w), topo = menos_metade(cy, h);
  blit(dialogo, buffer, 0, 0, esq, topo, w, h);
  int cor = makecol(83, 139, 45);
  for (int i = 0; i < 3; i++) {
    char letra[2] = {iniciais[i], '\0'};
    textout_ex(buffer, fonte_iniciais(), letra, menos_metade(cx + INICIAIS_X[i], w),
               menos_metade(cy + INICIAIS_Y, h), cor, -1);
  }
  marca(esq, topo, w, h);
}

void motor_grafico::aviso_iniciais(const char *texto) {
  int w = img(IMG_HS_INICIAIS)->w, h = img(IMG_HS_INICIAIS)->h;
  int esq = menos_metade(buffer->w / 2, w), topo = menos_metade(buffer->h / 2, h);
  FONT *fonte = fonte_iniciais();
  int th = text_height(fonte);
  // The last line is cleared with the dialogue's own shading (its first column
  // inside the border holds no text), from the border up by the font's height.
  for (int y = h - 1 - th; y < h - 1; y++)
    hline(buffer, esq + 1, topo + y, esq + w - 2, getpixel(img(IMG_HS_INICIAIS), 1, y));
  textout_ex(buffer, fonte, texto, esq + (w - text_length(fonte, texto)) / 2, topo + h - th,
             makecol(190, 30, 30), -1);
  marca(esq, topo, w, h);
}

void motor_grafico::show_high_scores(const linha_hs *linhas, tabela_pontuacoes t, int marcada) {
  BITMAP *fundo = img(t == TABELA_SEM_PALPITES ? IMG_HS_FUNDO_SP : IMG_HS_FUNDO);
  blit(fundo, buffer, 0, 0, 0, 0, fundo->w, fundo->h);
  marca(0, 0, fundo->w, fundo->h);
  if (linhas == NULL) return;
  textout_ex(buffer, font, "NAME   DIF  SIZE       TIME", TABELA_X, TABELA_CABECALHO_Y,
             makecol(135, 99, 31), -1);
  for (int i = 0; i < 15; i++) {
    if (linhas[i].empty()) continue;
    // A line the parser refuses keeps its row, with its fields left blank.
    campos_hs c = {"   ", ' ' - '0', ' ' - '0', "        "};
    separa_linha_hs(linhas[i], &c);
    if (i == marcada) {  // the line just stored: a gold band over its row's stripe
      int y = TABELA_Y - 1 + TABELA_PASSO * i;
      rectfill(buffer, 6, y, 233, y + TABELA_PASSO - 1, makecol(255, 214, 90));
    }
    textprintf_ex(buffer, font, TABELA_X, TABELA_Y + TABELA_PASSO * i,
                  makecol(50 + 10 * i, 160 - 8 * i, 50), -1, "%s.....%c....%c.....%s", c.iniciais,
                  '0' + c.dificuldade, '0' + c.tamanho_mapa, c.tempo);
  }
}
