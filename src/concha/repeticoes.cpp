// SPDX-License-Identifier: MIT
// Replays in the shell: each game recorded as it is played and kept when it
// ends, watched again on the game's own screens with the clock running, and
// the keys that save the last game or the screen as a GIF.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "concha_interna.h"
#include "entrada.h"
#include "idioma.h"
#include "janela_x11.h"
#include "substituicao.h"
#include "teclas.h"
#include "utf8.h"
#include "vorel7.h"

void comeca_gravacao() { concha.repeticoes.grava.comeca(concha.mapa, concha.jogo.estado); }

void para_gravacao() { concha.repeticoes.grava.para(); }

void regista_acto(tipo_acto t, int coluna, int linha) {
  gravador &g = concha.repeticoes.grava;
  if (!g.activo()) return;
  concha.jogo.actualiza_tempo(agora_relogio_ns());
  if (!g.acto(t, coluna, linha, concha.mapa, concha.jogo.estado)) return;
  std::string motivo;
  if (guarda_repeticao(g.repeticao_feita(), fora_dos_melhores(concha.jogo.estado) != nullptr,
                       motivo))
    return;
  fprintf(stderr, "brastavel: %s\n",
          idioma::formata(_("the game's replay was not kept: %s"), motivo.c_str()).c_str());
  mostra_aviso_texto({_("THE REPLAY WAS NOT KEPT"), _("(see standard error)")});
}

void desenha_ecra_repeticao(motor_grafico &m, const estado_partida &e, int ms, bool mudou) {
  m.set_cor_moldura(e.fim_jogo == GANHO ? 1 : e.fim_jogo == PERDIDO ? -1 : 0);
  m.desenha_gui();
  m.desenha_mapa(-1, -1, mudou);
  m.desenha_botoes(0, false);
  m.desenha_contadores();
  if (e.primeiro_click) m.actualiza_relogio(ms);
}

// ---- saving as GIF ----

// The panel says a file was saved and where: its folder's name, then its own
// name cut after a '-' where a line is full. Lines are counted in characters:
// a folder's name (the desktop's pictures folder, in its language) may hold
// letters of several bytes.
static void diz_guardado(const std::string &caminho) {
  const size_t LINHA = 28;
  size_t barra = caminho.rfind('/');
  std::string nome = caminho.substr(barra + 1), pasta = caminho.substr(0, barra);
  pasta = pasta.substr(pasta.rfind('/') + 1);
  const std::string guardado = idioma::formata(_("GIF SAVED IN %s"), "");
  const size_t resta = LINHA - std::min(LINHA, utf8::caracteres(guardado));
  std::vector<std::string> linhas = {
      idioma::formata(_("GIF SAVED IN %s"), utf8::corta(pasta, resta).c_str())};
  std::string primeira = utf8::corta(nome, LINHA);
  if (primeira.size() < nome.size() && primeira.rfind('-') != std::string::npos)
    primeira.erase(primeira.rfind('-') + 1);
  linhas.push_back(primeira);
  if (primeira.size() < nome.size())
    linhas.push_back(utf8::corta(nome.substr(primeira.size()), LINHA));
  mostra_aviso_texto(linhas);
}

static void grava_gif_de(const repeticao &r) {
  std::string caminho = nome_livre(pasta_imagens(), "brastavel-replay"), motivo;
  if (escreve_gif_repeticao(r, caminho, motivo)) {
    printf("brastavel: %s\n",
           idioma::formata(_("the game is saved as %s"), caminho.c_str()).c_str());
    diz_guardado(caminho);
    fflush(stdout);
  } else {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("the game could not be saved as a GIF: %s"), motivo.c_str()).c_str());
    mostra_aviso_texto({_("THE GIF COULD NOT BE SAVED"), utf8::corta(motivo, 28)});
  }
}

