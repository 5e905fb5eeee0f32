// SPDX-License-Identifier: MIT
// The end-to-end tests' eye and hand: reads screenshots of the game window,
// compares them with the artwork, computes with the board's own code what a
// seeded game must look like, and asks the window to close as a window manager
// would. Subcommands:
//   pixel SHOT X Y                  prints "r g b" of one pixel
//   igual SHOT X Y IMAGEM [TOL [W H]]
//                                   exit 0 when the picture IMAGEM (BMP or GIF,
//                                   as the game loads it), or its top-left W x H
//                                   part, is at (X, Y) in SHOT
//   regiao SHOT1 SHOT2 X Y W H      exit 0 when the two rectangles are the same
//   grelha SHOT VOREL X0 Y0 B LINHA...
//                                   checks each cell against the picture its
//                                   letter names (# covered, F flag, * mine,
//                                   . empty, 1-8 numbers); X0 Y0 the first
//                                   cell's corner, B the cell size (the
//                                   pictures drawn at B, see ao_tamanho)
//   grelha_exacta SHOT VOREL X0 Y0 B LINHA...
//                                   the same, and every pixel of each cell
//                                   is its picture's at size B (within the
//                                   16-bit screen's rounding)
//   segura SHOT VOREL X0 Y0 B COLUNAS LINHAS MINAS
//                                   reads the board of COLUNAS x LINHAS cells
//                                   holding MINAS off the screen (as grelha)
//                                   and prints "c r" for every covered cell the
//                                   solver proves free of mines there (flags
//                                   not trusted); "fim" once only the mines
//                                   are left unopened; exit 3 when nothing is
//                                   proven, 4 when a mine shows
//   acesas SHOT VOREL X0 Y0 B COLUNAS LINHAS
//                                   prints "c r" for every covered or flagged
//                                   cell that is lit (not its picture as is)
//   moldura SHOT VOREL X Y F W H    the W x H ring of width F at (X, Y) is
//                                   the frame pictures drawn at width F
//                                   (corners F x F, edges repeating one
//                                   column or row), within the rounding
//   jogo DIR SEMENTE ACCAO...       in DIR (holding options.cfg) seeds the
//                                   generator, plays L c r (left), R c r
//                                   (flag), C c r (chord) as the main loop
//                                   does, and prints the board as letters,
//                                   "fim N" and "contadores FLAGS CELLS"
//   plano DIR SEMENTE C R           after a first click on (C, R): a numbered
//                                   cell to chord round ("acorde c r"), its
//                                   mine neighbours ("bandeira c r") and a mine
//                                   away from it ("mina c r")
//   texto SHOT X Y TEXTO R G B      exit 0 when TEXTO, in the library's own
//                                   8 x 8 font centred on X from Y down, is
//                                   in SHOT in the colour R G B: its every
//                                   inked pixel, and no other pixel of its
//                                   box (within the 16-bit screen's rounding)
//   fecha JANELA                    sends WM_DELETE_WINDOW to the window id
//   disposicao                      prints the game's layout table as shell
//                                   assignments (see cmd_disposicao)
//   xft_dpi [RECURSOS]              prints "[TEXT]", the resource Xft.dpi of
//                                   $DISPLAY as the game's reader gives it;
//                                   with RECURSOS, the server's resource
//                                   string is set to it first (as xrdb does)
#include <allegro.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "disposicao.h"
#include "janela_x11.h"
#include "mapa_jogo.h"
#include "resolvedor.h"
#include "sgif.h"

namespace {

struct rgb8 {
  int r, g, b;
};

rgb8 cor(BITMAP *b, int x, int y) {
  int c = getpixel(b, x, y);
  return {getr32(c), getg32(c), getb32(c)};
}

BITMAP *carrega(const std::string &caminho) {
  BITMAP *b = NULL;
  if (caminho.size() > 4 && caminho.compare(caminho.size() - 4, 4, ".gif") == 0)
    b = load_gif(caminho.c_str(), NULL);
  else
    b = load_bmp(caminho.c_str(), NULL);
  if (b == NULL) {
    fprintf(stderr, "olho: cannot read %s\n", caminho.c_str());
    exit(2);
  }
  return b;
}

// Sum of the largest channel difference over the picture's area, and the count
// of pixels that differ by more than `tol` in some channel.
long diferenca(BITMAP *tela, int x0, int y0, BITMAP *img, int tol, long *fora) {
  long soma = 0;
  *fora = 0;
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++) {
      if (x0 + x < 0 || y0 + y < 0 || x0 + x >= tela->w || y0 + y >= tela->h) {
        (*fora)++;
        soma += 255;
        continue;
      }
      rgb8 a = cor(tela, x0 + x, y0 + y), b = cor(img, x, y);
      int d = abs(a.r - b.r);
      if (abs(a.g - b.g) > d) d = abs(a.g - b.g);
      if (abs(a.b - b.b) > d) d = abs(a.b - b.b);
      soma += d;
      if (d > tol) (*fora)++;
    }
  return soma;
}

