#include "motor_grafico.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "mapa_jogo.h"
#include "pastas.h"
#include "sgif.h"

DATAFILE *data_file = NULL;
BITMAP *op_botao_regressar_anim = NULL;
BITMAP *op_botao_ver_score = NULL;

namespace {

const char *const FICHEIRO_FONTE = "vorel\\doom_font.dat";

// Blender colours of the effects.
void blender_vermelho() { set_add_blender(255, 10, 10, 0); }
void blender_amarelo() { set_add_blender(100, 100, 10, 0); }
void blender_brilho() { set_add_blender(100, 100, 100, 0); }
void blender_premido() { set_difference_blender(0, 60, 170, 0); }

// A path of the asset table made absolute from the data folder (pastas.h), with
// the platform's separators.
std::string caminho_completo(const std::string &relativo) {
  char caminho[1024];
  fix_filename_path(caminho, caminho_dados(relativo).c_str(), sizeof caminho);
  return caminho;
}

std::string legivel(std::string relativo) {
  for (char &c : relativo)
    if (c == '\\') c = '/';
  return relativo;
}

void diz_falta(const char *o_que, const std::string &relativo) {
  fprintf(stderr, "brastavel: cannot load the %s %s (looked for %s)\n", o_que,
          legivel(relativo).c_str(), caminho_completo(relativo).c_str());
}

void troca(BITMAP *&campo, BITMAP *novo) {
  if (campo != NULL) destroy_bitmap(campo);
  campo = novo;
}

// A new bitmap holding the w x h part of `origem` whose corner is (x, y).
BITMAP *recorta(BITMAP *origem, int x, int y, int w, int h) {
  BITMAP *b = create_bitmap(w, h);
  clear_to_color(b, bitmap_mask_color(b));
  blit(origem, b, x, y, 0, 0, w, h);
  return b;
}

}  // namespace

struct motor_grafico::entrada_grafico {
  std::string caminho;  // as written in the asset table, with backslashes
  bool gif;
  BITMAP **campo;
};

