// SPDX-License-Identifier: MIT
#include "motor_grafico.h"

#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "escala.h"
#include "ficheiros.h"
#include "icone_janela.h"
#include "janela_x11.h"
#include "mapa_jogo.h"
#include "motor_interno.h"
#include "reamostra.h"

DATAFILE *data_file = NULL;
BITMAP *op_botao_regressar_anim = NULL;
BITMAP *op_botao_ver_score = NULL;

using namespace disposicao;
using namespace recursos;

namespace {

// Blender colours of the effects.
void blender_vermelho() { set_add_blender(255, 10, 10, 0); }
void blender_amarelo() { set_add_blender(100, 100, 10, 0); }
void blender_brilho() { set_add_blender(100, 100, 100, 0); }
void blender_premido() { set_difference_blender(0, 60, 170, 0); }

// A cell record's `tipo` while the keyboard cursor's glow runs on an uncovered
// cell (0 and 1 are the red glow and the yellow flash of covered cells).
const int TIPO_CURSOR_ABERTA = 2;

}  // namespace

int motor_grafico::get_largura_janela() const {
  return geometria().largura_janela(tabuleiro->get_n_colunas());
}

bool motor_grafico::inicializa(mapa_jogo *t) { return prepara(t, true); }

bool motor_grafico::inicializa_em_memoria(mapa_jogo *t) { return prepara(t, false); }

bool motor_grafico::prepara(mapa_jogo *t, bool janela) {
  set_color_depth(16);
  tabuleiro = t;
  tamanho = t->get_tamanho();
  tam_bloco = t->get_tam_bloco();
  tam_moldura = t->get_tam_moldura();
  altura_janela = geometria().altura_janela(t->get_n_linhas());
  set_color_conversion(COLORCONV_TOTAL);
  // Everything is read and checked before a window opens, so a bad asset
  // directory ends the start with its cause and no window.
  if (!carrega_graficos()) return false;

  com_janela = janela;
  janela_aberta = false;
  escala::define_atual(escolhe_escala_janela());
  if (com_janela && !abre_janela()) return false;
  converte_graficos();
  if (com_janela) poe_icone();
  if (com_janela) janela_poe_identidade();
  cria_buffer();
  cria_tabela_blocos();
  for (animacao &a : anim_botoes) a = {0, 0, 0};
  for (animacao &a : anim_contadores) a = {0, 0, 0};
  cria_tiras_moldura();
  desenha_gui();
  return true;
}

void center_window() { janela_centra(); }

void motor_grafico::set_escala_pedida(int linha_comandos, int definicao) {
  escala_linha_comandos = linha_comandos;
  escala_definicao = definicao;
}

// The scale for the board's current window. The desktop's setting and the
// screen are read afresh for each window: the same inputs give the same scale,
// and a larger board may need a smaller one to fit (a smaller one gets back
// what was asked).
int motor_grafico::escolhe_escala_janela() {
  escala::entradas_escala e = {escala_linha_comandos, escala_definicao, NULL, NULL,
                               get_largura_janela(), altura_janela, 0, 0};
  std::string dpi;
  if (com_janela) {
    e.gdk_scale = getenv("GDK_SCALE");
    dpi = janela_xft_dpi();
    e.xft_dpi = dpi.c_str();
    janela_tamanho_ecra(&e.ecra_l, &e.ecra_a);
  }
  escala::escolha_escala r = escala::escolhe_escala(e);
  if (r.reduzida && !reducao_dita) {
    fprintf(stderr,
            "brastavel: the %d x %d window at scale %d (%s) does not fit the %d x %d screen; "
            "scale %d is used\n",
            e.janela_l, e.janela_a, r.pedida, escala::nome_origem(r.origem), e.ecra_l, e.ecra_a,
            r.n);
    reducao_dita = true;
  }
  return r.n;
}

int motor_grafico::get_escala() const { return escala::atual(); }

bool motor_grafico::abre_janela() {
  int w = get_largura_janela(), escala = escala::atual();
  if (!janela_abre(w * escala, altura_janela * escala)) {
    fprintf(stderr, "brastavel: cannot open a %d x %d window in 16-bit colour: %s\n",
            w * escala, altura_janela * escala, allegro_error);
    return false;
  }
  janela_aberta = true;
  return true;
}

