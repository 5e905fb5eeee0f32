// SPDX-License-Identifier: MIT
// The frame round the board and the side panel: its buttons and their glows,
// the two counters, the clock and the notices shown in its place.
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"

using namespace disposicao;
using namespace recursos;

namespace {

// A button's light fades 10 a frame; at 0 a pressed look is over.
void esmorece(animacao &a) {
  if (a.nivel > 0)
    a.nivel -= 10;
  else
    a.tipo = animacao::REALCE;
}

}  // namespace

void motor_grafico::set_cor_moldura(int estado) { cor_moldura = estado; }

void motor_grafico::desenha_gui() {
  int p = tamanho;
  rectfill(buffer, 0, 0, p, p, cor_fundo);
  marca(0, 0, p + 1, p + 1);
  painel_tocado = {0, 0, p + 1, p + 1};
  BITMAP *versao = img(IMG_VERSION_NUM);
  int m = VERSAO_MARGEM, w = buffer->w, h = buffer->h, vw = versao->w, vh = versao->h;
  rectfill(buffer, w - vw - m, h - vh - m, w + vw - m, h + vh - m, cor_fundo);
  marca(w - vw - m, h - vh - m, 2 * vw + 1, 2 * vh + 1);
  poe(img(IMG_BOTAO_GO), NOVO_JOGO.x, NOVO_JOGO.y, NOVO_JOGO.w, NOVO_JOGO.h);
  poe(img(IMG_BOTAO_OPTIONS), OPCOES.x, OPCOES.y, OPCOES.w, OPCOES.h);
  desenha_moldura();
  poe(img(IMG_RELOGIO_FUNDO), RELOGIO.x, RELOGIO.y, RELOGIO.w, RELOGIO.h);
  const id_imagem fundos[2] = {IMG_ICONE_BANDEIRA, IMG_ICONE_BLOCOS};
  for (int k = 0; k < 2; k++) {
    const zona &r = CONTADORES[k].fundo;
    poe(img(fundos[k]), r.x, r.y, r.w, r.h);
  }
  actualiza_relogio(0);
}

void motor_grafico::desenha_moldura() {
  int p = tamanho, f = tam_moldura;
  int largura = tabuleiro->get_n_colunas() * tam_bloco;
  int altura = tabuleiro->get_n_linhas() * tam_bloco;
  int x2 = p + f + largura, y2 = f + altura;
  // The ring, drawn whole below (and tinted whole after a game).
  marca(p, 0, largura + 2 * f, f);
  marca(p, y2, largura + 2 * f, f);
  marca(p, f, f, altura);
  marca(x2, f, f, altura);
  blit(peca(IMG_MOLDURA_SUP_ESQ), buffer, 0, 0, p, 0, f, f);
  blit(peca(IMG_MOLDURA_SUP_DIR), buffer, 0, 0, x2, 0, f, f);
  blit(peca(IMG_MOLDURA_INF_ESQ), buffer, 0, 0, p, y2, f, f);
  blit(peca(IMG_MOLDURA_INF_DIR), buffer, 0, 0, x2, y2, f, f);
  blit(tira_horizontal, buffer, 0, 0, p + f, 0, largura, f);
  blit(tira_horizontal, buffer, 0, 0, p + f, y2, largura, f);
  blit(tira_vertical, buffer, 0, 0, p, f, f, altura);
  blit(tira_vertical, buffer, 0, 0, x2, f, f, altura);
  if (cor_moldura == 0) return;

  int tinta = cor_moldura > 0 ? makecol(50, 255, 50) : makecol(255, 50, 50);
  BITMAP *vertical = create_bitmap(f, altura + f);
  BITMAP *horizontal = create_bitmap(largura + f, f);
  clear_to_color(vertical, tinta);
  clear_to_color(horizontal, tinta);
  set_trans_blender(10, 10, 10, 130);
  draw_trans_sprite(buffer, vertical, p, 0);
  draw_trans_sprite(buffer, vertical, x2, f);
  draw_trans_sprite(buffer, horizontal, p + f, 0);
  draw_trans_sprite(buffer, horizontal, p, y2);
  destroy_bitmap(vertical);
  destroy_bitmap(horizontal);
}

void motor_grafico::desenha_botoes(int botao, bool clicou) {
  // The step: both lights fade; the button under the pointer lights from the
  // next frame on or, clicked, shows pressed at full light at once.
  animacao visto[2];
  for (int i = 0; i < 2; i++) {
    esmorece(anim_botoes[i]);
    visto[i] = anim_botoes[i];
  }
  bool premido_agora = false;
  if (botao == 1 || botao == 2) {
    animacao &rec = anim_botoes[botao - 1];
    if (clicou) {
      rec.nivel = 100;
      rec.tipo = animacao::PREMIDO;
      premido_agora = true;
    } else if (rec.tipo == animacao::REALCE) {
      rec.nivel = 100;
    }
  }
  // The drawing, from what the step left.
  BITMAP *botoes[2] = {img(IMG_BOTAO_GO), img(IMG_BOTAO_OPTIONS)};
  const zona areas[2] = {NOVO_JOGO, OPCOES};
  for (int i = 0; i < 2; i++) {
    // At level 0 either blender gives back the picture itself, which
    // `desenha_gui` has just copied there: the draw would change no pixel.
    if (visto[i].nivel == 0) continue;
    if (visto[i].tipo == animacao::PREMIDO)
      blender_premido();
    else
      blender_brilho();
    poe_aceso(botoes[i], areas[i].x, areas[i].y, visto[i].nivel);
  }
  if (!premido_agora) return;
  blender_premido();
  poe_aceso(botoes[botao - 1], areas[botao - 1].x, areas[botao - 1].y, 100);
}

