// SPDX-License-Identifier: MIT
#include "vorel7.h"

#include <allegro.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "escala.h"
#include "escolhas.h"
#include "janela_x11.h"
#include "jogo_guardado.h"
#include "sem_palpites.h"

// ---- before any static object is built ----

// The board below reads the player's settings while the program starts, so
// whatever a program must settle first (the game: its command line and
// folders; a test: a scratch folder) runs here, at the first priority, before
// any ordinary static object (glibc passes the arguments to initialisers).
__attribute__((constructor(101))) static void arranque_do_processo(int argc, char **argv) {
  antes_do_tabuleiro(argc, argv);
}


mapa_jogo mapa;
motor_grafico mg;
partida jogo(mapa);
cursor_teclado cursor_celula;

const int fps = 60;
int &fim_jogo = jogo.estado.fim_jogo;
bool &primeiro_click = jogo.estado.primeiro_click;
int &tempo = jogo.estado.tempo;
int &dificuldade_jogo = jogo.estado.dificuldade_jogo;
int &tamanho_jogo = jogo.estado.tamanho_jogo;
bool high_score_guardada = false;
int tamanho_janela_antiga = 0;
int sair = 0;
int sair_op = 0;
int desenha = 0;
bool esq_premido = false, dir_premido = false;
long long relogio_simulado_ns = -1;
int escala_linha_comandos = 0;

