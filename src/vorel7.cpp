#include "vorel7.h"

#include <allegro.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#ifndef BRASTAVEL_SEM_MAIN
#include <unistd.h>

#include "linha_comandos.h"
#include "pastas.h"

// The board below reads the player's settings while the program starts, so the
// command line is answered and the folders are settled before any static object
// is built: `--help` touches no file. Runs at the first priority (glibc passes
// the arguments to initialisers); the tests and tools that link the shell
// without its entry keep the working directory.
__attribute__((constructor(101))) static void antes_do_tabuleiro(int argc, char **argv) {
  int estado = responde_linha_comandos(argc, argv, stdout, stderr);
  if (estado < 0 && !define_pastas_jogo()) estado = 1;
  if (estado >= 0) {
    fflush(stdout);
    _exit(estado);
  }
}
#endif

mapa_jogo mapa;
motor_grafico mg;

const int fps = 60;
int fim_jogo = 0;
bool primeiro_click = false;
bool high_score_guardada = false;
int tamanho_janela_antiga = 0;
volatile int sair = 0;
volatile int sair_op = 0;
volatile int tempo = 0;
volatile int desenha = 0;
bool esq_premido = false, dir_premido = false;
int dificuldade_jogo = 0, tamanho_jogo = 0;

namespace {

// Floor division, so that a pointer left of or above the board maps to a
// negative cell rather than to cell 0.
int divide_chao(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return q;
}

void liga_relogio() { install_int(conta_tempo, 1); }
void desliga_relogio() { remove_int(conta_tempo); }

// The cell under the pointer, possibly outside the board.
void celula_do_rato(int &coluna, int &linha) {
  coluna = divide_chao(mouse_x - mapa.get_tamanho() - mapa.get_tam_moldura(), mapa.get_tam_bloco());
  linha = divide_chao(mouse_y - mapa.get_tam_moldura(), mapa.get_tam_bloco());
}

void le_teclas() {
  if (key[KEY_SPACE] || key[KEY_ESC]) sair = 1;
  if (key[KEY_LSHIFT] || key[KEY_RSHIFT]) inicia_jogo();
  if (key[KEY_RCONTROL] || key[KEY_LCONTROL] || (mouse_b & 4)) mg.ilumina_blocos();
}

void testa_vitoria() {
  if (mapa.verifica_vitoria()) fim_jogo = 2;
}

void passo_acorde(int coluna, int linha) {
  if (fim_jogo == 0 && mapa.revela_redor(coluna, linha)) fim_jogo = 1;
  testa_vitoria();
}

void clique_esquerdo_simples(int coluna, int linha) {
  if (!primeiro_click && mouse_over_blocos()) {
    mapa.inicializa_bombas(coluna, linha);
    primeiro_click = true;
    liga_relogio();
  }
  if (mouse_over_blocos() && mapa.aberto(coluna, linha) == 0) {
    if (fim_jogo == 0 && mapa.revela_espacos(coluna, linha)) fim_jogo = 1;
    testa_vitoria();
  }
}

void alterna_bandeira(int coluna, int linha) {
  if (fim_jogo != 0 || !mouse_over_blocos()) return;
  if (mapa.aberto(coluna, linha) == 0 && mapa.get_n_bandeiras() > 0) {
    mapa.protege(coluna, linha);
    if (mapa.existe_bomba(coluna, linha)) testa_vitoria();
  } else if (mapa.protegido(coluna, linha)) {
    mapa.desprotege(coluna, linha);
  }
}

// Both buttons released in the same pass.
bool largou_ambos(int coluna, int linha) {
  if ((mouse_b & 1) || (mouse_b & 2) || !esq_premido || !dir_premido) return false;
  int id = mouse_over_botoes(0);
  if (id != 0)
    clique(id);
  else
    passo_acorde(coluna, linha);
  esq_premido = false;
  dir_premido = false;
  return true;
}

bool largou_esquerdo(int coluna, int linha) {
  if ((mouse_b & 1) || !esq_premido) return false;
  int id = mouse_over_botoes(0);
  if (id != 0) {
    clique(id);
  } else if (mouse_b & 2) {
    passo_acorde(coluna, linha);
    dir_premido = false;
  } else {
    clique_esquerdo_simples(coluna, linha);
  }
  esq_premido = false;
  return true;
}

bool largou_direito(int coluna, int linha) {
  if ((mouse_b & 2) || !dir_premido) return false;
  int id = mouse_over_botoes(0);
  if (id != 0) {
    clique(id);
  } else if (mouse_b & 1) {
    passo_acorde(coluna, linha);
    esq_premido = true;
  } else {
    alterna_bandeira(coluna, linha);
  }
  dir_premido = false;
  return true;
}

void desenha_passo(int coluna, int linha, bool clicou) {
  mg.desenha_gui();
  mg.desenha_mapa(coluna, linha, clicou);
  mg.desenha_botoes(mouse_over_botoes(0), clicou);
  mg.desenha_contadores();
  if (primeiro_click) mg.actualiza_relogio(tempo);
}

// The high-score flow of a won game, run once per win: the panel brought up to
// date under the dialogue, the ranking, and the initials when the time ranks.
void regista_vitoria(int coluna, int linha, bool clicou) {
  mg.desenha_gui();
  mg.acaba_contagem();
  mg.desenha_contadores();
  mg.desenha_botoes(mouse_over_botoes(0), clicou);
  int posicao = nova_highscore();
  if (posicao >= 0) {
    adiciona_highscore(posicao);
    mg.redesenha_jogo(coluna, linha, tempo);
  }
}

void fim_do_jogo(int coluna, int linha, bool clicou) {
  if (fim_jogo == 0) return;
  desliga_relogio();
  mg.actualiza_relogio(tempo);
  if (fim_jogo == 2) {
    mg.set_cor_moldura(1);
    if (!high_score_guardada) {
      regista_vitoria(coluna, linha, clicou);
      high_score_guardada = true;  // also when the time did not rank
    }
  }
  if (fim_jogo == 1) mg.set_cor_moldura(-1);
}

long long agora_us() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// Waits for the frame tick, sleeping between polls instead of spinning. When
// the previous tick was seen arriving, the next one is due a frame later, so
// most of the wait is one sleep and only its last milliseconds are polled.
void espera_tique() {
  static long long tique_visto = 0;  // when the last awaited tick arrived, 0 unknown
  if (desenha) {
    tique_visto = 0;  // it arrived during the pass: its moment is unknown
    return;
  }
  if (tique_visto != 0) {
    const long long periodo_us = (1000 / fps) * 1000LL;
    long long dormir_ms = (tique_visto + periodo_us - agora_us()) / 1000 - 3;
    if (dormir_ms > 0) rest(static_cast<unsigned>(dormir_ms));
  }
  while (!desenha) rest(1);
  tique_visto = agora_us();
}

}  // namespace

