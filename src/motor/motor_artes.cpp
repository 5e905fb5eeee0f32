// SPDX-License-Identifier: MIT
// The engine's artwork: every picture of the manifest and the font read and
// checked once, before the window exists, and converted once to the window's
// pixel format after it opens; the stand-ins of pictures a set lacks; the cell
// and frame pictures at the settings' sizes.
#include "motor_grafico.h"

#include <errno.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "escala.h"
#include "ficheiros.h"
#include "mapa_jogo.h"
#include "motor_interno.h"
#include "idioma.h"
#include "notas.h"
#include "reamostra.h"
#include "sgif.h"

using namespace disposicao;
using namespace recursos;

namespace {

// A path of the asset table made absolute from the data folder (ficheiros.h), with
// the platform's separators.
std::string caminho_completo(const std::string &relativo) {
  char caminho[1024];
  fix_filename_path(caminho, caminho_dados(relativo).c_str(), sizeof caminho);
  return caminho;
}

// `formato` names what is missing: a picture or the font.
void diz_falta(const char *formato, const std::string &relativo, const char *porque) {
  notas::diz(notas::FATAL, _("THE GAME CANNOT START:"), _("ITS PICTURES ARE DAMAGED"), formato,
             relativo.c_str(), porque, caminho_completo(relativo).c_str());
}

// A new bitmap holding the part of `origem` under the rectangle `r`.
BITMAP *recorta(BITMAP *origem, const zona &r) {
  BITMAP *b = create_bitmap(r.w, r.h);
  clear_to_color(b, bitmap_mask_color(b));
  blit(origem, b, r.x, r.y, 0, 0, r.w, r.h);
  return b;
}

bool le_bytes(const std::string &caminho, std::string &dados) {
  FILE *f = fopen(caminho.c_str(), "rb");
  if (f == NULL) return false;
  char bloco[8192];
  dados.clear();
  for (size_t n; (n = fread(bloco, 1, sizeof bloco, f)) > 0;) dados.append(bloco, n);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

unsigned byte_em(const std::string &d, size_t i) { return static_cast<unsigned char>(d[i]); }
unsigned long le32(const std::string &d, size_t i) {
  return byte_em(d, i) | byte_em(d, i + 1) << 8 | byte_em(d, i + 2) << 16 |
         static_cast<unsigned long>(byte_em(d, i + 3)) << 24;
}
unsigned long be32(const std::string &d, size_t i) {
  return static_cast<unsigned long>(byte_em(d, i)) << 24 | byte_em(d, i + 1) << 16 |
         byte_em(d, i + 2) << 8 | byte_em(d, i + 3);
}

// Why a BMP file cannot be a whole picture, or NULL. The loader reads what a
// short file has and leaves the rest of the bitmap as it finds it, so the
// pixel rows the header promises must all be in the file.
const char *bmp_danificado(const std::string &d) {
  const size_t CABECALHO = 54;
  if (d.size() < CABECALHO || d[0] != 'B' || d[1] != 'M') return "not a BMP file";
  long w = static_cast<int32_t>(le32(d, 18)), h = static_cast<int32_t>(le32(d, 22));
  unsigned long bits = byte_em(d, 28) | byte_em(d, 29) << 8, compressao = le32(d, 30);
  if (w <= 0 || h == 0 || bits == 0) return "no picture in it";
  if (compressao != 0) return NULL;  // run-length rows have no fixed size
  unsigned long linha = (static_cast<unsigned long>(w) * bits + 31) / 32 * 4;
  unsigned long fim = le32(d, 10) + linha * static_cast<unsigned long>(h < 0 ? -h : h);
  return fim > d.size() ? "cut short" : NULL;
}

// Why a datafile cannot be loaded whole, or NULL. The library trusts the
// sizes its objects declare; a short file gives a font whose glyphs run past
// what was read. Only the unpacked form is walked (the packed one is checked
// by the library's own decompression).
const char *datafile_danificado(const std::string &d) {
  if (d.size() >= 4 && d.compare(0, 4, "slh!") == 0) return NULL;
  if (d.size() < 12 || d.compare(0, 8, "slh.ALL.") != 0) return "not an Allegro datafile";
  unsigned long objectos = be32(d, 8);
  size_t p = 12, n = d.size();
  for (unsigned long i = 0; i < objectos; i++) {
    while (p + 12 <= n && d.compare(p, 4, "prop") == 0) p += 12 + be32(d, p + 8);
    if (p + 12 > n) return "cut short";
    p += 12 + be32(d, p + 4);  // type, stored size, size once read, the bytes
    if (p > n) return "cut short";
  }
  return objectos == 0 ? "no object in it" : NULL;
}

// The size of the picture a whole stream holds, read from its header before
// any pixel is decoded: a BMP's header, a GIF's first image of non-zero size
// (the one the loader gives). False when the header does not say.
bool tamanho_declarado(const std::string &d, bool gif, long &w, long &h) {
  if (!gif) {
    if (d.size() < 26) return false;
    w = static_cast<int32_t>(le32(d, 18));
    h = static_cast<int32_t>(le32(d, 22));
    if (h < 0) h = -h;
    return true;
  }
  const auto le16 = [&d](size_t i) {
    return static_cast<long>(byte_em(d, i) | byte_em(d, i + 1) << 8);
  };
  // The colour table a packed byte announces, in bytes.
  const auto tabela = [&d](size_t i) {
    return (byte_em(d, i) & 0x80) ? 3u << ((byte_em(d, i) & 7) + 1) : 0u;
  };
  const auto salta_blocos = [&d](size_t p) {
    while (p < d.size() && byte_em(d, p) != 0) p += 1 + byte_em(d, p);
    return p + 1;
  };
  if (d.size() < 13) return false;
  size_t p = 13 + tabela(10);  // signature and screen descriptor, global table
  while (p < d.size()) {
    unsigned bloco = byte_em(d, p);
    if (bloco == 0x21) {  // an extension: its label, then sub-blocks
      p = salta_blocos(p + 2);
    } else if (bloco == 0x2C && p + 10 <= d.size()) {  // an image descriptor
      w = le16(p + 5);
      h = le16(p + 7);
      if (w > 0 && h > 0) return true;
      p = salta_blocos(p + 10 + tabela(p + 9) + 1);  // its table, code size, data
    } else {
      return false;
    }
  }
  return false;
}

std::string relativo_de(const imagem &e) { return std::string(DIRECTORIO) + "/" + e.caminho; }

// A picture larger than the game draws from it: its top-left w x h.
BITMAP *corta(BITMAP *b, int w, int h) {
  if (b->w == w && b->h == h) return b;
  BITMAP *parte = create_bitmap_ex(bitmap_color_depth(b), w, h);
  if (parte != NULL) blit(b, parte, 0, 0, 0, 0, w, h);
  destroy_bitmap(b);
  return parte;
}

// One picture of the manifest read, checked and loaded at the current colour
// depth, cut to the size the game draws from it; NULL (having said why) when it
// is missing, damaged or smaller than that. With `ausente` given, a file that
// is not there only sets it (the caller has a stand-in).
BITMAP *carrega_imagem(const imagem &e, bool *ausente = NULL) {
  std::string relativo = relativo_de(e), dados;
  std::string caminho = caminho_completo(relativo);
  if (!le_bytes(caminho, dados)) {
    int erro = errno;
    if (ausente != NULL && erro == ENOENT) {
      *ausente = true;
      return NULL;
    }
    diz_falta(_("cannot load the picture %s: %s (looked for %s)"), relativo,
              erro == ENOENT ? _("no such file") : strerror(erro));
    return NULL;
  }
  bool gif = relativo.compare(relativo.size() - 4, 4, ".gif") == 0;
  // The decoder gives what a short GIF has, the rest in the transparent
  // colour: the GIF module says whether the stream is whole.
  const char *dano = gif ? gif_damage(dados.data(), dados.size()) : bmp_danificado(dados);
  // Larger than the window's largest scale could show is no picture made for
  // the game, and decoding it could take hundreds of megabytes: refused unread.
  char maior[128];
  long dw = 0, dh = 0;
  if (dano == NULL && tamanho_declarado(dados, gif, dw, dh) &&
      (dw > escala::ESCALA_MAX * static_cast<long>(e.w) ||
       dh > escala::ESCALA_MAX * static_cast<long>(e.h))) {
    snprintf(maior, sizeof maior,
             "%ld x %ld, larger than %d times the %d x %d the game draws from it", dw, dh,
             escala::ESCALA_MAX, e.w, e.h);
    dano = maior;
  }
  BITMAP *b = NULL;
  if (dano == NULL) {
    b = gif ? load_gif_memory_sized(dados.data(), dados.size(), NULL)
            : load_bmp(caminho.c_str(), NULL);
    if (b == NULL) dano = "not a picture the game can read";
  }
  char menor[96];
  if (b != NULL && (b->w < e.w || b->h < e.h)) {
    snprintf(menor, sizeof menor, "%d x %d, smaller than the %d x %d the game draws from it", b->w,
             b->h, e.w, e.h);
    destroy_bitmap(b);
    b = NULL;
    dano = menor;
  }
  if (b != NULL) b = corta(b, e.w, e.h);
  if (b == NULL)
    diz_falta(_("cannot load the picture %s: %s (looked for %s)"), relativo,
              dano != NULL ? dano : _("out of memory"));
  return b;
}

// A copy of `b`, to stand in for a picture the set lacks (every picture of the
// table is converted on its own, so none may be shared).
BITMAP *copia(BITMAP *b) {
  BITMAP *c = create_bitmap_ex(bitmap_color_depth(b), b->w, b->h);
  if (c != NULL) blit(b, c, 0, 0, 0, 0, b->w, b->h);
  return c;
}

// The stand-in the manifest gives for picture `i`, or NULL.
const substituta *substituta_de(int i) {
  for (const substituta &s : SUBSTITUTAS)
    if (s.falta == i) return &s;
  return NULL;
}

// The words of each notice, for a set made before the notices: written on the
// clock's background in their place, in the library's own font.
struct palavras_aviso {
  id_imagem aviso;
  const char *linhas[2];
};
constexpr palavras_aviso PALAVRAS_AVISOS[] = {
    {IMG_AVISO_SEM_PISTA, {"NO SAFE CELL", "A GUESS IS NEEDED"}},
    {IMG_AVISO_QUALQUER, {"FIRST CLICK:", "ANY CELL IS SAFE"}},
    {IMG_AVISO_NAO_CLASSIFICADA, {"HINT USED:", "NOT RANKED"}},
    {IMG_AVISO_SEM_TABULEIRO, {"NO-GUESS FAILED:", "ORDINARY GAME"}},
    {IMG_AVISO_PAUSA, {"PAUSED", "ANY KEY OR CLICK"}},
    {IMG_AVISO_REPETIDO, {"SAME BOARD AGAIN:", "NOT RANKED"}},
    {IMG_AVISO_PERSONALIZADO, {"CUSTOM BOARD:", "NOT RANKED"}},
};

const palavras_aviso *palavras_de(int i) {
  for (const palavras_aviso &p : PALAVRAS_AVISOS)
    if (p.aviso == i) return &p;
  return NULL;
}

// A button picture made w x h: its rows taken at nearest, its first and last
// few columns kept (the button's ends), its middle filled with the column
// after the left end (the plate, clear of a label in the middle).
BITMAP *botao_a_medida(BITMAP *b, int w, int h) {
  BITMAP *r = create_bitmap_ex(bitmap_color_depth(b), w, h);
  if (r == NULL) return NULL;
  const int ponta = std::min({6, w / 2, b->w / 2});
  for (int y = 0; y < h; y++) {
    int ys = y * b->h / h;
    for (int x = 0; x < w; x++) {
      int xs = x < ponta ? x : x >= w - ponta ? b->w - (w - x) : ponta;
      putpixel(r, x, y, getpixel(b, xs, ys));
    }
  }
  return r;
}

// `texto` centred on `b` in the library's font, in a light colour (a button's label).
void rotula(BITMAP *b, const char *texto) {
  textout_centre_ex(b, font, texto, b->w / 2, (b->h - text_height(font)) / 2 + 1,
                    makecol(240, 240, 240), -1);
}

// A button made from `modelo` at area `r` of the dialogue `d` (whose corner is
// at (dx, dy) on the screen), with its label.
void poe_botao(BITMAP *d, int dx, int dy, BITMAP *modelo, const zona &r, const char *rotulo) {
  BITMAP *b = botao_a_medida(modelo, r.w, r.h);
  if (b == NULL) return;
  rotula(b, rotulo);
  blit(b, d, 0, 0, r.x - dx, r.y - dy, r.w, r.h);
  destroy_bitmap(b);
}

// The custom board's dialogue on its plate: its title, the three values'
// names, boxes and - and + buttons, OK and Cancel, at the places the engine
// writes the values and lights the buttons (disposicao.h).
void completa_dialogo_personalizado(BITMAP *d, BITMAP *botao) {
  const zona &z = PERSONALIZADO;
  const int tinta = makecol(40, 36, 32);
  textout_centre_ex(d, font, "CUSTOM BOARD", d->w / 2, 14, tinta, -1);
  hline(d, 8, 28, d->w - 9, tinta);
  const char *const nomes[3] = {"COLUMNS", "ROWS", "MINES"};
  for (int k = 0; k < 3; k++) {
    const zona v = pers_valor(k);
    textout_ex(d, font, nomes[k], 8, v.y - z.y + (v.h - text_height(font)) / 2 + 1, tinta, -1);
    rectfill(d, v.x - z.x, v.y - z.y, v.x1() - z.x, v.y1() - z.y, makecol(250, 248, 240));
    rect(d, v.x - z.x, v.y - z.y, v.x1() - z.x, v.y1() - z.y, tinta);
    poe_botao(d, z.x, z.y, botao, pers_menos(k), "-");
    poe_botao(d, z.x, z.y, botao, pers_mais(k), "+");
  }
  poe_botao(d, z.x, z.y, botao, PERS_OK, "OK");
  poe_botao(d, z.x, z.y, botao, PERS_CANCELAR, "CANCEL");
}

// What is drawn for picture `s.falta`, missing from the set, made from the
// pictures loaded before it; `como` gets how, for the note.
BITMAP *faz_substituta(const substituta &s, BITMAP *const *imagens, std::string &como) {
  const imagem &e = IMAGENS[s.falta];
  BITMAP *usa = imagens[s.usa];
  const std::string nome_usa = relativo_de(IMAGENS[s.usa]);
  BITMAP *b = NULL;
  switch (s.forma) {
    case COPIA:
      b = copia(usa);
      como = nome_usa;
      break;
    case RECORTE:
      b = recorta(usa, zona{s.x, s.y, e.w, e.h});
      como = "a part of " + nome_usa;
      break;
    case BOTAO:
      b = botao_a_medida(usa, e.w, e.h);
      como = nome_usa + " at " + std::to_string(e.w) + " x " + std::to_string(e.h);
      break;
    case MOLDURA:
      b = create_bitmap(e.w, e.h);
      if (b != NULL) {
        clear_to_color(b, bitmap_mask_color(b));
        int cor = getpixel(usa, s.x, s.y);
        rect(b, 0, 0, e.w - 1, e.h - 1, cor);
        rect(b, 1, 1, e.w - 2, e.h - 2, cor);
      }
      como = "a frame in a colour of " + nome_usa;
      break;
    case PLACA:
      b = create_bitmap(e.w, e.h);
      if (b != NULL) {
        clear_to_color(b, getpixel(usa, s.x, s.y));
        rect(b, 0, 0, e.w - 1, e.h - 1, makecol(40, 36, 32));
      }
      como = "a plate in a colour of " + nome_usa;
      break;
  }
  if (b == NULL) return NULL;
  if (const palavras_aviso *p = palavras_de(s.falta)) {
    escreve_aviso(b, 0, 0, b->w, p->linhas[0], p->linhas[1]);
    como += ", its words written on it";
  }
  // A screen on the score table's background: its title rows (above where
  // the table's heading goes) painted over in their corner's colour, its own
  // title written there.
  const char *titulo = s.falta == IMG_ESTATISTICAS_FUNDO ? "STATISTICS"
                       : s.falta == IMG_HS_FUNDO_SP      ? "NO-GUESS SCORES"
                                                         : NULL;
  if (titulo != NULL) {
    rectfill(b, 0, 0, b->w - 1, TABELA_CABECALHO_Y - 5, getpixel(b, 0, 0));
    textout_centre_ex(b, font, titulo, b->w / 2, (TABELA_CABECALHO_Y - 4 - 8) / 2,
                      makecol(40, 36, 32), -1);
    como += ", its title written on it";
  }
  if (s.falta == IMG_BOTAO_ESTATISTICAS) {
    rotula(b, "STATS");
    como += ", its word written on it";
  }
  if (s.falta == IMG_DIALOGO_PERSONALIZADO) {
    completa_dialogo_personalizado(b, imagens[IMG_BOTAO_OPTIONS]);
    como += ", its words, boxes and buttons (from " + relativo_de(IMAGENS[IMG_BOTAO_OPTIONS]) +
            ") drawn on it";
  }
  return b;
}

DATAFILE *carrega_fonte() {
  std::string relativo = std::string(DIRECTORIO) + "/" + FONTE, dados;
  std::string caminho = caminho_completo(relativo);
  if (!le_bytes(caminho, dados)) {
    diz_falta(_("cannot load the font datafile %s: %s (looked for %s)"), relativo,
              _("no such file"));
    return NULL;
  }
  const char *dano = datafile_danificado(dados);
  DATAFILE *d = dano == NULL ? load_datafile(caminho.c_str()) : NULL;
  if (dano == NULL && d == NULL) dano = "not a datafile the game can read";
  if (d != NULL && d[0].type != DAT_FONT) {
    unload_datafile(d);
    d = NULL;
    dano = "its first object is not a font";
  }
  if (d == NULL)
    diz_falta(_("cannot load the font datafile %s: %s (looked for %s)"), relativo, dano);
  return d;
}

// A 16-bit pixel of format `de` (red, green, blue shifts) in the current one.
int converte_pixel(int p, const int de[3]) {
  int r = (p >> de[0]) & 0x1F, g = (p >> de[1]) & 0x3F, b = (p >> de[2]) & 0x1F;
  return makecol16(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

}  // namespace

void escreve_aviso(BITMAP *b, int x, int y, int largura, const char *linha1, const char *linha2) {
  // Above the clock background's row of unit names.
  static const int LINHA_Y[2] = {16, 30};
  const char *linhas[2] = {linha1, linha2};
  for (int i = 0; i < 2; i++)
    textout_ex(b, font, linhas[i], x + (largura - text_length(font, linhas[i])) / 2, y + LINHA_Y[i],
               makecol(255, 82, 44), -1);
}

bool motor_grafico::carrega_graficos() {
  formato_carga[0] = _rgb_r_shift_16;
  formato_carga[1] = _rgb_g_shift_16;
  formato_carga[2] = _rgb_b_shift_16;
  ultimo = this;
  std::string substituidas;  // a line for each picture stood in for
  int n_substituidas = 0;
  for (int i = 0; i < N_IMAGENS; i++) {
    const substituta *s = substituta_de(i);
    bool ausente = false;
    troca(imagens[i], carrega_imagem(IMAGENS[i], s != NULL ? &ausente : NULL));
    if (ausente) {
      std::string como;
      troca(imagens[i], faz_substituta(*s, imagens, como));
      substituidas += "  " + relativo_de(IMAGENS[i]) + ": " + como + "\n";
      n_substituidas++;
    }
    if (imagens[i] == NULL) return false;
  }
  // The game plays as well without them: one note on stderr, none on the
  // clock.
  if (n_substituidas > 0)
    fprintf(stderr,
            "brastavel: %d pictures of this version are not in the set at %s; each is drawn "
            "in its place from one the set has:\n%s",
            n_substituidas, caminho_completo(DIRECTORIO).c_str(), substituidas.c_str());
  if (fonte_dados != NULL) unload_datafile(fonte_dados);
  fonte_dados = carrega_fonte();
  return fonte_dados != NULL;
}

// The pictures were loaded before the window existed, in the library's
// default 16-bit format; a window whose format differs gets them converted
// once, the mask colour kept as the mask colour.
void motor_grafico::converte_graficos() {
  const int agora[3] = {_rgb_r_shift_16, _rgb_g_shift_16, _rgb_b_shift_16};
  bool igual = true;
  for (int i = 0; i < 3; i++) igual = igual && agora[i] == formato_carga[i];
  for (int i = 0; !igual && i < N_IMAGENS; i++) {
    BITMAP *b = imagens[i];
    if (bitmap_color_depth(b) != 16) continue;
    for (int y = 0; y < b->h; y++)
      for (int x = 0; x < b->w; x++) {
        int p = _getpixel16(b, x, y);
        _putpixel16(b, x, y, p == MASK_COLOR_16 ? p : converte_pixel(p, formato_carga));
      }
  }
  for (int i = 0; i < 3; i++) formato_carga[i] = agora[i];
  troca(botao_voltar_menu, recorta(img(IMG_OPTIONS_BG_EN), OP_VOLTAR_RECORTE));
  troca(botao_recordes_menu, recorta(img(IMG_OPTIONS_BG_EN), OP_RECORDES_RECORTE));
  for (int d = 0; d < 10; d++)
    troca(num_menores[d], reamostra(num_s(d), CONTADOR_XS_W, CONTADOR_XS_H));
}

// The pictures made for the default sizes are resampled to the settings'
// (nearest neighbour: hard pixel edges, and no colour the artwork lacks), so
// every accepted cell and frame size draws whole pictures that meet exactly.
// The four frame edges then repeat one column (top, bottom) or one row (left,
// right) of their picture; the strips hold that repetition for the current
// board so a frame costs a handful of copies, and are filled whole.
void motor_grafico::cria_tiras_moldura() {
  int f = tam_moldura, b = tam_bloco;
  const id_imagem celulas[] = {
      IMG_BLOCO, IMG_BLOCO_C, IMG_BOMBA,          IMG_FLAG,        IMG_UM,
      IMG_DOIS,  IMG_TRES,    IMG_QUATRO,         IMG_CINCO,       IMG_SEIS,
      IMG_SETE,  IMG_OITO,    IMG_BOMBA_DETONADA, IMG_FLAG_ERRADA, IMG_INTERROGACAO};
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
