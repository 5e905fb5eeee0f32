// SPDX-License-Identifier: MIT
// The options menu, the initials dialogue and the high-score tables.
#include <stdio.h>

#include "idioma.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"
#include "utf8.h"

using namespace disposicao;
using namespace recursos;

void motor_grafico::desenha_foco(const zona &r) {
  BITMAP *f = img(IMG_FOCO);
  int w1 = r.w / 2, w2 = r.w - w1, h1 = r.h / 2, h2 = r.h - h1;
  masked_blit(f, buffer, 0, 0, r.x, r.y, w1, h1);
  masked_blit(f, buffer, f->w - w2, 0, r.x + w1, r.y, w2, h1);
  masked_blit(f, buffer, 0, f->h - h2, r.x, r.y + h1, w1, h2);
  masked_blit(f, buffer, f->w - w2, f->h - h2, r.x + w1, r.y + h1, w2, h2);
}

// The area of the options menu's button `id`, or an empty one.
static zona area_opcoes(int id) {
  for (const botao_zona &b : BOTOES_OPCOES)
    if (b.id == id) return b.area;
  return zona{0, 0, 0, 0};
}

void motor_grafico::desenha_menu_opcoes(int botao, int foco) {
  if (foco == 1 || foco == 2) botao = foco;  // the wide buttons light as under the pointer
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
  bool pers = tabuleiro->get_personalizado();
  // Each row's marker, at the column given (-1: no marker on that row).
  const int filas[5][2] = {
      {MARCADOR_DIFICULDADE_Y, tabuleiro->get_dificuldade_marcada()},
      {MARCADOR_TAMANHO_Y, pers ? -1 : tabuleiro->get_tamanho_mapa()},
      {MARCADOR_SEM_PALPITES_Y, COLUNA_SEM_PALPITES + (tabuleiro->get_sem_palpites() ? 1 : 0)},
      {MARCADOR_PERSONALIZADO_Y, pers ? COLUNA_PERSONALIZADO : -1},
      {MARCADOR_INTERROGACOES_Y, COLUNA_INTERROGACOES + (tabuleiro->get_interrogacoes() ? 1 : 0)}};
  for (const auto &f : filas) {
    rectfill(buffer, 0, f[0], tamanho, f[0] + seta->h, cor_fundo);
    if (f[1] >= 0)
      blit(seta, buffer, 0, 0, MARCADOR_X0 + MARCADOR_PASSO * f[1], f[0], seta->w, seta->h);
  }
  blender_brilho();
  draw_lit_sprite(buffer, botao_voltar_menu, OP_VOLTAR_RECORTE.x, OP_VOLTAR_RECORTE.y, luz[0]);
  draw_lit_sprite(buffer, botao_recordes_menu, OP_RECORDES_RECORTE.x, OP_RECORDES_RECORTE.y,
                  luz[1]);
  // A choice's label starts on its area's top row and its marker ends 15 rows
  // down: the frame clears both (CUSTOM's area, shorter, included).
  if (foco > 2) {
    zona a = area_opcoes(foco);
    desenha_foco(zona{a.x, a.y - 3, a.w, 20});
  }
  // The menu repaints everything; the compare still spares unchanged frames.
  marca(0, 0, buffer->w, buffer->h);
}

// a - b / 2 with the half kept, then truncated toward zero.
static int menos_metade(int a, int b) { return static_cast<int>(a - b / 2.0); }

