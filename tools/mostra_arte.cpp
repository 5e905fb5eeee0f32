// Lays the generated artwork out the way the game draws it, for the README's
// contact sheet: a game in progress (with a glowing cell and button), a lost
// game (red frame), the options menu, the initials dialogue and the high-score
// table. Each screen is written as a BMP into the output directory. It loads
// every picture as the game does (16-bit, BMPs with load_bmp, GIFs with the
// project's load_gif) and follows the engine's positions; it is a picture of
// the artwork, not the game.
//
// Usage: mostra_arte <vorel directory> <output directory>
#include "sgif.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string vorel;

BITMAP *carrega(const std::string &nome) {
  std::string caminho = vorel + "/" + nome;
  bool gif = caminho.size() > 4 && caminho.compare(caminho.size() - 4, 4, ".gif") == 0;
  BITMAP *b = gif ? load_gif(caminho.c_str(), nullptr) : load_bmp(caminho.c_str(), nullptr);
  if (!b) {
    std::fprintf(stderr, "mostra_arte: cannot load %s\n", caminho.c_str());
    std::exit(1);
  }
  return b;
}

struct Arte {
  BITMAP *celula[12];  // covered, flag, mine, empty, then the numbers 1 to 8
  BITMAP *go, *options, *relogio, *bandeira, *blocos, *sinal, *opcoes, *seta, *versao;
  BITMAP *iniciais, *recordes, *moldura[6], *digitos[11];
  BITMAP *num[10], *num_m[10], *num_s[10], *blank, *blank_m;
  FONT *fonte;
};

Arte arte;

void carrega_tudo() {
  const char *celulas[12] = {"bloco", "flag", "bomba", "bloco_c", "um", "dois",
                             "tres", "quatro", "cinco", "seis", "sete", "oito"};
  for (int i = 0; i < 12; i++) arte.celula[i] = carrega(std::string("blocos/") + celulas[i] + ".bmp");
  arte.go = carrega("gui/botao_go.gif");
  arte.options = carrega("gui/botao_options.gif");
  arte.relogio = carrega("gui/relogio_fundo.gif");
  arte.bandeira = carrega("gui/icones/icone_bandeira.gif");
  arte.blocos = carrega("gui/icones/icone_blocos.gif");
  arte.sinal = carrega("gui/icones/icone_x.gif");
  arte.opcoes = carrega("gui/options_bg_en.gif");
  arte.seta = carrega("gui/icones/icone_seta_opcoes.gif");
  arte.versao = carrega("gui/version_num.gif");
  arte.iniciais = carrega("gui/high_scores_inserir_iniciais.gif");
  arte.recordes = carrega("gui/high_scores_back.gif");
  const char *moldura[6] = {"sup_esq", "sup_dir", "inf_esq", "inf_dir", "vertical", "horizontal"};
  for (int i = 0; i < 6; i++) arte.moldura[i] = carrega(std::string("gui/moldura_") + moldura[i] + ".gif");
  for (int d = 0; d < 10; d++) {
    arte.digitos[d] = carrega("digitos/v1-" + std::to_string(d) + ".gif");
    arte.num[d] = carrega("gui/numeros/num_" + std::to_string(d) + ".bmp");
    arte.num_m[d] = carrega("gui/numeros/num_" + std::to_string(d) + "_m.bmp");
    arte.num_s[d] = carrega("gui/numeros/num_" + std::to_string(d) + "_s.bmp");
  }
  arte.digitos[10] = carrega("digitos/v1-sep.gif");
  arte.blank = carrega("gui/numeros/num_blank.bmp");
  arte.blank_m = carrega("gui/numeros/num_blank_m.bmp");
  std::string dat = vorel + "/doom_font.dat";
  DATAFILE *d = load_datafile(dat.c_str());
  if (!d) {
    std::fprintf(stderr, "mostra_arte: cannot load %s\n", dat.c_str());
    std::exit(1);
  }
  arte.fonte = static_cast<FONT *>(d[0].dat);
}