bool init() {
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
    fprintf(stderr, "brastavel: cannot start the Allegro library: %s\n",
            allegro_error[0] ? allegro_error : "no system driver (is an X display open?)");
    return false;
  }
  install_keyboard();
  install_mouse();
  install_timer();
  return true;
}

void conta_milis() { desenha = 1; }
END_OF_FUNCTION(conta_milis)

void conta_tempo() { tempo = tempo + 1; }
END_OF_FUNCTION(conta_tempo)

void saida() {
  sair = 1;
  sair_op = 1;
}
END_OF_FUNCTION(saida)

int mouse_over_blocos() {
  if (!mouse_on_screen()) return 0;  // a pointer gone from the window points at no cell
  int p = mapa.get_tamanho(), f = mapa.get_tam_moldura(), b = mapa.get_tam_bloco();
  int x = mouse_x, y = mouse_y;
  return (p + f < x && x < p + f + b * mapa.get_n_colunas() && f < y &&
          y < f + b * mapa.get_n_linhas())
             ? 1
             : 0;
}

int mouse_over_botoes(int menu) {
  int x = mouse_x, y = mouse_y;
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
  mapa.inicializa_mapa();
  dificuldade_jogo = mapa.get_dificuldade();
  tamanho_jogo = mapa.get_tamanho_mapa();
  if (mapa.get_tamanho_mapa() != tamanho_janela_antiga || mapa.get_dimensoes_mudaram()) {
    tamanho_janela_antiga = mapa.get_tamanho_mapa();
    mg.redimensiona_janela();
  }
  primeiro_click = false;
  mg.reinicia_anims();
  desliga_relogio();
  tempo = 0;
  mg.actualiza_relogio(tempo);
  fim_jogo = 0;
  mg.set_cor_moldura(0);
  high_score_guardada = false;
}

// One pass of the options menu: the keys thrown away, a finished click on Back
// or High scores worked, difficulty and size taken while a button is held, the
// menu drawn, then the frame tick awaited and the frame shown.
void passo_menu_opcoes(bool &botao_premido) {
  clear_keybuf();
  if (mouse_b & 3) botao_premido = true;
  if (mouse_b == 0 && botao_premido) {
    int id = mouse_over_botoes(1);
    if (id == 1) sair_op = 1;
    if (id == 2) mostrar_highscores();
    botao_premido = false;
  }
  if (mouse_b != 0) {
    int id = mouse_over_botoes(1);
    if (id >= 3 && id <= 7) mapa.set_dificuldade(id - 3);
    if (id >= 8 && id <= 12) mapa.set_tamanho_mapa(id - 8);
  }
  mg.desenha_menu_opcoes(mouse_over_botoes(1));
  espera_tique();
  mg.desenha();
  desenha = 0;
}

void menu_opcoes() {
  desliga_relogio();
  sair_op = 0;
  bool botao_premido = false;
  while (!sair_op) passo_menu_opcoes(botao_premido);
  clear_keybuf();
  mg.reinicia_anims();
  if (primeiro_click && fim_jogo == 0) liga_relogio();
}