void grava_gif_ultimo_jogo() {
  repeticao r;
  std::string motivo;
  if (!le_ficheiro_repeticao(caminho_ultima_repeticao(), r, motivo)) {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("no finished game to save as a GIF (%s: %s)"),
                            caminho_ultima_repeticao().c_str(), motivo.c_str())
                .c_str());
    mostra_aviso_texto({_("NO GAME FINISHED YET"), _("TO SAVE AS A GIF")});
    return;
  }
  grava_gif_de(r);
}

void fotografa_ecra() {
  std::string caminho = nome_livre(pasta_imagens(), "brastavel"), motivo;
  if (escreve_gif_ecra(concha.mg.get_buffer(), caminho, motivo)) {
    printf("brastavel: %s\n",
           idioma::formata(_("the screen is saved as %s"), caminho.c_str()).c_str());
    diz_guardado(caminho);
    fflush(stdout);
  } else {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("the screen could not be saved: %s"), motivo.c_str()).c_str());
    mostra_aviso_texto({_("THE SCREEN COULD NOT BE SAVED"), utf8::corta(motivo, 28)});
  }
}

// ---- watching ----

namespace {

// The covered board shows this long before the first act.
const long long ANTES_DO_PRIMEIRO_NS = 1000000000LL;

// A replay being watched: its own board and game, the stepper, and the
// replay's clock, which runs at the chosen speed while not paused.
struct sessao {
  const repeticao &r;
  mapa_jogo &tabuleiro;
  partida jogo;
  reproducao passo;
  int velocidade = 1;
  bool pausa = false, fim = false;
  long long relogio_ns = 0, ultimo_ns = 0;

  sessao(const repeticao &rep, mapa_jogo &m) : r(rep), tabuleiro(m), jogo(m), passo(rep, m, jogo) {}
};

void teclas_repeticao(sessao &s) {
  for (int codigo : premidas) {
    switch (accao_da_tecla_repeticao(codigo)) {
      case ACCAO_REP_PARA:
        s.fim = true;
        break;
      case ACCAO_REP_PAUSA:
        s.pausa = !s.pausa;
        break;
      case ACCAO_REP_1X:
      case ACCAO_REP_2X:
      case ACCAO_REP_4X:
        s.velocidade = accao_da_tecla_repeticao(codigo) == ACCAO_REP_1X   ? 1
                       : accao_da_tecla_repeticao(codigo) == ACCAO_REP_2X ? 2
                                                                          : 4;
        break;
      case ACCAO_REP_SEGUINTE:
        s.pausa = true;
        if (!s.passo.acabou() && s.passo.instante_ns(s.passo.feitos()) > s.relogio_ns)
          s.relogio_ns = s.passo.instante_ns(s.passo.feitos());
        break;
      case ACCAO_GIF:
        grava_gif_de(s.r);
        break;
      default:
        break;
    }
  }
}

// The acts whose time the replay's clock has reached; whether there was one.
bool actos_devidos(sessao &s) {
  bool mudou = false;
  while (!s.passo.acabou() && s.passo.instante_ns(s.passo.feitos()) <= s.relogio_ns) {
    s.passo.avanca();
    concha.mg.set_pista(s.passo.pista_coluna(), s.passo.pista_linha());
    mudou = true;
  }
  return mudou;
}

// One pass of the replay screen: its keys, its clock, the acts due, the
// screen drawn and presented.
void passo_repeticao(sessao &s) {
  le_entrada();
  teclas_repeticao(s);
  if (concha.ciclo.sair) s.fim = true;
  long long agora = agora_relogio_ns();
  if (!s.pausa) s.relogio_ns += (agora - s.ultimo_ns) * s.velocidade;
  s.ultimo_ns = agora;
  bool mudou = actos_devidos(s);
  const estado_partida &e = s.jogo.estado;
  int ms = e.relogio == RELOGIO_A_CORRER ? static_cast<int>(s.relogio_ns / 1000000) : e.tempo;
  if (ms < 0) ms = 0;
  desenha_ecra_repeticao(concha.mg, e, ms, mudou);
  apresenta(s.pausa || s.passo.acabou());
}

// The player's layout sizes (panel, cells, frame) for the replay's board.
ficheiros definicoes_jogador() {
  ficheiros f;
  f.le_parametros();
  return f;
}

// Plays `r` on the window until Esc, the close button or the session's end.
// The engine draws the replay's board meanwhile.
void corre_sessao(const repeticao &r, mapa_jogo &tabuleiro) {
  motor_grafico &mg = concha.mg;
  sessao s(r, tabuleiro);
  mg.reinicia_anims();
  mg.set_pista(-1, -1);
  s.ultimo_ns = agora_relogio_ns();
  s.relogio_ns = -ANTES_DO_PRIMEIRO_NS;
  while (!s.fim) passo_repeticao(s);
  mg.set_pista(-1, -1);
}

}  // namespace

