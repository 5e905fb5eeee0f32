// SPDX-License-Identifier: MIT
#include "mapa_jogo.h"

#include <stdio.h>
#include <stdlib.h>

#include <cmath>

#include "escolhas.h"
#include "idioma.h"
#include "notas.h"

int tamanho_mapa_anterior = 0;

namespace {

using escolhas::DIFICULDADES;
using escolhas::N_DIFICULDADES;
using escolhas::N_TAMANHOS;
using escolhas::TAMANHOS;

// The bits of `marcas`.
const unsigned char MARCA_DETONADA = 1, MARCA_BANDEIRA_ERRADA = 2, MARCA_INTERROGACAO = 4;

const int TAMANHO_PADRAO = 240, TAM_BLOCO_PADRAO = 20, TAM_MOLDURA_PADRAO = 20;

int limita(int v, int minimo, int maximo) { return v < minimo ? minimo : v > maximo ? maximo : v; }

// A column or row count held inside 1..maximo, with a note quoting the line.
int limita_dimensao(const ficheiros &f, int v, int maximo, const char *chave) {
  int r = limita(v, 1, maximo);
  if (r != v)
    notas::diz(notas::IGNORADO, _("A SETTING IS IGNORED:"),
               idioma::formata(_("%s in options.cfg"), chave).c_str(),
               _("options.cfg: %s is outside 1..%d; %d is used"), f.linha_lida(chave).c_str(),
               maximo, r);
  return r;
}

// A layout value inside its range, else its default, with a note.
int valor_disposicao(const ficheiros &f, int v, int minimo, int maximo, int padrao,
                     const char *chave) {
  if (v >= minimo && v <= maximo) return v;
  notas::diz(notas::IGNORADO, _("A SETTING IS IGNORED:"),
             idioma::formata(_("%s in options.cfg"), chave).c_str(),
             v < minimo
                 ? _("options.cfg: %s is too small to play (%d..%d); the default %d is used")
                 : _("options.cfg: %s is too large for a window (%d..%d); the default %d is used"),
             f.linha_lida(chave).c_str(), minimo, maximo, padrao);
  return padrao;
}

// Size index of a cell count: the first table size whose count it does not exceed.
int indice_tamanho(int celulas) {
  for (int i = 0; i < N_TAMANHOS - 1; i++)
    if (celulas <= TAMANHOS[i].colunas * TAMANHOS[i].linhas) return i;
  return N_TAMANHOS - 1;
}

// The mines a new game of `celulas` cells has at difficulty `d` (0..4). The
// product is exact in extended precision, so 100 x 0.18 (whose double lies just
// below 0.18) gives 17, as the density really is.
int minas_para(int celulas, int d) {
  long double produto = static_cast<long double>(celulas) * DIFICULDADES[d].densidade;
  return static_cast<int>(produto);
}

// Difficulty index of a mine count: the difficulty that gives exactly this count
// on these cells (the easiest, on a board so small that several do), so a saved
// game comes back at the difficulty it was played at (12 mines on 8 x 9 is Hard,
// though only 16 per cent); a count no difficulty
// gives (a hand-edited file) takes the one of its truncated percentage: the
// nearest density, a percentage halfway between two going to the easier.
int indice_dificuldade(int bombas, int celulas) {
  for (int d = 0; d < N_DIFICULDADES; d++)
    if (minas_para(celulas, d) == bombas) return d;
  long long p = static_cast<long long>(bombas) * 100 / celulas;
  for (int d = 0; d + 1 < N_DIFICULDADES; d++) {
    long a = std::lround(DIFICULDADES[d].densidade * 100);
    long b = std::lround(DIFICULDADES[d + 1].densidade * 100);
    if (p <= (a + b) / 2) return d;
  }
  return N_DIFICULDADES - 1;
}

// The eight neighbour offsets in the order the flood visits them.
const int FLOOD[8][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// ... and in the order chording visits them.
const int REDOR[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

}  // namespace

int indice_tamanho_celulas(int celulas) { return indice_tamanho(celulas); }
int minas_da_dificuldade(int celulas, int dificuldade) { return minas_para(celulas, dificuldade); }

int max_minas_personalizadas(int colunas, int linhas) {
  int livres = colunas * linhas - 9;
  return livres > 1 ? livres : 1;
}

int dificuldade_exacta(int minas, int celulas) {
  for (int d = 0; d < N_DIFICULDADES; d++)
    if (minas_para(celulas, d) == minas) return d;
  return -1;
}

mapa_jogo::mapa_jogo() {
  parametros.le_parametros();
  aplica_parametros();
}

mapa_jogo::mapa_jogo(const ficheiros &definicoes) : parametros(definicoes) { aplica_parametros(); }

void mapa_jogo::aplica_parametros() {
  n_colunas = limita_dimensao(parametros, parametros.ler_n_colunas(), MAX_COLS, "n_colunas");
  n_linhas = limita_dimensao(parametros, parametros.ler_n_linhas(), MAX_LINH, "n_linhas");
  tamanho = valor_disposicao(parametros, parametros.ler_tamanho(), MIN_TAMANHO, MAX_TAMANHO,
                             TAMANHO_PADRAO, "tamanho");
  n_lados = parametros.ler_n_lados_peca();
  tam_bloco = valor_disposicao(parametros, parametros.ler_tam_bloco(), MIN_TAM_BLOCO, MAX_TAM_BLOCO,
                               TAM_BLOCO_PADRAO, "tamanho_bloco");
  tam_moldura = valor_disposicao(parametros, parametros.ler_tam_moldura(), MIN_TAM_MOLDURA,
                                 MAX_TAM_MOLDURA, TAM_MOLDURA_PADRAO, "tamanho_moldura");

  int celulas = n_colunas * n_linhas;
  tamanho_mapa = indice_tamanho(celulas);
  tamanho_mapa_anterior = tamanho_mapa;
  // At least one mine-free cell; a negative count is none. The count only feeds
  // the difficulty: `inicializa_mapa` works it out again.
  bombas_total = limita(parametros.ler_n_bombas(), 0, celulas - 1);
  espacos_vazios = celulas - bombas_total;
  dificuldade = indice_dificuldade(bombas_total, celulas);
  n_bandeiras = bombas_total;
  if (parametros.ler_personalizado() == 1) {
    set_personalizado(n_colunas, n_linhas, parametros.ler_n_bombas());
    n_colunas = colunas_p;
    n_linhas = linhas_p;
  }
  aloca_blocos();
}

void mapa_jogo::set_personalizado(int colunas, int linhas, int minas) {
  personalizado = true;
  tamanho_escolhido = false;
  colunas_p = limita(colunas, MIN_LADO_PERSONALIZADO, MAX_COLS);
  linhas_p = limita(linhas, MIN_LADO_PERSONALIZADO, MAX_LINH);
  minas_p = limita(minas, 1, max_minas_personalizadas(colunas_p, linhas_p));
}

void mapa_jogo::set_dificuldade(int d) {
  dificuldade = d;
  if (personalizado && d >= 0 && d < N_DIFICULDADES)
    minas_p = limita(minas_para(colunas_p * linhas_p, d), 1,
                     max_minas_personalizadas(colunas_p, linhas_p));
}

int mapa_jogo::get_dificuldade_marcada() const {
  return personalizado ? dificuldade_exacta(minas_p, colunas_p * linhas_p) : dificuldade;
}

mapa_jogo::~mapa_jogo() { liberta_blocos(); }

void mapa_jogo::aloca_blocos() {
  blocos = new bloco *[n_colunas];
  for (int c = 0; c < n_colunas; c++) blocos[c] = new bloco[n_linhas];
  marcas.assign(static_cast<size_t>(n_colunas) * n_linhas, 0);
}

void mapa_jogo::liberta_blocos() {
  if (blocos == nullptr) return;
  for (int c = 0; c < n_colunas; c++) delete[] blocos[c];
  delete[] blocos;
  blocos = nullptr;
}

// The dimensions of the next new game: a picked size's from the table, else
// those in play (an index outside the table keeps them too).
void mapa_jogo::proximas_dimensoes(int &colunas, int &linhas) const {
  colunas = colunas_seguintes > 0 ? colunas_seguintes : n_colunas;
  linhas = linhas_seguintes > 0 ? linhas_seguintes : n_linhas;
  if (personalizado) {
    colunas = colunas_p;
    linhas = linhas_p;
  }
  if (tamanho_escolhido && tamanho_mapa >= 0 && tamanho_mapa < N_TAMANHOS) {
    colunas = limita(TAMANHOS[tamanho_mapa].colunas, 1, MAX_COLS);
    linhas = limita(TAMANHOS[tamanho_mapa].linhas, 1, MAX_LINH);
  }
}

void mapa_jogo::inicializa_mapa() {
  int colunas, linhas;
  proximas_dimensoes(colunas, linhas);
  tamanho_escolhido = false;
  colunas_seguintes = linhas_seguintes = 0;
  dimensoes_mudaram = colunas != n_colunas || linhas != n_linhas;
  if (dimensoes_mudaram) liberta_blocos();
  n_colunas = colunas;
  n_linhas = linhas;
  // A custom board has no size of the table; the window counts it by its cells.
  if (personalizado) tamanho_mapa = indice_tamanho(n_colunas * n_linhas);
  tamanho_mapa_anterior = tamanho_mapa;
  if (blocos == nullptr) aloca_blocos();
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++) blocos[c][l] = bloco{BLOCO_FECHADO, 0};
  marcas.assign(static_cast<size_t>(n_colunas) * n_linhas, 0);

  int celulas = n_colunas * n_linhas;
  if (personalizado)
    bombas_total = minas_p;
  else if (dificuldade >= 0 && dificuldade < N_DIFICULDADES)
    bombas_total = minas_para(celulas, dificuldade);
  parametros.altera_n_bombas(bombas_total);
  n_bandeiras = bombas_total;
  espacos_vazios = celulas - bombas_total;
}

bool mapa_jogo::acaba() {
  liberta_blocos();
  int colunas, linhas;
  proximas_dimensoes(colunas, linhas);
  int bombas = bombas_total;
  if (personalizado)
    bombas = minas_p;
  else if (dificuldade >= 0 && dificuldade < N_DIFICULDADES)
    bombas = minas_para(colunas * linhas, dificuldade);
  parametros.altera_personalizado(personalizado ? 1 : 0);
  parametros.altera_n_colunas(colunas);
  parametros.altera_n_linhas(linhas);
  parametros.altera_tamanho(tamanho);
  parametros.altera_n_bombas(bombas);
  parametros.altera_n_lados_peca(n_lados);
  parametros.altera_tam_bloco(tam_bloco);
  parametros.altera_tam_moldura(tam_moldura);
  return parametros.grava_parametros();
}

void mapa_jogo::repoe(int colunas, int linhas, const std::vector<bloco> &celulas) {
  int seguintes_c, seguintes_l;
  proximas_dimensoes(seguintes_c, seguintes_l);
  tamanho_escolhido = false;
  colunas_seguintes = seguintes_c;
  linhas_seguintes = seguintes_l;
  dimensoes_mudaram = colunas != n_colunas || linhas != n_linhas;
  liberta_blocos();
  n_colunas = colunas;
  n_linhas = linhas;
  aloca_blocos();
  bombas_total = espacos_vazios = 0;
  int bandeiras = 0;
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++) {
      const bloco &b = celulas[static_cast<size_t>(c) * n_linhas + l];
      blocos[c][l] = b;
      if (b.valor == BOMBA) bombas_total++;
      if (b.valor != BOMBA && b.estado != BLOCO_ABERTO) espacos_vazios++;
      if (b.estado == BLOCO_PROTEGIDO) bandeiras++;
    }
  n_bandeiras = bombas_total - bandeiras;
}

