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
// counts on its own line. The file is never trusted: a line out of range or
// at odds with itself (more wins than games, ...) makes the whole file
// damaged; it is then set aside as "statistics.txt.damaged" and said so,
// never written over. How a game is counted is the rules' (figuras.h).
// No Allegro here: the C library and the file system only.
#pragma once

#include <functional>
#include <map>
#include <string>

inline constexpr char FICHEIRO_ESTATISTICAS[] = "statistics.txt";

// The largest statistics file read (a line is under 120 bytes).
constexpr size_t MAX_BYTES_ESTATISTICAS = 1 << 20;
// The largest board side and count the file may hold.
constexpr int MAX_LADO_ESTATISTICAS = 1000;
constexpr long long MAX_CONTAGEM_ESTATISTICAS = 1000000000LL;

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

// The file's text for `t`, boards in key order.
std::string texto_estatisticas(const tabela_estatisticas &t);

// Reads a file's text into `t` (emptied first): true when every line is
// well formed; false, with `motivo` naming the first bad line and why.
bool le_texto_estatisticas(const std::string &texto, tabela_estatisticas &t, std::string &motivo);

// The statistics as the file holds them now, read under its lock: a missing
// file is an empty table. A damaged file is set aside (said on stderr and in
// `nota`) and the table is empty. False, with `nota`, when the file could not
// be read or locked: the table is then empty and the file left alone.
bool le_estatisticas(tabela_estatisticas &t, std::string &nota);

// One locked read-change-write: the table read afresh (a damaged file set
// aside as `le_estatisticas` does, the count starting again), `muda` applied,
// and the file replaced. True when the file now holds the change; false, with
// `nota` (also on stderr), when the lock, the read or the write failed: the
// change is lost and the file left as it was.
bool actualiza_estatisticas(const std::function<void(tabela_estatisticas &)> &muda,
                            std::string &nota);
