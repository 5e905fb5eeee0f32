// SPDX-License-Identifier: MIT
// The high-score dialogues: the initials, the notice that a result was not
// kept, and the table screen. Each is modal: its own passes take the input,
// paced as the main loop.
#include <string.h>

#include "concha_interna.h"
#include "disposicao.h"
#include "recursos.h"
#include "entrada.h"
#include "idioma.h"
#include "janela_x11.h"
#include "teclas.h"
#include "vorel7.h"

// The character a key of the initials gives, or 0 for a key that gives none:
// letters as capitals whatever Shift or Caps Lock, digits as the digit itself.
static char caracter_inicial(int codigo) {
  if (codigo >= KEY_A && codigo <= KEY_Z) return static_cast<char>('A' + (codigo - KEY_A));
  if (codigo >= KEY_0 && codigo <= KEY_9) return static_cast<char>('0' + (codigo - KEY_0));
  return 0;
}

// The keyboard repeats a held key as presses with no release between them,
// and the Enter that won the game, held on, would otherwise close the
// dialogue: the keys held as it opens are ignored until seen up.
void abre_iniciais() {
  descarta_teclas();
  bool *retida = concha.iniciais.tecla_retida;
  for (int k = 0; k < KEY_MAX; k++) retida[k] = vista.teclas[k];
  concha.iniciais.selecionadas = false;
  concha.iniciais.viu_botao = vista.b != 0;  // a button already down is not a click here
}

// One key typed into the initials; true for Enter. On the selected initials a
// character or Backspace clears them first.
static bool escreve_inicial(int codigo, char iniciais[4], int &escritas) {
  char c = caracter_inicial(codigo);
  bool &selecionadas = concha.iniciais.selecionadas;
  if (selecionadas && (c != 0 || codigo == KEY_BACKSPACE)) {
    strcpy(iniciais, "___");
    escritas = 0;
    selecionadas = false;
    if (c == 0) return false;
  }
  if (c != 0 && escritas < 3) iniciais[escritas++] = c;
  if (codigo == KEY_BACKSPACE && escritas > 0) iniciais[--escritas] = '_';
  return codigo == KEY_ENTER;
}

// A click (a button pressed and released while the dialogue is open) on its
// OK or anywhere outside it accepts the initials, as Enter does.
static bool clique_aceita_iniciais() {
  bool &viu = concha.iniciais.viu_botao;
  if (vista.b != 0) {
    viu = true;
    return false;
  }
  if (!viu) return false;
  viu = false;
  using namespace disposicao;
  const recursos::imagem &d = recursos::IMAGENS[recursos::IMG_HS_INICIAIS];
  // The dialogue's corner as the engine centres it (motor_menus.cpp).
  int largura = concha.mg.get_buffer()->w, altura = concha.mg.get_buffer()->h;
  int esq = static_cast<int>(largura / 2 - d.w / 2.0),
      topo = static_cast<int>(altura / 2 - d.h / 2.0);
  zona dialogo = {esq, topo, d.w, d.h};
  zona ok = {esq + INICIAIS_OK.x, topo + INICIAIS_OK.y, INICIAIS_OK.w, INICIAIS_OK.h};
  return ok.contem(vista.x, vista.y) || !dialogo.contem(vista.x, vista.y);
}

bool passo_iniciais(char iniciais[4], int &escritas) {
  le_entrada();
  bool *retida = concha.iniciais.tecla_retida;
  bool fim = janela_fim_pedido();  // the session ends the game: what was typed is kept
  for (int codigo : premidas) {    // every key typed since the last pass, in order
    if (fim) break;
    // A pass never holds a key's release and its next press (toma_entrada),
    // so a held key's presses here are all repeats.
    if (retida[codigo]) continue;
    fim = escreve_inicial(codigo, iniciais, escritas);
  }
  for (int k = 0; k < KEY_MAX; k++) retida[k] = retida[k] && vista.teclas[k];
  fim = clique_aceita_iniciais() || fim;
  concha.mg.high_score_menu(iniciais, concha.iniciais.selecionadas);
  apresenta(vista.b == 0);
  return fim;
}

iniciais_pedidas pede_iniciais() {
  char iniciais[4] = "___";
  int escritas = 0;
  abre_iniciais();
  // The initials last stored in this player's folder, selected.
  std::string ultimas = concha.mapa.get_iniciais();
  if (ultimas != "___") {
    strcpy(iniciais, ultimas.c_str());
    escritas = 3;
    concha.iniciais.selecionadas = true;
  }
  while (!passo_iniciais(iniciais, escritas)) {
  }
  descarta_teclas();
  return iniciais_pedidas(iniciais);
}

// A screen that stays until the player dismisses it: a key, a button
// released after it was seen down, or the session ending the game.
static bool dispensado(bool &viu_botao) {
  le_entrada();
  if (vista.b != 0) viu_botao = true;
  return !premidas.empty() || (vista.b == 0 && viu_botao) || janela_fim_pedido();
}

bool passo_aviso_nao_guardada(const char *iniciais, bool &viu_botao, const char *aviso) {
  bool fecha = dispensado(viu_botao) || concha.ciclo.sair;
  concha.mg.high_score_menu(iniciais);
  concha.mg.aviso_iniciais(aviso);
  apresenta(vista.b == 0);
  return fecha;
}

void mostra_tabela_pontuacoes(int marcada) {
  ficheiros f;
  tabela_pontuacoes t = tabela_do_jogo();
  linha_hs *tabela = f.high_scores(t);
  descarta_teclas();
  bool viu_botao = false;
  for (bool fecha = false; !fecha;) {
    fecha = dispensado(viu_botao);
    concha.mg.show_high_scores(tabela, t, marcada);
    apresenta(vista.b == 0);
  }
  espera_sair_solto();
  descarta_teclas();
}

void espera_sair_solto() {
  while (accao_em_baixo(ACCAO_SAIR, vista.teclas) && !janela_fim_pedido() && !concha.ciclo.sair) {
    le_entrada();
    apresenta(true);
  }
}

bool passo_espera_tranca(const char *iniciais) {
  le_entrada();
  bool desiste = janela_fim_pedido();
  for (int codigo : premidas) desiste = desiste || codigo == KEY_ESC;
  concha.mg.high_score_menu(iniciais);
  concha.mg.aviso_iniciais(_("WAITING - ESC"));
  apresenta(false);
  return !desiste;
}
