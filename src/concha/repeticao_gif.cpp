// SPDX-License-Identifier: MIT
// A replay as an animated GIF, drawn in memory by the game's own engine and
// artwork (no display needed) and written by the game's own GIF writer as it
// is drawn: a frame only where the screen changed, only the rectangle that
// changed, shown for the real time to the next act (a longer pause shortened
// to a second), against a palette of exactly the colours the screens use,
// chosen before the first frame. Only the frame waiting for its delay and the
// screen as the last frame left it are held, whatever the replay's length.
// Also the screen as a still GIF, and where pictures are saved.
#include <allegro.h>
#include <errno.h>
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "concha_interna.h"
#include "escala.h"
#include "idioma.h"
#include "pastas.h"
#include "sgif.h"
#include "substituicao.h"

namespace {

// The longest a frame shows, in hundredths: a longer pause is shortened.
const int ATRASO_MAXIMO = 100;
// The covered board before the first act, and the end after the last.
const int ATRASO_INICIAL = 100, ATRASO_FINAL = 300;
// Passes that let a light effect (the hint's glow) fade out before a frame.
const int PASSOS_APAGAR = 12;

// A frame: the rectangle that changed, its 16-bit pixels, which of them
// changed (8-bit, 1 for changed), or else the same rectangle of the screen
// before (those that differ from it changed; NULL for neither: all), and how
// long it shows. The pixels and the screen before are views of the screens
// (sub-bitmaps), not copies.
struct quadro {
  int x, y, w, h;
  BITMAP *px;
  BITMAP *mudou;
  BITMAP *antes;
  int atraso;
};

void larga(quadro &q) {
  for (BITMAP *b : {q.px, q.mudou, q.antes})
    if (b) destroy_bitmap(b);
  q.px = q.mudou = q.antes = nullptr;
}

uint16_t pixel(BITMAP *b, int x, int y) { return reinterpret_cast<uint16_t *>(b->line[y])[x]; }

// The bounding box of the pixels where `a` and `b` (16-bit, of one size)
// differ; false when they are the same.
bool caixa_mudada(BITMAP *a, BITMAP *b, int &x0, int &y0, int &x1, int &y1) {
  x0 = a->w;
  y0 = a->h;
  x1 = y1 = -1;
  for (int y = 0; y < a->h; y++) {
    const uint16_t *la = reinterpret_cast<uint16_t *>(a->line[y]);
    const uint16_t *lb = reinterpret_cast<uint16_t *>(b->line[y]);
    if (memcmp(la, lb, a->w * sizeof(uint16_t)) == 0) continue;
    int x = 0;
    while (la[x] == lb[x]) x++;
    int xf = a->w - 1;
    while (la[xf] == lb[xf]) xf--;
    if (x < x0) x0 = x;
    if (xf > x1) x1 = xf;
    if (y0 == a->h) y0 = y;
    y1 = y;
  }
  return x1 >= 0;
}

bool mudado(const quadro &q, int x, int y) {
  if (q.mudou) return q.mudou->line[y][x];
  return !q.antes || pixel(q.px, x, y) != pixel(q.antes, x, y);
}

// A palette of `n` colours and every 16-bit colour's index in it (-1: not
// in it).
struct paleta {
  PALETTE pal;
  int n;
  std::vector<int> indice;
  bool aproximada = false;  // some colours point at the nearest entry
};

// Adds the colours `q` changes to `p`, each exactly: a 16-bit colour
// survives the GIF's 8-bit components and back. False when they would make
// more than 255 (one index is kept for the pixels left as they were).
// `c` as the next entry of `p`: exactly, as the GIF's components keep it.
void poe_cor(paleta &p, uint16_t c) {
  p.pal[p.n] = {static_cast<unsigned char>(getr16(c) >> 2),
                static_cast<unsigned char>(getg16(c) >> 2),
                static_cast<unsigned char>(getb16(c) >> 2), 0};
  p.indice[c] = p.n++;
}

bool acrescenta_cores(const quadro &q, paleta &p) {
  for (int y = 0; y < q.h; y++)
    for (int x = 0; x < q.w; x++) {
      uint16_t c = pixel(q.px, x, y);
      if (!mudado(q, x, y) || p.indice[c] >= 0) continue;
      if (p.n == 255) return false;
      poe_cor(p, c);
    }
  return true;
}

paleta paleta_vazia() {
  paleta p;
  p.n = 0;
  p.indice.assign(65536, -1);
  for (RGB &c : p.pal) c = {0, 0, 0, 0};
  return p;
}

// The entry of `p` nearest to the 16-bit colour `c`.
int mais_perto(const paleta &p, uint16_t c) {
  int r = getr16(c) >> 2, g = getg16(c) >> 2, b = getb16(c) >> 2, melhor = 0, menor = 1 << 30;
  for (int i = 0; i < p.n; i++) {
    int dr = p.pal[i].r - r, dg = p.pal[i].g - g, db = p.pal[i].b - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < menor) menor = d, melhor = i;
  }
  return melhor;
}

