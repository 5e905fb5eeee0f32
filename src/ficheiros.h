// The two small text files the game keeps between runs: the settings
// ("options.cfg") and the high-score table ("highscores.dta"), in the player's
// folder (pastas.h: the working directory unless the game settled another).
// No Allegro here: the class only uses the C library and the file system.
#pragma once

#include <string>

// One entry of the high-score table: empty, or one line of the file as read,
// newline included. A well-formed line is "III-D-S-MM:SS:CC\n".
typedef std::string linha_hs;

class ficheiros {
 public:
  // Sets the seven settings to their defaults (240, 10, 10, 15, 4, 20, 20) and
  // keeps no high-score table. Touches no file.
  ficheiros();

  // Reads "options.cfg" into the seven settings. Each line is key=value; the key
  // must match exactly (case, no trimming) and the value is converted as strtol
  // does with base 0, so "0x10" is 16, "010" is 8 and "08" is 0. Unknown keys and
  // lines without a value change nothing; a key given twice keeps the last value.
  // When the file cannot be opened, it is created from the current settings.
  void le_parametros();

  // Writes the seven settings as "key=value" lines in their fixed order. The new
  // contents go to a temporary file beside the old one, which is renamed over it
  // only once complete: a failed write leaves the previous file exactly as it was.
  void grava_parametros();

  int ler_n_colunas() const;
  int ler_n_linhas() const;
  int ler_n_bombas() const;
  int ler_tamanho() const;
  int ler_n_lados_peca() const;
  int ler_tam_bloco() const;
  int ler_tam_moldura() const;

  void altera_n_colunas(int v);
  void altera_n_linhas(int v);
  void altera_n_bombas(int v);
  void altera_tamanho(int v);
  void altera_n_lados_peca(int v);
  void altera_tam_bloco(int v);
  void altera_tam_moldura(int v);

  // The high-score table: `max_hs` (15) entries, the filled ones first, each the
  // line as read (newline kept, malformed or empty lines too). Read from
  // "highscores.dta" on the first call that finds the file, then kept; a missing
  // file gives an empty table that is not kept. The table belongs to this object
  // and stays valid until its next `adicionar_hs` or its destruction.
  linha_hs *high_scores();

  // Inserts the line "%s-%d-%d-%s\n" (initials, difficulty, size, time text) at
  // entry `posicao`, pushing later lines down (the 15th falls off), and rewrites
  // the file through a temporary file. `posicao` past the filled entries appends
  // after the last one; 15 or more, or negative, stores nothing. When the file
  // cannot be written the old one stays as it was. Drops the kept table.
  void adicionar_hs(const char *iniciais, int dificuldade, int tamanho_mapa,
                    const char *texto_tempo, int posicao);

  // Capacity of the high-score table.
  int ler_max_hs() const { return max_hs; }

 private:
  std::string ficheiro_parametros;
  std::string ficheiro_hs;
  linha_hs tabela_hs[15];
  bool tem_tabela_hs;
  int n_colunas;
  int n_linhas;
  int tamanho;
  int n_bombas;
  int n_lados_peca;
  int tam_bloco;
  int tam_moldura;
  int max_hs;
};

// The fields of a well-formed high-score line.
struct campos_hs {
  char iniciais[4];
  int dificuldade;
  int tamanho_mapa;
  char tempo[9];  // "MM:SS:CC"
};

// Fills `campos` from a line of the form "III-D-S-MM:SS:CC" (D and S digits) and
// returns true; returns false, reading nothing past the line's end, for anything
// shorter or otherwise shaped (an empty line, a hand-edited file).
bool separa_linha_hs(const linha_hs &linha, campos_hs *campos);

// The game time `tempo` (milliseconds) as "MM:SS:CC": minutes, seconds within the
// minute, hundredths. Times of 100 minutes or more read 99:59:99.
void texto_tempo_hs(int tempo, char texto[9]);

// Where a result of key `soma` (difficulty + size) and time `texto_tempo` enters
// `tabela` (`max_hs` entries, filled ones first): ahead of the first line with a
// smaller sum, or with the same sum and a time not shorter; ahead of any
// malformed line; after the last line while there is room; -1 when the table is
// full and the result beats none of it.
int posicao_hs(const linha_hs *tabela, int max_hs, int soma, const char *texto_tempo);

// Writes `conteudo` as the whole new contents of `caminho`: a temporary file in
// the same directory is written, flushed to disk and renamed over the old one.
// Returns true when the file was replaced; on false the old file is untouched.
bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo);
