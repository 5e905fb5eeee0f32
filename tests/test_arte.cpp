// SPDX-License-Identifier: MIT
// The generated artwork: every picture of the manifest loads the way the game
// loads it and at the manifest's size, the pictures sit where the engine draws
// over them, the font is usable for the initials, the generator's output never
// changes from one run to the next, and the engine refuses a damaged picture
// or font, naming it.
#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "disposicao.h"
#include "motor_grafico.h"
#include "recursos.h"
#include "sgif.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace disposicao;
using namespace recursos;

namespace {

const std::string ARTE = BRASTAVEL_ARTE_DIR;

// Allegro as the game sets it up for loading: no display, 16-bit, every
// picture converted to the current depth.
class Allegro : public ::testing::Environment {
 public:
  void SetUp() override {
    set_uformat(U_UTF8);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(16);
    set_color_conversion(COLORCONV_TOTAL);
  }
};
[[maybe_unused]] const auto *const allegro = ::testing::AddGlobalTestEnvironment(new Allegro);

struct Liberta {
  void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Imagem = std::unique_ptr<BITMAP, Liberta>;

// Loads a picture of the tree as the game does: BMPs with Allegro, GIFs with
// the project's GIF module.
Imagem carrega(const std::string &nome) {
  std::string caminho = ARTE + "/" + nome;
  bool gif = fs::path(nome).extension() == ".gif";
  return Imagem(gif ? load_gif(caminho.c_str(), nullptr) : load_bmp(caminho.c_str(), nullptr));
}

Imagem carrega(id_imagem i) { return carrega(IMAGENS[i].caminho); }

int cor_fundo() { return makecol(198, 190, 181); }
int magenta() { return makecol(255, 0, 255); }

TEST(Arte, EveryPictureLoadsAtItsSize) {
  for (const imagem &f : IMAGENS) {
    SCOPED_TRACE(f.caminho);
    Imagem b = carrega(f.caminho);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, f.w);
    EXPECT_EQ(b->h, f.h);
    EXPECT_EQ(bitmap_color_depth(b.get()), 16);
  }
}

// The game copies its pictures whole, so a transparent pixel (magenta once
// loaded) would show as magenta.
TEST(Arte, NoPictureLetsTheBackgroundThrough) {
  for (const imagem &f : IMAGENS) {
    SCOPED_TRACE(f.caminho);
    if (&f == &IMAGENS[IMG_FOCO]) continue;  // a frame: the one drawn over what is there
    Imagem b = carrega(f.caminho);
    ASSERT_NE(b, nullptr);
    int n = 0;
    for (int y = 0; y < b->h; y++)
      for (int x = 0; x < b->w; x++) n += getpixel(b.get(), x, y) == magenta();
    EXPECT_EQ(n, 0);
  }
}

// The keyboard's focus is a frame: its inside lets the menu through, its
// edge does not.
TEST(Arte, TheFocusIsAFrameOverWhatIsThere) {
  Imagem b = carrega(IMG_FOCO);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(getpixel(b.get(), 0, 0), magenta());
  EXPECT_NE(getpixel(b.get(), b->w - 2, b->h - 2), magenta());
  EXPECT_EQ(getpixel(b.get(), 2, 2), magenta());
  EXPECT_EQ(getpixel(b.get(), b->w / 2, b->h / 2), magenta());
}

// The engine clears rows 47, 91 and 144 downwards (as tall as the marker, plus
// one) across the panel before it draws the markers: the options screens keep
// those rows bare, or part of the picture would vanish there.
TEST(Arte, OptionsScreensLeaveTheMarkerRowsBare) {
  Imagem seta = carrega(IMG_SETA_OPCOES);
  ASSERT_NE(seta, nullptr);
  Imagem b = carrega(IMG_OPTIONS_BG_EN);
  ASSERT_NE(b, nullptr);
  for (int y0 : {MARCADOR_SEM_PALPITES_Y, MARCADOR_DIFICULDADE_Y, MARCADOR_TAMANHO_Y,
                 MARCADOR_PERSONALIZADO_Y, MARCADOR_INTERROGACOES_Y})
    for (int y = y0; y <= y0 + seta->h; y++)
      for (int x = 0; x < b->w; x++)
        ASSERT_EQ(getpixel(b.get(), x, y), cor_fundo()) << "at " << x << "," << y;
}

// Each label of the rows of choices sits over its marker (19 + 50 x k, centre
// 4 further: the label spans it), and inside the column that takes its
// clicks: the five of difficulty and of size, the two toggles' two, CUSTOM.
TEST(Arte, OptionLabelsSitOverTheirMarkers) {
  Imagem b = carrega(IMG_OPTIONS_BG_EN);
  ASSERT_NE(b, nullptr);
  const struct {
    int y0, k0, k1;
  } filas[] = {{FILA_DIFICULDADE_Y, 0, 4},
               {FILA_TAMANHO_Y, 0, 4},
               {FILA_SEM_PALPITES_Y, COLUNA_SEM_PALPITES, COLUNA_SEM_PALPITES + 1},
               {FILA_INTERROGACOES_Y, COLUNA_INTERROGACOES, COLUNA_INTERROGACOES + 1},
               {FILA_PERSONALIZADO_Y, COLUNA_PERSONALIZADO, COLUNA_PERSONALIZADO}};
  for (const auto &f : filas)
    for (int y0 = f.y0, k = f.k0; k <= f.k1; k++) {
      SCOPED_TRACE(std::to_string(y0) + " column " + std::to_string(k));
      int meio = MARCADOR_X0 + MARCADOR_PASSO * k + MARCADOR_CENTRO;
      const zona c = coluna(y0, k);
      int x_min = b->w, x_max = -1;
      for (int y = y0; y < y0 + 8; y++)
        for (int x = c.x; x <= c.x1(); x++)
          if (getpixel(b.get(), x, y) != cor_fundo()) {
            x_min = std::min(x_min, x);
            x_max = std::max(x_max, x);
          }
      ASSERT_GE(x_max, 0) << "no label";
      EXPECT_TRUE(x_min <= meio && meio <= x_max) << "label from " << x_min << " to " << x_max;
      // The column's edges bare: no label, its own or a neighbour's, crosses them.
      EXPECT_TRUE(c.x < x_min && x_max < c.x1()) << "label from " << x_min << " to " << x_max;
    }
}

// The options menu must work in the smallest window (an 8 x 9 board: as high
// as the panel): every button lies inside it, and no two take the same click.
TEST(Arte, OptionsButtonsFitTheSmallestWindowApart) {
  const int w = PADRAO.painel, h = PADRAO.altura_janela(9);
  for (int i = 0; i < N_BOTOES_OPCOES; i++) {
    const zona &a = BOTOES_OPCOES[i].area;
    SCOPED_TRACE(BOTOES_OPCOES[i].id);
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x1() < w && a.y1() < h);
    for (int j = i + 1; j < N_BOTOES_OPCOES; j++) {
      const zona &b = BOTOES_OPCOES[j].area;
      EXPECT_TRUE(a.x1() < b.x || b.x1() < a.x || a.y1() < b.y || b.y1() < a.y)
          << "overlaps button " << BOTOES_OPCOES[j].id;
    }
  }
}