// More than 255 colours (a screen's end tint shades many): the 255 that
// cover the most pixels exactly, every other the nearest of them.
void paleta_aproximada(const quadro &q, paleta &p) {
  std::vector<int> pixeis(65536, 0);
  for (int y = 0; y < q.h; y++)
    for (int x = 0; x < q.w; x++)
      if (mudado(q, x, y)) pixeis[pixel(q.px, x, y)]++;
  std::vector<int> cores;
  for (int c = 0; c < 65536; c++)
    if (pixeis[c] > 0) cores.push_back(c);
  std::stable_sort(cores.begin(), cores.end(), [&](int a, int b) { return pixeis[a] > pixeis[b]; });
  p = paleta_vazia();
  for (size_t i = 0; i < cores.size() && p.n < 255; i++)
    poe_cor(p, static_cast<uint16_t>(cores[i]));
  for (int c : cores)
    if (p.indice[c] < 0) p.indice[c] = mais_perto(p, static_cast<uint16_t>(c));
  p.aproximada = true;
}

void paleta_de(const quadro &q, paleta &p) {
  p = paleta_vazia();
  if (!acrescenta_cores(q, p)) paleta_aproximada(q, p);
}

// The stream's palette, chosen before the first frame: the 255 colours that
// the most frames change, counted in `quadros_com` (by 16-bit colour); a
// frame with another (a rare tint) brings a table of its own.
paleta paleta_das_contagens(const std::vector<int> &quadros_com) {
  std::vector<int> cores;
  for (int c = 0; c < 65536; c++)
    if (quadros_com[c] > 0) cores.push_back(c);
  std::stable_sort(cores.begin(), cores.end(),
                   [&](int a, int b) { return quadros_com[a] > quadros_com[b]; });
  if (cores.size() > 255) cores.resize(255);
  paleta p = paleta_vazia();
  for (int c : cores) poe_cor(p, static_cast<uint16_t>(c));
  return p;
}

// Whether `p` holds `c` itself, not the nearest of another.
bool exacta(const paleta &p, uint16_t c) {
  int i = p.indice[c];
  if (!p.aproximada) return i >= 0;
  return i >= 0 && p.pal[i].r == getr16(c) >> 2 && p.pal[i].g == getg16(c) >> 2 &&
         p.pal[i].b == getb16(c) >> 2;
}

// The rectangle's pixels as indexes into `tela` (8-bit, the screen's size),
// the pixels left as they were as `transparente` when there is one (>= 0).
void indexa(const quadro &q, const paleta &p, int transparente, BITMAP *tela) {
  for (int y = 0; y < q.h; y++)
    for (int x = 0; x < q.w; x++) {
      int i = transparente >= 0 && !mudado(q, x, y) ? transparente : p.indice[pixel(q.px, x, y)];
      tela->line[q.y + y][q.x + x] = static_cast<unsigned char>(i);
    }
}

