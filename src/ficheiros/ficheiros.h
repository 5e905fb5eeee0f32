// SPDX-License-Identifier: MIT
// The two small text files the game keeps between runs: the settings
// ("options.cfg") and the high-score table ("highscores.dta"), in the player's
// folder (pastas.h: the working directory unless the game settled another),
// each replaced whole through substituicao.h.
// No Allegro here: the class only uses the C library and the file system.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pastas.h"
#include "pendentes.h"
#include "substituicao.h"

// One entry of the high-score table: empty, or one line of the file as read,
// newline included. A well-formed line is "III-D-S-MM:SS:CC\n".
typedef std::string linha_hs;

// The two score tables, of the same line format, side by side in the player's
// folder: the normal games' "highscores.dta" and the no-guess games'
// "highscores_sp.dta".
enum tabela_pontuacoes { TABELA_NORMAL = 0, TABELA_SEM_PALPITES = 1 };

// What `adicionar_hs` returns for a result it did not store: no longer in the
// 15 best of the table as re-read, or refused by the file.
constexpr int HS_FORA = -1;
constexpr int HS_NAO_GUARDADO = -2;
// ... or kept for later: the table's lock could not be had (another game held
// it until the wait ended), so the result waits in a file of its own beside
// the table (pendentes.h) and `guarda_pontuacoes_pendentes` stores it at the
// next start.
constexpr int HS_PENDENTE = -3;

// What `ficheiros::high_scores` gives: the 15 entries of a score table as
// the object keeps them, or, for a caller of the first version's interface,
// as C text (`char **t = f.high_scores();`): 15 pointers, NULL for an empty
// entry, each to that entry's own characters, which the caller may change
// (splitting a line in place) without reaching the file. Either way the
// table stays the object's, valid as `high_scores` says.
class tabela_lida {
 public:
  operator linha_hs *() const { return linhas_; }
  operator char **() const;
  linha_hs &operator[](std::ptrdiff_t i) const { return linhas_[i]; }
  bool operator==(std::nullptr_t) const { return linhas_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return linhas_ != nullptr; }

 private:
  friend class ficheiros;
  tabela_lida(linha_hs *linhas, char **texto) : linhas_(linhas), texto_(texto) {}
  linha_hs *linhas_;
  char **texto_;  // 15 places the C view is written into, kept by the object
};

class ficheiros {
 public:
  // Sets the seven settings to their defaults (240, 10, 10, 15, 4, 20, 20) and
  // keeps no high-score table. Touches no file.
  ficheiros();

  // Reads "options.cfg" into the settings. Each line is key=value; the key must
  // match exactly (case, no trimming) and the value is converted as strtol does
  // with base 0, so "0x10" is 16, "010" is 8 and "08" is 0; a value beyond the
  // int range is held at its nearest end. Lines without a value change nothing;
  // a key given twice keeps the last value. Every whole line of another key
  // (of any length, no NUL) is kept, in its order, for `grava_parametros`; a
  // file over 64 KiB is refused whole (as an unreadable one) rather than cut.
  // A value of `continuar`, `escala`, `sem_palpites`, `pausa_sem_foco`,
  // `personalizado` or `interrogacoes` outside its range falls
  // back to its default, with a note on stderr. A missing file is read where
  // earlier versions kept it (`caminho_antigo`) when it is there, else created
  // from the current settings when the player's folder is ready (pastas.h);
  // before that, `prepara_ficheiros_jogador` makes it. A file that exists but cannot
  // be read is said so on stderr and left alone: the settings keep their values
  // from construction and `grava_parametros` will not write over it in this run.
  void le_parametros();

  // Writes, through `substitui_ficheiro`, the seven settings as "key=value"
  // lines in their fixed order, then the other keys' lines as the file holds
  // them now (as `le_parametros` kept them when it is gone or unreadable), then
  // each of `continuar`, `escala`, `sem_palpites`, `pausa_sem_foco`,
  // `personalizado`, `interrogacoes` that differs from its
  // default: a file of defaults is the seven lines alone. Returns true when
  // the file now holds them; otherwise the previous file stays exactly as it
  // was and stderr names the file and why.
  bool grava_parametros();

  // How a note names the setting `chave`: the line as the file had it, in
  // quotes ("n_colunas=0x40"), or key=value when it came from no line.
  std::string linha_lida(const char *chave) const;