// The engine lights the back and high-score buttons by cutting them out of
// the options screen, one pixel up and left of their click areas: each button
// must fill exactly where the two meet, bare background just outside it.
TEST(Arte, OptionsButtonsFillTheirClickAreas) {
  Imagem b = carrega(IMG_OPTIONS_BG_EN);
  ASSERT_NE(b, nullptr);
  for (zona c :
       {interseccao(OP_VOLTAR, OP_VOLTAR_RECORTE), interseccao(OP_RECORDES, OP_RECORDES_RECORTE)}) {
    SCOPED_TRACE(c.y);
    int xm = c.x + c.w / 2, ym = c.y + c.h / 2;
    EXPECT_NE(getpixel(b.get(), c.x, ym), cor_fundo());
    EXPECT_NE(getpixel(b.get(), c.x + c.w - 1, ym), cor_fundo());
    EXPECT_NE(getpixel(b.get(), xm, c.y), cor_fundo());
    EXPECT_NE(getpixel(b.get(), xm, c.y + c.h - 1), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), c.x - 1, ym), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), c.x + c.w, ym), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), xm, c.y - 1), cor_fundo());
    EXPECT_EQ(getpixel(b.get(), xm, c.y + c.h), cor_fundo());
  }
}

// Every rectangle the engine copies a counter digit, blank or sign into, and
// every clock digit, lies on the display window of its background (all of
// the blank's colour), so no digit covers the plate round it.
TEST(Arte, DigitsLandOnTheirDisplayWindows) {
  Imagem n = carrega(IMG_NUM_0), m = carrega(IMG_NUM_M_0), s = carrega(IMG_NUM_S_0),
         sinal = carrega(IMG_ICONE_X), vazio = carrega(IMG_NUM_BLANK);
  ASSERT_TRUE(n && m && s && sinal && vazio);
  const int lcd = getpixel(vazio.get(), 0, 0);

  using Ret = zona;
  auto sobre_lcd = [lcd](BITMAP *fundo, int fx, int fy, Ret r) {
    for (int y = r.y; y < r.y + r.h; y++)
      for (int x = r.x; x < r.x + r.w; x++)
        if (getpixel(fundo, x - fx, y - fy) != lcd) return false;
    return true;
  };

  const id_imagem fundos[2] = {IMG_ICONE_BANDEIRA, IMG_ICONE_BLOCOS};
  for (int k = 0; k < 2; k++) {
    const contador &c = CONTADORES[k];
    SCOPED_TRACE(k);
    Imagem f = carrega(fundos[k]);
    ASSERT_NE(f, nullptr);
    const int X = c.ancora_x, Y = CONTADOR_Y;
    const int N = n->w, ym = Y + (n->h - m->h) / 2, ys = Y + (n->h - s->h) / 2;
    const int dm = N - m->w, ds = N - s->w;
    const Ret places[] = {
        {X - N, Y, N, n->h},  // one digit and its blanks
        {X, Y, N, n->h},
        {X + dm - 2 * m->w, ym, m->w, m->h},  // two digits and their blanks
        {X + dm - m->w, ym, m->w, m->h},
        {X + dm, ym, m->w, m->h},
        {X - 2 * s->w, Y, N, n->h},  // three digits and their blanks
        {X - m->w, Y, m->w, m->h},
        {X + ds - 2 * s->w, ys, 3 * s->w, s->h},
        // four digits, drawn smaller still, and their blanks
        {X - N, Y, 2 * N, n->h},
        {X + N - 4 * CONTADOR_XS_W, Y + (n->h - CONTADOR_XS_H) / 2, 4 * CONTADOR_XS_W,
         CONTADOR_XS_H},
        {c.sinal_x, SINAL_Y, sinal->w, sinal->h},  // the sign
    };
    for (const Ret &r : places)
      EXPECT_TRUE(sobre_lcd(f.get(), c.fundo.x, c.fundo.y, r))
          << "place at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }

  Imagem relogio = carrega(IMG_RELOGIO_FUNDO), dig = carrega(IMG_DIGITO_0);
  ASSERT_TRUE(relogio && dig);
  EXPECT_TRUE(sobre_lcd(relogio.get(), RELOGIO.x, RELOGIO.y,
                        {RELOGIO_X[0], RELOGIO_Y, RELOGIO_X[7] + dig->w - RELOGIO_X[0], dig->h}));
}

// The initials screen prints with the datafile's first object: a font in
// which every letter, digit and "_" has a glyph of its own, narrow enough that
// initials printed 37 pixels apart never touch.
TEST(Arte, FontIsTheDatafilesFirstObject) {
  std::string caminho = ARTE + "/doom_font.dat";
  DATAFILE *d = load_datafile(caminho.c_str());
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d[0].type, DAT_FONT);
  FONT *f = static_cast<FONT *>(d[0].dat);
  EXPECT_GE(text_height(f), 16);

  const std::string caracteres = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  std::set<std::vector<bool>> vistos;
  BITMAP *b = create_bitmap(64, 64);
  for (char c : caracteres) {
    SCOPED_TRACE(std::string(1, c));
    const char s[2] = {c, 0};
    EXPECT_LT(text_length(f, s), 37);
    clear_to_color(b, 0);
    textout_ex(b, f, s, 0, 0, makecol(255, 255, 255), -1);
    std::vector<bool> pixels;
    int tinta = 0;
    for (int y = 0; y < b->h; y++)
      for (int x = 0; x < b->w; x++) {
        pixels.push_back(getpixel(b, x, y) != 0);
        tinta += pixels.back();
      }
    EXPECT_GT(tinta, 10);
    EXPECT_TRUE(vistos.insert(pixels).second) << "looks like another character";
  }
  destroy_bitmap(b);
  unload_datafile(d);
}