// A 13 x 11 board: P 240, cells and frame 20.
constexpr int P = 240, B = 20, F = 20, C = 13, R = 11;
constexpr int W = P + 2 * F + C * B, H = 2 * F + R * B;

// Cell kinds: 0 covered, 1 flag, 2 mine, 3 empty, 4.. the numbers 1 to 8.
// A game some way in: the region opened by a first click in the lower left,
// a few cells opened round it, flags on some mines next to it; a lost game
// also shows every mine.
std::vector<int> tabuleiro(bool perdido) {
  static const char *mapa[R] = {
      "*.......*...*", "...*.........", "...**........", "........***..",
      "*.......*.*..", "........***..", "..*..........", "....*.....*..",
      "....**......*", "*....*.......", "............*"};
  auto mina = [](int c, int r) {
    return c >= 0 && r >= 0 && c < C && r < R && mapa[r][c] == '*';
  };
  auto vizinhas = [&](int c, int r) {
    int n = 0;
    for (int dr = -1; dr <= 1; dr++)
      for (int dc = -1; dc <= 1; dc++) n += (dr || dc) && mina(c + dc, r + dr);
    return n;
  };
  std::vector<int> k(C * R, 0);
  std::vector<std::pair<int, int>> pilha = {{1, 5}, {6, 2}, {11, 1}, {8, 9}, {7, 7}};
  while (!pilha.empty()) {
    auto [c, r] = pilha.back();
    pilha.pop_back();
    if (c < 0 || r < 0 || c >= C || r >= R || k[r * C + c] || mina(c, r)) continue;
    int n = vizinhas(c, r);
    k[r * C + c] = n ? 3 + n : 3;
    if (!n)
      for (int dr = -1; dr <= 1; dr++)
        for (int dc = -1; dc <= 1; dc++) pilha.push_back({c + dc, r + dr});
  }
  k[4 * C + 9] = 3 + vizinhas(9, 4);  // the 8 inside the ring of mines
  const int bandeiras[][2] = {{3, 1}, {3, 2}, {2, 6}, {8, 3}, {9, 3}, {10, 5}, {4, 8}};
  for (auto &b : bandeiras) k[b[1] * C + b[0]] = 1;
  for (int i = 0; perdido && i < C * R; i++)
    if (mapa[i / C][i % C] == '*' && k[i] != 1) k[i] = 2;
  return k;
}

void moldura(BITMAP *buf, int tinta) {
  int X2 = P + F + C * B, Y2 = F + R * B;
  blit(arte.moldura[0], buf, 0, 0, P, 0, F, F);
  blit(arte.moldura[1], buf, 0, 0, X2, 0, F, F);
  blit(arte.moldura[2], buf, 0, 0, P, Y2, F, F);
  blit(arte.moldura[3], buf, 0, 0, X2, Y2, F, F);
  for (int x = P + F; x < X2; x++) {
    blit(arte.moldura[5], buf, 0, 0, x, 0, 1, F);
    blit(arte.moldura[5], buf, 0, 0, x, Y2, 1, F);
  }
  for (int y = F; y < Y2; y++) {
    blit(arte.moldura[4], buf, 0, 0, P, y, F, 1);
    blit(arte.moldura[4], buf, 0, 0, X2, y, F, 1);
  }
  if (!tinta) return;
  int cor = tinta > 0 ? makecol(50, 255, 50) : makecol(255, 50, 50);
  BITMAP *v = create_bitmap(F, R * B + F), *h = create_bitmap(C * B + F, F);
  clear_to_color(v, cor);
  clear_to_color(h, cor);
  set_trans_blender(10, 10, 10, 130);
  draw_trans_sprite(buf, v, P, 0);
  draw_trans_sprite(buf, v, X2, F);
  draw_trans_sprite(buf, h, P + F, 0);
  draw_trans_sprite(buf, h, P, Y2);
  destroy_bitmap(v);
  destroy_bitmap(h);
}

