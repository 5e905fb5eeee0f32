// SPDX-License-Identifier: MIT
// The player's statistics per board: "statistics.txt" in the player's folder,
// one line per board played, read and changed only under the file's lock and
// replaced whole (substituicao.h), so two games ending at once both count.
//
//   brastavel-statistics 1
//   # comment lines (starting with '#') may follow
//   16 14 40 0 12 5 1 4 2 3 83450 600000 1234
//
// Each board line holds thirteen decimal integers separated by one space:
// columns, rows, mines, mode (0 ordinary, 1 no-guess), games played, games
// won, games with a hint, wins without a hint, current winning streak, best
// winning streak, best time in ms (-1 for none), the sum of the times of the
// wins without a hint in ms, best 3BV/s in thousandths (0 for none). A board
// is keyed by its columns, rows, mines and mode, so a board of any size
// counts on its own line. The file is never trusted: a board line out of
// range or at odds with itself (more wins than games, ...) costs that line
// only: it is added to "statistics.txt.damaged", said so, and left out of
// the next write, the other boards kept. A file that is no statistics file
// at all (not its version line, empty, too large, not a plain file) is set
// aside whole under that name. How a game is counted is the rules'
// (figuras.h), which keep every figure within the bounds below.
// No Allegro here: the C library and the file system only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

inline constexpr char FICHEIRO_ESTATISTICAS[] = "statistics.txt";

// The largest statistics file read (a line is under 120 bytes).
constexpr size_t MAX_BYTES_ESTATISTICAS = 1 << 20;
// The largest board side and count the file may hold.
constexpr int MAX_LADO_ESTATISTICAS = 1000;
constexpr long long MAX_CONTAGEM_ESTATISTICAS = 1000000000LL;
// The longest game time the game's files hold (over eleven days of play):
// the statistics' times and a saved game's clock (MAX_TEMPO_JOGO) alike. A
// longer game counts with this time.
constexpr int MAX_TEMPO_FICHEIROS_MS = 999999999;
// The best 3BV/s the file holds, in thousandths (no board of the game comes
// near it; a slow win's is 0).
constexpr long long MAX_BBBV_S_MILESIMOS = MAX_CONTAGEM_ESTATISTICAS;

// Which board a line counts: its columns, rows, mines and mode.
struct chave_tabuleiro {
  int colunas = 0, linhas = 0, minas = 0;
  bool sem_palpites = false;
  bool operator<(const chave_tabuleiro &o) const {
    if (colunas != o.colunas) return colunas < o.colunas;
    if (linhas != o.linhas) return linhas < o.linhas;
    if (minas != o.minas) return minas < o.minas;
    return sem_palpites < o.sem_palpites;
  }
};

// One board's figures.
struct figuras_tabuleiro {
  long long jogadas = 0, ganhas = 0;
  long long com_pista = 0;             // games in which a hint was used
  long long ganhas_classificadas = 0;  // wins without a hint: the bests' and average's
  long long serie = 0, melhor_serie = 0;
  long long melhor_tempo_ms = -1;  // -1: no win without a hint yet
  long long soma_tempos_ms = 0;    // of the wins without a hint
  long long melhor_bbbv_s_milesimos = 0;
};

using tabela_estatisticas = std::map<chave_tabuleiro, figuras_tabuleiro>;

// One finished game, as the statistics count it (figuras.h says how).
struct partida_terminada {
  bool ganha = false;  // won; a lost game or one left for another is not
  bool pista = false;  // a hint was used: counted, marked, never a best
  int tempo_ms = 0;    // its time (only a won game's is used)
  int bbbv = 0;        // the board's 3BV (only a won game's is used)
};

// ... and the board it was played on.
struct jogo_terminado {
  chave_tabuleiro tabuleiro;
  partida_terminada partida;
};

// How one game changes its board's figures: the rules' (figuras.h,
// `conta_partida`), handed down by the caller.
using regra_contagem = std::function<void(figuras_tabuleiro &, const partida_terminada &)>;

// `j` as a change kept for later (pendentes.h): "columns,rows,mines,mode,
// won,hinted,time,3BV"; and back, every value checked (false otherwise).
std::string texto_jogo_terminado(const jogo_terminado &j);
bool le_jogo_terminado(const std::string &texto, jogo_terminado &j);

// The file's text for `t`, boards in key order.
std::string texto_estatisticas(const tabela_estatisticas &t);

// A board line the reader left out: its number in the file, its text and why.
struct linha_recusada {
  int numero = 0;
  std::string texto, porque;
};

// Reads a file's text into `t` (emptied first). False, with `motivo`, when
// the text is no statistics file at all (empty, or its first line not the
// version): `t` and `recusadas` are then empty. Otherwise true: `t` holds
// every good board line, and each bad one (not thirteen numbers, out of
// range, at odds with itself, a board given again) is left out and listed in
// `recusadas`.
bool le_texto_estatisticas(const std::string &texto, tabela_estatisticas &t, std::string &motivo,
                           std::vector<linha_recusada> &recusadas);

// The statistics as the file holds them now: a missing file is an empty
// table. Read under the file's lock when no other game holds it (never
// waited for): bad lines and a file that is none are then set aside, with a
// note (notas.h) that `nota` also gets; read without it otherwise, nothing
// set aside (the bad lines left out all the same). False, with `nota`, when
// the file could not be read: the table is then empty and the file left
// alone.
bool le_estatisticas(tabela_estatisticas &t, std::string &nota);

// How long the end of a game waits for the statistics' lock: another game
// holds it for a few milliseconds; one stopped while holding it must not
// freeze this one's window.
constexpr int ESPERA_ESTATISTICAS_MS = 200;

enum contagem {
  CONTADA,     // the file holds it
  ADIADA,      // kept waiting beside the file, counted at the next start
  NAO_CONTADA  // neither (said, with why)
};

// Counts the finished game `j` with `regra`, never twice and never dropped:
// it is first kept waiting beside the file (pendentes.h), and when given,
// the finished game's own kept file `levado` (its jogo.txt) is renamed into
// that waiting file, so the game is never both counted and continued. Then,
// when the lock is had within ESPERA_ESTATISTICAS_MS, the waiting games (this
// one and any an earlier run left) are counted in their order, each in the
// same rename as its waiting file goes: CONTADA. When the lock is not had
// the game waits for the next start (`conta_jogos_pendentes`): ADIADA, with
// a note. NAO_CONTADA, with a note, only when it could be neither kept nor
// counted. In every case `antes` gets the board's figures before this game
// (as the file shows them, read without the lock when it was not had), from
// which the caller learns which bests the game beats; `nota` what went
// wrong, if anything.
contagem conta_jogo(const jogo_terminado &j, const regra_contagem &regra, const std::string &levado,
                    figuras_tabuleiro &antes, std::string &nota);

// At start: the games kept waiting counted, in their order, under the
// file's lock (waited for a second at most: else they wait again), each in
// the same rename as its waiting file goes; with a note. Returns how many.
int conta_jogos_pendentes(const regra_contagem &regra);

// One locked read-change-write: the table read afresh (bad lines or a file
// that is none set aside as `le_estatisticas` does), `muda` applied, and the
// file replaced. True when the file now holds the change; false, with
// `nota` (also on stderr), when the lock, the read or the write failed: the
// change is lost and the file left as it was.
bool actualiza_estatisticas(const std::function<void(tabela_estatisticas &)> &muda,
                            std::string &nota);