// The asset table, in load order: the fixed rows, the counter digits
// interleaved (normal, medium, small for each digit), the blanks and the frame,
// then the clock digits and their separator.
void motor_grafico::tabela_graficos(std::vector<entrada_grafico> &t) {
  const char *B = "vorel\\blocos\\", *G = "vorel\\gui\\", *I = "vorel\\gui\\icones\\",
             *N = "vorel\\gui\\numeros\\";
  auto bmp = [&t](std::string p, BITMAP **c) { t.push_back({p, false, c}); };
  auto gif = [&t](std::string p, BITMAP **c) { t.push_back({p, true, c}); };
  bmp(std::string(B) + "bloco.bmp", &img_bloco);
  bmp(std::string(B) + "bloco_c.bmp", &img_bloco_c);
  bmp(std::string(B) + "bomba.bmp", &img_bomba);
  bmp(std::string(B) + "flag.bmp", &img_flag);
  const char *numeros[8] = {"um", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito"};
  BITMAP **campos_num[8] = {&img_um,    &img_dois, &img_tres, &img_quatro,
                            &img_cinco, &img_seis, &img_sete, &img_oito};
  for (int i = 0; i < 8; i++) bmp(std::string(B) + numeros[i] + ".bmp", campos_num[i]);
  gif(std::string(G) + "botao_go.gif", &img_botao_go);
  gif(std::string(G) + "botao_options.gif", &img_botao_options);
  gif(std::string(G) + "relogio_fundo.gif", &img_relogio_fundo);
  gif(std::string(I) + "icone_bandeira.gif", &img_icone_bandeira);
  gif(std::string(I) + "icone_blocos.gif", &img_icone_blocos);
  gif(std::string(I) + "icone_x.gif", &img_icone_x);
  gif(std::string(G) + "options_bg_pt.gif", &img_options_bg_pt);
  gif(std::string(G) + "options_bg_en.gif", &img_options_bg_en);
  gif(std::string(I) + "icone_seta_opcoes.gif", &img_seta_opcoes);
  gif(std::string(I) + "port_flag.gif", &img_port_flag);
  gif(std::string(I) + "brit_flag.gif", &img_brit_flag);
  gif(std::string(I) + "kestrovane_icon.gif", &img_logo);
  gif(std::string(G) + "version_num.gif", &img_version_num);
  gif(std::string(G) + "high_scores_inserir_iniciais.gif", &img_hs_iniciais);
  gif(std::string(G) + "high_scores_back.gif", &img_hs_fundo);
  for (int d = 0; d < 10; d++) {
    std::string n = std::string(N) + "num_" + std::to_string(d);
    bmp(n + ".bmp", &img_num[d]);
    bmp(n + "_m.bmp", &img_num_m[d]);
    bmp(n + "_s.bmp", &img_num_s[d]);
  }
  bmp(std::string(N) + "num_blank.bmp", &img_num_blank);
  bmp(std::string(N) + "num_blank_m.bmp", &img_num_blank_m);
  bmp(std::string(N) + "num_blank_s.bmp", &img_num_blank_s);
  gif(std::string(G) + "moldura_sup_esq.gif", &img_moldura_sup_esq);
  gif(std::string(G) + "moldura_sup_dir.gif", &img_moldura_sup_dir);
  gif(std::string(G) + "moldura_inf_esq.gif", &img_moldura_inf_esq);
  gif(std::string(G) + "moldura_inf_dir.gif", &img_moldura_inf_dir);
  gif(std::string(G) + "moldura_vertical.gif", &img_moldura_vertical);
  gif(std::string(G) + "moldura_horizontal.gif", &img_moldura_horizontal);
  for (int d = 0; d < 10; d++)
    gif("vorel\\digitos\\v1-" + std::to_string(d) + ".gif", &img_digitos[d]);
  gif("vorel\\digitos\\v1-sep.gif", &img_digitos[10]);
}

static BITMAP *le_imagem(const std::string &relativo, bool e_gif) {
  std::string c = caminho_completo(relativo);
  return e_gif ? load_gif(c.c_str(), NULL) : load_bmp(c.c_str(), NULL);
}

// Loads every picture and the font once and throws them away, so that a missing
// file is reported before any window opens. The kept copies are loaded again
// after the video mode is set, which fixes the 16-bit pixel format they take.
bool motor_grafico::todos_carregam(const std::vector<entrada_grafico> &tabela) {
  for (const entrada_grafico &e : tabela) {
    BITMAP *b = le_imagem(e.caminho, e.gif);
    if (b == NULL) {
      diz_falta("picture", e.caminho);
      return false;
    }
    destroy_bitmap(b);
  }
  DATAFILE *d = load_datafile(caminho_completo(FICHEIRO_FONTE).c_str());
  if (d == NULL) {
    diz_falta("font datafile", FICHEIRO_FONTE);
    return false;
  }
  unload_datafile(d);
  return true;
}

bool motor_grafico::carrega_graficos() {
  std::vector<entrada_grafico> tabela;
  tabela_graficos(tabela);
  for (const entrada_grafico &e : tabela) {
    troca(*e.campo, le_imagem(e.caminho, e.gif));
    if (*e.campo == NULL) {
      diz_falta("picture", e.caminho);
      return false;
    }
  }
  troca(op_botao_regressar_anim, recorta(img_options_bg_en, 9, 193, 221, 27));
  troca(op_botao_ver_score, recorta(img_options_bg_en, 9, 169, 221, 20));
  return true;
}

// The window is as high as the panel or the framed board, whichever is higher.
int motor_grafico::altura_do_tabuleiro() const {
  int altura_blocos = tabuleiro->get_n_linhas() * tam_bloco + 2 * tam_moldura;
  return tamanho > altura_blocos ? tamanho : altura_blocos;
}

int motor_grafico::get_largura_janela() const {
  return tamanho + 2 * tam_moldura + tabuleiro->get_n_colunas() * tam_bloco;
}

bool motor_grafico::inicializa(mapa_jogo *t) { return prepara(t, true); }

bool motor_grafico::inicializa_em_memoria(mapa_jogo *t) { return prepara(t, false); }

bool motor_grafico::prepara(mapa_jogo *t, bool janela) {
  set_color_depth(16);
  tabuleiro = t;
  tamanho = t->get_tamanho();
  tam_bloco = t->get_tam_bloco();
  tam_moldura = t->get_tam_moldura();
  altura_janela = altura_do_tabuleiro();
  set_color_conversion(COLORCONV_TOTAL);

  std::vector<entrada_grafico> tabela;
  tabela_graficos(tabela);
  if (!todos_carregam(tabela)) return false;

  com_janela = janela;
  janela_aberta = false;
  if (com_janela && !abre_janela()) return false;
  center_window();
  if (com_janela) poe_icone_janela();
  cria_buffer();
  cria_tabela_blocos();
  n_botoes = 4;
  n_contadores = 2;
  for (animacao &a : anim_botoes) a = {0, 0, 0};
  for (animacao &a : anim_contadores) a = {0, 0, 0};
  bool ok = carrega_graficos();
  if (ok) {
    if (data_file != NULL) unload_datafile(data_file);
    data_file = load_datafile(caminho_completo(FICHEIRO_FONTE).c_str());
    if (data_file == NULL) diz_falta("font datafile", FICHEIRO_FONTE);
    ok = data_file != NULL;
  }
  if (!ok) {
    if (janela_aberta) set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    janela_aberta = false;
    return false;
  }
  cria_tiras_moldura();
  desenha_gui();
  return true;
}

bool motor_grafico::abre_janela() {
  int w = get_largura_janela();
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, altura_janela, 0, 0) != 0) {
    fprintf(stderr, "brastavel: cannot open a %d x %d window in 16-bit colour: %s\n", w,
            altura_janela, allegro_error);
    return false;
  }
  janela_aberta = true;
  return true;
}

