// SPDX-License-Identifier: MIT
// A game played through the main loop in memory is recorded with every kind
// of act, replays to the same board and time, and is written as an animated
// GIF that giflib decodes back, frame by composed frame, to the screens the
// replay's stepper draws, pixel for pixel.
#include <gtest/gtest.h>

#include <allegro.h>
#include <gif_lib.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "repeticao.h"
#include "vorel7.h"

// The board reads options.cfg before main: the process moves into a scratch
// directory with the artwork first (as test_jogo does).
static char dir_processo[64];
static void apaga_dir_processo() {
  std::error_code ec;
  std::filesystem::remove_all(dir_processo, ec);
}
void antes_do_tabuleiro(int, char **) {
  char modelo[] = "/tmp/brastavel-teste-gif-XXXXXX";
  if (mkdtemp(modelo) == NULL || chdir(modelo) != 0) abort();
  strcpy(dir_processo, modelo);
  atexit(apaga_dir_processo);
  if (symlink(BRASTAVEL_ARTE_DIR, "vorel") != 0) abort();
}

namespace {

class Ambiente : public ::testing::Environment {
 public:
  void SetUp() override {
    set_uformat(U_UTF8);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    ASSERT_TRUE(mg.inicializa_em_memoria(&mapa));
  }
};
::testing::Environment *const ambiente = ::testing::AddGlobalTestEnvironment(new Ambiente);

using disposicao::PADRAO;
int cx(int c) { return PADRAO.painel + PADRAO.moldura + c * PADRAO.bloco + PADRAO.bloco / 2; }
int cy(int r) { return PADRAO.moldura + r * PADRAO.bloco + PADRAO.bloco / 2; }

// One act through the main loop: pressed in one pass, released in the next,
// then the clock moves on.
void clique(int c, int r, int botoes, long ms) {
  passo_simulado(cx(c), cy(r), botoes);
  passo_simulado(cx(c), cy(r), 0);
  relogio_simulado_ns += ms * 1000000LL;
}

bool dentro(int c, int r) {
  return c >= 0 && r >= 0 && c < mapa.get_n_colunas() && r < mapa.get_n_linhas();
}

// The uncovered number at (c, r) has its mines all flagged and a covered
// neighbour left: a chord there uncovers it.
bool acorde_util(int c, int r) {
  if (mapa.aberto(c, r) != BLOCO_ABERTO || mapa.valor_bloco(c, r) <= 0) return false;
  bool fechada = false;
  for (int d = 0; d < 9; d++) {
    int cv = c + d % 3 - 1, rv = r + d / 3 - 1;
    if (!dentro(cv, rv)) continue;
    if (mapa.existe_bomba(cv, rv) && !mapa.protegido(cv, rv)) return false;
    fechada = fechada || (!mapa.existe_bomba(cv, rv) && mapa.aberto(cv, rv) == BLOCO_FECHADO);
  }
  return fechada;
}

bool pista_dada() {
  for (const acto_jogo &a : concha.repeticoes.grava.repeticao_feita().actos)
    if (a.tipo == ACTO_PISTA) return true;
  return false;
}

// The H key with the pointer at (c, r): a cell the solver proves free lights up
// when there is one.
void pista(int c, int r) {
  simula_tecla(KEY_H, true);
  simula_tecla(KEY_H, false);
  passo_simulado(cx(c), cy(r), 0);
  relogio_simulado_ns += 700 * 1000000LL;
}

// A game of 16 x 14 won through the main loop: a flag put and taken off
// before the first click, the first click, the mines flagged, one chord,
// then every free cell uncovered, with a hint (so no initials are asked for)
// and pauses of every length between the acts.
void joga_jogo() {
  mapa.set_tamanho_mapa(2);
  mapa.set_dificuldade(1);
  srand(11);
  inicia_jogo();
  relogio_simulado_ns = 0;
  clique(5, 5, 2, 400);
  clique(5, 5, 2, 1300);
  clique(0, 0, 1, 2500);
  int pausa = 0;
  bool acordou = false;
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 14; r++)
      if (mapa.existe_bomba(c, r) && !mapa.protegido(c, r))
        clique(c, r, 2, 150 + 37 * (pausa++ % 9));
  for (int c = 0; c < 16 && !acordou; c++)
    for (int r = 0; r < 14 && !acordou; r++)
      if (acorde_util(c, r)) {
        clique(c, r, 3, 800);
        acordou = true;
      }
  ASSERT_TRUE(acordou);
  for (int c = 0; c < 16 && fim_jogo == EM_JOGO; c++)
    for (int r = 0; r < 14 && fim_jogo == EM_JOGO; r++)
      if (!mapa.existe_bomba(c, r) && mapa.aberto(c, r) == BLOCO_FECHADO) {
        if (!pista_dada()) pista(c, r);
        clique(c, r, 1, 90 + 211 * (pausa++ % 7));
      }
  ASSERT_EQ(fim_jogo, GANHO);
}

std::string estados(const mapa_jogo &m) {
  std::string s;
  for (int c = 0; c < m.get_n_colunas(); c++)
    for (int r = 0; r < m.get_n_linhas(); r++) s += static_cast<char>('0' + m.aberto(c, r));
  return s;
}

