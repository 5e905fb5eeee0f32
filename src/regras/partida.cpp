// SPDX-License-Identifier: MIT
#include "partida.h"

#include <vector>

// Applies the player's acts to a borrowed mapa_jogo and keeps the rest of a game's state in
// `estado`. Each act, directly or through `aplica`, is ignored while the player has paused, wakes
// a waiting clock, lets the board uncover or flag, and then tests loss before victory. The first
// uncovering of a game calls `colocador`, which `nova` resets from the standing `colocador_padrao`
// or from a one-game placement. The clock keeps whole milliseconds in `tempo` beside a nanosecond
// mark; `termina`, `pausa` and `retoma` move it, and `repete` rebuilds a lost board covered and
// replays its first uncovering.
partida::partida(mapa_jogo &tabuleiro)
    : mapa(tabuleiro),
      colocador_padrao(
          [](mapa_jogo &m, int coluna, int linha) { m.inicializa_bombas(coluna, linha); }),
      colocador(colocador_padrao) {}

// Replacing `colocador` too means a game whose first uncovering is still to come is dealt by the
// new placement, even over one given to `nova(colocacao)`.
void partida::set_coloca_minas(coloca_minas f) {
  colocador_padrao = std::move(f);
  colocador = colocador_padrao;
}

void partida::nova() { nova(colocador_padrao); }

void partida::nova(coloca_minas colocacao) {
  colocador = std::move(colocacao);
  mapa.inicializa_mapa();
  // The state is reset whole (clock stopped, `tempo` 0, no pause, first cell -1) before the
  // indexes of the board just prepared are copied in.
  estado = estado_partida();
  estado.dificuldade_jogo = mapa.get_dificuldade();
  estado.tamanho_jogo = mapa.get_tamanho_mapa();
  estado.sem_palpites = mapa.get_sem_palpites() != 0;
  estado.personalizado = mapa.get_personalizado();
}

bool partida::dentro(int coluna, int linha) const {
  return coluna >= 0 && coluna < mapa.get_n_colunas() && linha >= 0 && linha < mapa.get_n_linhas();
}

void partida::descobre(int coluna, int linha, long long agora_ns) {
  if (!dentro(coluna, linha) || estado.pausado) return;
  acorda_relogio(coluna, linha, agora_ns);
  // The mines are laid even when the first cell is flagged; the check below then leaves that cell
  // covered while the clock runs.
  if (!estado.primeiro_click) {
    colocador(mapa, coluna, linha);
    estado.primeiro_click = true;
    estado.primeira_coluna = coluna;
    estado.primeira_linha = linha;
    liga_relogio(agora_ns);
  }
  if (mapa.aberto(coluna, linha) != BLOCO_FECHADO) return;
  // A game already ended uncovers nothing more.
  if (estado.fim_jogo == EM_JOGO && mapa.revela_espacos(coluna, linha)) termina(PERDIDO, agora_ns);
  testa_vitoria(agora_ns);
}

void partida::alterna_bandeira(int coluna, int linha, long long agora_ns) {
  if (estado.fim_jogo != EM_JOGO || !dentro(coluna, linha) || estado.pausado) return;
  acorda_relogio(coluna, linha, agora_ns);
  // Read at each act, so changing the setting takes effect on the next right click.
  bool marcas = mapa.get_interrogacoes();
  // A question mark is checked first, so a marked cell loses its mark rather than taking a flag.
  // With marks on and flags left, the cycle is covered, flag, mark, covered.
  if (mapa.interrogada(coluna, linha)) {
    mapa.marca_interrogacao(coluna, linha, false);
  } else if (mapa.aberto(coluna, linha) == BLOCO_FECHADO && mapa.get_n_bandeiras() > 0) {
    mapa.protege(coluna, linha);
    // Only a flag on a mine can complete a board whose free cells are all open.
    if (mapa.existe_bomba(coluna, linha)) testa_vitoria(agora_ns);
  } else if (mapa.aberto(coluna, linha) == BLOCO_FECHADO && marcas) {
    mapa.marca_interrogacao(coluna, linha, true);  // no flag left: the mark still serves
  } else if (mapa.protegido(coluna, linha)) {
    mapa.desprotege(coluna, linha);
    if (marcas) mapa.marca_interrogacao(coluna, linha, true);
  }
}

// No board check here: `acorda_relogio` and `revela_redor` each ignore cells outside the board.
void partida::acorde(int coluna, int linha, long long agora_ns) {
  if (estado.pausado) return;
  acorda_relogio(coluna, linha, agora_ns);
  if (estado.fim_jogo == EM_JOGO && mapa.revela_redor(coluna, linha)) termina(PERDIDO, agora_ns);
  testa_vitoria(agora_ns);
}

// What a flag act did, from its cell before and after.
static marca_acto marca_feita(bool bandeira_antes, bool marca_antes, bool bandeira, bool marca) {
  if (bandeira && !bandeira_antes) return BANDEIRA_POSTA;
  if (bandeira_antes && !bandeira) return BANDEIRA_TIRADA;
  if (marca && !marca_antes) return INTERROGACAO_POSTA;
  if (marca_antes && !marca) return INTERROGACAO_TIRADA;
  return MARCA_NENHUMA;
}