int cmd_pixel(char **a) {
  BITMAP *t = carrega(a[0]);
  rgb8 c = cor(t, atoi(a[1]), atoi(a[2]));
  printf("%d %d %d\n", c.r, c.g, c.b);
  return 0;
}

int cmd_igual(int n, char **a) {
  BITMAP *t = carrega(a[0]), *img = carrega(a[3]);
  int tol = n > 4 ? atoi(a[4]) : 10;
  if (n > 6) {
    BITMAP *parte = create_bitmap(atoi(a[5]), atoi(a[6]));
    blit(img, parte, 0, 0, 0, 0, parte->w, parte->h);
    img = parte;
  }
  long fora;
  diferenca(t, atoi(a[1]), atoi(a[2]), img, tol, &fora);
  if (fora != 0) printf("%ld of %d pixels differ\n", fora, img->w * img->h);
  return fora == 0 ? 0 : 1;
}

int cmd_texto(char **a) {
  BITMAP *t = carrega(a[0]);
  const char *texto = a[3];
  const rgb8 tinta = {atoi(a[4]), atoi(a[5]), atoi(a[6])};
  const int w = text_length(font, texto), h = text_height(font);
  const int x0 = atoi(a[1]) - w / 2, y0 = atoi(a[2]);
  BITMAP *molde = create_bitmap(w, h);
  clear_to_color(molde, makecol(0, 0, 0));
  textout_ex(molde, font, texto, 0, 0, makecol(255, 255, 255), -1);
  int erradas = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      bool tinto = getpixel(molde, x, y) != makecol(0, 0, 0);
      rgb8 c = x0 + x >= 0 && y0 + y >= 0 && x0 + x < t->w && y0 + y < t->h
                   ? cor(t, x0 + x, y0 + y)
                   : rgb8{-999, -999, -999};
      bool da_tinta = abs(c.r - tinta.r) <= 8 && abs(c.g - tinta.g) <= 8 && abs(c.b - tinta.b) <= 8;
      erradas += tinto != da_tinta;
    }
  if (erradas != 0) printf("%d of %d pixels of \"%s\" differ\n", erradas, w * h, texto);
  return erradas == 0 ? 0 : 1;
}

int cmd_regiao(char **a) {
  BITMAP *t1 = carrega(a[0]), *t2 = carrega(a[1]);
  int x0 = atoi(a[2]), y0 = atoi(a[3]), w = atoi(a[4]), h = atoi(a[5]);
  long fora = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      if (getpixel(t1, x, y) != getpixel(t2, x, y)) fora++;
  if (fora != 0) printf("%ld pixels differ\n", fora);
  return fora == 0 ? 0 : 1;
}