void motor_grafico::cria_buffer() {
  int w = get_largura_janela();
  troca(buffer, create_bitmap(w, altura_janela));
  troca(mostrado, create_bitmap(w, altura_janela));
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

// The four frame edges repeat one column (top, bottom) or one row (left, right)
// of their picture; the strips hold that repetition for the current board so a
// frame costs a handful of copies.
void motor_grafico::cria_tiras_moldura() {
  int f = tam_moldura;
  int largura = tabuleiro->get_n_colunas() * tam_bloco;
  int altura = tabuleiro->get_n_linhas() * tam_bloco;
  troca(tira_horizontal, create_bitmap(largura, f));
  troca(tira_vertical, create_bitmap(f, altura));
  for (int x = 0; x < largura; x++) blit(img_moldura_horizontal, tira_horizontal, 0, 0, x, 0, 1, f);
  for (int y = 0; y < altura; y++) blit(img_moldura_vertical, tira_vertical, 0, 0, 0, y, f, 1);
}

void motor_grafico::redimensiona_janela() {
  altura_janela = altura_do_tabuleiro();
  if (com_janela && set_gfx_mode(GFX_AUTODETECT_WINDOWED, get_largura_janela(), altura_janela,
                                 0, 0) != 0) {
    // The previous mode is gone with a failed switch; nothing sensible remains.
    fprintf(stderr, "brastavel: cannot resize the window to %d x %d: %s\n",
            get_largura_janela(), altura_janela, allegro_error);
    exit(1);
  }
  cria_buffer();
  cria_tabela_blocos();
  cria_tiras_moldura();
  center_window();
  desenha_gui();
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
// grows the box (x0, y0)-(x1, y1) to hold it when it does.
static bool difere(BITMAP *a, BITMAP *b, int x, int y, int w, int h, int &x0, int &y0, int &x1,
                   int &y1) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > a->w) w = a->w - x;
  if (y + h > a->h) h = a->h - y;
  if (w <= 0 || h <= 0) return false;
  int bpp = (bitmap_color_depth(a) + 7) / 8;
  for (int j = y; j < y + h; j++) {
    if (memcmp(a->line[j] + x * bpp, b->line[j] + x * bpp, static_cast<size_t>(w) * bpp) != 0) {
      if (x < x0) x0 = x;
      if (y < y0) y0 = y;
      if (x + w > x1) x1 = x + w;
      if (y + h > y1) y1 = y + h;
      return true;
    }
  }
  return false;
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
  if (janela_aberta) blit(buffer, screen, x0, y0, x0, y0, x1 - x0, y1 - y0);
  blit(buffer, mostrado, x0, y0, x0, y0, x1 - x0, y1 - y0);
  mostrado_valido = true;
  return true;
}