  int ler_n_colunas() const;
  int ler_n_linhas() const;
  int ler_n_bombas() const;
  int ler_tamanho() const;
  int ler_n_lados_peca() const;
  int ler_tam_bloco() const;
  int ler_tam_moldura() const;
  // Whether a game in progress is continued at the next start: 1 (the
  // default) or 0.
  int ler_continuar() const;
  // The window's scale: 0 (the default) automatic, else 1 to 4.
  int ler_escala() const;
  // Whether boards are dealt so that they never need a guess: 0 (the default)
  // or 1.
  int ler_sem_palpites() const;
  // Whether the game pauses when its window loses the keyboard's focus: 0
  // (the default: two windows side by side both keep playing) or 1.
  int ler_pausa_sem_foco() const;
  // Whether columns, rows and mines are a custom board, played as they are
  // rather than rebuilt from a size and a difficulty: 0 (the default) or 1.
  int ler_personalizado() const;
  // Whether a right click goes flag, question mark, nothing: 0 (the default,
  // flag and nothing) or 1.
  int ler_interrogacoes() const;
  // The initials last stored in a score table (the line `iniciais=ABC`, kept
  // among the other keys' lines): three capitals, digits or '_', else "___".
  std::string ler_iniciais() const;

  // Each stores its value as given; the range is checked when the file is read.
  void altera_n_colunas(int v);
  void altera_n_linhas(int v);
  void altera_n_bombas(int v);
  void altera_tamanho(int v);
  void altera_n_lados_peca(int v);
  void altera_tam_bloco(int v);
  void altera_tam_moldura(int v);
  void altera_continuar(int v);
  void altera_escala(int v);
  void altera_sem_palpites(int v);
  void altera_pausa_sem_foco(int v);
  void altera_personalizado(int v);
  void altera_interrogacoes(int v);
  // Three capitals, digits or '_'; anything else is not stored.
  void altera_iniciais(const std::string &iniciais);
  // The language the player chose in the game (the line `idioma=<code>`, kept
  // among the other keys' lines): its value as the file has it (at most 64
  // characters), "" when there is no line: follow the desktop.
  std::string ler_idioma() const;
  // Stores the language to write (catalogos.h checks it is one the game
  // speaks); "" removes the line.
  void altera_idioma(const std::string &lingua);

  // The score table `t`: `max_hs` (15) entries, the filled ones first, each one
  // line of the file as read (bytes kept as they are, NUL included, newline kept
  // when there was one; malformed or empty lines too). A line longer than
  // `MAX_LINHA_HS` bytes is one entry holding its first `MAX_LINHA_HS` bytes.
  // Read from its file on the first call that finds the file, then kept;
  // a missing file gives an empty table that is not kept. A file that exists but
  // cannot be read also gives an empty table, is said so on stderr, and is never
  // written over by `adicionar_hs`. The table belongs to this object and stays
  // valid until its next `adicionar_hs` or its destruction.
  tabela_lida high_scores(tabela_pontuacoes t = TABELA_NORMAL);

  // Stores the line "%s-%d-%d-%s\n" (initials, difficulty, size, time text) in
  // table `t` at the rank it earns there (`posicao_hs` with the sum of
  // difficulty and size), all under the table's lock (`tranca_ficheiro`): the
  // table is read afresh, the line placed and the file rewritten (through
  // `substitui_ficheiro`) before another game may do the same, so results
  // saved at the same moment are all kept, in order. The results keep their
  // order; the malformed lines, which rank below every result, follow them in
  // their own order, and the 16th line of the new table falls off. Drops the
  // kept table. Returns the rank the line was stored at; HS_FORA when the
  // table re-read holds 15 better results (nothing written); HS_NAO_GUARDADO
  // when the file refused it, the old file left as it was. Either failure is
  // said on stderr with the result, the file and why. The result is never
  // stored without the lock: the wait goes on while `continua` says so (10 s
  // when not given), and when it ends unheld the result is kept for the next
  // start: HS_PENDENTE, with a note.
  int adicionar_hs(tabela_pontuacoes t, const char *iniciais, int dificuldade, int tamanho_mapa,
                   const char *texto_tempo, const std::function<bool()> &continua = nullptr);
  // The same line stored in the ordinary table at the rank `posicao` the
  // caller worked out (0 the best; past the results held, the next line; a
  // negative one is 0), under the same lock and safe replacement, the 16th
  // line falling off. A rank the table no longer has room for stores nothing
  // (said on stderr), as a failure to write is.
  void adicionar_hs(const char *iniciais, int dificuldade, int tamanho_mapa,
                    const char *texto_tempo, int posicao);