// The icon's pictures are read once, for every window the run opens.
void motor_grafico::poe_icone() {
  static const std::vector<unsigned long> icone = le_icone_janela();
  janela_poe_icone(icone.data(), static_cast<int>(icone.size()));
}

void motor_grafico::cria_buffer() {
  int w = get_largura_janela(), escala = escala::atual();
  troca(buffer, create_bitmap(w, altura_janela));
  troca(mostrado, create_bitmap(w, altura_janela));
  troca(ampliado, escala > 1 ? create_bitmap(w * escala, altura_janela * escala) : NULL);
  mostrado_valido = false;
  cor_fundo = makecol(198, 190, 181);
  clear_to_color(buffer, cor_fundo);
  // Text is drawn with the library's *_ex calls and a background of -1, so it
  // is always transparent; the deprecated global text mode is not needed.
}

void motor_grafico::cria_tabela_blocos() {
  colunas_tabela = tabuleiro->get_n_colunas();
  linhas_tabela = tabuleiro->get_n_linhas();
  anim_blocos.assign(static_cast<size_t>(colunas_tabela) * linhas_tabela, animacao{0, 0, 1});
}

// The pictures made for the default sizes are resampled to the settings'
// (nearest neighbour: hard pixel edges, and no colour the artwork lacks), so
// every accepted cell and frame size draws whole pictures that meet exactly.
// The four frame edges then repeat one column (top, bottom) or one row (left,
// right) of their picture; the strips hold that repetition for the current
// board so a frame costs a handful of copies, and are filled whole.
void motor_grafico::cria_tiras_moldura() {
  int f = tam_moldura, b = tam_bloco;
  const id_imagem celulas[] = {IMG_BLOCO, IMG_BLOCO_C, IMG_BOMBA, IMG_FLAG, IMG_UM, IMG_DOIS,
                               IMG_TRES, IMG_QUATRO, IMG_CINCO, IMG_SEIS, IMG_SETE, IMG_OITO,
                               IMG_BOMBA_DETONADA, IMG_FLAG_ERRADA};
  const id_imagem cantos[] = {IMG_MOLDURA_SUP_ESQ, IMG_MOLDURA_SUP_DIR, IMG_MOLDURA_INF_ESQ,
                              IMG_MOLDURA_INF_DIR};
  for (id_imagem i : celulas) troca(ao_tamanho[i], reamostra(img(i), b, b));
  for (id_imagem i : cantos) troca(ao_tamanho[i], reamostra(img(i), f, f));
  troca(ao_tamanho[IMG_MOLDURA_HORIZONTAL], reamostra(img(IMG_MOLDURA_HORIZONTAL), 1, f));
  troca(ao_tamanho[IMG_MOLDURA_VERTICAL], reamostra(img(IMG_MOLDURA_VERTICAL), f, 1));

  int largura = tabuleiro->get_n_colunas() * b;
  int altura = tabuleiro->get_n_linhas() * b;
  troca(tira_horizontal, create_bitmap(largura, f));
  troca(tira_vertical, create_bitmap(f, altura));
  BITMAP *coluna = peca(IMG_MOLDURA_HORIZONTAL), *linha = peca(IMG_MOLDURA_VERTICAL);
  for (int x = 0; x < largura; x++) blit(coluna, tira_horizontal, 0, 0, x, 0, 1, f);
  for (int y = 0; y < altura; y++) blit(linha, tira_vertical, 0, 0, 0, y, f, 1);
}

bool motor_grafico::redimensiona_janela() {
  altura_janela = geometria().altura_janela(tabuleiro->get_n_linhas());
  escala::define_atual(escolhe_escala_janela());
  const int escala = escala::atual();
  int w = get_largura_janela() * escala, h = altura_janela * escala;
  bool ok = true;
  if (com_janela && !janela_abre(w, h)) {
    // The previous mode is gone with a failed switch: no window is left.
    fprintf(stderr, "brastavel: cannot resize the window to %d x %d: %s\n", w, h,
            allegro_error);
    com_janela = janela_aberta = false;
    ok = false;
  }
  cria_buffer();
  cria_tabela_blocos();
  cria_tiras_moldura();
  desenha_gui();
  return ok;
}