void motor_grafico::desenha_dialogo_personalizado(const int valores[3], double densidade,
                                                  const char *motivo, int foco, int luz) {
  const zona &z = PERSONALIZADO;
  BITMAP *d = img(IMG_DIALOGO_PERSONALIZADO);
  blit(d, buffer, 0, 0, z.x, z.y, z.w, z.h);
  const int tinta = makecol(40, 36, 32);
  // The values in the initials' font when four digits fit the box, else the
  // library's own.
  FONT *grande = fonte_iniciais();
  FONT *f = text_length(grande, "8888") <= PERS_VALOR_W - 4 ? grande : font;
  for (int k = 0; k < 3; k++) {
    char t[16];
    snprintf(t, sizeof t, "%d", valores[k]);
    zona v = pers_valor(k);
    textout_centre_ex(buffer, f, t, v.x + v.w / 2, v.y + (v.h - text_height(f)) / 2 + 1, tinta, -1);
  }
  char t[48];
  snprintf(t, sizeof t, _("DENSITY %.1f %%"), densidade);
  textout_centre_ex(buffer, font, t, z.x + z.w / 2, PERS_DENSIDADE_Y, tinta, -1);
  if (motivo != NULL)
    textout_centre_ex(buffer, font, motivo, z.x + z.w / 2, PERS_MOTIVO_Y, makecol(190, 30, 30), -1);
  if (luz != 0) {
    for (const botao_zona &b : BOTOES_PERSONALIZADO) {
      if (b.id != luz) continue;
      BITMAP *parte = create_sub_bitmap(d, b.area.x - z.x, b.area.y - z.y, b.area.w, b.area.h);
      if (parte == NULL) break;
      blender_brilho();
      draw_lit_sprite(buffer, parte, b.area.x, b.area.y, 90);
      destroy_bitmap(parte);
    }
  }
  if (foco >= 0 && foco < 3) desenha_foco(pers_valor(foco));
  if (foco == 3) desenha_foco(PERS_OK);
  if (foco == 4) desenha_foco(PERS_CANCELAR);
  marca(z.x, z.y, z.w, z.h);
}

void motor_grafico::high_score_menu(const char *iniciais, bool selec) {
  int cx = buffer->w / 2, cy = buffer->h / 2;
  BITMAP *dialogo = img(IMG_HS_INICIAIS);
  int w = dialogo->w, h = dialogo->h;
  int esq = menos_metade(cx, w), topo = menos_metade(cy, h);
  blit(dialogo, buffer, 0, 0, esq, topo, w, h);
  int cor = makecol(83, 139, 45);
  // Selected: the three slots on the selection's blue, the letters white.
  if (selec) {
    cor = makecol(255, 255, 255);
    for (int x : INICIAIS_X)
      rectfill(buffer, esq + x - 6, topo + INICIAIS_Y - 6, esq + x + 20, topo + INICIAIS_Y + 25,
               makecol(52, 88, 134));
  }
  for (int i = 0; i < 3; i++) {
    char letra[2] = {iniciais[i], '\0'};
    textout_ex(buffer, fonte_iniciais(), letra, menos_metade(cx + INICIAIS_X[i], w),
               menos_metade(cy + INICIAIS_Y, h), cor, -1);
  }
  char tempo[9];
  texto_relogio(relogio_mostrado, tempo);
  const int tinta = makecol(72, 58, 46), x = esq + INICIAIS_TEMPO_X, y = topo + INICIAIS_TEMPO_Y;
  textout_centre_ex(buffer, font, "TIME", x, y, tinta, -1);
  textout_centre_ex(buffer, font, tempo, x, y + INICIAIS_TEMPO_PASSO, tinta, -1);
  marca(esq, topo, w, h);
}

// Whether one of `f`'s ranges holds code point `c` (the library draws any
// other as its '^', or not at all).
static bool tem_glifo(FONT *f, int c) {
  for (int r = 0; r < get_font_ranges(f); r++)
    if (c >= get_font_range_begin(f, r) && c <= get_font_range_end(f, r)) return true;
  return false;
}

// `preferida` when it draws every character of `texto`, else the library's
// own font: a font made for the game's first version holds ASCII only, and a
// notice in another language would lose its letters.
static FONT *fonte_para(FONT *preferida, const char *texto) {
  for (int c : utf8::codigos(texto))
    if (!tem_glifo(preferida, c)) return font;
  return preferida;
}

void motor_grafico::aviso_iniciais(const char *texto) {
  int w = img(IMG_HS_INICIAIS)->w, h = img(IMG_HS_INICIAIS)->h;
  int esq = menos_metade(buffer->w / 2, w), topo = menos_metade(buffer->h / 2, h);
  FONT *fonte = fonte_para(fonte_iniciais(), texto);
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
  // TRANSLATORS: the score table's heading: each word stands over its column
  // (the initials, difficulty, size and time), at the same places.
  textout_ex(buffer, font, _("NAME   DIF  SIZE       TIME"), TABELA_X, TABELA_CABECALHO_Y,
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

void motor_grafico::show_high_scores(char **linhas) {
  linha_hs tabela[15];
  for (int i = 0; linhas != NULL && i < 15; i++)
    if (linhas[i] != NULL) tabela[i] = linhas[i];
  show_high_scores(linhas != NULL ? tabela : NULL, TABELA_NORMAL);
}