namespace {

bool janela_perdida = false;  // the window could not be rebuilt: the run ends

long long agora_relogio_ns() {
  return relogio_simulado_ns >= 0 ? relogio_simulado_ns : janela_agora_ns();
}

// Consecutive presented frames identical to the one before; the loops sleep on
// the X connection once nothing has changed for a while.
int quietos = 0;
const int PASSOS_QUIETOS = 30;
long long proximo_ns = 0;  // when the next frame is due

// The X events handled and the input of this pass taken.
void le_entrada() {
  janela_processa_eventos();
  if (toma_entrada(janela_fim_pedido())) quietos = 0;
}

// The frame wait and the presentation of every loop: sleeps until the next
// frame is due (16 ms after the last, or at once when a pass ran late), shows
// the frame, and then, when `pode_dormir` and nothing has changed on the screen
// for PASSOS_QUIETOS frames, sleeps until the X server or a signal has
// something. A frame tick already due (`desenha`, set by tests and tools) skips
// both sleeps.
void apresenta(bool pode_dormir) {
  bool em_memoria = desenha != 0;
  if (!em_memoria) {
    const long long periodo_ns = (1000 / fps) * 1000000LL;
    long long agora = janela_agora_ns();
    if (proximo_ns == 0 || agora > proximo_ns + periodo_ns) proximo_ns = agora;
    janela_dorme_ate(proximo_ns);
    proximo_ns += periodo_ns;
  }
  long copias = mg.get_copias();
  mg.desenha();
  quietos = mg.get_copias() == copias ? quietos + 1 : 0;
  desenha = 0;
  if (em_memoria || !pode_dormir || quietos < PASSOS_QUIETOS || entrada_pendente() || sair ||
      sair_op || janela_rato_por_repor())
    return;
  janela_espera_entrada();
  proximo_ns = janela_agora_ns();  // the pass that answers the input is shown at once
}

// The cell under the pointer, possibly outside the board.
void celula_do_rato(int &coluna, int &linha) {
  disposicao::geometria g = mapa.get_geometria();
  coluna = g.coluna_em(vista.x);
  linha = g.linha_em(vista.y);
}

// ---- the no-guess mode and the hint ----

// The notice shown in place of the clock (N_IMAGENS for none) and until when.
recursos::id_imagem aviso = recursos::N_IMAGENS;
long long aviso_ate_ns = 0;

void mostra_aviso(recursos::id_imagem a) {
  aviso = a;
  aviso_ate_ns = agora_relogio_ns() + disposicao::AVISO_NS;
}

bool aviso_a_mostrar() { return aviso != recursos::N_IMAGENS; }

// A seed for the no-guess generator from the game's random source, so that
// BRASTAVEL_SEMENTE deals the same boards.
uint64_t semente_do_jogo() {
  uint64_t a = static_cast<unsigned>(rand()), b = static_cast<unsigned>(rand());
  return (a << 32) ^ b;
}

// The mines of a game's first uncovering. A no-guess game's board is dealt
// proven; when none can be (only a custom board too small or too full for
// it), the game is an ordinary one from then on, its result in the ordinary
// table, and the panel says so.
void coloca_minas_do_jogo(mapa_jogo &m, int coluna, int linha) {
  if (jogo.estado.sem_palpites) {
    if (coloca_minas_sem_palpites(m, coluna, linha, semente_do_jogo)) return;
    jogo.estado.sem_palpites = false;
    mostra_aviso(recursos::IMG_AVISO_SEM_TABULEIRO);
  }
  m.inicializa_bombas(coluna, linha);
}

// The H key: the covered cell nearest the pointer that the solver proves free
// of mines in the position shown lights up (a wrongly flagged one when no
// covered one is proven); with none, the panel says a guess is needed. Before
// the first click every cell is safe, and the panel says that instead. Any
// hint after the first click leaves the game unranked.
void pede_pista() {
  if (fim_jogo != EM_JOGO) return;
  if (!primeiro_click) {
    mostra_aviso(recursos::IMG_AVISO_QUALQUER);
    return;
  }
  jogo.estado.pista_usada = true;
  int perto_c, perto_l, c, l;
  celula_do_rato(perto_c, perto_l);
  if (procura_segura(posicao_mostrada(mapa), perto_c, perto_l, c, l))
    mg.set_pista(c, l);
  else
    mostra_aviso(recursos::IMG_AVISO_SEM_PISTA);
}

// The score table of the game in play: its mode is fixed at its start.
tabela_pontuacoes tabela_do_jogo() {
  return jogo.estado.sem_palpites ? TABELA_SEM_PALPITES : TABELA_NORMAL;
}

bool tecla_do_ciclo_em_baixo() {
  const int teclas[] = {KEY_SPACE, KEY_ESC, KEY_LSHIFT, KEY_RSHIFT, KEY_LCONTROL, KEY_RCONTROL};
  for (int k : teclas)
    if (vista.teclas[k]) return true;
  return false;
}

bool e_shift(int codigo) { return codigo == KEY_LSHIFT || codigo == KEY_RSHIFT; }

void le_teclas() {
  if (vista.teclas[KEY_SPACE] || vista.teclas[KEY_ESC]) sair = 1;
  // A Shift pressed in this pass starts its game in turn among the keys typed
  // (teclas_do_tabuleiro); one held from before starts one on every pass.
  bool shift_premido = false;
  for (int k : premidas) shift_premido = shift_premido || e_shift(k);
  if ((vista.teclas[KEY_LSHIFT] || vista.teclas[KEY_RSHIFT]) && !shift_premido) inicia_jogo();
  if (vista.teclas[KEY_RCONTROL] || vista.teclas[KEY_LCONTROL] || (vista.b & 4)) mg.ilumina_blocos();
  for (int codigo : premidas)
    if (codigo == KEY_H) pede_pista();
}

// What a key does on the board, or -1 for a key of no board act.
int accao_da_tecla(int codigo) {
  switch (codigo) {
    case KEY_LEFT: return TECLA_ESQUERDA;
    case KEY_RIGHT: return TECLA_DIREITA;
    case KEY_UP: return TECLA_CIMA;
    case KEY_DOWN: return TECLA_BAIXO;
    case KEY_ENTER:
    case KEY_ENTER_PAD: return TECLA_DESCOBRE;
    case KEY_F: return TECLA_BANDEIRA;
  }
  return -1;
}

// Every key typed since the last pass, in order (a held arrow's repeats each
// move a cell): the board's keys act through the cursor, and a Shift starts a
// new game. The glow then follows the device used last: the cursor after one
// of these keys, the pointer after it moved or a button changed. Returns
// whether a key acted on the board.
bool teclas_do_tabuleiro() {
  bool agiu = false;
  int ultima = -1;  // the last of `premidas` that used the keyboard on the board
  for (size_t i = 0; i < premidas.size(); i++) {
    int accao = accao_da_tecla(premidas[i]);
    if (e_shift(premidas[i])) {
      inicia_jogo();
      cursor_celula.mostrado = true;
    } else if (accao >= 0) {
      agiu = cursor_celula.tecla(static_cast<tecla_tabuleiro>(accao), jogo, mapa,
                                 agora_relogio_ns()) || agiu;
    } else {
      continue;
    }
    ultima = static_cast<int>(i);
  }
  if (rato_mexeu_apos > ultima) cursor_celula.mostrado = false;
  return agiu;
}

// Both buttons released in the same pass.
bool largou_ambos(int coluna, int linha) {
  if ((vista.b & 1) || (vista.b & 2) || !esq_premido || !dir_premido) return false;
  int id = mouse_over_botoes(0);
  if (id != 0)
    clique(id);
  else
    jogo.acorde(coluna, linha, agora_relogio_ns());
  esq_premido = false;
  dir_premido = false;
  return true;
}

// One button released (`solto` 1 left, 2 right) while the other may be held:
// over a panel button it works the button; with the other button held it is
// the chord, after which a left release leaves the right latch to be set again
// by the next pass and a right release keeps the left one, so the left
// release still to come is a plain click; alone it is the button's own click
// (uncover, or flag).
bool largou(int solto, int coluna, int linha) {
  bool &latch = solto == 1 ? esq_premido : dir_premido;
  if ((vista.b & solto) || !latch) return false;
  int id = mouse_over_botoes(0);
  long long agora = agora_relogio_ns();
  if (id != 0) {
    clique(id);
  } else if (vista.b & (3 - solto)) {
    jogo.acorde(coluna, linha, agora);
    if (solto == 1)
      dir_premido = false;
    else
      esq_premido = true;
  } else if (solto == 1) {
    jogo.descobre(coluna, linha, agora);
  } else {
    jogo.alterna_bandeira(coluna, linha, agora);
  }
  latch = false;
  return true;
}

// `tecla_agiu`: a key acted on the board, whose cells are then all drawn again
// as after a click (no panel button is pressed by it).
void desenha_passo(int coluna, int linha, bool clicou, bool tecla_agiu) {
  mg.desenha_gui();
  mg.desenha_mapa(coluna, linha, clicou || tecla_agiu, cursor_celula.mostrado);
  mg.desenha_botoes(mouse_over_botoes(0), clicou);
  mg.desenha_contadores();
  jogo.actualiza_tempo(agora_relogio_ns());
  if (primeiro_click) mg.actualiza_relogio(tempo);
}

// The notice in place of the clock while its time lasts (drawn last: the end
// of a game draws the clock too).
void desenha_aviso_passo() {
  if (aviso_a_mostrar() && agora_relogio_ns() >= aviso_ate_ns) aviso = recursos::N_IMAGENS;
  if (aviso_a_mostrar()) mg.desenha_aviso(aviso);
}

// The high-score flow of a won game, run once per win: the panel brought up to
// date under the dialogue, the ranking, and the initials when the time ranks.
void regista_vitoria(int coluna, int linha, bool clicou) {
  mg.desenha_gui();
  mg.acaba_contagem();
  mg.desenha_contadores();
  mg.desenha_botoes(mouse_over_botoes(0), clicou);
  if (jogo.estado.pista_usada) {  // a game won with help is not ranked
    mostra_aviso(recursos::IMG_AVISO_NAO_CLASSIFICADA);
    return;
  }
  int posicao = nova_highscore();
  if (posicao >= 0) {
    adiciona_highscore(posicao);
    mg.redesenha_jogo(coluna, linha, tempo);
  }
}

// What the end of a game shows (the rules have stopped the clock): the final
// time, the frame's tint, and once after a win the high-score flow.
void fim_do_jogo(int coluna, int linha, bool clicou) {
  if (fim_jogo == EM_JOGO) return;
  mg.actualiza_relogio(tempo);
  if (fim_jogo == GANHO) {
    mg.set_cor_moldura(1);
    if (!high_score_guardada) {
      regista_vitoria(coluna, linha, clicou);
      high_score_guardada = true;  // also when the time did not rank
    }
  }
  if (fim_jogo == PERDIDO) mg.set_cor_moldura(-1);
}

}  // namespace