// As indexa, when `p` holds every colour `q` changes, with the lowest index
// of `p` that no changed pixel uses as the transparent one (the fewer bits
// the frame's values need, the shorter its codes). Returns that index, -1
// when every pixel changed (none is transparent), -2 (`tela` partly written)
// when `p` lacks a colour.
int indexa_exacta(const quadro &q, const paleta &p, BITMAP *tela) {
  const int *indice = p.indice.data();
  bool usado[256] = {};
  bool algum_igual = false;
  for (int y = 0; y < q.h; y++) {
    const uint16_t *px = reinterpret_cast<const uint16_t *>(q.px->line[y]);
    const uint16_t *antes =
        q.antes ? reinterpret_cast<const uint16_t *>(q.antes->line[y]) : nullptr;
    const unsigned char *mudou = q.mudou ? q.mudou->line[y] : nullptr;
    unsigned char *saida = tela->line[q.y + y] + q.x;
    for (int x = 0; x < q.w; x++) {
      if (mudou ? !mudou[x] : antes && px[x] == antes[x]) {
        algum_igual = true;
        continue;
      }
      int i = indice[px[x]];
      if (i < 0 || (p.aproximada && !exacta(p, px[x]))) return -2;
      saida[x] = static_cast<unsigned char>(i);
      usado[i] = true;
    }
  }
  if (!algum_igual) return -1;
  int t = 0;
  while (usado[t]) t++;  // p holds at most 255 colours: one index is free
  for (int y = 0; y < q.h; y++) {
    const uint16_t *px = reinterpret_cast<const uint16_t *>(q.px->line[y]);
    const uint16_t *antes =
        q.antes ? reinterpret_cast<const uint16_t *>(q.antes->line[y]) : nullptr;
    const unsigned char *mudou = q.mudou ? q.mudou->line[y] : nullptr;
    unsigned char *saida = tela->line[q.y + y] + q.x;
    for (int x = 0; x < q.w; x++)
      if (mudou ? !mudou[x] : px[x] == antes[x]) saida[x] = static_cast<unsigned char>(t);
  }
  return t;
}

// The pixels `q` changes that `p` holds only as a nearest colour, as a frame
// of their own (the rectangle round them, the others in it left as they
// were); false when there are none (or no memory: the nearest stay).
bool resto_inexacto(const quadro &q, const paleta &p, quadro &r) {
  int x0 = q.w, y0 = q.h, x1 = -1, y1 = -1;
  for (int y = 0; y < q.h; y++)
    for (int x = 0; x < q.w; x++)
      if (mudado(q, x, y) && !exacta(p, pixel(q.px, x, y))) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return false;
  r = {q.x + x0, q.y + y0, x1 - x0 + 1, y1 - y0 + 1, nullptr, nullptr, nullptr, q.atraso};
  r.px = create_sub_bitmap(q.px, x0, y0, r.w, r.h);
  r.mudou = create_bitmap_ex(8, r.w, r.h);
  if (!r.px || !r.mudou) {
    larga(r);
    return false;
  }
  for (int y = 0; y < r.h; y++)
    for (int x = 0; x < r.w; x++)
      r.mudou->line[y][x] = mudado(q, x0 + x, y0 + y) && !exacta(p, pixel(q.px, x0 + x, y0 + y));
  return true;
}

// A frame indexed into the 8-bit screen, waiting for its delay: its
// rectangle, transparent index (-1: none) and table of its own, if any.
struct pronto {
  bool ha = false;
  int x = 0, y = 0, w = 0, h = 0, transparente = -1;
  bool local = false;
  PALETTE pal;
  int n = 0;
  int atraso = 0;
};

// A GIF being written as its frames are drawn: the stream, its palette, the
// 8-bit screen the frames are indexed into, the screen as the last frame left
// it, and the last frame, written once its delay is known (the screens after
// it that change nothing show it longer).
struct filme {
  GIF_STREAM *s = nullptr;
  paleta global;
  BITMAP *tela = nullptr;
  BITMAP *anterior = nullptr;
  pronto espera;
  bool sem_memoria = false;
  ~filme() {
    for (BITMAP *b : {anterior, tela})
      if (b) destroy_bitmap(b);
  }
};