// Everything on the panel lies inside its square, which `desenha_gui` marks
// first in a pass: areas within it need no comparing of their own.
void motor_grafico::marca(int x, int y, int w, int h) {
  const rectangulo &p = painel_tocado;
  if (x >= p.x && y >= p.y && x + w <= p.x + p.w && y + h <= p.y + p.h) return;
  tocados.push_back({x, y, w, h});
}

void motor_grafico::poe(BITMAP *img, int x, int y, int w, int h) {
  blit(img, buffer, 0, 0, x, y, w, h);
  marca(x, y, w, h);
}

void motor_grafico::poe_aceso(BITMAP *img, int x, int y, int nivel) {
  draw_lit_sprite(buffer, img, x, y, nivel);
  marca(x, y, img->w, img->h);
}

// Whether the area (clipped to the buffer) differs from the frame on the screen;
// grows the box (x0, y0)-(x1, y1) to hold the pixels that differ. Only those
// count, not the whole area: the panel is drawn whole every pass while the
// running clock changes two digits of it, and what is sent (magnified at a
// scale above 1) is then those digits.
static bool difere(BITMAP *a, BITMAP *b, int x, int y, int w, int h, int &x0, int &y0, int &x1,
                   int &y1) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > a->w) w = a->w - x;
  if (y + h > a->h) h = a->h - y;
  if (w <= 0 || h <= 0) return false;
  const size_t bpp = static_cast<size_t>(bitmap_color_depth(a) + 7) / 8;
  bool algum = false;
  for (int j = y; j < y + h; j++) {
    const unsigned char *pa = a->line[j] + x * bpp, *pb = b->line[j] + x * bpp;
    if (memcmp(pa, pb, w * bpp) == 0) continue;
    // The row's first and last differing pixels, looked for only as far as
    // the box does not hold them already.
    int i0 = 0, i1 = w - 1;
    while (x + i0 < x0 && memcmp(pa + i0 * bpp, pb + i0 * bpp, bpp) == 0) i0++;
    while (x + i1 >= x1 && memcmp(pa + i1 * bpp, pb + i1 * bpp, bpp) == 0) i1--;
    if (x + i0 < x0) x0 = x + i0;
    if (x + i1 + 1 > x1) x1 = x + i1 + 1;
    if (j < y0) y0 = j;
    if (j + 1 > y1) y1 = j + 1;
    algum = true;
  }
  return algum;
}

// Copies to the screen the box round every drawn area that differs from the
// frame already there.
bool motor_grafico::copia_alterado() {
  int x0 = buffer->w, y0 = buffer->h, x1 = 0, y1 = 0;
  if (!mostrado_valido) {
    x0 = y0 = 0;
    x1 = buffer->w;
    y1 = buffer->h;
  } else {
    for (const rectangulo &r : tocados) difere(buffer, mostrado, r.x, r.y, r.w, r.h, x0, y0, x1, y1);
  }
  tocados.clear();
  painel_tocado = {0, 0, 0, 0};
  if (x1 <= x0 || y1 <= y0) return false;
  int n = escala::atual(), w = x1 - x0, h = y1 - y0;
  if (n > 1) {
    // Magnified in memory, then sent as one copy: the screen bitmap of the X
    // driver updates the window once per call.
    amplia_regiao(buffer, ampliado, x0, y0, w, h, n);
    if (janela_aberta) blit(ampliado, screen, x0 * n, y0 * n, x0 * n, y0 * n, w * n, h * n);
  } else if (janela_aberta) {
    blit(buffer, screen, x0, y0, x0, y0, w, h);
  }
  blit(buffer, mostrado, x0, y0, x0, y0, x1 - x0, y1 - y0);
  mostrado_valido = true;
  return true;
}

