// SPDX-License-Identifier: MIT
// Frame pacing and presentation: the clock the shell reads, the input taken
// pass by pass, the frame wait and the sleep while nothing changes, the
// board's pass drawn, and the notice shown in place of the clock.
#include <algorithm>

#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "idioma.h"
#include "janela_x11.h"
#include "vorel7.h"

// Frames shown identical to the one before, after which the loops may sleep
// on the X connection.
static const int PASSOS_QUIETOS = 30;

long long agora_relogio_ns() {
  long long simulado = concha.ritmo.relogio_simulado_ns;
  return simulado >= 0 ? simulado : janela_agora_ns();
}

bool relogio_a_correr() { return concha.jogo.relogio_a_correr(); }

void le_entrada() {
  janela_processa_eventos();
  bool retidas[KEY_MAX];
  if (janela_toma_foco_ganho(retidas)) teclas_de_outra_janela(retidas);
  if (toma_entrada(janela_fim_pedido())) concha.ritmo.quietos = 0;
}

// Sleeps until the next frame is due: 16 ms after the last, or at once when
// a pass ran late (a late frame is not made up by hurrying the next ones). A
// key or a click ends the sleep: the pass that answers it runs at once, and
// the next frame is still due when it was.
static void espera_vez() {
  const long long periodo_ns = (1000 / fps) * 1000000LL;
  long long &proximo = concha.ritmo.proximo_ns;
  long long agora = janela_agora_ns();
  if (proximo == 0 || agora > proximo + periodo_ns) proximo = agora;
  if (janela_dorme_ate(proximo, true)) return;
  proximo += periodo_ns;
}

// Whether the loop may sleep until the X server or a signal has something:
// only once the screen has stood still a while and nothing is pending.
static bool pode_esperar_entrada(bool pode_dormir) {
  const estado_concha::ciclo_t &c = concha.ciclo;
  return pode_dormir && concha.ritmo.quietos >= PASSOS_QUIETOS && !entrada_pendente() && !c.sair &&
         !c.sair_op && !janela_rato_por_repor() && !jogo_por_gravar();
}

// The presentation and the frame wait of every loop: shows the frame at once
// (the pixels of an act reach the window in the pass that made them), then
// waits for the next frame's turn, or, when `pode_dormir` and nothing has
// changed on the screen for PASSOS_QUIETOS frames, sleeps until the X server
// or a signal has something. Input the queue held back (a release read with
// its press) is taken by the next pass at once. Every loop's pass keeps the
// game's file up to date here (mantem_jogo_guardado), and no loop sleeps
// while an act waits to be written. A frame tick already due (`desenha`, set
// by tests and tools) skips both sleeps.
void apresenta(bool pode_dormir) {
  bool em_memoria = concha.ciclo.desenha != 0;
  motor_grafico &mg = concha.mg;
  long copias = mg.get_copias();
  mg.desenha();
  if (!em_memoria) janela_envia_pedidos();
  // After the frame is sent: a write of the game's file (with its sync) is
  // not between an act and its pixels.
  mantem_jogo_guardado();
  int &quietos = concha.ritmo.quietos;
  quietos = mg.get_copias() == copias ? quietos + 1 : 0;
  concha.ciclo.desenha = 0;
  if (em_memoria) return;
  if (!pode_esperar_entrada(pode_dormir)) {
    if (!entrada_pendente()) espera_vez();
    return;
  }
  janela_espera_entrada();
  concha.ritmo.proximo_ns = janela_agora_ns();  // the pass that answers is shown at once
}

// `tecla_agiu`: a key acted on the board, whose cells are then all drawn again
// as after a click (no panel button is pressed by it).
void desenha_passo(int coluna, int linha, bool clicou, bool tecla_agiu) {
  motor_grafico &mg = concha.mg;
  bool pausado = concha.jogo.pausado();
  mg.set_tapado(pausado);  // a pause is not thinking time
  mg.desenha_gui();
  mg.desenha_mapa(coluna, linha, clicou || tecla_agiu, concha.cursor_celula.mostrado);
  mg.desenha_botoes(botao_sob_rato(0), clicou);
  mg.desenha_contadores();
  concha.jogo.actualiza_tempo(agora_relogio_ns());
  if (minas_postas) mg.actualiza_relogio(tempo);
  if (pausado) mg.desenha_aviso(recursos::IMG_AVISO_PAUSA);
}