// Writes the frame waiting, if any.
bool escreve_espera(filme &f) {
  pronto &e = f.espera;
  if (!e.ha) return true;
  e.ha = false;
  return gif_stream_frame(f.s, f.tela, e.x, e.y, e.w, e.h, e.atraso, e.local ? e.pal : nullptr,
                          e.transparente, e.n + 1) == SGIF_OK;
}

// `q` indexed into the 8-bit screen, to wait for its delay: against the
// stream's palette when it holds the frame's colours, else with a table of
// the frame's own; the pixels it leaves as they were transparent (a free
// index of its palette), which costs next to nothing. A frame of more colours
// than a table holds is drawn with the nearest for its rarest, written at once
// (delay 0), and those pixels again, exactly, with a table of their own, wait
// in its place.
bool prepara_quadro(filme &f, const quadro &q) {
  paleta propria;
  int transparente = indexa_exacta(q, f.global, f.tela);
  bool local = transparente == -2;
  if (local) paleta_de(q, propria);
  const paleta &p = local ? propria : f.global;
  quadro resto = {0, 0, 0, 0, nullptr, nullptr, nullptr, 0};
  bool ha_resto = local && resto_inexacto(q, p, resto);
  if (local) {
    transparente = p.n < 256 ? p.n : -1;
    indexa(q, p, transparente, f.tela);
  }
  pronto &e = f.espera;
  e.ha = true;
  e.x = q.x, e.y = q.y, e.w = q.w, e.h = q.h;
  e.transparente = transparente;
  e.local = local;
  if (local) memcpy(e.pal, p.pal, sizeof e.pal);
  e.n = p.n;
  e.atraso = q.atraso;
  if (!ha_resto) return true;
  e.atraso = 0;
  bool ok = escreve_espera(f) && prepara_quadro(f, resto);
  larga(resto);
  return ok;
}

// The screen now in `ecra` becomes the next frame when it differs from the
// last one (only its changed rectangle); when it does not, the last frame
// shows longer. False when the frame before could not be written, or no
// memory is left.
bool junta_quadro(filme &f, BITMAP *ecra, int atraso) {
  int x0 = 0, y0 = 0, x1 = ecra->w - 1, y1 = ecra->h - 1;
  bool primeiro = f.anterior == nullptr;
  if (!primeiro && !caixa_mudada(f.anterior, ecra, x0, y0, x1, y1)) {
    f.espera.atraso += atraso;
    return true;
  }
  if (!escreve_espera(f)) return false;
  if (primeiro && !(f.anterior = create_bitmap_ex(16, ecra->w, ecra->h))) {
    f.sem_memoria = true;
    return false;
  }
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  quadro q = {x0,
              y0,
              w,
              h,
              create_sub_bitmap(ecra, x0, y0, w, h),
              nullptr,
              primeiro ? nullptr : create_sub_bitmap(f.anterior, x0, y0, w, h),
              atraso};
  if (!q.px || (!primeiro && !q.antes)) {
    larga(q);
    f.sem_memoria = true;
    return false;
  }
  bool ok = prepara_quadro(f, q);
  larga(q);
  blit(ecra, f.anterior, x0, y0, x0, y0, w, h);
  return ok;
}

// Opens the stream on `saida` with `f.global` as its palette; the GIF
// writer's settings as it needs them meanwhile (no colour transparent, compact
// codes) are set by the caller.
bool abre_filme(filme &f, int w, int h, const std::string &saida, std::string &motivo) {
  f.tela = create_bitmap_ex(8, w, h);
  f.s = f.tela ? gif_stream_open(saida.c_str(), w, h, f.global.pal, f.global.n + 1) : nullptr;
  if (!f.s)
    motivo = f.tela ? idioma::formata(_("cannot create the file: %s"), strerror(errno))
                    : std::string(_("no memory"));
  return f.s != nullptr;
}