void motor_grafico::desenha() {
  // The pointer is read once, then drawn and recorded at that one place: the
  // library may move it at any moment.
  rectangulo rato = {0, 0, 0, 0};
  BITMAP *seta = mouse_sprite;
  bool com_rato = seta != NULL && mouse_on_screen() &&
                  bitmap_color_depth(seta) == bitmap_color_depth(buffer);
  if (com_rato) {
    rato = {escala::pixel_reduzido(mouse_x, escala::atual()) - mouse_x_focus,
            escala::pixel_reduzido(mouse_y, escala::atual()) - mouse_y_focus, seta->w, seta->h};
    if (sob_rato == NULL || sob_rato->w < seta->w || sob_rato->h < seta->h)
      troca(sob_rato, create_bitmap(seta->w, seta->h));
    blit(buffer, sob_rato, rato.x, rato.y, 0, 0, rato.w, rato.h);
    draw_sprite(buffer, seta, rato.x, rato.y);
  }
  marca(rato.x, rato.y, rato.w, rato.h);
  marca(rato_anterior.x, rato_anterior.y, rato_anterior.w, rato_anterior.h);
  rato_anterior = rato;
  if (copia_alterado()) copias++;
  if (com_rato) blit(sob_rato, buffer, 0, 0, rato.x, rato.y, rato.w, rato.h);
}

void motor_grafico::liberta_mem_gui() {
  std::vector<animacao>().swap(anim_blocos);
  colunas_tabela = linhas_tabela = 0;
  if (data_file != NULL) unload_datafile(data_file);
  data_file = NULL;
}

// ---- board ----

// An uncovered cell of a lost game may be the mine the player uncovered or a
// flag that was wrong; otherwise the picture of its state and value.
BITMAP *motor_grafico::imagem_base(int coluna, int linha, int estado) const {
  if (estado == BLOCO_FECHADO) return peca(IMG_BLOCO);
  if (estado == BLOCO_PROTEGIDO) return peca(IMG_FLAG);
  if (tabuleiro->mina_detonada(coluna, linha)) return peca(IMG_BOMBA_DETONADA);
  if (tabuleiro->bandeira_errada(coluna, linha)) return peca(IMG_FLAG_ERRADA);
  int valor = tabuleiro->valor_bloco(coluna, linha);
  if (valor == BOMBA) return peca(IMG_BOMBA);
  if (valor == 0) return peca(IMG_BLOCO_C);
  if (valor >= 1 && valor <= 8) return peca(static_cast<id_imagem>(IMG_UM + valor - 1));
  return NULL;
}

void motor_grafico::blocos_todos_dirty() {
  for (animacao &a : anim_blocos) a.dirty = 1;
}

void motor_grafico::ilumina_blocos() {
  for (int c = 0; c < colunas_tabela; c++)
    for (int r = 0; r < linhas_tabela; r++)
      if (tabuleiro->aberto(c, r) == BLOCO_FECHADO) {
        anim(c, r).nivel = 100;
        anim(c, r).tipo = 1;
      }
}

void motor_grafico::reinicia_anims() {
  for (animacao &a : anim_blocos) a = {0, 0, 1};
  for (animacao &a : anim_botoes) a.nivel = a.tipo = 0;
  for (animacao &a : anim_contadores) a.nivel = a.tipo = 0;
}