void relogio(BITMAP *buf, int t) {
  const int xs[8] = {20, 51, 82, 88, 119, 150, 156, 187};
  const int d[8] = {t / 600000 % 10, t / 60000 % 10, 10, t / 10000 % 6,
                    t / 1000 % 10,   10,              t / 100 % 10, t / 10 % 10};
  for (int i = 0; i < 8; i++) blit(arte.digitos[d[i]], buf, 0, 0, xs[i], 100, 31, 60);
}

void contador(BITMAP *buf, int k, int v) {
  int X = k ? 202 : 87, IX = k ? 173 : 57;
  BITMAP *BN = arte.blank, *BM = arte.blank_m;
  auto put = [buf](BITMAP *b, int x, int y) { blit(b, buf, 0, 0, x, y, b->w, b->h); };
  int u = v % 10, t = v / 10 % 10, d = v / 100 % 10;
  if (v / 10 == 0) {
    put(BN, X - BN->w, 185), put(BN, X, 185), put(arte.sinal, IX, 199), put(arte.num[v], X, 185);
  } else if (v / 100 == 0) {
    int dw = arte.num[u]->w - arte.num_m[u]->w, y = 185 + (arte.num[u]->h - arte.num_m[u]->h) / 2;
    put(BM, X + dw - arte.num_m[0]->w - arte.num_m[t]->w, y);
    if (k == 0)
      put(BN, X - BN->w, 185);
    else
      put(BM, X + dw - BM->w, y);
    put(BN, X, 185);
    put(arte.sinal, IX, 199);
    put(arte.num_m[t], X + dw - arte.num_m[t]->w, y);
    put(arte.num_m[u], X + dw, y);
  } else {
    int dw = arte.num[u]->w - arte.num_s[u]->w, y = 185 + (arte.num[u]->h - arte.num_s[u]->h) / 2;
    put(BN, X - arte.num_s[d]->w - arte.num_s[t]->w, 185);
    put(BM, X - BM->w, 185);
    put(BN, X, 185);
    put(arte.sinal, IX, 199);
    put(arte.num_s[d], X + dw - arte.num_s[d]->w - arte.num_s[t]->w, y);
    put(arte.num_s[t], X + dw - arte.num_s[t]->w, y);
    put(arte.num_s[u], X + dw, y);
  }
}

void painel(BITMAP *buf, int tinta) {
  rectfill(buf, 0, 0, P, P, makecol(198, 190, 181));
  blit(arte.go, buf, 0, 0, 4, 4, 232, 57);
  blit(arte.options, buf, 0, 0, 4, 61, 232, 25);
  moldura(buf, tinta);
  blit(arte.relogio, buf, 0, 0, 4, 93, 232, 67);
  blit(arte.bandeira, buf, 0, 0, 4, 167, 117, 69);
  blit(arte.blocos, buf, 0, 0, 120, 167, 116, 69);
  relogio(buf, 0);
}

BITMAP *jogo(bool perdido, int t, int bandeiras, int celulas) {
  BITMAP *buf = create_bitmap(W, H);
  clear_to_color(buf, makecol(198, 190, 181));
  painel(buf, perdido ? -1 : 0);
  std::vector<int> k = tabuleiro(perdido);
  for (int r = 0; r < R; r++)
    for (int c = 0; c < C; c++) {
      blit(arte.celula[k[r * C + c]], buf, 0, 0, P + F + c * B, F + r * B, B, B);
    }
  if (!perdido) {
    // The pointer over a covered cell and over the new-game button.
    set_add_blender(255, 10, 10, 0);
    draw_lit_sprite(buf, arte.celula[0], P + F + 11 * B, F + 4 * B, 100);
    set_add_blender(100, 100, 100, 0);
    draw_lit_sprite(buf, arte.go, 4, 4, 90);
  }
  relogio(buf, t);
  contador(buf, 0, bandeiras);
  contador(buf, 1, celulas);
  return buf;
}