// Writes the last frame and ends the file; false (with `motivo`) when any
// frame could not be written.
bool fecha_filme(filme &f, bool ok, std::string &motivo) {
  ok = ok && escreve_espera(f);
  if (!f.s) return false;
  bool escrito = gif_stream_close(f.s) == SGIF_OK;
  f.s = nullptr;
  if (ok && !escrito) motivo = _("the file could not be written (is the disk full?)");
  if (!ok && f.sem_memoria) motivo = _("no memory for the frames");
  if (!ok && !f.sem_memoria && motivo.empty())
    motivo = _("the file could not be written (is the disk full?)");
  return ok && escrito;
}

// The board and engine that draw replays in memory, made at the first use
// (the artwork read once), the board laid at `r`'s size and the engine sized
// for it. The window's scale, which the engine sets for each board, stays
// the window's.
motor_grafico *motor_para(const repeticao &r) {
  estado_concha::repeticoes_t &rp = concha.repeticoes;
  if (!system_driver) {
    set_uformat(U_UTF8);
    install_allegro(SYSTEM_NONE, &errno, atexit);
  }
  if (!rp.tabuleiro_gif) {
    ficheiros definicoes;
    definicoes.le_parametros();
    rp.tabuleiro_gif = std::make_unique<mapa_jogo>(definicoes);
  }
  partida jogo(*rp.tabuleiro_gif);
  reproducao preparo(r, *rp.tabuleiro_gif, jogo);
  int escala = escala::atual();
  bool pronto = rp.motor_gif_pronto;
  if (!pronto) {
    rp.motor_gif.set_escala_pedida(1, 1);
    pronto = rp.motor_gif_pronto = rp.motor_gif.inicializa_em_memoria(rp.tabuleiro_gif.get());
  } else {
    rp.motor_gif.redimensiona_janela();
  }
  escala::define_atual(escala);
  return pronto ? &rp.motor_gif : nullptr;
}

// The frame delay from act `i` to the next, in hundredths, at most a second.
int atraso_apos(const reproducao &passo, size_t i) {
  long long d = (passo.instante_ns(i + 1) - passo.instante_ns(i)) / 10000000LL;
  return d < 0 ? 0 : d > ATRASO_MAXIMO ? ATRASO_MAXIMO : static_cast<int>(d);
}

// Draws the replay's screens act by act, handing each to `quadro_feito`
// with how long it shows; stops when that returns false.
template <class F>
bool filma(const repeticao &r, motor_grafico &m, F &&quadro_feito) {
  mapa_jogo &tabuleiro = *concha.repeticoes.tabuleiro_gif;
  partida jogo(tabuleiro);
  reproducao passo(r, tabuleiro, jogo);
  m.reinicia_anims();
  m.set_pista(-1, -1);
  m.acaba_contagem();
  desenha_ecra_repeticao(m, jogo.estado, 0, true);
  m.esquece_desenhado();
  if (!quadro_feito(m.get_buffer(), ATRASO_INICIAL)) return false;
  bool havia_pista = false;
  for (size_t i = 0; passo.avanca(); i++) {
    m.set_pista(passo.pista_coluna(), passo.pista_linha());
    // A hint's glow fades when the next act comes: the frame shows it gone.
    for (int k = 0; havia_pista && k < PASSOS_APAGAR; k++)
      desenha_ecra_repeticao(m, jogo.estado, jogo.estado.tempo, true);
    havia_pista = passo.pista_coluna() >= 0;
    m.acaba_contagem();
    desenha_ecra_repeticao(m, jogo.estado, jogo.estado.tempo, true);
    int atraso = passo.acabou() ? ATRASO_FINAL : atraso_apos(passo, i);
    m.esquece_desenhado();
    if (!quadro_feito(m.get_buffer(), atraso)) return false;
  }
  return true;
}