void motor_grafico::desenha_mapa(int coluna, int linha, bool clicou, bool acende_aberta) {
  blender_vermelho();
  if (clicou) blocos_todos_dirty();
  int cols = tabuleiro->get_n_colunas(), lins = tabuleiro->get_n_linhas();
  if (cols > colunas_tabela) cols = colunas_tabela;
  if (lins > linhas_tabela) lins = linhas_tabela;
  int b = tam_bloco;
  BITMAP *bloco = peca(IMG_BLOCO), *bandeira = peca(IMG_FLAG);
  for (int r = 0; r < lins; r++) {
    for (int c = 0; c < cols; c++) {
      animacao &rec = anim(c, r);
      int x = geometria().x_celula(c), y = geometria().y_celula(r);
      int e = tabuleiro->aberto(c, r);
      bool sob = c == coluna && r == linha;
      bool pista = c == pista_coluna && r == pista_linha && e != BLOCO_ABERTO;
      if (pista) {  // the hint's cell glows yellow at full light until it is dropped
        rec.nivel = 100;
        rec.tipo = 1;
      }
      if (e == BLOCO_FECHADO) {
        if (sob) {
          rec.nivel = 100;
          rec.dirty = 1;
        } else if (rec.dirty) {
          poe(bloco, x, y, b, b);
          rec.dirty = 0;
        }
        if (rec.nivel > -10) {
          if (rec.tipo == 0) {
            poe_aceso(bloco, x, y, rec.nivel);
          } else if (rec.tipo == 1) {
            blender_amarelo();
            poe_aceso(bloco, x, y, rec.nivel);
            blender_vermelho();
          }
          rec.nivel -= 10;
        }
      } else if (e == BLOCO_PROTEGIDO) {
        if (sob) {
          rec.nivel = 100;
        } else if (rec.dirty) {
          poe(bandeira, x, y, b, b);
          rec.dirty = 0;
        }
        if (rec.nivel > -10) {  // down to level 0: the plain flag, no trace left
          if (pista) blender_amarelo();
          poe_aceso(bandeira, x, y, rec.nivel);
          if (pista) blender_vermelho();
          rec.nivel -= 10;
        }
        continue;
      } else if (rec.tipo == TIPO_CURSOR_ABERTA || (sob && acende_aberta)) {
        // The cursor's glow on an uncovered cell, from the cell's own picture
        // down to level 0 (plain) once the cursor has gone, then left alone.
        if (sob && acende_aberta) rec.nivel = 100;
        rec.tipo = TIPO_CURSOR_ABERTA;
        BITMAP *base = imagem_base(c, r, e);
        if (base != NULL) poe_aceso(base, x, y, rec.nivel);
        rec.dirty = base == NULL;
        rec.nivel -= 10;
        if (rec.nivel < 0) rec.tipo = 0;
        continue;
      } else if (rec.dirty && clicou) {
        BITMAP *base = imagem_base(c, r, e);
        if (base != NULL) {
          poe(base, x, y, b, b);
          rec.dirty = 0;
          continue;
        }
      }
      // Tail: a finished effect returns to red; under the mouse, a yellow flash
      // turns red once the neighbouring record's flash is over.
      if (rec.nivel == 0) rec.tipo = 0;
      if (sob) {
        const animacao *viz = r + 1 < lins ? &anim(c, r + 1) : r >= 1 ? &anim(c, r - 1) : NULL;
        if (viz != NULL && viz->nivel == 0) rec.tipo = 0;
      }
    }
  }
}

// ---- frame and panel ----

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
  for (int i = 0; i < 2; i++) {
    if (anim_botoes[i].nivel > 0)
      anim_botoes[i].nivel -= 10;
    else
      anim_botoes[i].tipo = 0;
  }
  BITMAP *botoes[2] = {img(IMG_BOTAO_GO), img(IMG_BOTAO_OPTIONS)};
  const zona areas[2] = {NOVO_JOGO, OPCOES};
  for (int i = 0; i < 2; i++) {
    // At level 0 either blender gives back the picture itself, which
    // `desenha_gui` has just copied there: the draw would change no pixel.
    if (anim_botoes[i].nivel == 0) continue;
    if (anim_botoes[i].tipo == 0) {
      blender_brilho();
      poe_aceso(botoes[i], areas[i].x, areas[i].y, anim_botoes[i].nivel);
    } else if (anim_botoes[i].tipo == 1) {
      blender_premido();
      poe_aceso(botoes[i], areas[i].x, areas[i].y, anim_botoes[i].nivel);
    }
  }
  if (botao != 1 && botao != 2) return;
  animacao &rec = anim_botoes[botao - 1];
  if (clicou) {
    rec.nivel = 100;
    rec.tipo = 1;
    blender_premido();
    poe_aceso(botoes[botao - 1], areas[botao - 1].x, areas[botao - 1].y, 100);
  } else if (rec.tipo == 0) {
    rec.nivel = 100;
  }
}