bool init() {
  if (!janela_instala_biblioteca()) return false;
  install_keyboard();
  install_mouse();
  return true;
}

bool relogio_a_correr() { return jogo.relogio_a_correr(); }

void saida() {
  sair = 1;
  sair_op = 1;
}

int mouse_over_blocos() {
  if (!mouse_on_screen()) return 0;  // a pointer gone from the window points at no cell
  return mapa.get_geometria().sobre_celulas(vista.x, vista.y, mapa.get_n_colunas(),
                                            mapa.get_n_linhas())
             ? 1
             : 0;
}

int mouse_over_botoes(int menu) {
  int x = vista.x, y = vista.y;
  using namespace disposicao;
  if (menu == 0) return botao_em(BOTOES_PAINEL, N_BOTOES_PAINEL, x, y);
  if (menu == 1) return botao_em(BOTOES_OPCOES, N_BOTOES_OPCOES, x, y);
  return 0;
}

void clique(int id) {
  if (id == 1) inicia_jogo();
  if (id == 2) menu_opcoes();
}

void inicia_jogo() {
  jogo.set_coloca_minas(coloca_minas_do_jogo);
  jogo.nova();
  cursor_celula.reinicia();
  if (mapa.get_tamanho_mapa() != tamanho_janela_antiga || mapa.get_dimensoes_mudaram()) {
    tamanho_janela_antiga = mapa.get_tamanho_mapa();
    if (!mg.redimensiona_janela()) {
      // Nothing can be shown any more: the run ends, the settings unwritten.
      janela_perdida = true;
      sair = sair_op = 1;
    }
  }
  mg.reinicia_anims();
  mg.set_pista(-1, -1);
  aviso = recursos::N_IMAGENS;
  mg.actualiza_relogio(tempo);
  mg.set_cor_moldura(0);
  high_score_guardada = false;
}