// The palette for `r`'s frames, from a first drawing of them that keeps
// nothing but the screen before and a count per colour of the frames that
// change it (the glow of cells just uncovered shades many).
bool paleta_para(const repeticao &r, motor_grafico &m, paleta &p) {
  std::vector<int> quadros_com(65536, 0), visto(65536, -1);
  BITMAP *anterior = nullptr;
  int k = 0;
  bool ok = filma(r, m, [&](BITMAP *ecra, int) {
    int x0 = 0, y0 = 0, x1 = ecra->w - 1, y1 = ecra->h - 1;
    bool primeiro = anterior == nullptr;
    if (primeiro && !(anterior = create_bitmap_ex(16, ecra->w, ecra->h))) return false;
    if (!primeiro && !caixa_mudada(anterior, ecra, x0, y0, x1, y1)) return true;
    for (int y = y0; y <= y1; y++) {
      const uint16_t *agora = reinterpret_cast<uint16_t *>(ecra->line[y]);
      const uint16_t *antes = reinterpret_cast<uint16_t *>(anterior->line[y]);
      for (int x = x0; x <= x1; x++) {
        uint16_t c = agora[x];
        if ((primeiro || c != antes[x]) && visto[c] != k) {
          visto[c] = k;
          quadros_com[c]++;
        }
      }
    }
    blit(ecra, anterior, x0, y0, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    k++;
    return true;
  });
  if (anterior) destroy_bitmap(anterior);
  if (ok) p = paleta_das_contagens(quadros_com);
  return ok;
}

}  // namespace

bool escreve_gif_repeticao(const repeticao &r, const std::string &saida, std::string &motivo) {
  motor_grafico *m = motor_para(r);
  if (!m) {
    motivo = _("the game's artwork could not be loaded");
    return false;
  }
  bool ok;
  {
    filme f;
    if (!paleta_para(r, *m, f.global)) {
      motivo = _("no memory for the frames");
      return false;
    }
    BITMAP *b = m->get_buffer();
    int antes = gif_a_settings;
    gif_a_settings = SGIF_WRITE_NO_TRANSPARENT | SGIF_WRITE_COMPACT;
    ok = abre_filme(f, b->w, b->h, saida, motivo);
    auto junta = [&f](BITMAP *ecra, int atraso) { return junta_quadro(f, ecra, atraso); };
    ok = fecha_filme(f, ok && filma(r, *m, junta), motivo) && ok;
    gif_a_settings = antes;
  }
  malloc_trim(0);  // what the frames took goes back to the system
  return ok;
}

bool escreve_gif_ecra(BITMAP *ecra, const std::string &saida, std::string &motivo) {
  if (!ecra || bitmap_color_depth(ecra) != 16) {
    motivo = _("no screen to save");
    return false;
  }
  quadro q = {0, 0, ecra->w, ecra->h, ecra, nullptr, nullptr, 0};
  filme f;
  paleta_de(q, f.global);
  int antes = gif_a_settings;
  gif_a_settings = SGIF_WRITE_NO_TRANSPARENT | SGIF_WRITE_COMPACT;
  bool ok = abre_filme(f, ecra->w, ecra->h, saida, motivo);
  ok = fecha_filme(f, ok && prepara_quadro(f, q), motivo) && ok;
  gif_a_settings = antes;
  return ok;
}

std::string pasta_imagens() {
  const char *xdg = getenv("XDG_PICTURES_DIR");
  if (xdg && xdg[0] == '/') return xdg;
  const char *casa = getenv("HOME");
  if (casa && casa[0]) {
    std::string imagens = std::string(casa) + "/Pictures";
    if (ha_ficheiro(imagens)) return imagens;
  }
  std::string erro;
  cria_pasta(caminho_utilizador(""), erro);
  return caminho_utilizador("");
}

std::string nome_livre(const std::string &pasta, const char *prefixo) {
  char data[32];
  time_t agora = time(nullptr);
  struct tm t;
  localtime_r(&agora, &t);
  strftime(data, sizeof data, "%Y%m%d-%H%M%S", &t);
  std::string base =
      pasta + (pasta.empty() || pasta.back() == '/' ? "" : "/") + prefixo + "-" + data;
  std::string nome = base + ".gif";
  for (int n = 2; ha_ficheiro(nome) && n < 1000; n++)
    nome = base + "-" + std::to_string(n) + ".gif";
  return nome;
}
