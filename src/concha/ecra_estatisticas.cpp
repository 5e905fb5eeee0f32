// SPDX-License-Identifier: MIT
// The statistics screen, modal: the figures of the board in play and a table
// of every board played, read afresh from the file when it opens. The game's
// clock is paused meanwhile.
#include <stdarg.h>
#include <stdio.h>

#include "concha_interna.h"
#include "disposicao.h"
#include "entrada.h"
#include "estatisticas.h"
#include "idioma.h"
#include "janela_x11.h"
#include "repeticao.h"
#include "vorel7.h"

namespace {

std::string tempo_texto(long long ms) {
  if (ms < 0) return "--:--:--";
  char t[9];
  texto_tempo_hs(ms > 5999990 ? 5999990 : static_cast<int>(ms), t);
  return t;
}

std::string linha(const char *formato, ...) __attribute__((format(printf, 1, 2)));
std::string linha(const char *formato, ...) {
  char t[96];
  va_list a;
  va_start(a, formato);
  vsnprintf(t, sizeof t, formato, a);
  va_end(a);
  return t;
}

// The board of key `c` in a few characters: its columns and rows.
std::string nome_tabuleiro(const chave_tabuleiro &c) {
  return linha("%dx%d", c.colunas, c.linhas).substr(0, 5);
}

// The board in play's lines.
std::vector<std::string> linhas_do_tabuleiro(const chave_tabuleiro &c,
                                             const tabela_estatisticas &t) {
  std::vector<std::string> l;
  l.push_back(linha(c.sem_palpites ? _("%s %d MINES NO-GUESS") : _("%s %d MINES ORDINARY"),
                    nome_tabuleiro(c).c_str(), c.minas));
  auto i = t.find(c);
  if (i == t.end()) {
    l.push_back(_("NO GAME PLAYED YET"));
    return l;
  }
  const figuras_tabuleiro &f = i->second;
  l.push_back(linha(_("PLAYED %lld  WON %lld  %lld%%"), f.jogadas, f.ganhas,
                    f.jogadas > 0 ? f.ganhas * 100 / f.jogadas : 0));
  l.push_back(linha(_("STREAK %lld  BEST STREAK %lld"), f.serie, f.melhor_serie));
  // TRANSLATORS: the statistics screen's values start in one column: keep
  // the spaces that bring them there (the lines below too).
  l.push_back(linha(_("BEST TIME     %s"), tempo_texto(f.melhor_tempo_ms).c_str()));
  long long media = f.ganhas_classificadas > 0 ? f.soma_tempos_ms / f.ganhas_classificadas : -1;
  l.push_back(linha(_("AVERAGE TIME  %s"), tempo_texto(media).c_str()));
  l.push_back(linha(_("BEST 3BV/S    %lld.%03lld"), f.melhor_bbbv_s_milesimos / 1000,
                    f.melhor_bbbv_s_milesimos % 1000));
  l.push_back(linha(_("HINTED GAMES  %lld (NOT RANKED)"), f.com_pista));
  return l;
}

// One row of the table: board, mines, mode (N no-guess), won/played, best.
std::string linha_tabela(const chave_tabuleiro &c, const figuras_tabuleiro &f) {
  std::string jogos = linha("%lld/%lld", f.ganhas, f.jogadas).substr(0, 7);
  return linha("%-5s %3d %c %-7s %s", nome_tabuleiro(c).c_str(), c.minas % 1000,
               c.sem_palpites ? 'N' : ' ', jogos.c_str(), tempo_texto(f.melhor_tempo_ms).c_str());
}

// The file's last trouble in a line the screen holds (the whole note is on
// standard error).
std::string aviso_curto(const std::string &nota) {
  if (nota.empty()) return "";
  if (nota.find("the other boards kept") != std::string::npos) return _("DAMAGED LINES SET ASIDE");
  if (nota.find("set aside") != std::string::npos) return _("DAMAGED FILE SET ASIDE");
  return _("FILE TROUBLE: SEE STDERR");
}

struct ecra {
  std::vector<std::string> cima, tabela;
  int primeira = 0;         // the table's first row shown
  chave_tabuleiro em_jogo;  // the board in play, whose best replay T shows
  std::string aviso;        // a replay that could not be shown
};

// R watches the last game, T the board in play's best by time; the screen
// comes back after it.
void ve_repeticao(ecra &e, int codigo) {
  const chave_tabuleiro &c = e.em_jogo;
  std::string caminho = codigo == KEY_R
                            ? caminho_ultima_repeticao()
                            : caminho_melhor_tempo(c.colunas, c.linhas, c.minas, c.sem_palpites);
  e.aviso = mostra_repeticao(caminho.c_str()) ? "" : _("NO SUCH REPLAY TO WATCH");
  descarta_teclas();
}

// One pass: the keys (Up and Down scroll, R and T watch a replay, Esc and
// Enter close), a click closes; drawn and shown. True once it closes.
bool passo_estatisticas(ecra &e, bool &viu_botao) {
  le_entrada();
  bool fecha = janela_fim_pedido() || concha.ciclo.sair;
  if (vista.b != 0) viu_botao = true;
  if (vista.b == 0 && viu_botao) fecha = true;
  int ultima = static_cast<int>(e.tabela.size()) - disposicao::ESTAT_LINHAS;
  for (int codigo : premidas) {
    if (codigo == KEY_ESC || codigo == KEY_ENTER || codigo == KEY_ENTER_PAD) fecha = true;
    if (codigo == KEY_DOWN && e.primeira < ultima) e.primeira++;
    if (codigo == KEY_UP && e.primeira > 0) e.primeira--;
    if ((codigo == KEY_R || codigo == KEY_T) && !fecha) {
      ve_repeticao(e, codigo);
      break;  // the replay took the keys that came after
    }
  }
  std::vector<std::string> vistas(e.tabela.begin() + e.primeira, e.tabela.end());
  concha.mg.desenha_estatisticas(e.cima, vistas,
                                 e.aviso.empty() ? aviso_curto(concha.registo.nota) : e.aviso);
  apresenta(vista.b == 0);
  return fecha;
}

}  // namespace

void mostra_estatisticas() {
  // Paused here only when it runs: from the options menu it is paused
  // already, and must stay so when this screen closes.
  bool corria = concha.jogo.relogio_a_correr();
  if (corria) concha.jogo.pausa(agora_relogio_ns());
  tabela_estatisticas t;
  le_estatisticas(t, concha.registo.nota);
  const mapa_jogo &m = concha.mapa;
  ecra e;
  e.em_jogo = {m.get_n_colunas(), m.get_n_linhas(), m.get_bombas_total(),
               concha.jogo.estado.sem_palpites};
  e.cima = linhas_do_tabuleiro(e.em_jogo, t);
  for (const auto &[c, f] : t) e.tabela.push_back(linha_tabela(c, f));
  if (e.tabela.empty()) e.tabela.push_back(_("NO GAME PLAYED YET"));
  descarta_teclas();
  bool viu_botao = vista.b != 0;  // a button held as it opens closes it at its release
  while (!passo_estatisticas(e, viu_botao)) {
  }
  espera_sair_solto();  // the Esc that closed it, still held
  descarta_teclas();
  if (corria) concha.jogo.retoma(agora_relogio_ns());
}