efeito_acto partida::aplica(const acto &a, long long agora_ns) {
  efeito_acto e;
  const int vazios = mapa.get_espacos_vazios(), fim = estado.fim_jogo;
  // Snapshot taken before the act, so the report compares the board before and after it.
  const bool postas = estado.primeiro_click, no_tabuleiro = dentro(a.coluna, a.linha);
  const bool bandeira = no_tabuleiro && mapa.protegido(a.coluna, a.linha);
  const bool marca = no_tabuleiro && mapa.interrogada(a.coluna, a.linha);
  switch (a.tipo) {
    case ACTO_DESCOBRE:
      descobre(a.coluna, a.linha, agora_ns);
      break;
    case ACTO_BANDEIRA:
    case ACTO_MARCA:
      alterna_bandeira(a.coluna, a.linha, agora_ns);
      if (no_tabuleiro)
        e.marca = marca_feita(bandeira, marca, mapa.protegido(a.coluna, a.linha),
                              mapa.interrogada(a.coluna, a.linha));
      break;
    case ACTO_ACORDE:
      acorde(a.coluna, a.linha, agora_ns);
      break;
    case ACTO_PISTA:
      // The state from before the act is used: a hint asked for before the mines are laid, or
      // after the end, marks nothing.
      e.pista = postas && fim == EM_JOGO;
      if (e.pista) estado.pista_usada = true;
      break;
  }
  e.minas_postas = estado.primeiro_click && !postas;
  // Laying the mines counts the free cells anew: every one was covered.
  const int livres_antes =
      e.minas_postas ? mapa.get_n_colunas() * mapa.get_n_linhas() - mapa.get_bombas_total()
                     : vazios;
  e.descobertas = livres_antes - mapa.get_espacos_vazios();
  // `fim` is reported only when this act changed it.
  if (estado.fim_jogo != fim) e.fim = estado.fim_jogo;
  return e;
}

// Runs after every act that may uncover the last free cell, even one that has
// just lost: a chord that uncovers a mine and the last free cells wins.
void partida::testa_vitoria(long long agora_ns) {
  if (mapa.verifica_vitoria()) termina(GANHO, agora_ns);
}

void partida::termina(int fim, long long agora_ns) {
  estado.fim_jogo = fim;
  // Time is brought up to date before the clock stops, so the last milliseconds count.
  actualiza_tempo(agora_ns);
  estado.relogio = RELOGIO_PARADO;
}

// ---- the clock ----

void partida::liga_relogio(long long agora_ns) {
  // A running clock keeps its mark, so a second call loses no time.
  if (estado.relogio == RELOGIO_A_CORRER) return;
  estado.relogio = RELOGIO_A_CORRER;
  estado.relogio_marca_ns = agora_ns;
}

void partida::acorda_relogio(int coluna, int linha, long long agora_ns) {
  if (estado.relogio == RELOGIO_A_ESPERA && estado.fim_jogo == EM_JOGO && dentro(coluna, linha))
    liga_relogio(agora_ns);
}

void partida::actualiza_tempo(long long agora_ns) {
  if (estado.relogio != RELOGIO_A_CORRER) return;
  // With the mark at 0 and now at 2,500,000 ns, 2 ms are added and the mark moves to 2,000,000, so
  // the half millisecond counts at the next update.
  long long decorrido_ms = (agora_ns - estado.relogio_marca_ns) / 1000000;
  estado.tempo += static_cast<int>(decorrido_ms);
  estado.relogio_marca_ns += decorrido_ms * 1000000;
}

void partida::pausa(long long agora_ns) {
  if (estado.relogio != RELOGIO_A_CORRER) return;
  actualiza_tempo(agora_ns);
  estado.relogio = RELOGIO_EM_PAUSA;
}

void partida::retoma(long long agora_ns) {
  // Closing a modal screen does not restart a clock the player paused.
  if (estado.relogio != RELOGIO_EM_PAUSA || estado.pausado) return;
  estado.relogio = RELOGIO_A_CORRER;
  estado.relogio_marca_ns = agora_ns;
}

bool partida::pausa_jogador(long long agora_ns) {
  if (estado.relogio != RELOGIO_A_CORRER) return false;
  pausa(agora_ns);
  estado.pausado = true;
  return true;
}

void partida::retoma_jogador(long long agora_ns) {
  if (!estado.pausado) return;
  // Cleared first, since `retoma` refuses while `pausado` is set.
  estado.pausado = false;
  retoma(agora_ns);
}

// ---- the second chance ----

bool partida::repete() {
  if (estado.fim_jogo != PERDIDO) return false;
  const int colunas = mapa.get_n_colunas(), linhas = mapa.get_n_linhas();
  std::vector<bloco> celulas;
  celulas.reserve(static_cast<size_t>(colunas) * linhas);
  for (int c = 0; c < colunas; c++)
    for (int l = 0; l < linhas; l++)
      celulas.push_back(bloco{BLOCO_FECHADO, mapa.valor_bloco(c, l)});
  mapa.repoe(colunas, linhas, celulas);
  estado_partida e;
  // Set so that the next uncovering does not lay the mines again.
  e.primeiro_click = true;
  e.relogio = RELOGIO_A_ESPERA;
  e.dificuldade_jogo = estado.dificuldade_jogo;
  e.tamanho_jogo = estado.tamanho_jogo;
  e.sem_palpites = estado.sem_palpites;
  e.repetido = true;
  e.primeira_coluna = estado.primeira_coluna;
  e.primeira_linha = estado.primeira_linha;
  estado = e;
  // A first cell of -1 fails this check, so every cell stays covered.
  if (dentro(e.primeira_coluna, e.primeira_linha))
    mapa.revela_espacos(e.primeira_coluna, e.primeira_linha);
  return true;
}