// `img` drawn at w x h as the game draws its cell and frame pictures at other
// sizes than their own: each pixel the source pixel under its centre.
BITMAP *ao_tamanho(BITMAP *img, int w, int h) {
  BITMAP *b = create_bitmap(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      putpixel(b, x, y,
               getpixel(img, (2 * x + 1) * img->w / (2 * w), (2 * y + 1) * img->h / (2 * h)));
  return b;
}

// Pixels beyond the 16-bit screen's rounding (and a little more).
const int TOL_ECRA = 10;

// '?' a covered cell with a question mark.
const char LETRAS[] = "#F*.12345678?";
const int N_LETRAS = sizeof LETRAS - 1;
const char *FICHEIROS[N_LETRAS] = {"bloco", "flag", "bomba",       "bloco_c", "um",
                                   "dois",  "tres", "quatro",      "cinco",   "seis",
                                   "sete",  "oito", "interrogacao"};

// The cell pictures at size b, indexed as LETRAS.
struct celulas_ecra {
  BITMAP *imgs[N_LETRAS];
  celulas_ecra(const std::string &vorel, int b) {
    for (int i = 0; i < N_LETRAS; i++)
      imgs[i] = ao_tamanho(carrega(vorel + "/blocos/" + FICHEIROS[i] + ".bmp"), b, b);
  }
  // The index of the picture closest to the cell at (x, y): glows and the
  // 16-bit screen shift colours a little, never towards another picture.
  int le(BITMAP *t, int x, int y) const {
    int melhor = -1;
    long menor = -1, fora;
    for (int i = 0; i < N_LETRAS; i++) {
      long d = diferenca(t, x, y, imgs[i], 255, &fora);
      if (menor < 0 || d < menor) menor = d, melhor = i;
    }
    return melhor;
  }
};

int cmd_grelha(int n, char **a, bool exacta) {
  BITMAP *t = carrega(a[0]);
  int x0 = atoi(a[2]), y0 = atoi(a[3]), b = atoi(a[4]);
  celulas_ecra ecra(a[1], b);
  BITMAP **imgs = ecra.imgs;
  int erros = 0;
  long fora;
  for (int r = 0; r + 5 < n; r++) {
    const char *linha = a[5 + r];
    for (int c = 0; linha[c]; c++) {
      int melhor = ecra.le(t, x0 + c * b, y0 + r * b);
      if (LETRAS[melhor] != linha[c]) {
        printf("cell (%d, %d): expected %c, looks like %c\n", c, r, linha[c], LETRAS[melhor]);
        erros++;
      } else if (exacta) {
        diferenca(t, x0 + c * b, y0 + r * b, imgs[melhor], TOL_ECRA, &fora);
        if (fora != 0) printf("cell (%d, %d): %ld pixels off its picture\n", c, r, fora);
        erros += fora != 0;
      }
    }
  }
  return erros == 0 ? 0 : 1;
}

// The position on the screen, as the solver takes it.
int cmd_segura(char **a) {
  BITMAP *t = carrega(a[0]);
  int x0 = atoi(a[2]), y0 = atoi(a[3]), b = atoi(a[4]);
  celulas_ecra ecra(a[1], b);
  posicao p;
  p.colunas = atoi(a[5]);
  p.linhas = atoi(a[6]);
  p.minas = atoi(a[7]);
  int fechadas = 0;
  for (int c = 0; c < p.colunas; c++)
    for (int r = 0; r < p.linhas; r++) {
      char l = LETRAS[ecra.le(t, x0 + c * b, y0 + r * b)];
      if (l == '*') {
        printf("mine showing at %d %d\n", c, r);
        return 4;
      }
      fechadas += l == '#' || l == 'F' || l == '?';
      p.celulas.push_back(l == '#' || l == '?' ? COBERTA
                          : l == 'F'           ? BANDEIRA
                          : l == '.'           ? 0
                                               : l - '0');
    }
  if (fechadas == p.minas) {
    printf("fim\n");
    return 0;
  }
  resultado_resolucao res = resolve(p);
  int n = 0;
  for (size_t i = 0; i < p.celulas.size(); i++)
    if (p.celulas[i] == COBERTA && res.celulas[i] == decisao::SEGURA) {
      printf("%d %d\n", static_cast<int>(i) / p.linhas, static_cast<int>(i) % p.linhas);
      n++;
    }
  return n > 0 ? 0 : 3;
}

int cmd_acesas(char **a) {
  BITMAP *t = carrega(a[0]);
  int x0 = atoi(a[2]), y0 = atoi(a[3]), b = atoi(a[4]);
  celulas_ecra ecra(a[1], b);
  long fora;
  for (int r = 0; r < atoi(a[6]); r++)
    for (int c = 0; c < atoi(a[5]); c++) {
      int i = ecra.le(t, x0 + c * b, y0 + r * b);
      if (LETRAS[i] != '#' && LETRAS[i] != 'F' && LETRAS[i] != '?') continue;
      diferenca(t, x0 + c * b, y0 + r * b, ecra.imgs[i], TOL_ECRA, &fora);
      if (fora != 0) printf("%d %d\n", c, r);
    }
  return 0;
}

int cmd_moldura(char **a) {
  BITMAP *t = carrega(a[0]);
  std::string gui = std::string(a[1]) + "/gui/moldura_";
  int x = atoi(a[2]), y = atoi(a[3]), f = atoi(a[4]), w = atoi(a[5]), h = atoi(a[6]);
  struct peca {
    const char *nome;
    int x, y, w, h;  // where it is drawn
    int pw, ph;      // the size it is drawn at, repeated over (w, h)
  } pecas[] = {
      {"sup_esq", x, y, f, f, f, f},
      {"sup_dir", x + w - f, y, f, f, f, f},
      {"inf_esq", x, y + h - f, f, f, f, f},
      {"inf_dir", x + w - f, y + h - f, f, f, f, f},
      {"horizontal", x + f, y, w - 2 * f, f, 1, f},
      {"horizontal", x + f, y + h - f, w - 2 * f, f, 1, f},
      {"vertical", x, y + f, f, h - 2 * f, f, 1},
      {"vertical", x + w - f, y + f, f, h - 2 * f, f, 1},
  };
  long fora_total = 0, fora;
  for (const peca &p : pecas) {
    BITMAP *img = ao_tamanho(carrega(gui + p.nome + ".gif"), p.pw, p.ph);
    for (int j = 0; j < p.h; j += p.ph)
      for (int i = 0; i < p.w; i += p.pw) {
        diferenca(t, p.x + i, p.y + j, img, TOL_ECRA, &fora);
        fora_total += fora;
      }
  }
  if (fora_total != 0) printf("%ld pixels of the frame are not its pictures\n", fora_total);
  return fora_total == 0 ? 0 : 1;
}

// The board in a directory holding its options.cfg, played as the main loop
// plays it.
struct partida {
  mapa_jogo *m;
  bool primeiro = false;
  int fim = 0;

  void vitoria() {
    if (m->verifica_vitoria()) fim = 2;
  }
  void esquerdo(int c, int r) {
    if (!primeiro) {
      m->inicializa_bombas(c, r);
      primeiro = true;
    }
    if (m->aberto(c, r) == 0) {
      if (fim == 0 && m->revela_espacos(c, r)) fim = 1;
      vitoria();
    }
  }
  void direito(int c, int r) {
    if (fim != 0) return;
    if (m->aberto(c, r) == 0 && m->get_n_bandeiras() > 0) {
      m->protege(c, r);
      if (m->existe_bomba(c, r)) vitoria();
    } else if (m->protegido(c, r)) {
      m->desprotege(c, r);
    }
  }
  void acorde(int c, int r) {
    if (fim == 0 && m->revela_redor(c, r)) fim = 1;
    vitoria();
  }
  char letra(int c, int r) const {
    int e = m->aberto(c, r), v = m->valor_bloco(c, r);
    if (e == BLOCO_FECHADO) return '#';
    if (e == BLOCO_PROTEGIDO) return 'F';
    if (v == BOMBA) return '*';
    return v == 0 ? '.' : static_cast<char>('0' + v);
  }
};

mapa_jogo *abre_mapa(const char *dir, const char *semente) {
  if (chdir(dir) != 0) {
    perror(dir);
    exit(2);
  }
  mapa_jogo *m = new mapa_jogo();
  m->inicializa_mapa();
  srand(static_cast<unsigned>(strtoul(semente, NULL, 10)));
  return m;
}

int cmd_jogo(int n, char **a) {
  partida p;
  p.m = abre_mapa(a[0], a[1]);
  for (int i = 2; i + 2 < n; i += 3) {
    int c = atoi(a[i + 1]), r = atoi(a[i + 2]);
    if (a[i][0] == 'L') p.esquerdo(c, r);
    if (a[i][0] == 'R') p.direito(c, r);
    if (a[i][0] == 'C') p.acorde(c, r);
  }
  for (int r = 0; r < p.m->get_n_linhas(); r++) {
    for (int c = 0; c < p.m->get_n_colunas(); c++) putchar(p.letra(c, r));
    putchar('\n');
  }
  printf("fim %d\n", p.fim);
  printf("contadores %d %d\n", p.m->get_n_bandeiras(),
         p.m->get_n_bandeiras() + p.m->get_espacos_vazios());
  return 0;
}

int cmd_plano(char **a) {
  partida p;
  p.m = abre_mapa(a[0], a[1]);
  p.esquerdo(atoi(a[2]), atoi(a[3]));
  int cols = p.m->get_n_colunas(), lins = p.m->get_n_linhas();
  auto dentro = [&](int c, int r) { return c >= 0 && r >= 0 && c < cols && r < lins; };
  for (int r = 0; r < lins; r++)
    for (int c = 0; c < cols; c++) {
      if (p.m->aberto(c, r) != BLOCO_ABERTO || p.m->valor_bloco(c, r) <= 0) continue;
      std::vector<std::pair<int, int>> minas;
      bool livre_fechada = false;
      for (int dc = -1; dc <= 1; dc++)
        for (int dr = -1; dr <= 1; dr++) {
          if ((dc || dr) && dentro(c + dc, r + dr)) {
            if (p.m->existe_bomba(c + dc, r + dr))
              minas.push_back({c + dc, r + dr});
            else if (p.m->aberto(c + dc, r + dr) == BLOCO_FECHADO)
              livre_fechada = true;
          }
        }
      if (!livre_fechada) continue;
      // A mine two or more cells away, which the chord will leave covered.
      for (int mr = 0; mr < lins; mr++)
        for (int mc = 0; mc < cols; mc++)
          if (p.m->existe_bomba(mc, mr) && (abs(mc - c) > 1 || abs(mr - r) > 1)) {
            printf("acorde %d %d\n", c, r);
            for (auto &m : minas) printf("bandeira %d %d\n", m.first, m.second);
            printf("mina %d %d\n", mc, mr);
            return 0;
          }
    }
  fprintf(stderr, "olho: no cell to chord round\n");
  return 1;
}

int cmd_fecha(char **a) {
  Display *d = XOpenDisplay(NULL);
  if (d == NULL) return 2;
  Window w = strtoul(a[0], NULL, 0);
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}

// The resources are read when a connection opens, so they are set on one
// and read on a second, opened while the first still holds the server (an
// X server left with no client resets, dropping them).
int cmd_xft_dpi(int n, char **a) {
  Display *d = XOpenDisplay(NULL);
  if (d == NULL) return 2;
  if (n >= 1) {
    Atom rm = XInternAtom(d, "RESOURCE_MANAGER", False);
    XChangeProperty(d, DefaultRootWindow(d), rm, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(a[0]), strlen(a[0]));
    XSync(d, False);
  }
  Display *leitor = XOpenDisplay(NULL);
  if (leitor == NULL) return 2;
  printf("[%s]\n", le_xft_dpi(leitor).c_str());
  XCloseDisplay(leitor);
  XCloseDisplay(d);
  return 0;
}

// A rectangle as NOME_X, NOME_Y (top left), NOME_L, NOME_A (size) and NOME_CX,
// NOME_CY (a point well inside it).
void zona_sh(const char *nome, const disposicao::zona &z) {
  printf("%s_X=%d %s_Y=%d %s_L=%d %s_A=%d %s_CX=%d %s_CY=%d\n", nome, z.x, nome, z.y, nome, z.w,
         nome, z.h, nome, z.x + z.w / 2, nome, z.y + z.h / 2);
}

// The layout table for the scripts: the panel's buttons (NOVO, OPCOES), the
// clock (RELOGIO_FUNDO, RELOGIO_XS the eight places of MM:SS:CC, RELOGIO_Y), the
// counters (CONTADOR0/1_X anchors, SINAL0/1_X, CONTADOR_Y, SINAL_Y), the
// options menu (VOLTAR, RECORDES, DIFICULDADE0..4, TAMANHO0..4, the no-guess
// toggle SEM_PALPITES0/1 (off, on), MARCADOR_X0, MARCADOR_PASSO,
// MARCADOR_DIF_Y, MARCADOR_TAM_Y, MARCADOR_SP_Y, COLUNA_SP), the score table's rows
// (TABELA_X, TABELA_Y, TABELA_PASSO) and the default geometry (P, F, B).
int cmd_disposicao() {
  using namespace disposicao;
  zona_sh("NOVO", NOVO_JOGO);
  zona_sh("OPCOES", OPCOES);
  zona_sh("RELOGIO_FUNDO", RELOGIO);
  printf("RELOGIO_XS=\"");
  for (int i = 0; i < 8; i++) printf(i ? " %d" : "%d", RELOGIO_X[i]);
  printf("\" RELOGIO_Y=%d\n", RELOGIO_Y);
  for (int k = 0; k < 2; k++)
    printf("CONTADOR%d_X=%d SINAL%d_X=%d\n", k, CONTADORES[k].ancora_x, k, CONTADORES[k].sinal_x);
  printf("CONTADOR_Y=%d SINAL_Y=%d\n", CONTADOR_Y, SINAL_Y);
  zona_sh("VOLTAR", OP_VOLTAR);
  zona_sh("RECORDES", OP_RECORDES);
  for (int k = 0; k < 5; k++) {
    char n[32];
    snprintf(n, sizeof n, "DIFICULDADE%d", k);
    zona_sh(n, coluna(FILA_DIFICULDADE_Y, k));
    snprintf(n, sizeof n, "TAMANHO%d", k);
    zona_sh(n, coluna(FILA_TAMANHO_Y, k));
  }
  for (int k = 0; k < 2; k++) {
    char n[32];
    snprintf(n, sizeof n, "SEM_PALPITES%d", k);
    zona_sh(n, coluna(FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES + k));
  }
  printf("MARCADOR_X0=%d MARCADOR_PASSO=%d MARCADOR_DIF_Y=%d MARCADOR_TAM_Y=%d\n", MARCADOR_X0,
         MARCADOR_PASSO, MARCADOR_DIFICULDADE_Y, MARCADOR_TAMANHO_Y);
  printf("MARCADOR_SP_Y=%d COLUNA_SP=%d\n", MARCADOR_SEM_PALPITES_Y, COLUNA_SEM_PALPITES);
  // The custom board's choice and dialogue, the question marks' toggle.
  zona_sh("PERSONALIZADO", OP_PERSONALIZADO);
  printf("MARCADOR_PERS_Y=%d COLUNA_PERS=%d\n", MARCADOR_PERSONALIZADO_Y, COLUNA_PERSONALIZADO);
  for (int k = 0; k < 2; k++) {
    char n[32];
    snprintf(n, sizeof n, "INTERROGACOES%d", k);
    zona_sh(n, coluna(FILA_INTERROGACOES_Y, COLUNA_INTERROGACOES + k));
  }
  printf("MARCADOR_INT_Y=%d COLUNA_INT=%d\n", MARCADOR_INTERROGACOES_Y, COLUNA_INTERROGACOES);
  zona_sh("DIALOGO_PERS", PERSONALIZADO);
  zona_sh("PERS_OK", PERS_OK);
  zona_sh("PERS_CANCELAR", PERS_CANCELAR);
  for (int k = 0; k < 3; k++) {
    char n[32];
    snprintf(n, sizeof n, "PERS_MENOS%d", k);
    zona_sh(n, pers_menos(k));
    snprintf(n, sizeof n, "PERS_MAIS%d", k);
    zona_sh(n, pers_mais(k));
    snprintf(n, sizeof n, "PERS_VALOR%d", k);
    zona_sh(n, pers_valor(k));
  }
  zona_sh("INICIAIS_OK", INICIAIS_OK);
  printf("INICIAIS_TEMPO_X=%d INICIAIS_TEMPO_Y=%d INICIAIS_TEMPO_PASSO=%d\n", INICIAIS_TEMPO_X,
         INICIAIS_TEMPO_Y, INICIAIS_TEMPO_PASSO);
  zona_sh("ESTATISTICAS", OP_ESTATISTICAS);
  zona_sh("FIGURAS", FIGURAS);
  printf("ESTAT_CABECALHO_Y=%d\n", ESTAT_CABECALHO_Y);
  printf("TABELA_X=%d TABELA_Y=%d TABELA_PASSO=%d\n", TABELA_X, TABELA_Y, TABELA_PASSO);
  printf("P=%d F=%d B=%d\n", PADRAO.painel, PADRAO.moldura, PADRAO.bloco);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  std::string c = argv[1];
  int n = argc - 2;
  char **a = argv + 2;
  if (c == "fecha" && n >= 1) return cmd_fecha(a);
  if (c == "disposicao") return cmd_disposicao();
  if (c == "xft_dpi") return cmd_xft_dpi(n, a);
  if ((c == "jogo" && n >= 2) || (c == "plano" && n >= 4)) {
    return c == "jogo" ? cmd_jogo(n, a) : cmd_plano(a);
  }
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(32);
  set_color_conversion(COLORCONV_TOTAL);
  if (c == "pixel" && n >= 3) return cmd_pixel(a);
  if (c == "igual" && n >= 4) return cmd_igual(n, a);
  if (c == "regiao" && n >= 6) return cmd_regiao(a);
  if ((c == "grelha" || c == "grelha_exacta") && n >= 6)
    return cmd_grelha(n, a, c == "grelha_exacta");
  if (c == "moldura" && n >= 7) return cmd_moldura(a);
  if (c == "segura" && n >= 8) return cmd_segura(a);
  if (c == "acesas" && n >= 7) return cmd_acesas(a);
  if (c == "texto" && n >= 7) return cmd_texto(a);
  fprintf(stderr, "olho: unknown command or missing arguments\n");
  return 2;
}