void mostra_aviso(recursos::id_imagem a) {
  concha.aviso.imagem = a;
  concha.aviso.texto.clear();
  concha.aviso.ate_ns = agora_relogio_ns() + disposicao::AVISO_NS;
}

void mostra_aviso_texto(const std::vector<std::string> &linhas) {
  mostra_aviso(recursos::N_IMAGENS);
  concha.aviso.texto = linhas;
}

// A notice of the game's own, in answer to an act: a picture, or words such
// as the name of a file just saved.
static bool aviso_proprio() {
  return concha.aviso.imagem != recursos::N_IMAGENS || !concha.aviso.texto.empty();
}

bool aviso_a_mostrar() {
  return aviso_proprio() || concha.notas.mostrada || !concha.notas.fila.empty() ||
         notas::ha(notas::INFORMA);
}

void apaga_aviso() {
  concha.aviso.imagem = recursos::N_IMAGENS;
  concha.aviso.texto.clear();
}

// The notes that came since the last pass join those waiting, the most
// important first; the next one is shown once the one before has had its
// time. A notice of the game's own (a hint, not ranked) answers an act and
// goes first.
static void desenha_nota_passo() {
  estado_concha::notas_t &n = concha.notas;
  std::vector<notas::nota> novas = notas::toma();
  n.fila.insert(n.fila.end(), novas.begin(), novas.end());
  std::stable_sort(n.fila.begin(), n.fila.end(), [](const notas::nota &a, const notas::nota &b) {
    return a.importancia > b.importancia;
  });
  long long agora = agora_relogio_ns();
  if (n.mostrada && agora >= n.ate_ns) {
    n.mostrada = false;
    n.fila.erase(n.fila.begin());
  }
  if (!n.mostrada && !n.fila.empty()) {
    n.mostrada = true;
    n.ate_ns = agora + disposicao::NOTA_NS;
  }
  if (n.mostrada) concha.mg.desenha_nota(n.fila[0].linha1.c_str(), n.fila[0].linha2.c_str());
}

// Drawn last: the end of a game draws the clock too, and the notice must
// stay over it while its time lasts.
void desenha_aviso_passo() {
  if (aviso_proprio() && agora_relogio_ns() >= concha.aviso.ate_ns) apaga_aviso();
  if (concha.aviso.imagem != recursos::N_IMAGENS)
    concha.mg.desenha_aviso(concha.aviso.imagem);
  else if (!concha.aviso.texto.empty())
    concha.mg.desenha_aviso_texto(concha.aviso.texto);
  else if (!concha.jogo.pausado())  // PAUSED stays in view; the notes wait
    desenha_nota_passo();
}

void passo_simulado() {
  if (concha.ritmo.relogio_simulado_ns < 0) concha.ritmo.relogio_simulado_ns = 0;
  concha.ciclo.desenha = 1;
  passo_ciclo();
}

void passo_simulado(int x, int y, int botoes) {
  mouse_x = x;
  mouse_y = y;
  mouse_b = botoes;
  passo_simulado();
}

// A key counts when it went down in the wait (a key held from before, such as
// the Esc that quit, repeating, does not); a click when a button goes down.
static bool tocou(const bool *teclas_antes) {
  for (int codigo : premidas)
    if (!teclas_antes[codigo]) return true;
  return vista.b != 0;
}

void mostra_notas_e_espera(const std::vector<notas::nota> &lista) {
  if (lista.empty() || janela_fim_pedido()) return;
  std::vector<std::string> textos;
  for (const notas::nota &n : lista) textos.push_back(n.texto);
  const bool fatal = lista[0].importancia == notas::FATAL;
  if (fatal) textos.push_back("Installing the game again puts its pictures back.");
  const char *titulo =
      fatal ? _("Brastavel cannot start") : _("Brastavel could not save everything");
  if (!concha.mg.mostra_texto(titulo, textos)) return;
  le_entrada();  // what came before the message does not close it
  bool antes[KEY_MAX];
  for (int i = 0; i < KEY_MAX; i++) antes[i] = vista.teclas[i];
  bool rato_antes = vista.b != 0;
  concha.ciclo.sair = 0;  // the close button closes the message too
  while (!janela_fim_pedido() && !concha.ciclo.sair) {
    janela_espera_entrada();
    le_entrada();
    if (rato_antes && vista.b == 0) rato_antes = false;  // the button held from before let go
    if (!rato_antes && tocou(antes)) break;
    for (int i = 0; i < KEY_MAX; i++) antes[i] = antes[i] && vista.teclas[i];
  }
  concha.ciclo.sair = 1;
}