// The number of counter `k` (0 flags, 1 cells) in normal, medium, small or
// smaller digits by its length (one to four: the largest board has 1,295
// cells), its last digit ending where a normal digit at the anchor would.
void motor_grafico::desenha_numero(int k, int v) {
  const int X = CONTADORES[k].ancora_x, IX = CONTADORES[k].sinal_x, Y = CONTADOR_Y;
  BITMAP *bn = img(IMG_NUM_BLANK), *bm = img(IMG_NUM_BLANK_M), *sinal = img(IMG_ICONE_X);
  if (v > 9999) v = 9999;
  if (v < 0) v = 0;
  int u = v % 10, t = (v / 10) % 10, d = (v / 100) % 10;
  if (v >= 1000) {
    // Two normal blanks clear whatever a shorter number left, the sign on top.
    BITMAP *digitos[4] = {num_xs(v / 1000), num_xs(d), num_xs(t), num_xs(u)};
    int fim = X + num(u)->w, y = Y + (num(u)->h - digitos[3]->h) / 2;
    poe(bn, X - bn->w, Y);
    poe(bn, X, Y);
    poe(sinal, IX, SINAL_Y);
    int x = fim;
    for (int i = 3; i >= 0; i--) {
      x -= digitos[i]->w;
      poe(digitos[i], x, y);
    }
  } else if (v / 10 == 0) {
    poe(bn, X - bn->w, Y);
    poe(bn, X, Y);
    poe(sinal, IX, SINAL_Y);
    poe(num(v), X, Y);
  } else if (v / 100 == 0) {
    BITMAP *mt = num_m(t), *mu = num_m(u);
    int dw = num(u)->w - mu->w, y = Y + (num(u)->h - mu->h) / 2;
    poe(bm, X + dw - num_m(0)->w - mt->w, y);
    if (k == 0)
      poe(bn, X - bn->w, Y);
    else
      poe(bm, X + dw - bm->w, y);
    poe(bn, X, Y);
    poe(sinal, IX, SINAL_Y);
    poe(mt, X + dw - mt->w, y);
    poe(mu, X + dw, y);
  } else {
    BITMAP *sd = num_s(d), *st = num_s(t), *su = num_s(u);
    int dw = num(u)->w - su->w, y = Y + (num(u)->h - su->h) / 2;
    poe(bn, X - sd->w - st->w, Y);
    poe(bm, X - bm->w, Y);
    poe(bn, X, Y);
    poe(sinal, IX, SINAL_Y);
    poe(sd, X + dw - sd->w - st->w, y);
    poe(st, X + dw - st->w, y);
    poe(su, X + dw, y);
  }
}

void motor_grafico::acaba_contagem() {
  for (animacao &a : anim_contadores) a.nivel = 0;  // 0: the next drawing takes the value
}

void motor_grafico::redesenha_jogo(int coluna, int linha, int t) {
  // Below and beside a small board lies bare background that no pass paints.
  clear_to_color(buffer, cor_fundo);
  marca(0, 0, buffer->w, buffer->h);
  desenha_gui();
  desenha_mapa(coluna, linha, true);
  desenha_contadores();
  actualiza_relogio(t);
}

void motor_grafico::desenha_contadores() {
  // The step: a counter far from its value moves one a frame toward it.
  int mostra[2];
  for (int k = 0; k < 2; k++) {
    int v = tabuleiro->get_n_bandeiras();
    if (k == 1) v += tabuleiro->get_espacos_vazios();
    int &m = anim_contadores[k].nivel;
    if (m == 0) {
      m = 10 * v;
    } else {
      int g = m / 10 - v;
      if (g > 1) {
        v = m / 10 - 1;
        m -= g;
      }
    }
    mostra[k] = v;
  }
  for (int k = 0; k < 2; k++) desenha_numero(k, mostra[k]);
}

// The clock reads as the time text of a high-score line, one picture a
// character: the eight places of its row hold "MM:SS:CC".
void motor_grafico::actualiza_relogio(int t) {
  relogio_mostrado = t;
  char texto[9];
  texto_relogio(t, texto);
  for (int i = 0; i < 8; i++) {
    int c = texto[i];
    poe(imagens[c == ':' ? IMG_DIGITO_SEP : IMG_DIGITO_0 + (c - '0')], RELOGIO_X[i], RELOGIO_Y);
  }
}

void motor_grafico::desenha_aviso(id_imagem aviso) {
  poe(img(aviso), RELOGIO.x, RELOGIO.y, RELOGIO.w, RELOGIO.h);
}

void motor_grafico::desenha_nota(const char *linha1, const char *linha2) {
  desenha_aviso_texto({linha1, linha2});
}

// In the red of the notices' words (escreve_aviso), so that every notice on
// the clock reads alike.
void motor_grafico::desenha_aviso_texto(const std::vector<std::string> &linhas) {
  poe(img(IMG_RELOGIO_FUNDO), RELOGIO.x, RELOGIO.y, RELOGIO.w, RELOGIO.h);
  int passo = text_height(font) + 5, n = static_cast<int>(linhas.size());
  int y = RELOGIO.y + (RELOGIO.h - n * passo) / 2 + 2;
  for (const std::string &l : linhas) {
    textout_centre_ex(buffer, font, l.c_str(), RELOGIO.x + RELOGIO.w / 2, y, makecol(255, 82, 44),
                      -1);
    y += passo;
  }
}
