// SPDX-License-Identifier: MIT
#include "escala.h"

#include <math.h>

namespace escala {

namespace {
int escala_atual = ESCALA_MIN;
}  // namespace

int atual() { return escala_atual; }

void define_atual(int n) {
  escala_atual = n < ESCALA_MIN ? ESCALA_MIN : n > ESCALA_MAX ? ESCALA_MAX : n;
}

namespace {

bool e_digito(char c) { return c >= '0' && c <= '9'; }

// A whole number of digits only, saturated at `teto` (a huge value is still a
// number, just larger than anything used); false for anything else.
bool le_inteiro(const char *t, int teto, int *v) {
  if (t == nullptr || !e_digito(*t)) return false;
  long n = 0;
  for (; e_digito(*t); t++) {
    n = n * 10 + (*t - '0');
    if (n > teto) n = teto;
  }
  if (*t != '\0') return false;
  *v = static_cast<int>(n);
  return true;
}

// Digits with an optional fraction ("96", "96.0", "144.5"), read as written:
// no sign, exponent, spaces or other text. Saturates far above any dpi.
bool le_decimal(const char *t, double *v) {
  if (t == nullptr || !e_digito(*t)) return false;
  double n = 0;
  for (; e_digito(*t); t++) n = n < 1e9 ? n * 10 + (*t - '0') : n;
  if (*t == '.') {
    double peso = 0.1;
    for (t++; e_digito(*t); t++, peso /= 10) n += (*t - '0') * peso;
  }
  if (*t != '\0') return false;
  *v = n;
  return true;
}

bool de_gdk_scale(const char *t, int *n) {
  int v;
  if (!le_inteiro(t, ESCALA_MAX, &v) || v < ESCALA_MIN) return false;
  *n = v;
  return true;
}

// Beyond 100 times the base no screen exists: such a value is a typo.
bool de_xft_dpi(const char *t, int *n) {
  double dpi;
  if (!le_decimal(t, &dpi) || !(dpi > 0) || dpi > 100 * DPI_BASE) return false;
  int v = static_cast<int>(floor(dpi / DPI_BASE + 0.5));
  *n = v < ESCALA_MIN ? ESCALA_MIN : v > ESCALA_MAX ? ESCALA_MAX : v;
  return true;
}

bool valida(int v) { return v >= ESCALA_MIN && v <= ESCALA_MAX; }

bool cabe(const entradas_escala &e, int n) {
  bool largura = e.ecra_l <= 0 || static_cast<long>(e.janela_l) * n <= e.ecra_l;
  bool altura = e.ecra_a <= 0 || static_cast<long>(e.janela_a) * n <= e.ecra_a;
  return largura && altura;
}

}  // namespace

escolha_escala escolhe_escala(const entradas_escala &e) {
  escolha_escala r = {ESCALA_MIN, ESCALA_MIN, false, ORIGEM_OMISSAO};
  int v = 0;
  if (valida(e.linha_comandos)) {
    r.pedida = e.linha_comandos;
    r.origem = ORIGEM_LINHA_COMANDOS;
  } else if (valida(e.definicao)) {
    r.pedida = e.definicao;
    r.origem = ORIGEM_DEFINICOES;
  } else if (de_gdk_scale(e.gdk_scale, &v)) {
    r.pedida = v;
    r.origem = ORIGEM_GDK_SCALE;
  } else if (de_xft_dpi(e.xft_dpi, &v)) {
    r.pedida = v;
    r.origem = ORIGEM_XFT_DPI;
  }
  r.n = r.pedida;
  while (r.n > ESCALA_MIN && !cabe(e, r.n)) r.n--;
  r.reduzida = r.n < r.pedida;
  return r;
}

int bloco_que_cabe(const disposicao::geometria &g, int colunas, int linhas, int ecra_l, int ecra_a,
                   int minimo) {
  if (ecra_l <= 0 || ecra_a <= 0) return g.bloco;
  disposicao::geometria t = g;
  for (; t.bloco > minimo; t.bloco--)
    if (t.largura_janela(colunas) <= ecra_l && t.altura_janela(linhas) <= ecra_a) return t.bloco;
  return t.bloco;
}

int escala_que_cabe(int l, int a, int janela_l, int janela_a, int maximo) {
  int n = ESCALA_MIN;
  while (n < maximo && n < ESCALA_MAX && static_cast<long>(l) * (n + 1) <= janela_l &&
         static_cast<long>(a) * (n + 1) <= janela_a)
    n++;
  return n;
}

void centra(int l, int a, int n, int janela_l, int janela_a, int *x, int *y) {
  long sobra_l = janela_l - static_cast<long>(l) * n, sobra_a = janela_a - static_cast<long>(a) * n;
  *x = sobra_l > 0 ? static_cast<int>(sobra_l / 2) : 0;
  *y = sobra_a > 0 ? static_cast<int>(sobra_a / 2) : 0;
}

const char *le_argumento_escala(const char *texto, int *n) {
  int v;
  // Saturating one above the range keeps "0004"-like padding valid and any
  // long number out of it.
  if (!le_inteiro(texto, ESCALA_MAX + 1, &v) || !valida(v))
    return "must be a whole number from 1 to 4";
  *n = v;
  return nullptr;
}

const char *nome_origem(origem_escala o) {
  switch (o) {
    case ORIGEM_LINHA_COMANDOS:
      return "--scale";
    case ORIGEM_DEFINICOES:
      return "escala in options.cfg";
    case ORIGEM_GDK_SCALE:
      return "GDK_SCALE";
    case ORIGEM_XFT_DPI:
      return "Xft.dpi";
    case ORIGEM_OMISSAO:
      break;
  }
  return "the default";
}

}  // namespace escala