// The number of counter `k` (0 flags, 1 cells) in normal, medium or small
// digits by its length, its last digit ending where a normal digit at the
// anchor would.
void motor_grafico::desenha_numero(int k, int v) {
  const int X = CONTADORES[k].ancora_x, IX = CONTADORES[k].sinal_x, Y = CONTADOR_Y;
  BITMAP *bn = img(IMG_NUM_BLANK), *bm = img(IMG_NUM_BLANK_M), *sinal = img(IMG_ICONE_X);
  if (v > 999) v = 999;
  if (v < 0) v = 0;
  int u = v % 10, t = (v / 10) % 10, d = (v / 100) % 10;
  if (v / 10 == 0) {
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
    desenha_numero(k, v);
  }
}

// The clock reads as the time text of a high-score line, one picture a
// character: the eight places of its row hold "MM:SS:CC".
void motor_grafico::actualiza_relogio(int t) {
  char texto[9];
  texto_relogio(t, texto);
  for (int i = 0; i < 8; i++) {
    int c = texto[i];
    poe(imagens[c == ':' ? IMG_DIGITO_SEP : IMG_DIGITO_0 + (c - '0')], RELOGIO_X[i], RELOGIO_Y);
  }
}

void motor_grafico::set_pista(int coluna, int linha) {
  pista_coluna = coluna;
  pista_linha = linha;
}

void motor_grafico::desenha_aviso(id_imagem aviso) {
  poe(img(aviso), RELOGIO.x, RELOGIO.y, RELOGIO.w, RELOGIO.h);
}

// ---- options menu and high-score screens ----

void motor_grafico::desenha_menu_opcoes(int botao) {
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
  for (int i = 2; i <= 3; i++) {
    if (anim_botoes[i].nivel > 0)
      anim_botoes[i].nivel -= 10;
    else
      anim_botoes[i].tipo = 0;
  }
  draw_lit_sprite(buffer, op_botao_regressar_anim, OP_VOLTAR.x, OP_VOLTAR.y, anim_botoes[2].nivel);
  draw_lit_sprite(buffer, op_botao_ver_score, OP_RECORDES.x, OP_RECORDES.y, anim_botoes[3].nivel);
  if (botao == 1) anim_botoes[2].nivel = 100;
  if (botao == 2) anim_botoes[3].nivel = 100;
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
  FONT *fonte = static_cast<FONT *>(data_file[0].dat);
  int cor = makecol(83, 139, 45);
  for (int i = 0; i < 3; i++) {
    char letra[2] = {iniciais[i], '\0'};
    textout_ex(buffer, fonte, letra, menos_metade(cx + INICIAIS_X[i], w),
               menos_metade(cy + INICIAIS_Y, h), cor, -1);
  }
  marca(esq, topo, w, h);
}

void motor_grafico::aviso_iniciais(const char *texto) {
  int w = img(IMG_HS_INICIAIS)->w, h = img(IMG_HS_INICIAIS)->h;
  int esq = menos_metade(buffer->w / 2, w), topo = menos_metade(buffer->h / 2, h);
  FONT *fonte = static_cast<FONT *>(data_file[0].dat);
  int th = text_height(fonte);
  // The last line is cleared with the dialogue's own shading (its first column
  // inside the border holds no text), from the border up by the font's height.
  for (int y = h - 1 - th; y < h - 1; y++)
    hline(buffer, esq + 1, topo + y, esq + w - 2, getpixel(img(IMG_HS_INICIAIS), 1, y));
  textout_ex(buffer, fonte, texto, esq + (w - text_length(fonte, texto)) / 2, topo + h - th,
             makecol(190, 30, 30), -1);
  marca(esq, topo, w, h);
}

void motor_grafico::show_high_scores(const linha_hs *linhas, tabela_pontuacoes t) {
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
    textprintf_ex(buffer, font, TABELA_X, TABELA_Y + TABELA_PASSO * i,
                  makecol(50 + 10 * i, 160 - 8 * i, 50), -1, "%s.....%c....%c.....%s", c.iniciais,
                  '0' + c.dificuldade, '0' + c.tamanho_mapa, c.tempo);
  }
}