void guarda_jogo_em_curso() {
  if (!mapa.get_continuar()) return;
  jogo.actualiza_tempo(agora_relogio_ns());
  jogo_guardado j;
  if (tira_jogo(mapa, jogo.estado, j)) grava_jogo(j);
}

void continua_jogo_guardado() {
  if (!mapa.get_continuar()) return;
  jogo_guardado j;
  if (le_jogo_guardado(j) != JOGO_GUARDADO_LIDO) return;
  repoe_jogo(j, mapa, jogo);
  if (mapa.get_dimensoes_mudaram() && !mg.redimensiona_janela()) {
    // Not shown, so not taken: the file stays for a start that can show it.
    janela_perdida = true;
    sair = sair_op = 1;
    return;
  }
  mg.reinicia_anims();
  mg.set_cor_moldura(0);
  // Uncovered cells are drawn by a pass that handled a click: all at once now.
  mg.redesenha_jogo(-1, -1, tempo);
  high_score_guardada = false;
  // A file that stays could be continued again after this game is lost.
  if (!apaga_jogo_guardado()) inicia_jogo();
}

// One pass of the options menu: the keys taken and ignored, a finished click on
// Back or High scores worked, difficulty and size taken while a button is held,
// the menu drawn, then the frame shown when due.
void passo_menu_opcoes(bool &botao_premido) {
  le_entrada();
  if (vista.b & 3) botao_premido = true;
  if (vista.b == 0 && botao_premido) {
    int id = mouse_over_botoes(1);
    if (id == 1) sair_op = 1;
    if (id == 2) mostrar_highscores();
    botao_premido = false;
  }
  if (vista.b != 0) {
    int id = mouse_over_botoes(1);
    if (id >= 3 && id < 3 + escolhas::N_DIFICULDADES) mapa.set_dificuldade(id - 3);
    if (id >= 8 && id < 8 + escolhas::N_TAMANHOS) mapa.set_tamanho_mapa(id - 8);
    if (id == 13 || id == 14) mapa.set_sem_palpites(id - 13);
  }
  mg.desenha_menu_opcoes(mouse_over_botoes(1));
  apresenta(vista.b == 0);
}