BITMAP *opcoes(int dificuldade, int tamanho) {
  BITMAP *buf = create_bitmap(W, H);
  int fundo = makecol(198, 190, 181);
  clear_to_color(buf, fundo);
  blit(arte.opcoes, buf, 0, 0, 0, 0, arte.opcoes->w, arte.opcoes->h);
  blit(arte.versao, buf, 0, 0, W - arte.versao->w - 3, H - arte.versao->h - 3, arte.versao->w,
       arte.versao->h);
  int sh = arte.seta->h;
  rectfill(buf, 0, 91, P, 91 + sh, fundo);
  rectfill(buf, 0, 144, P, 144 + sh, fundo);
  blit(arte.seta, buf, 0, 0, 19 + 50 * dificuldade, 91, arte.seta->w, sh);
  blit(arte.seta, buf, 0, 0, 19 + 50 * tamanho, 144, arte.seta->w, sh);
  // The pointer over the high-scores button.
  BITMAP *ver = create_bitmap(221, 20);
  blit(arte.opcoes, ver, 9, 169, 0, 0, 221, 20);
  set_add_blender(100, 100, 100, 0);
  draw_lit_sprite(buf, ver, 9, 169, 90);
  destroy_bitmap(ver);
  return buf;
}

BITMAP *iniciais(const char *letras) {
  BITMAP *buf = jogo(false, 83456, 0, 0);
  int w = arte.iniciais->w, h = arte.iniciais->h, cx = W / 2, cy = H / 2;
  int L = cx - w / 2, T = cy - h / 2;
  blit(arte.iniciais, buf, 0, 0, L, T, w, h);
  const int dx[3] = {73, 111, 148};
  for (int i = 0; i < 3; i++) {
    char s[2] = {letras[i], 0};
    textout_ex(buf, arte.fonte, s, L + dx[i], T + 75, makecol(83, 139, 45), -1);
  }
  return buf;
}

BITMAP *recordes() {
  BITMAP *buf = opcoes(2, 1);
  blit(arte.recordes, buf, 0, 0, 0, 0, arte.recordes->w, arte.recordes->h);
  textout_ex(buf, font, "NAME   DIF  SIZE       TIME", 10, 40, makecol(135, 99, 31), -1);
  const char *linhas[] = {"ZEK-4-4-04:12:37", "ANA-4-3-03:05:11", "RUI-3-3-02:58:40",
                          "JMS-2-4-05:41:02", "BOB-3-2-01:49:66", "EVA-2-2-01:12:09",
                          "MAX-1-2-00:58:31", "LIA-2-0-00:21:75", "TOM-0-1-00:19:02"};
  int n = sizeof linhas / sizeof *linhas;
  for (int i = 0; i < n; i++) {
    const char *e = linhas[i];
    char s[64];
    std::snprintf(s, sizeof s, "%.3s.....%c....%c.....%.8s", e, e[4], e[6], e + 8);
    textout_ex(buf, font, s, 10, 52 + 11 * i, makecol(50 + 10 * i, 160 - 8 * i, 50), -1);
  }
  return buf;
}

void grava(const std::string &dir, const char *nome, BITMAP *b) {
  std::string caminho = dir + "/" + nome;
  if (save_bmp(caminho.c_str(), b, nullptr) != 0) {
    std::fprintf(stderr, "mostra_arte: cannot write %s\n", caminho.c_str());
    std::exit(1);
  }
  destroy_bitmap(b);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <vorel directory> <output directory>\n", argv[0]);
    return 2;
  }
  vorel = argv[1];
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  set_color_conversion(COLORCONV_TOTAL);
  carrega_tudo();
  std::string out = argv[2];
  grava(out, "1-jogo.bmp", jogo(false, 83456, 7, 42));
  grava(out, "2-perdido.bmp", jogo(true, 151230, 3, 118));
  grava(out, "3-opcoes.bmp", opcoes(2, 1));
  grava(out, "4-iniciais.bmp", iniciais("AB_"));
  grava(out, "5-recordes.bmp", recordes());
  return 0;
}
END_OF_MAIN()