  // Capacity of the high-score table.
  int ler_max_hs() const { return max_hs; }

 private:
  std::string ficheiro_parametros;
  // Per score table, indexed by `tabela_pontuacoes`.
  std::string ficheiro_hs[2];
  linha_hs tabela_hs[2][15];
  char *texto_hs[2][15] = {};  // their C view (tabela_lida)
  bool tem_tabela_hs[2];
  bool parametros_ilegiveis;  // options.cfg exists but was not read: never written over
  bool hs_ilegivel[2];        // the table's file exists but was not read whole
  int n_colunas;
  int n_linhas;
  int tamanho;
  int n_bombas;
  int n_lados_peca;
  int tam_bloco;
  int tam_moldura;
  int continuar;
  int escala;
  int sem_palpites;
  int pausa_sem_foco;
  int personalizado;
  int interrogacoes;
  int max_hs;
  std::vector<std::string> outras_linhas;           // other keys' lines, without newline
  std::string iniciais;                             // stored in this run ("" none)
  std::string lingua;                               // idioma= chosen in this run
  bool lingua_alterada = false;                     // ... when true
  std::map<std::string, std::string> linhas_lidas;  // each own key's last line, quoted form

  int valor_de(const char *chave) const;

  int guarda_hs(tabela_pontuacoes t, const char *iniciais, int dificuldade, int tamanho_mapa,
                const char *texto_tempo, int pedida, const std::function<bool()> &continua,
                const pendente *espera);
  int guarda_pendente(int n, const std::string &resultado, const std::string &porque);
  friend int guarda_pontuacoes_pendentes();
  // The lines of the open settings file `fp` (closed here); false, errno set,
  // on a read error.
  bool le_linhas_parametros(FILE *fp);
  // Out-of-range later keys back to their defaults, each with a note.
  void confere_chaves_novas();
  // For a missing "options.cfg": the earlier versions' file in the working
  // folder (pastas.h), read until the start copies it; none, and the missing
  // file is created when the player's folder is ready.
  void le_parametros_antigos();
};

// The fields of a well-formed high-score line.
struct campos_hs {
  char iniciais[4];
  int dificuldade;
  int tamanho_mapa;
  char tempo[9];  // "MM:SS:CC"
};

// The longest high-score entry kept; the rest of a longer line is dropped.
constexpr size_t MAX_LINHA_HS = 4096;

// Fills `campos` from a line of the form "III-D-S-MM:SS:CC" (I a printable
// character other than a control or NUL, D and S digits) and returns true;
// returns false, reading nothing past the line's end, for anything shorter or
// otherwise shaped (an empty line, a hand-edited file).
bool separa_linha_hs(const linha_hs &linha, campos_hs *campos);

// The game time `tempo` (milliseconds, not negative) as the panel clock reads
// it, "MM:SS:CC": minutes modulo 100, seconds within the minute, hundredths.
void texto_relogio(int tempo, char texto[9]);

// The game time `tempo` (milliseconds) as a stored result: as the clock reads
// it, except that a time the clock cannot show (100 minutes or more, or a
// negative count left by an overflowed or broken clock) reads 99:59:99, the
// worst time, so it never ranks as a fast one.
void texto_tempo_hs(int tempo, char texto[9]);

// The rank a result of key `soma` (difficulty + size) and time `texto_tempo`
// earns among the well-formed lines of `tabela` (`max_hs` entries, filled ones
// first), counted in their order: ahead of the first with a smaller sum, or with
// the same sum and a time not shorter; else after the last of them. Malformed
// lines are skipped: they rank below every result. -1 when `max_hs` well-formed
// lines fill the table and the result beats none of them.
int posicao_hs(const linha_hs *tabela, int max_hs, int soma, const char *texto_tempo);

// The game's files made ready, once its window is up (a game that cannot start
// writes nothing): the player's folder made and an earlier version's files
// copied into it (`prepara_pasta_utilizador`), and "options.cfg" written with
// the defaults when it is still missing.
void prepara_ficheiros_jogador();

// At start: the results kept for later (HS_PENDENTE) stored, each ranked
// afresh under its table's lock, with a note, in the same rename as its
// waiting file goes (pendentes.h): stored exactly once, whatever other
// starts run at once or this one is killed. A result that no longer ranks
// is dropped (said on stderr); those whose table is still locked stay for
// the next start. Returns how many were stored.
int guarda_pontuacoes_pendentes();