void menu_opcoes() {
  jogo.pausa(agora_relogio_ns());
  sair_op = 0;
  bool botao_premido = false;
  while (!sair_op) passo_menu_opcoes(botao_premido);
  descarta_teclas();
  mg.reinicia_anims();
  jogo.retoma(agora_relogio_ns());
}

int nova_highscore() {
  ficheiros f;
  linha_hs *tabela = f.high_scores(tabela_do_jogo());
  char texto[9];
  texto_tempo_hs(tempo, texto);
  return posicao_hs(tabela, f.ler_max_hs(), dificuldade_jogo + tamanho_jogo, texto);
}

// The character a key of the initials gives, or 0 for a key that gives none:
// letters as capitals whatever Shift or Caps Lock, digits as the digit itself.
static char caracter_inicial(int codigo) {
  if (codigo >= KEY_A && codigo <= KEY_Z) return static_cast<char>('A' + (codigo - KEY_A));
  if (codigo >= KEY_0 && codigo <= KEY_9) return static_cast<char>('0' + (codigo - KEY_0));
  return 0;
}

// The keys held when the initials dialogue opened, until seen up: the
// keyboard repeats a held key as presses with no release between them, and
// the Enter that won the game, held on, would otherwise close the dialogue.
static bool tecla_retida[KEY_MAX];

void abre_iniciais() {
  descarta_teclas();
  for (int k = 0; k < KEY_MAX; k++) tecla_retida[k] = vista.teclas[k];
}

bool passo_iniciais(char iniciais[4], int &escritas) {
  le_entrada();
  bool fim = janela_fim_pedido();  // the session ends the game: what was typed is kept
  for (int codigo : premidas) {  // every key typed since the last pass, in order
    if (fim) break;
    // A pass never holds a key's release and its next press (toma_entrada),
    // so a held key's presses here are all repeats.
    if (tecla_retida[codigo]) continue;
    char c = caracter_inicial(codigo);
    if (c != 0 && escritas < 3) iniciais[escritas++] = c;
    if (codigo == KEY_BACKSPACE && escritas > 0) iniciais[--escritas] = '_';
    if (codigo == KEY_ENTER) fim = true;
  }
  for (int k = 0; k < KEY_MAX; k++) tecla_retida[k] = tecla_retida[k] && vista.teclas[k];
  mg.high_score_menu(iniciais);
  apresenta(true);
  return fim;
}

std::string pede_iniciais() {
  char iniciais[4] = "___";
  int escritas = 0;
  abre_iniciais();
  while (!passo_iniciais(iniciais, escritas)) {
  }
  descarta_teclas();
  return iniciais;
}

// A screen that stays until the player dismisses it: a key, a button released
// after it was seen down, or the session ending the game.
static bool dispensado(bool &viu_botao) {
  le_entrada();
  if (vista.b != 0) viu_botao = true;
  return !premidas.empty() || (vista.b == 0 && viu_botao) || janela_fim_pedido();
}

// The player must not believe a result was kept when it was not: the dialogue
// says so until a key, a click or the close button.
bool passo_aviso_nao_guardada(const char *iniciais, bool &viu_botao, const char *aviso) {
  bool fecha = dispensado(viu_botao) || sair;
  mg.high_score_menu(iniciais);
  mg.aviso_iniciais(aviso);
  apresenta(vista.b == 0);
  return fecha;
}