// Runs the generator into `dir`; true when it exits with 0.
bool gera(const fs::path &dir) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(BRASTAVEL_GERA_ARTE, BRASTAVEL_GERA_ARTE, dir.c_str(), (char *)nullptr);
    _exit(127);
  }
  int estado = 0;
  return pid > 0 && waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) &&
         WEXITSTATUS(estado) == 0;
}

// Every regular file under `dir` with its bytes, by relative path.
std::map<std::string, std::string> conteudo(const fs::path &dir) {
  std::map<std::string, std::string> r;
  for (const auto &e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      std::ifstream f(e.path(), std::ios::binary);
      r[fs::relative(e.path(), dir).string()] =
          std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  return r;
}

class ArteGerada : public DirTemporario {};

TEST_F(ArteGerada, TwoRunsWriteIdenticalTrees) {
  ASSERT_TRUE(gera(dir() / "a" / "vorel"));
  ASSERT_TRUE(gera(dir() / "b" / "vorel"));
  auto a = conteudo(dir() / "a" / "vorel"), b = conteudo(dir() / "b" / "vorel");
  EXPECT_EQ(a.size(), N_IMAGENS + 2u);  // the pictures, the font and the README
  for (const imagem &f : IMAGENS) EXPECT_TRUE(a.count(f.caminho)) << f.caminho;
  EXPECT_TRUE(a.count(FONTE));
  EXPECT_TRUE(a.count("README.txt"));
  EXPECT_TRUE(a == b);
}

// ---- damaged artwork ----

std::string bytes_de(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void escreve(const fs::path &p, const std::string &dados) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << dados;
}

// Reachable for the whole run, as the game's own engine is.
motor_grafico motor_teste;

// The picture at `p` (BMP or GIF) redrawn at w x h: its own pixels from the
// top-left corner, the rest in its first pixel's colour. Its colours are kept
// exactly (a GIF through its own palette, at 8 bits).
void redimensiona(const fs::path &p, int w, int h) {
  bool gif = p.extension() == ".gif";
  if (gif) set_color_conversion(COLORCONV_NONE);
  PALETTE pal;
  BITMAP *b = gif ? load_gif(p.c_str(), pal) : load_bmp(p.c_str(), pal);
  ASSERT_NE(b, nullptr) << p;
  BITMAP *novo = create_bitmap_ex(bitmap_color_depth(b), w, h);
  clear_to_color(novo, getpixel(b, 0, 0));
  blit(b, novo, 0, 0, 0, 0, b->w, b->h);
  EXPECT_EQ(gif ? save_gif(p.c_str(), novo, pal) : save_bmp(p.c_str(), novo, pal), 0);
  destroy_bitmap(novo);
  destroy_bitmap(b);
  set_color_conversion(COLORCONV_TOTAL);
}

class ArteDanificada : public DirTemporario {};

// The engine's start-up load from a copy of the artwork with one file damaged:
// refused, the file and the cause named, as a missing one is.
TEST_F(ArteDanificada, EachDamagedFileIsRefusedAndNamed) {
  using Dano = std::function<std::string(const std::string &)>;
  const Dano metade = [](const std::string &d) { return d.substr(0, d.size() / 2); };
  const auto sem_fim = [](size_t n) {
    return Dano([n](const std::string &d) { return d.substr(0, d.size() - n); });
  };
  const Dano lixo = [](const std::string &d) { return std::string(d.size(), 'Z'); };
  const Dano vazio = [](const std::string &) { return std::string(); };
  const std::string pequena = bytes_de(ARTE + "/" + IMAGENS[IMG_ICONE_X].caminho);
  const Dano outra = [pequena](const std::string &) { return pequena; };
  // A whole GIF of one 8192 x 8192 image, built by hand.
  const std::string gif_enorme(
      "GIF89a"            // signature and version
      "\x00\x20\x00\x20"  // logical screen: 8192 x 8192, little-endian
      "\x80"              // a global colour table of 2 entries follows
      "\x00\x00"          // background colour index, pixel aspect ratio
      "\x00\x00\x00"      // colour 0: black
      "\xff\xff\xff"      // colour 1: white
      "\x2c"              // image descriptor
      "\x00\x00\x00\x00"  // at (0, 0)
      "\x00\x20\x00\x20"  // 8192 x 8192
      "\x00"              // no local table, not interlaced
      "\x02"              // LZW minimum code size
      "\x01\x44"          // one sub-block of 1 byte: a clear code, then a 0
      "\x00"              // the empty sub-block that ends the image's data
      "\x3b",             // trailer
      34);
  const Dano enorme = [gif_enorme](const std::string &) { return gif_enorme; };
  // The picture redrawn at w x h (through a scratch file of its kind).
  const auto tamanho = [this](const char *tipo, int w, int h) {
    return Dano([this, tipo, w, h](const std::string &d) {
      fs::path t = dir() / (std::string("redimensionada") + tipo);
      escreve(t, d);
      redimensiona(t, w, h);
      return bytes_de(t);
    });
  };
  struct Caso {
    std::string ficheiro;
    Dano dano;
    const char *causa;
  } casos[] = {
      {IMAGENS[IMG_BOTAO_GO].caminho, metade, "cut short"},
      {IMAGENS[IMG_BOTAO_GO].caminho, sem_fim(1), "cut short"},  // only the trailer gone
      {IMAGENS[IMG_OITO].caminho, metade, "cut short"},
      {IMAGENS[IMG_OITO].caminho, sem_fim(1), "cut short"},
      {FONTE, metade, "cut short"},
      {FONTE, sem_fim(1), "cut short"},
      {IMAGENS[IMG_DIGITO_SEP].caminho, lixo, "not a GIF file"},
      {IMAGENS[IMG_BLOCO].caminho, lixo, "not a BMP file"},
      {FONTE, lixo, "not an Allegro datafile"},
      {IMAGENS[IMG_BOTAO_OPTIONS].caminho, vazio, "not a GIF file"},
      {IMAGENS[IMG_BOTAO_GO].caminho, outra,
       "7 x 7, smaller than the 228 x 57 the game draws from it"},
      // One pixel short of what is drawn from it, either way.
      {IMAGENS[IMG_BOTAO_GO].caminho, tamanho(".gif", 227, 57), "227 x 57, smaller than"},
      {IMAGENS[IMG_BLOCO].caminho, tamanho(".bmp", 20, 19), "20 x 19, smaller than the 20 x 20"},
      // Larger than the largest scale could show, either way, by one pixel.
      {IMAGENS[IMG_BOTAO_GO].caminho, tamanho(".gif", 913, 57),
       "913 x 57, larger than 4 times the 228 x 57 the game draws from it"},
      {IMAGENS[IMG_BLOCO].caminho, tamanho(".bmp", 20, 81),
       "20 x 81, larger than 4 times the 20 x 20 the game draws from it"},
      // A few bytes that would decode to 8192 x 8192 (128 MiB at 16 bits).
      {IMAGENS[IMG_BOTAO_GO].caminho, enorme,
       "8192 x 8192, larger than 4 times the 228 x 57 the game draws from it"},
      // A loss picture that is there must be whole, though a missing one is not needed.
      {IMAGENS[IMG_FLAG_ERRADA].caminho, metade, "cut short"},
  };
  fs::copy(ARTE, dir() / DIRECTORIO, fs::copy_options::recursive);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ficheiro + ": " + c.causa);
    const fs::path p = dir() / DIRECTORIO / c.ficheiro;
    const std::string inteiro = bytes_de(p);
    escreve(p, c.dano(inteiro));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(motor_teste.carrega_graficos());
    std::string erro = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(erro.find(std::string(DIRECTORIO) + "/" + c.ficheiro + ": " + c.causa),
              std::string::npos)
        << erro;
    EXPECT_NE(erro.find(p.string()), std::string::npos) << "says where: " << erro;
    escreve(p, inteiro);
  }
  EXPECT_TRUE(motor_teste.carrega_graficos()) << "the mended copy loads";
}