void motor_grafico::desenha() {
  show_mouse(buffer);
  // Where the pointer is drawn now and where it was: both may have changed.
  rectangulo rato = {0, 0, 0, 0};
  if (mouse_sprite != NULL)
    rato = {mouse_x - mouse_x_focus, mouse_y - mouse_y_focus, mouse_sprite->w, mouse_sprite->h};
  marca(rato.x, rato.y, rato.w, rato.h);
  marca(rato_anterior.x, rato_anterior.y, rato_anterior.w, rato_anterior.h);
  rato_anterior = rato;
  if (copia_alterado()) copias++;
  show_mouse(NULL);
}

void motor_grafico::liberta_mem_gui() {
  std::vector<animacao>().swap(anim_blocos);
  colunas_tabela = linhas_tabela = 0;
  if (data_file != NULL) unload_datafile(data_file);
  data_file = NULL;
}

void motor_grafico::imprime(int x, int y, int n, const char *texto) {
  (void)n;
  textprintf_ex(buffer, font, x, y, makecol(0, 150, 0), -1, "%s", texto);
  marca_tudo();
}

// ---- board ----

BITMAP *motor_grafico::imagem_base(int estado, int valor) const {
  if (estado == BLOCO_FECHADO) return img_bloco;
  if (estado == BLOCO_PROTEGIDO) return img_flag;
  BITMAP *const numeros[8] = {img_um,    img_dois, img_tres, img_quatro,
                              img_cinco, img_seis, img_sete, img_oito};
  if (valor == BOMBA) return img_bomba;
  if (valor == 0) return img_bloco_c;
  if (valor >= 1 && valor <= 8) return numeros[valor - 1];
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

bool motor_grafico::acabei_animar() { return true; }

void motor_grafico::desenha_mapa(int coluna, int linha, bool clicou) {
  blender_vermelho();
  if (clicou) blocos_todos_dirty();
  int cols = tabuleiro->get_n_colunas(), lins = tabuleiro->get_n_linhas();
  if (cols > colunas_tabela) cols = colunas_tabela;
  if (lins > linhas_tabela) lins = linhas_tabela;
  int b = tam_bloco;
  for (int r = 0; r < lins; r++) {
    for (int c = 0; c < cols; c++) {
      animacao &rec = anim(c, r);
      int x = tamanho + tam_moldura + c * b, y = tam_moldura + r * b;
      int e = tabuleiro->aberto(c, r);
      bool sob = c == coluna && r == linha;
      if (e == BLOCO_FECHADO) {
        if (sob) {
          rec.nivel = 100;
          rec.dirty = 1;
        } else if (rec.dirty) {
          poe(img_bloco, x, y, b, b);
          rec.dirty = 0;
        }
        if (rec.nivel > -10) {
          if (rec.tipo == 0) {
            poe_aceso(img_bloco, x, y, rec.nivel);
          } else if (rec.tipo == 1) {
            blender_amarelo();
            poe_aceso(img_bloco, x, y, rec.nivel);
            blender_vermelho();
          }
          rec.nivel -= 10;
        }
      } else if (e == BLOCO_PROTEGIDO) {
        if (sob) {
          rec.nivel = 100;
        } else if (rec.dirty) {
          poe(img_flag, x, y, b, b);
          rec.dirty = 0;
        }
        if (rec.nivel > 0) {
          poe_aceso(img_flag, x, y, rec.nivel);
          rec.nivel -= 10;
        }
        continue;
      } else if (rec.dirty && clicou) {
        BITMAP *base = imagem_base(e, tabuleiro->valor_bloco(c, r));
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
  int w = buffer->w, h = buffer->h, vw = img_version_num->w, vh = img_version_num->h;
  rectfill(buffer, w - vw - 3, h - vh - 3, w + vw - 3, h + vh - 3, cor_fundo);
  marca(w - vw - 3, h - vh - 3, 2 * vw + 1, 2 * vh + 1);
  poe(img_botao_go, 4, 4, 232, 57);
  poe(img_botao_options, 4, 61, 232, 25);
  desenha_moldura();
  poe(img_relogio_fundo, 4, 93, 232, 67);
  poe(img_icone_bandeira, 4, 167, 117, 69);
  poe(img_icone_blocos, 120, 167, 116, 69);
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
  blit(img_moldura_sup_esq, buffer, 0, 0, p, 0, f, f);
  blit(img_moldura_sup_dir, buffer, 0, 0, x2, 0, f, f);
  blit(img_moldura_inf_esq, buffer, 0, 0, p, y2, f, f);
  blit(img_moldura_inf_dir, buffer, 0, 0, x2, y2, f, f);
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
  BITMAP *imagens[2] = {img_botao_go, img_botao_options};
  const int ys[2] = {4, 61};
  for (int i = 0; i < 2; i++) {
    // At level 0 either blender gives back the picture itself, which
    // `desenha_gui` has just copied there: the draw would change no pixel.
    if (anim_botoes[i].nivel == 0) continue;
    if (anim_botoes[i].tipo == 0) {
      blender_brilho();
      poe_aceso(imagens[i], 4, ys[i], anim_botoes[i].nivel);
    } else if (anim_botoes[i].tipo == 1) {
      blender_premido();
      poe_aceso(imagens[i], 4, ys[i], anim_botoes[i].nivel);
    }
  }
  if (botao != 1 && botao != 2) return;
  animacao &rec = anim_botoes[botao - 1];
  if (clicou) {
    rec.nivel = 100;
    rec.tipo = 1;
    blender_premido();
    poe_aceso(imagens[botao - 1], 4, ys[botao - 1], 100);
  } else if (rec.tipo == 0) {
    rec.nivel = 100;
  }
}

// The number of counter `k` (0 flags, 1 cells) in normal, medium or small
// digits by its length, its last digit ending where a normal digit at the
// anchor would.
void motor_grafico::desenha_numero(int k, int v) {
  const int X = k == 0 ? 87 : 202, IX = k == 0 ? 57 : 173, Y = 185;
  BITMAP *bn = img_num_blank, *bm = img_num_blank_m;
  if (v > 999) v = 999;
  if (v < 0) v = 0;
  int u = v % 10, t = (v / 10) % 10, d = (v / 100) % 10;
  if (v / 10 == 0) {
    poe(bn, X - bn->w, Y);
    poe(bn, X, Y);
    poe(img_icone_x, IX, 199);
    poe(img_num[v], X, Y);
  } else if (v / 100 == 0) {
    BITMAP *mt = img_num_m[t], *mu = img_num_m[u];
    int dw = img_num[u]->w - mu->w, y = Y + (img_num[u]->h - mu->h) / 2;
    poe(bm, X + dw - img_num_m[0]->w - mt->w, y);
    if (k == 0)
      poe(bn, X - bn->w, Y);
    else
      poe(bm, X + dw - bm->w, y);
    poe(bn, X, Y);
    poe(img_icone_x, IX, 199);
    poe(mt, X + dw - mt->w, y);
    poe(mu, X + dw, y);
  } else {
    BITMAP *sd = img_num_s[d], *st = img_num_s[t], *su = img_num_s[u];
    int dw = img_num[u]->w - su->w, y = Y + (img_num[u]->h - su->h) / 2;
    poe(bn, X - sd->w - st->w, Y);
    poe(bm, X - bm->w, Y);
    poe(bn, X, Y);
    poe(img_icone_x, IX, 199);
    poe(sd, X + dw - sd->w - st->w, y);
    poe(st, X + dw - st->w, y);
    poe(su, X + dw, y);
  }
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

void motor_grafico::actualiza_relogio(int t) {
  if (t < 0) t = 0;  // a digit index must never go negative
  const int xs[8] = {20, 51, 82, 88, 119, 150, 156, 187};
  const int digitos[8] = {(t / 600000) % 10, (t / 60000) % 10, 10, (t / 10000) % 6,
                          (t / 1000) % 10,   10,               (t / 100) % 10, (t / 10) % 10};
  for (int i = 0; i < 8; i++) {
    BITMAP *img = img_digitos[digitos[i]];
    poe(img, xs[i], 100);
  }
}

// ---- options menu and high-score screens ----

void motor_grafico::desenha_menu_opcoes(int botao) {
  clear_to_color(buffer, cor_fundo);
  blit(img_options_bg_en, buffer, 0, 0, 0, 0, img_options_bg_en->w, img_options_bg_en->h);
  blit(img_version_num, buffer, 0, 0, buffer->w - img_version_num->w - 3,
       buffer->h - img_version_num->h - 3, img_version_num->w, img_version_num->h);
  int sh = img_seta_opcoes->h;
  rectfill(buffer, 0, 91, tamanho, 91 + sh, cor_fundo);
  rectfill(buffer, 0, 144, tamanho, 144 + sh, cor_fundo);
  blit(img_seta_opcoes, buffer, 0, 0, 19 + 50 * tabuleiro->get_dificuldade(), 91,
       img_seta_opcoes->w, sh);
  blit(img_seta_opcoes, buffer, 0, 0, 19 + 50 * tabuleiro->get_tamanho_mapa(), 144,
       img_seta_opcoes->w, sh);
  blender_brilho();
  for (int i = 2; i <= 3; i++) {
    if (anim_botoes[i].nivel > 0)
      anim_botoes[i].nivel -= 10;
    else
      anim_botoes[i].tipo = 0;
  }
  draw_lit_sprite(buffer, op_botao_regressar_anim, 9, 193, anim_botoes[2].nivel);
  draw_lit_sprite(buffer, op_botao_ver_score, 9, 169, anim_botoes[3].nivel);
  if (botao == 1) anim_botoes[2].nivel = 100;
  if (botao == 2) anim_botoes[3].nivel = 100;
  // The menu repaints everything; the compare still spares unchanged frames.
  marca(0, 0, buffer->w, buffer->h);
}

// a - b / 2 with the half kept, then truncated toward zero.
static int menos_metade(int a, int b) { return static_cast<int>(a - b / 2.0); }

void motor_grafico::high_score_menu(const char *iniciais) {
  int cx = buffer->w / 2, cy = buffer->h / 2;
  int w = img_hs_iniciais->w, h = img_hs_iniciais->h;
  int esq = menos_metade(cx, w), topo = menos_metade(cy, h);
  blit(img_hs_iniciais, buffer, 0, 0, esq, topo, w, h);
  FONT *fonte = static_cast<FONT *>(data_file[0].dat);
  int cor = makecol(83, 139, 45);
  const int deslocamentos[3] = {73, 111, 148};
  for (int i = 0; i < 3; i++) {
    char letra[2] = {iniciais[i], '\0'};
    textout_ex(buffer, fonte, letra, menos_metade(cx + deslocamentos[i], w),
               menos_metade(cy + 75, h), cor, -1);
  }
  marca(esq, topo, w, h);
}

void motor_grafico::aviso_iniciais(const char *texto) {
  int w = img_hs_iniciais->w, h = img_hs_iniciais->h;
  int esq = menos_metade(buffer->w / 2, w), topo = menos_metade(buffer->h / 2, h);
  FONT *fonte = static_cast<FONT *>(data_file[0].dat);
  int th = text_height(fonte);
  // The last line is cleared with the dialogue's own shading (its first column
  // inside the border holds no text), from the border up by the font's height.
  for (int y = h - 1 - th; y < h - 1; y++)
    hline(buffer, esq + 1, topo + y, esq + w - 2, getpixel(img_hs_iniciais, 1, y));
  textout_ex(buffer, fonte, texto, esq + (w - text_length(fonte, texto)) / 2, topo + h - th,
             makecol(190, 30, 30), -1);
  marca(esq, topo, w, h);
}

// The first 16 characters of a table line, up to its end of line, padded with
// spaces: the row text reads fixed positions, whatever the file held.
static std::string linha_de_16(const linha_hs &linha) {
  std::string s = linha.substr(0, linha.find('\n'));
  s.resize(16, ' ');
  return s;
}

void motor_grafico::show_high_scores(const linha_hs *linhas) {
  blit(img_hs_fundo, buffer, 0, 0, 0, 0, img_hs_fundo->w, img_hs_fundo->h);
  marca(0, 0, img_hs_fundo->w, img_hs_fundo->h);
  if (linhas == NULL) return;
  textout_ex(buffer, font, "NAME   DIF  SIZE       TIME", 10, 40, makecol(135, 99, 31), -1);
  for (int i = 0; i < 15; i++) {
    if (linhas[i].empty()) continue;
    std::string l = linha_de_16(linhas[i]);
    textprintf_ex(buffer, font, 10, 52 + 11 * i, makecol(50 + 10 * i, 160 - 8 * i, 50), -1,
                  "%s.....%c....%c.....%s", l.substr(0, 3).c_str(), l[4], l[6],
                  l.substr(8, 8).c_str());
  }
}