int adiciona_highscore(int posicao) {
  high_score_guardada = true;
  if (posicao < 0) return HS_FORA;
  std::string iniciais = pede_iniciais();
  char texto[9];
  texto_tempo_hs(tempo, texto);
  // Ranked again under the table's lock: another game may have stored results
  // while the initials were typed.
  ficheiros f;
  int guardada =
      f.adicionar_hs(tabela_do_jogo(), iniciais.c_str(), dificuldade_jogo, tamanho_jogo, texto);
  if (guardada < 0) {
    const char *aviso = guardada == HS_FORA ? "NOT RANKED" : "NOT SAVED";
    bool viu_botao = false;
    while (!passo_aviso_nao_guardada(iniciais.c_str(), viu_botao, aviso)) {
    }
    descarta_teclas();
  }
  return guardada;
}

void mostrar_highscores() {
  ficheiros f;
  tabela_pontuacoes t = tabela_do_jogo();
  linha_hs *tabela = f.high_scores(t);
  descarta_teclas();
  bool viu_botao = false;
  for (bool fecha = false; !fecha;) {
    fecha = dispensado(viu_botao);
    mg.show_high_scores(tabela, t);
    apresenta(vista.b == 0);
  }
  descarta_teclas();
}

// The seed of the mine placement: the time, or for tests the number in
// BRASTAVEL_SEMENTE, so that a test knows the board it will meet.
static unsigned semente_inicial() {
  const char *s = getenv("BRASTAVEL_SEMENTE");
  if (s == NULL) return static_cast<unsigned>(time(NULL));
  char *fim = NULL;
  unsigned long n = strtoul(s, &fim, 10);
  if (s[0] != '\0' && *fim == '\0') return static_cast<unsigned>(n);
  fprintf(stderr, "brastavel: BRASTAVEL_SEMENTE=%s is not a number; seeding with the time\n", s);
  return static_cast<unsigned>(time(NULL));
}

bool arranca() {
  srand(semente_inicial());
  // Input reaches the loops as events, in order (the callbacks run on the main
  // thread, from janela_processa_eventos); the session's end acts as the close
  // button.
  mouse_callback = recebe_rato;
  keyboard_lowlevel_callback = recebe_tecla;
  set_close_button_callback(saida);
  janela_ao_fim(saida);
  set_window_title("Brastavel");
  mg.set_escala_pedida(escala_linha_comandos, mapa.get_escala());
  if (!mg.inicializa(&mapa)) return false;
  prepara_ficheiros_jogador();
  inicia_jogo();
  if (!janela_perdida) continua_jogo_guardado();
  if (janela_perdida) return false;
  mg.desenha();
  set_display_switch_mode(SWITCH_BACKGROUND);
  sair = 0;
  fim_jogo = EM_JOGO;
  esq_premido = dir_premido = false;
  tamanho_janela_antiga = mapa.get_tamanho_mapa();
  return true;
}

void passo_ciclo() {
  bool clicou = false;
  le_entrada();
  le_teclas();
  // Before the buttons: a release may open the options menu, whose passes
  // take keys of their own.
  bool tecla_agiu = teclas_do_tabuleiro();
  if (vista.b & 1) esq_premido = true;
  if (vista.b & 2) dir_premido = true;
  int coluna, linha;
  celula_do_rato(coluna, linha);
  if (!mouse_over_blocos()) coluna = linha = -1;  // what lights is what a click acts on
  if (largou_ambos(coluna, linha)) clicou = true;
  if (largou(1, coluna, linha)) clicou = true;
  if (largou(2, coluna, linha)) clicou = true;
  if (clicou || tecla_agiu) mg.set_pista(-1, -1);  // the hint lasts until the player acts
  if (cursor_celula.mostrado) {  // the glow shows where the keys act
    coluna = cursor_celula.coluna;
    linha = cursor_celula.linha;
  }
  desenha_passo(coluna, linha, clicou, tecla_agiu);
  fim_do_jogo(coluna, linha, clicou);
  desenha_aviso_passo();
  apresenta(!relogio_a_correr() && vista.b == 0 && !tecla_do_ciclo_em_baixo() &&
            !aviso_a_mostrar());
}

void passo_simulado() {
  if (relogio_simulado_ns < 0) relogio_simulado_ns = 0;
  desenha = 1;
  passo_ciclo();
}