// A picture larger than what is drawn from it starts, drawn from its top-left
// corner as the right-sized one was (the panel's sizes other sets were made
// to, a cell, a frame corner); a set without a loss picture starts too, with a
// note, the mine or flag picture drawn in its place.
TEST_F(ArteDanificada, LargerPicturesAndMissingLossPicturesStartAndDrawRight) {
  const int P = PADRAO.painel, F = PADRAO.moldura, B = PADRAO.bloco;
  const auto celula = [=](int c, int r) { return zona{P + F + c * B, F + r * B, B, B}; };
  struct Caso {
    id_imagem muda;
    int w, h;             // its new size; 0 x 0: removed
    id_imagem desenhada;  // the picture of the tree that must be drawn
    zona onde;
    const char *nota;  // on stderr, or nothing at all
  } casos[] = {
      {IMG_BOTAO_GO, 232, 57, IMG_BOTAO_GO, NOVO_JOGO, nullptr},
      {IMG_BOTAO_OPTIONS, 232, 25, IMG_BOTAO_OPTIONS, OPCOES, nullptr},
      {IMG_BLOCO, 24, 31, IMG_BLOCO, celula(2, 0), nullptr},
      // As large as the largest scale shows: still a picture for the game.
      {IMG_BOTAO_GO, 912, 228, IMG_BOTAO_GO, NOVO_JOGO, nullptr},
      {IMG_BLOCO, 80, 80, IMG_BLOCO, celula(2, 0), nullptr},
      {IMG_MOLDURA_SUP_ESQ, 26, 20, IMG_MOLDURA_SUP_ESQ, zona{P, 0, F, F}, nullptr},
      {IMG_BOMBA_DETONADA, 0, 0, IMG_BOMBA, celula(0, 0),
       "\n  vorel/blocos/bomba_detonada.bmp: vorel/blocos/bomba.bmp\n"},
      {IMG_FLAG_ERRADA, 0, 0, IMG_FLAG, celula(1, 0),
       "\n  vorel/blocos/flag_errada.bmp: vorel/blocos/flag.bmp\n"},
  };
  fs::copy(ARTE, dir() / DIRECTORIO, fs::copy_options::recursive);
  // A lost game: the mine uncovered at (0, 0), a wrong flag at (1, 0).
  mapa_jogo m;
  std::vector<std::string> linhas(m.get_n_linhas(), std::string(m.get_n_colunas(), '.'));
  linhas[0][0] = '*';
  linhas[0][1] = 'F';
  linhas.back().back() = '*';
  acesso_mapa::desenha(m, linhas);
  ASSERT_EQ(m.revela_espacos(0, 0), 1);
  for (const Caso &c : casos) {
    const fs::path p = dir() / DIRECTORIO / IMAGENS[c.muda].caminho;
    SCOPED_TRACE(p.string());
    const std::string inteiro = bytes_de(p);
    if (c.w == 0)
      fs::remove(p);
    else
      redimensiona(p, c.w, c.h);
    ::testing::internal::CaptureStderr();
    bool arrancou = motor_teste.inicializa_em_memoria(&m);
    std::string erro = ::testing::internal::GetCapturedStderr();
    escreve(p, inteiro);
    ASSERT_TRUE(arrancou) << erro;
    if (c.nota == nullptr) {
      EXPECT_EQ(erro, "");
    } else {
      EXPECT_NE(erro.find(c.nota), std::string::npos) << erro;
      EXPECT_NE(erro.find("brastavel: 1 pictures of this version are not in the set at " +
                          (dir() / DIRECTORIO).string() + ";"),
                std::string::npos)
          << "says where: " << erro;
    }
    motor_teste.desenha_gui();
    motor_teste.desenha_mapa(-1, -1, true);
    Imagem esperada = carrega(c.desenhada);
    ASSERT_NE(esperada, nullptr);
    int diferentes = 0;
    for (int y = 0; y < c.onde.h; y++)
      for (int x = 0; x < c.onde.w; x++)
        diferentes += getpixel(motor_teste.get_buffer(), c.onde.x + x, c.onde.y + y) !=
                      getpixel(esperada.get(), x, y);
    EXPECT_EQ(diferentes, 0);
  }
}

}  // namespace