bool mostra_repeticao(const char *caminho) {
  repeticao r;
  std::string motivo;
  if (!le_ficheiro_repeticao(caminho, r, motivo)) {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("%s is not a replay to watch: %s"), caminho, motivo.c_str()).c_str());
    return false;
  }
  motor_grafico &mg = concha.mg;
  mapa_jogo tabuleiro(definicoes_jogador());
  partida jogo(tabuleiro);
  reproducao preparo(r, tabuleiro, jogo);  // laid at the replay's size for the window
  bool ok = mg.troca_tabuleiro(&tabuleiro);
  if (ok) corre_sessao(r, tabuleiro);
  // Back to the game in play, as it was, on a window of its size.
  if (!mg.troca_tabuleiro(&concha.mapa)) {
    concha.ciclo.janela_perdida = true;
    concha.ciclo.sair = concha.ciclo.sair_op = 1;
    return false;
  }
  mg.reinicia_anims();
  mg.set_cor_moldura(fim_jogo == GANHO ? 1 : fim_jogo == PERDIDO ? -1 : 0);
  mg.redesenha_jogo(-1, -1, tempo);
  // The Esc that ended the replay must not end the game as well.
  while (accao_em_baixo(ACCAO_SAIR, vista.teclas) && !concha.ciclo.sair) {
    le_entrada();
    apresenta(true);
  }
  return ok;
}

void repete_ultimo_jogo() {
  if (em_curso(concha.jogo.estado)) return;  // a game in play is not left for a replay
  const std::string caminho = caminho_ultima_repeticao();
  if (!ha_ficheiro(caminho)) {
    mostra_aviso_texto({"NO GAME FINISHED YET", "TO WATCH AGAIN"});
    return;
  }
  // Refused, the reason is on standard error already.
  if (!mostra_repeticao(caminho.c_str()) && !concha.ciclo.sair)
    mostra_aviso_texto({"THE LAST GAME'S REPLAY", "CANNOT BE READ"});
}

int corre_repeticao(const char *caminho) {
  repeticao r;
  std::string motivo;
  if (!le_ficheiro_repeticao(caminho, r, motivo)) {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("%s is not a replay to watch: %s"), caminho, motivo.c_str()).c_str());
    return 1;
  }
  if (!init()) return 1;
  plataforma_liga({recebe_rato, recebe_tecla, saida}, "Brastavel");
  mapa_jogo tabuleiro(definicoes_jogador());
  partida jogo(tabuleiro);
  reproducao preparo(r, tabuleiro, jogo);  // laid at the replay's size before the window opens
  motor_grafico &mg = concha.mg;
  mg.set_escala_pedida(escala_linha_comandos, tabuleiro.get_escala());
  if (!mg.inicializa(&tabuleiro)) return 1;
  corre_sessao(r, tabuleiro);
  mg.liberta_mem_gui();
  return 0;
}

int exporta_gif(const char *caminho, const char *saida) {
  repeticao r;
  std::string motivo;
  if (!le_ficheiro_repeticao(caminho, r, motivo)) {
    fprintf(stderr, "brastavel: %s\n",
            idioma::formata(_("%s is not a replay: %s"), caminho, motivo.c_str()).c_str());
    return 1;
  }
  if (!escreve_gif_repeticao(r, saida, motivo)) {
    fprintf(stderr, "brastavel: %s: %s\n", saida, motivo.c_str());
    return 1;
  }
  return 0;
}