int mapa_jogo::aberto(int coluna, int linha) const { return blocos[coluna][linha].estado; }
int mapa_jogo::valor_bloco(int coluna, int linha) const { return blocos[coluna][linha].valor; }
bool mapa_jogo::existe_bomba(int coluna, int linha) const {
  return blocos[coluna][linha].valor == BOMBA;
}
bool mapa_jogo::protegido(int coluna, int linha) const {
  return blocos[coluna][linha].estado == BLOCO_PROTEGIDO;
}

bool mapa_jogo::mina_detonada(int coluna, int linha) const {
  return (marcas[coluna * n_linhas + linha] & MARCA_DETONADA) != 0;
}
bool mapa_jogo::bandeira_errada(int coluna, int linha) const {
  return (marcas[coluna * n_linhas + linha] & MARCA_BANDEIRA_ERRADA) != 0;
}

bool mapa_jogo::interrogada(int coluna, int linha) const {
  return blocos[coluna][linha].estado == BLOCO_FECHADO &&
         (marcas[coluna * n_linhas + linha] & MARCA_INTERROGACAO) != 0;
}

void mapa_jogo::marca_interrogacao(int coluna, int linha, bool sim) {
  if (sim)
    marca(coluna, linha) |= MARCA_INTERROGACAO;
  else
    marca(coluna, linha) &= static_cast<unsigned char>(~MARCA_INTERROGACAO);
}