int nova_highscore() {
  ficheiros f;
  linha_hs *tabela = f.high_scores();
  char texto[9];
  texto_tempo_hs(tempo, texto);
  return posicao_hs(tabela, f.ler_max_hs(), dificuldade_jogo + tamanho_jogo, texto);
}

// The character a key of the initials gives, or 0 for a key that gives none:
// letters as capitals whatever Shift or Caps Lock, digits as the digit itself.
char caracter_inicial(int tecla) {
  int codigo = tecla >> 8;
  if (codigo >= KEY_A && codigo <= KEY_Z) return static_cast<char>('A' + (codigo - KEY_A));
  if (codigo >= KEY_0 && codigo <= KEY_9) return static_cast<char>('0' + (codigo - KEY_0));
  return 0;
}

bool passo_iniciais(char iniciais[4], int &escritas) {
  int tecla = 0;
  while (keypressed()) tecla = readkey();  // only the last key of the pass counts
  clear_keybuf();
  int codigo = tecla >> 8;
  char c = caracter_inicial(tecla);
  if (c != 0 && escritas < 3) iniciais[escritas++] = c;
  if (codigo == KEY_BACKSPACE && escritas > 0) iniciais[--escritas] = '_';
  mg.high_score_menu(iniciais);
  mg.desenha();
  return codigo == KEY_ENTER;
}

std::string pede_iniciais() {
  char iniciais[4] = "___";
  int escritas = 0;
  clear_keybuf();
  // No frame tick here: the dialogue presents every pass, resting between them.
  while (!passo_iniciais(iniciais, escritas)) rest(1);
  clear_keybuf();
  return iniciais;
}

// The player must not believe a result was kept when the file refused it: the
// dialogue says so until a key, a click or the close button.
bool passo_aviso_nao_guardada(const char *iniciais, bool &viu_botao) {
  if (mouse_b != 0) viu_botao = true;
  bool fecha = keypressed() || (mouse_b == 0 && viu_botao) || sair;
  clear_keybuf();
  mg.high_score_menu(iniciais);
  mg.aviso_iniciais("NOT SAVED");
  mg.desenha();
  return fecha;
}

void adiciona_highscore(int posicao) {
  std::string iniciais = pede_iniciais();
  char texto[9];
  texto_tempo_hs(tempo, texto);
  ficheiros f;
  if (!f.adicionar_hs(iniciais.c_str(), dificuldade_jogo, tamanho_jogo, texto, posicao)) {
    bool viu_botao = false;
    while (!passo_aviso_nao_guardada(iniciais.c_str(), viu_botao)) rest(10);
    clear_keybuf();
  }
  high_score_guardada = true;
}

void mostrar_highscores() {
  ficheiros f;
  linha_hs *tabela = f.high_scores();
  clear_keybuf();
  bool viu_botao = false;
  for (bool fecha = false; !fecha; rest(1)) {
    if (mouse_b != 0) viu_botao = true;
    if (keypressed() || (mouse_b == 0 && viu_botao)) fecha = true;
    clear_keybuf();
    mg.show_high_scores(tabela);
    mg.desenha();
  }
  clear_keybuf();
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
  LOCK_VARIABLE(desenha);
  LOCK_VARIABLE(tempo);
  LOCK_FUNCTION(conta_milis);
  LOCK_FUNCTION(conta_tempo);
  install_int(conta_milis, 1000 / fps);
  set_close_button_callback(saida);
  set_window_title("Brastavel");
  if (!mg.inicializa(&mapa)) return false;
  inicia_jogo();
  mg.desenha();
  set_display_switch_mode(SWITCH_BACKGROUND);
  sair = 0;
  fim_jogo = 0;
  esq_premido = dir_premido = false;
  tamanho_janela_antiga = mapa.get_tamanho_mapa();
  return true;
}

void passo_ciclo() {
  bool clicou = false;
  le_teclas();
  if (mouse_b & 1) esq_premido = true;
  if (mouse_b & 2) dir_premido = true;
  int coluna, linha;
  celula_do_rato(coluna, linha);
  if (!mouse_over_blocos()) coluna = linha = -1;  // what lights is what a click acts on
  if (largou_ambos(coluna, linha)) clicou = true;
  if (largou_esquerdo(coluna, linha)) clicou = true;
  if (largou_direito(coluna, linha)) clicou = true;
  desenha_passo(coluna, linha, clicou);
  fim_do_jogo(coluna, linha, clicou);
  espera_tique();
  mg.desenha();
  desenha = 0;
}

void passo_simulado(int x, int y, int botoes) {
  mouse_x = x;
  mouse_y = y;
  mouse_b = botoes;
  desenha = 1;
  passo_ciclo();
}

int corre_jogo() {
  if (!init()) return 1;
  if (!arranca()) return 1;
  while (!sair) passo_ciclo();
  mapa.acaba();
  mg.liberta_mem_gui();
  return 0;
}

#ifndef BRASTAVEL_SEM_MAIN
int main() { return corre_jogo(); }
END_OF_MAIN()
#endif