// The screens the replay's stepper draws in memory, one after each act that
// changes the screen (and the covered board first): what the GIF must show.
std::vector<BITMAP *> ecras_da_repeticao(const repeticao &r) {
  ficheiros definicoes;
  mapa_jogo tabuleiro(definicoes);
  partida jogo(tabuleiro);
  reproducao passo(r, tabuleiro, jogo);
  // Held for the whole run, as the game holds its own: an engine's artwork is
  // kept, never released.
  static motor_grafico m;
  m.set_escala_pedida(1, 1);
  EXPECT_TRUE(m.inicializa_em_memoria(&tabuleiro));
  std::vector<BITMAP *> ecras;
  auto junta = [&] {
    BITMAP *b = m.get_buffer();
    if (!ecras.empty()) {
      bool igual = true;
      for (int y = 0; y < b->h && igual; y++)
        igual = memcmp(b->line[y], ecras.back()->line[y], b->w * 2) == 0;
      if (igual) return;
    }
    BITMAP *copia = create_bitmap_ex(16, b->w, b->h);
    blit(b, copia, 0, 0, 0, 0, b->w, b->h);
    ecras.push_back(copia);
  };
  m.acaba_contagem();
  desenha_ecra_repeticao(m, jogo.estado, 0, true);
  junta();
  bool pista = false;
  while (passo.avanca()) {
    m.set_pista(passo.pista_coluna(), passo.pista_linha());
    for (int k = 0; pista && k < 12; k++)
      desenha_ecra_repeticao(m, jogo.estado, jogo.estado.tempo, true);
    pista = passo.pista_coluna() >= 0;
    m.acaba_contagem();
    desenha_ecra_repeticao(m, jogo.estado, jogo.estado.tempo, true);
    junta();
  }
  return ecras;
}

class RepeticaoGif : public ::testing::Test {
 protected:
  void SetUp() override { reinicia_estado_concha(); }
};

TEST_F(RepeticaoGif, AGamePlayedIsRecordedAndItsGifDecodesToTheReplaysScreens) {
  joga_jogo();
  repeticao r;
  std::string motivo;
  ASSERT_TRUE(le_ficheiro_repeticao(caminho_ultima_repeticao(), r, motivo)) << motivo;
  std::string tipos;
  for (const acto_jogo &a : r.actos)
    if (tipos.find(static_cast<char>(a.tipo)) == std::string::npos)
      tipos += static_cast<char>(a.tipo);
  EXPECT_EQ(tipos, "fuch") << "every kind of act, in the order first made";
  EXPECT_EQ(r.tempo_ms, tempo);

  // The replay reaches the board played.
  ficheiros definicoes;
  mapa_jogo tabuleiro(definicoes);
  partida jogo_r(tabuleiro);
  reproducao passo(r, tabuleiro, jogo_r);
  while (passo.avanca()) {
  }
  EXPECT_EQ(estados(tabuleiro), estados(mapa));
  EXPECT_EQ(jogo_r.estado.tempo, tempo);
  EXPECT_EQ(jogo_r.estado.fim_jogo, GANHO);

  ASSERT_TRUE(escreve_gif_repeticao(r, "jogo.gif", motivo)) << motivo;
  std::vector<BITMAP *> ecras = ecras_da_repeticao(r);
  int erro = 0;
  GifFileType *g = DGifOpenFileName("jogo.gif", &erro);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(DGifSlurp(g), GIF_OK);
  ASSERT_EQ(g->ImageCount, static_cast<int>(ecras.size()));
  ASSERT_EQ(g->SWidth, ecras[0]->w);
  ASSERT_EQ(g->SHeight, ecras[0]->h);
  // The frames composed over each other, as a viewer shows them.
  std::vector<int> tela(g->SWidth * g->SHeight, -1);
  long centesimos = 0, area = 0;
  for (int i = 0; i < g->ImageCount; i++) {
    const SavedImage &img = g->SavedImages[i];
    const GifImageDesc &d = img.ImageDesc;
    ColorMapObject *cores = d.ColorMap ? d.ColorMap : g->SColorMap;
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
    for (int y = 0; y < d.Height; y++)
      for (int x = 0; x < d.Width; x++) {
        int k = img.RasterBits[y * d.Width + x];
        if (k == gcb.TransparentColor) continue;  // left as the frames before drew it
        const GifColorType &c = cores->Colors[k];
        tela[(d.Top + y) * g->SWidth + d.Left + x] = makecol16(c.Red, c.Green, c.Blue);
      }
    long diferentes = 0;
    for (int y = 0; y < g->SHeight; y++)
      for (int x = 0; x < g->SWidth; x++)
        diferentes += tela[y * g->SWidth + x] != getpixel(ecras[i], x, y);
    EXPECT_EQ(diferentes, 0) << "frame " << i;
    EXPECT_LE(gcb.DelayTime, i + 1 < g->ImageCount ? 100 : 300) << "frame " << i;
    centesimos += gcb.DelayTime;
    area += static_cast<long>(d.Width) * d.Height;
  }
  // Only the changed rectangles: far less than a whole screen per frame.
  EXPECT_LT(area, static_cast<long>(g->SWidth) * g->SHeight * g->ImageCount / 4);
  // The game's own time, less the pauses shortened, plus the start and end.
  EXPECT_LE(centesimos, tempo / 10 + 400 + g->ImageCount);
  for (BITMAP *b : ecras) destroy_bitmap(b);
  DGifCloseFile(g, &erro);
}

}  // namespace