void passo_simulado(int x, int y, int botoes) {
  mouse_x = x;
  mouse_y = y;
  mouse_b = botoes;
  passo_simulado();
}

int corre_jogo() {
  if (!init()) return 1;
  if (!arranca()) return 1;
  while (!sair) passo_ciclo();
  if (janela_perdida) return 1;
  guarda_jogo_em_curso();  // while the board still has its cells
  mapa.acaba();
  mg.liberta_mem_gui();
  return 0;
}

// ---- the command line ----

#ifndef BRASTAVEL_VERSAO
#define BRASTAVEL_VERSAO "1.0"
#endif

namespace {

const char USO[] = "Usage: brastavel [-h | --help | -V | --version | --scale N]\n";

const char AJUDA[] =
    "Brastavel, a mine-finding puzzle game.\n"
    "\n"
    "Uncover every cell of the grid that holds no mine. Left click uncovers a\n"
    "cell, right click flags it, both buttons on a number uncover its other\n"
    "neighbours, Ctrl or the middle button lights the covered cells, H lights\n"
    "one that is surely free (a hinted game is not ranked), Shift starts a new\n"
    "game, Esc or Space quits. From the keyboard: the arrow keys move the cell\n"
    "cursor, Enter uncovers its cell (or, on a number, its other neighbours)\n"
    "and F flags it.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --scale N      draw the window N times larger (N from 1 to 4), each pixel\n"
    "                 an N x N block; lowered when the window would not fit the\n"
    "                 screen\n"
    "\n"
    "Without --scale, the scale is escala=N in options.cfg (0 or no line:\n"
    "automatic), else the desktop's own: GDK_SCALE, else the X resource Xft.dpi\n"
    "(N = Xft.dpi / 96, to the nearest whole number), else 1.\n"
    "\n"
    "Settings and scores are kept in $XDG_DATA_HOME/brastavel (by default\n"
    "~/.local/share/brastavel) as options.cfg, highscores.dta and, for the\n"
    "no-guess mode, highscores_sp.dta; a game left in progress on quitting is\n"
    "kept there as jogo.txt and continued at the next start.\n"
    "See brastavel(6).\n";

}  // namespace

// The value of --scale, "--scale N" or "--scale=N"; `i` moves past it.
// Returns false having said what is wrong.
static bool le_opcao_escala(int argc, char **argv, int &i, int *n, FILE *erros) {
  const char *texto = argv[i][7] == '=' ? argv[i] + 8 : i + 1 < argc ? argv[++i] : NULL;
  if (texto == NULL) {
    fprintf(erros, "brastavel: --scale needs a number from 1 to 4\n");
    return false;
  }
  const char *erro = escala::le_argumento_escala(texto, n);
  if (erro != NULL) fprintf(erros, "brastavel: --scale '%s' %s\n", texto, erro);
  return erro == NULL;
}

int responde_linha_comandos(int argc, char **argv, FILE *saida, FILE *erros) {
  bool ajuda = false, versao = false;
  int escala = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      ajuda = true;
    } else if (strcmp(argv[i], "--version") == 0 || strcmp(argv[i], "-V") == 0) {
      versao = true;
    } else if (strcmp(argv[i], "--scale") == 0 || strncmp(argv[i], "--scale=", 8) == 0) {
      if (!le_opcao_escala(argc, argv, i, &escala, erros)) {
        fputs(USO, erros);
        return 2;
      }
    } else {
      if (argv[i][0] == '-')
        fprintf(erros, "brastavel: unknown option '%s'\n", argv[i]);
      else
        fprintf(erros, "brastavel: unexpected argument '%s'\n", argv[i]);
      fputs(USO, erros);
      return 2;
    }
  }
  if (ajuda) {
    fputs(USO, saida);
    fputs("\n", saida);
    fputs(AJUDA, saida);
    return 0;
  }
  if (versao) {
    fputs("brastavel " BRASTAVEL_VERSAO "\n", saida);
    return 0;
  }
  escala_linha_comandos = escala;
  return -1;
}
