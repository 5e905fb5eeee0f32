// SPDX-License-Identifier: MIT
// The custom board's dialogue, modal over the options menu: columns, rows and
// mines by the mouse (- and +, held to repeat; a click on a value gives it
// the keyboard) and by the keys (Up, Down and Tab walk the places, Left and
// Right step a value, digits type it, Backspace takes a digit back), OK
// (Enter) and Cancel (Esc). In the no-guess mode a board the generator does
// not serve is refused, its reason shown (gerador.h).
#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "gerador.h"
#include "idioma.h"
#include "personalizado.h"
#include "vorel7.h"

namespace {

using namespace disposicao;

struct sessao_personalizado {
  dialogo_personalizado d;
  repeticao_botao rep;
  int premido = 0;       // the button pressed (id), -1 a press elsewhere, 0 none
  bool fim = false;      // OK taken or Cancel
  bool b_antes = false;  // the left button was down in the last pass
};

// The reasons sem_palpites_recusa gives (gerador.cpp, which knows no
// language), marked here for the catalogue.
[[maybe_unused]] const char *const RECUSAS[] = {N_("NO PROVEN BOARD"), N_("TOO SMALL FOR NO-GUESS"),
                                                N_("2 WIDE: MINES MUST BE EVEN")};

// Why OK is refused now, or nullptr.
const char *motivo_recusa(const dialogo_personalizado &d) {
  if (!concha.mapa.get_sem_palpites()) return nullptr;
  const char *motivo = sem_palpites_recusa(d.colunas, d.linhas, d.minas_efectivas());
  return motivo != nullptr ? _(motivo) : nullptr;
}

void aceita(sessao_personalizado &s) {
  if (motivo_recusa(s.d) != nullptr) return;  // the reason shows on the dialogue
  concha.mapa.set_personalizado(s.d.colunas, s.d.linhas, s.d.minas_efectivas());
  s.fim = true;
}

void tecla_personalizado(sessao_personalizado &s, int codigo) {
  dialogo_personalizado &d = s.d;
  bool em_valor = d.foco <= CAMPO_MINAS;
  if (codigo == KEY_UP) d.move_foco(-1);
  if (codigo == KEY_DOWN || codigo == KEY_TAB) d.move_foco(1);
  if (codigo == KEY_LEFT || codigo == KEY_RIGHT) {
    if (em_valor)
      d.muda(d.foco, codigo == KEY_LEFT ? -1 : 1);
    else
      d.foca(codigo == KEY_LEFT ? CAMPO_OK : CAMPO_CANCELAR);
  }
  if (codigo >= KEY_0 && codigo <= KEY_9) d.digito(codigo - KEY_0);
  if (codigo >= KEY_0_PAD && codigo <= KEY_9_PAD) d.digito(codigo - KEY_0_PAD);
  if (codigo == KEY_BACKSPACE) d.apaga();
  if (codigo == KEY_ESC) s.fim = true;
  if (codigo == KEY_ENTER || codigo == KEY_ENTER_PAD) {
    if (d.foco == CAMPO_CANCELAR)
      s.fim = true;
    else
      aceita(s);
  }
}

// A - or + (ids 3 to 8): value (id - 3) / 2, down for odd ids, `n` steps.
void passo_botao(dialogo_personalizado &d, int id, int n) {
  if (id < 3 || id > 8 || n <= 0) return;
  d.foca((id - 3) / 2);
  d.muda((id - 3) / 2, id % 2 == 1 ? -n : n);
}

// The left button: a press on - or + steps at once and repeats while held
// over it; a press on a value gives it the focus; OK and Cancel act on the
// release over the button pressed.
void rato_personalizado(sessao_personalizado &s, long long agora) {
  bool b = (vista.b & 1) != 0;
  int id = botao_em(BOTOES_PERSONALIZADO, N_BOTOES_PERSONALIZADO, vista.x, vista.y);
  if (b && !s.b_antes) {
    s.premido = id != 0 ? id : -1;
    if (id >= 3) passo_botao(s.d, id, s.rep.prime(agora));
    for (int k = 0; k < 3; k++)
      if (pers_valor(k).contem(vista.x, vista.y)) s.d.foca(k);
  } else if (b && s.premido >= 3) {
    int devidos = s.rep.devidos(agora);  // counted while held, done only over the button
    if (id == s.premido) passo_botao(s.d, id, devidos);
  } else if (!b && s.b_antes) {
    if (id == s.premido && id == 1) aceita(s);
    if (id == s.premido && id == 2) s.fim = true;
    s.premido = 0;
    s.rep.larga();
  }
  s.b_antes = b;
}

// One pass: the keys in the order typed, the mouse, the menu and the dialogue
// drawn, the frame shown (no sleep while a button repeats). True once closed.
bool passo_dialogo_personalizado(sessao_personalizado &s) {
  le_entrada();
  for (int codigo : premidas)
    if (!s.fim) tecla_personalizado(s, codigo);
  if (!s.fim) rato_personalizado(s, agora_relogio_ns());
  const dialogo_personalizado &d = s.d;
  const int valores[3] = {d.colunas, d.linhas, d.minas_efectivas()};
  int luz = s.premido > 0 ? s.premido : 0;
  concha.mg.desenha_menu_opcoes(0);
  concha.mg.desenha_dialogo_personalizado(valores, d.densidade(), motivo_recusa(d), d.foco, luz);
  apresenta(vista.b == 0);
  return s.fim || concha.ciclo.sair_op != 0;
}

}  // namespace

void corre_dialogo_personalizado() {
  sessao_personalizado s;
  const mapa_jogo &m = concha.mapa;
  // Opens on the custom board chosen, else on the board in play.
  if (m.get_personalizado())
    s.d.abre(m.get_colunas_personalizadas(), m.get_linhas_personalizadas(),
             m.get_minas_personalizadas());
  else
    s.d.abre(m.get_n_colunas(), m.get_n_linhas(), m.get_bombas_total());
  descarta_teclas();
  s.b_antes = (vista.b & 1) != 0;  // the click that opened it is not a press here
  while (!passo_dialogo_personalizado(s)) {
  }
  descarta_teclas();
}