bool mapa_jogo::dentro(int coluna, int linha) const {
  return coluna >= 0 && coluna < n_colunas && linha >= 0 && linha < n_linhas;
}

void mapa_jogo::inicializa_bombas(int coluna, int linha) {
  for (int i = 0; i < bombas_total; i++) {
    int c = rand() % n_colunas;
    int l = rand() % n_linhas;
    while (blocos[c][l].valor == BOMBA || (c == coluna && l == linha)) {
      c = rand() % n_colunas;
      l = rand() % n_linhas;
    }
    blocos[c][l].valor = BOMBA;
  }
  calcula_sensores();
}

bool mapa_jogo::poe_bombas(const std::vector<char> &minas) {
  if (minas.size() != static_cast<size_t>(n_colunas) * n_linhas) return false;
  int n = 0;
  for (char m : minas) n += m != 0;
  if (n != bombas_total) return false;
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++)
      if (minas[static_cast<size_t>(c) * n_linhas + l]) blocos[c][l].valor = BOMBA;
  calcula_sensores();
  return true;
}

void mapa_jogo::calcula_sensores() {
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++) {
      if (blocos[c][l].valor != BOMBA) continue;
      for (int dc = -1; dc <= 1; dc++)
        for (int dl = -1; dl <= 1; dl++)
          if (dentro(c + dc, l + dl) && blocos[c + dc][l + dl].valor != BOMBA)
            blocos[c + dc][l + dl].valor++;
    }
}