namespace {

// A set of the first version's pictures lacks every picture made since: it
// starts, saying so in one note that names each; the no-guess table and the
// statistics screen show the score table's background under their own titles,
// each notice its words on the clock's background, the figures a part of the
// score table's paper, the statistics button the options button made its size
// with STATS on it, the custom board's dialogue a plate of that paper's colour
// with its buttons made from the options button, the focus a frame in the
// marker's colour.
TEST_F(ArteDanificada, ASetOfTheFirstVersionStartsWithStandIns) {
  struct Aviso {
    id_imagem id;
    const char *linhas[2];
  } avisos[] = {
      {IMG_AVISO_SEM_PISTA, {"NO SAFE CELL", "A GUESS IS NEEDED"}},
      {IMG_AVISO_QUALQUER, {"FIRST CLICK:", "ANY CELL IS SAFE"}},
      {IMG_AVISO_NAO_CLASSIFICADA, {"HINT USED:", "NOT RANKED"}},
      {IMG_AVISO_SEM_TABULEIRO, {"NO-GUESS FAILED:", "ORDINARY GAME"}},
      {IMG_AVISO_PAUSA, {"PAUSED", "ANY KEY OR CLICK"}},
      {IMG_AVISO_REPETIDO, {"SAME BOARD AGAIN:", "NOT RANKED"}},
      {IMG_AVISO_PERSONALIZADO, {"CUSTOM BOARD:", "NOT RANKED"}},
  };
  fs::copy(ARTE, dir() / DIRECTORIO, fs::copy_options::recursive);
  const auto caminho = [this](id_imagem i) { return dir() / DIRECTORIO / IMAGENS[i].caminho; };
  for (const substituta &s : SUBSTITUTAS) fs::remove(caminho(s.falta));
  mapa_jogo m;
  ::testing::internal::CaptureStderr();
  bool arrancou = motor_teste.inicializa_em_memoria(&m);
  std::string erro = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(arrancou) << erro;
  const int n = sizeof SUBSTITUTAS / sizeof SUBSTITUTAS[0];
  EXPECT_EQ(erro.find("brastavel: " + std::to_string(n) +
                      " pictures of this version are not in the set at " +
                      (dir() / DIRECTORIO).string() + ";"),
            0u)
      << "one note, first: " << erro;
  EXPECT_EQ(std::count(erro.begin(), erro.end(), '\n'), n + 1) << erro;
  for (const substituta &s : SUBSTITUTAS) {
    const std::string linha =
        "\n  " + std::string(DIRECTORIO) + "/" + IMAGENS[s.falta].caminho + ": ";
    EXPECT_NE(erro.find(linha), std::string::npos) << linha << " in " << erro;
  }
  EXPECT_NE(erro.find("\n  vorel/gui/aviso_pausa.gif: vorel/gui/relogio_fundo.gif, its words "
                      "written on it\n"),
            std::string::npos)
      << erro;

  BITMAP *buf = motor_teste.get_buffer();
  const auto diferentes = [buf](BITMAP *esperada, int x0, int y0, int ex = 0, int ey = 0,
                                int w = -1, int h = -1) {
    int n = 0;
    for (int y = 0; y < (h < 0 ? esperada->h : h); y++)
      for (int x = 0; x < (w < 0 ? esperada->w : w); x++)
        n += getpixel(buf, x0 + x, y0 + y) != getpixel(esperada, ex + x, ey + y);
    return n;
  };
  Imagem fundo = carrega(IMG_HS_FUNDO), botao = carrega(IMG_BOTAO_OPTIONS),
         seta = carrega(IMG_SETA_OPCOES);
  ASSERT_TRUE(fundo && botao && seta);
  const int canto = getpixel(fundo.get(), 0, 0), papel = getpixel(fundo.get(), TABELA_X, TABELA_Y);
  // The screens over the table's background: below the title rows as it is;
  // the title rows in their corner's colour, the title's ink on them.
  const auto titulo_sobre_fundo = [&](const char *titulo) {
    SCOPED_TRACE(titulo);
    EXPECT_EQ(
        diferentes(fundo.get(), 0, TABELA_CABECALHO_Y - 4, 0, TABELA_CABECALHO_Y - 4, fundo->w, 2),
        0);
    EXPECT_EQ(getpixel(buf, 2, 2), canto);
    int tinta = 0;
    for (int x = 0; x < fundo->w; x++) tinta += getpixel(buf, x, 17) == makecol(40, 36, 32);
    EXPECT_GT(tinta, 0) << "no title";
  };
  motor_teste.show_high_scores(nullptr, TABELA_SEM_PALPITES);
  EXPECT_EQ(diferentes(fundo.get(), 0, 40, 0, 40), 0) << "the ordinary table's background";
  titulo_sobre_fundo("NO-GUESS SCORES");
  motor_teste.desenha_estatisticas({}, {}, "");
  titulo_sobre_fundo("STATISTICS");

  for (const Aviso &a : avisos) {
    SCOPED_TRACE(IMAGENS[a.id].caminho);
    Imagem esperada = carrega(IMG_RELOGIO_FUNDO);
    ASSERT_NE(esperada, nullptr);
    BITMAP *e = esperada.get();
    textout_ex(e, font, a.linhas[0], (e->w - text_length(font, a.linhas[0])) / 2, 16,
               makecol(255, 82, 44), -1);
    textout_ex(e, font, a.linhas[1], (e->w - text_length(font, a.linhas[1])) / 2, 30,
               makecol(255, 82, 44), -1);
    motor_teste.desenha_aviso(a.id);
    EXPECT_EQ(diferentes(e, RELOGIO.x, RELOGIO.y), 0);
  }

  motor_teste.desenha_figuras({});
  EXPECT_EQ(diferentes(fundo.get(), FIGURAS.x, FIGURAS.y, TABELA_X - 5, TABELA_Y - 2, FIGURAS.w,
                       FIGURAS.h),
            0)
      << "the figures' plate";

  // The statistics button: the options button's ends at its size, STATS on it.
  motor_teste.desenha_entrada_estatisticas(false);
  const zona &e = OP_ESTATISTICAS;
  for (int y = 0; y < e.h; y++) {
    EXPECT_EQ(getpixel(buf, e.x, e.y + y), getpixel(botao.get(), 0, y * botao->h / e.h)) << y;
    EXPECT_EQ(getpixel(buf, e.x1(), e.y + y),
              getpixel(botao.get(), botao->w - 1, y * botao->h / e.h))
        << y;
  }
  int luz = 0;
  for (int x = e.x; x <= e.x1(); x++)
    luz += getpixel(buf, x, e.y + e.h / 2) == makecol(240, 240, 240);
  EXPECT_GT(luz, 0) << "no STATS";

  // The dialogue: the paper's colour inside its edge, OK made from the
  // options button.
  const int valores[3] = {10, 10, 14};
  motor_teste.desenha_dialogo_personalizado(valores, 14.0, nullptr, -1, 0);
  EXPECT_EQ(getpixel(buf, PERSONALIZADO.x + 2, PERSONALIZADO.y1() - 2), papel);
  EXPECT_EQ(getpixel(buf, PERS_OK.x, PERS_OK.y + PERS_OK.h / 2),
            getpixel(botao.get(), 0, (PERS_OK.h / 2) * botao->h / PERS_OK.h));

  // The focus: its edge in the marker's colour, what it frames left as it was.
  clear_to_color(buf, makecol(1, 2, 3));
  motor_teste.desenha_foco(zona{10, 10, 60, 20});
  EXPECT_EQ(getpixel(buf, 10, 10), getpixel(seta.get(), 4, 3));
  EXPECT_EQ(getpixel(buf, 11, 20), getpixel(seta.get(), 4, 3));
  EXPECT_EQ(getpixel(buf, 12, 12), makecol(1, 2, 3));
}

}  // namespace