int mapa_jogo::revela_espacos(int coluna, int linha) {
  if (!dentro(coluna, linha)) return 0;
  bloco &b = blocos[coluna][linha];
  if (b.estado != BLOCO_FECHADO) return 0;
  if (b.valor == BOMBA) {
    b.estado = BLOCO_ABERTO;
    marca(coluna, linha) |= MARCA_DETONADA;
    revela_derrota();
    return 1;
  }
  b.estado = BLOCO_ABERTO;
  espacos_vazios--;
  if (b.valor > 0) return 0;
  int soma = 0;
  for (const auto &d : FLOOD) soma += revela_espacos(coluna + d[0], linha + d[1]);
  return soma;
}

// After a mine is uncovered: show every unflagged mine and every wrong flag; the
// counters stay as they were.
void mapa_jogo::revela_derrota() {
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++) {
      bloco &b = blocos[c][l];
      bool mina = b.valor == BOMBA;
      if (!mina && b.estado == BLOCO_PROTEGIDO) marca(c, l) |= MARCA_BANDEIRA_ERRADA;
      if ((mina && b.estado == BLOCO_FECHADO) || (!mina && b.estado == BLOCO_PROTEGIDO))
        b.estado = BLOCO_ABERTO;
    }
}

int mapa_jogo::revela_redor(int coluna, int linha) {
  if (!dentro(coluna, linha) || blocos[coluna][linha].estado != BLOCO_ABERTO) return 0;
  int bandeiras = 0;
  for (const auto &d : REDOR)
    if (dentro(coluna + d[0], linha + d[1]) &&
        blocos[coluna + d[0]][linha + d[1]].estado == BLOCO_PROTEGIDO)
      bandeiras++;
  if (bandeiras != blocos[coluna][linha].valor) return 0;
  // Every covered mine the chord reaches was uncovered by the player, though
  // the first one's reveal already uncovers the others.
  bool tapada[8];
  for (int i = 0; i < 8; i++) {
    int c = coluna + REDOR[i][0], l = linha + REDOR[i][1];
    tapada[i] = dentro(c, l) && blocos[c][l].estado == BLOCO_FECHADO && blocos[c][l].valor == BOMBA;
  }
  int soma = 0;
  for (const auto &d : REDOR) soma += revela_espacos(coluna + d[0], linha + d[1]);
  for (int i = 0; i < 8; i++)
    if (tapada[i]) marca(coluna + REDOR[i][0], linha + REDOR[i][1]) |= MARCA_DETONADA;
  return soma;
}

int mapa_jogo::verifica_vitoria() {
  if (espacos_vazios != 0) return 0;
  for (int c = 0; c < n_colunas; c++)
    for (int l = 0; l < n_linhas; l++)
      if (blocos[c][l].estado == BLOCO_FECHADO) {
        blocos[c][l].estado = BLOCO_PROTEGIDO;
        n_bandeiras--;
      }
  return 1;
}

void mapa_jogo::protege(int coluna, int linha) {
  blocos[coluna][linha].estado = BLOCO_PROTEGIDO;
  n_bandeiras--;
}

void mapa_jogo::desprotege(int coluna, int linha) {
  blocos[coluna][linha].estado = BLOCO_FECHADO;
  n_bandeiras++;
}
