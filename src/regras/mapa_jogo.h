// SPDX-License-Identifier: MIT
// The game board: the grid of cells, its sizes and difficulties, the counters the
// panel shows, the layout sizes the engine draws with, and the rules of play.
// No Allegro here: the board is plain C++ so its tests need no display.
#pragma once

#include <vector>

#include "disposicao.h"
#include "ficheiros.h"

enum { BLOCO_FECHADO = 0, BLOCO_ABERTO = 1, BLOCO_PROTEGIDO = 2 };
enum { BOMBA = -1 };

// The largest board: columns and rows.
constexpr int MAX_COLS = 37;
constexpr int MAX_LINH = 35;

// One cell: its state (covered, uncovered, flagged) and its value (BOMBA, or the
// number of neighbouring mines, 0 to 8).
struct bloco {
  int estado;
  int valor;
};

// The size index of the board the grid was last built for.
extern int tamanho_mapa_anterior;

// The layout values the board accepts, inclusive; outside them a value falls back
// to its default (240, 20, 20). Below the minimum the panel's buttons reach into
// the board or the cells' numbers are cut; above the maximum the window for the
// largest board (37 x 35) would be too large to make.
constexpr int MIN_TAMANHO = 240, MAX_TAMANHO = 1024;
constexpr int MIN_TAM_BLOCO = 16, MAX_TAM_BLOCO = 64;
constexpr int MIN_TAM_MOLDURA = 1, MAX_TAM_MOLDURA = 128;

// The size index a board of `celulas` cells counts as (the first table size
// whose cell count it does not exceed), and the mines a new game of `celulas`
// cells has at difficulty `dificuldade` (0..4): what every game dealt obeys,
// so what a saved game is checked against.
int indice_tamanho_celulas(int celulas);
int minas_da_dificuldade(int celulas, int dificuldade);

// A custom board: columns 2..MAX_COLS, rows 2..MAX_LINH, and from 1 mine up
// to the cells the first uncovering's 3 x 3 leaves (cells - 9); a board too
// small to leave any (under 10 cells) still takes its 1 mine.
constexpr int MIN_LADO_PERSONALIZADO = 2;
int max_minas_personalizadas(int colunas, int linhas);
// The difficulty whose mine count on `celulas` cells is exactly `minas` (the
// easiest when several are), or -1 when none is.
int dificuldade_exacta(int minas, int celulas);

class mapa_jogo {
 public:
  // Reads "options.cfg" through its own `ficheiros` (creating it with the defaults
  // when missing), bounds the dimensions to 1..37 columns and 1..35 rows and the
  // mine count to 0..cells - 1, rebuilds the size and difficulty indexes from the
  // saved columns, rows and mine count, and allocates the grid (cells undefined
  // until `inicializa_mapa`). A panel width, cell size or frame width outside its
  // range (MIN_/MAX_ above) falls back to its default. Every value changed is
  // said on stderr. The difficulty is the one whose mine count for these cells
  // is the saved count, so every size and difficulty of the tables comes back
  // as it was saved; another count takes the difficulty of its percentage.
  mapa_jogo();
  // The same from settings given as values (`ficheiros` built and changed
  // with its `altera_` calls, no file read): the bounds and notes as above.
  // `acaba` still writes them to "options.cfg".
  explicit mapa_jogo(const ficheiros &definicoes);
  ~mapa_jogo();
  mapa_jogo(const mapa_jogo &) = delete;
  mapa_jogo &operator=(const mapa_jogo &) = delete;

  // Prepares a new game: when a size was picked (`set_tamanho_mapa`) since the
  // last one, the board takes that size's dimensions from the table, whatever
  // it was before (dimensions read from the settings last until a size is
  // picked); covers and empties every cell, and sets the mine count from the
  // difficulty's density (truncated exactly), the flags and the count of
  // mine-free cells.
  void inicializa_mapa();

  // Releases the grid and writes to "options.cfg" the board the next new game
  // would have: the board in play, or the size and difficulty picked and not
  // played yet, so the next start offers them. Returns false (stderr says why)
  // when the file could not be written.
  bool acaba();

  // Brings back a game in progress: a `colunas` x `linhas` grid (1..37 x
  // 1..35) of the given cells, column-major, numbers and counts already
  // consistent (jogo_guardado.h checks them); the mine count and both counters
  // follow the cells. The size and difficulty indexes stay as they are, and so
  // does the board of the next new game (and of the settings written at exit):
  // a continued game is played once, it does not become the player's choice.
  void repoe(int colunas, int linhas, const std::vector<bloco> &celulas);

  // Whether a game in progress is kept at exit and continued at the next
  // start (the setting `continuar`).
  bool get_continuar() const { return parametros.ler_continuar() != 0; }

  // Cell queries, (column, row) inside the board; no bounds check.
  int aberto(int coluna, int linha) const;  // the state: 0, 1 or 2
  int valor_bloco(int coluna, int linha) const;
  bool existe_bomba(int coluna, int linha) const;
  bool protegido(int coluna, int linha) const;
  // What a lost game shows: a mine the player uncovered (by a click or a
  // chord), and a flag that stood on a cell without a mine (the loss reveal
  // uncovers it). Both false until the game is lost; cleared by a new game.
  bool mina_detonada(int coluna, int linha) const;
  bool bandeira_errada(int coluna, int linha) const;
  // A question mark on a covered cell: the player's note only. The cell stays
  // covered (BLOCO_FECHADO) for every rule: it is uncovered, flooded, chorded
  // and counted as any covered cell. Shown only while the cell is covered;
  // cleared by a new game.
  bool interrogada(int coluna, int linha) const;
  void marca_interrogacao(int coluna, int linha, bool sim);
  // Whether a right click (and F) goes flag, question mark, nothing (the
  // setting `interrogacoes`, 0 or 1): read at each act, written at exit.
  bool get_interrogacoes() const { return parametros.ler_interrogacoes() != 0; }
  void set_interrogacoes(bool v) { parametros.altera_interrogacoes(v ? 1 : 0); }
  // The initials last stored in a score table ("___" when none), kept in the
  // settings (iniciais=) and written at exit: the initials dialogue opens on them.
  std::string get_iniciais() const { return parametros.ler_iniciais(); }
  void set_iniciais(const std::string &i) { parametros.altera_iniciais(i); }
  // The language chosen in the game (idioma=, "" to follow the desktop): read
  // from the settings, written at exit.
  std::string get_idioma() const { return parametros.ler_idioma(); }
  void set_idioma(const std::string &l) { parametros.altera_idioma(l); }

  int get_n_colunas() const { return n_colunas; }
  int get_n_linhas() const { return n_linhas; }
  int get_bombas_total() const { return bombas_total; }
  int get_dificuldade() const { return dificuldade; }
  int get_n_bandeiras() const { return n_bandeiras; }
  int get_espacos_vazios() const { return espacos_vazios; }
  int get_tamanho() const { return tamanho; }
  int get_tam_bloco() const { return tam_bloco; }
  int get_tam_moldura() const { return tam_moldura; }
  int get_tamanho_mapa() const { return tamanho_mapa; }
  int get_n_lados() const { return n_lados; }
  // Where the cells lie in a window of the layout sizes above (a window the
  // screen cannot hold draws smaller cells: motor_grafico::get_geometria).
  disposicao::geometria get_geometria() const { return {tamanho, tam_moldura, tam_bloco}; }
  // The settings' window scale (escala=): 0 automatic, else 1 to 4.
  int get_escala() const { return parametros.ler_escala(); }
  // The settings' pause on a lost focus (pausa_sem_foco=): 0 off, 1 on.
  bool get_pausa_sem_foco() const { return parametros.ler_pausa_sem_foco() != 0; }
  // The last `inicializa_mapa` changed the columns or rows: the window must be
  // rebuilt even when the size index is the same (a 10 x 10 board from the
  // settings counts as size 1, whose table board is 13 x 11).
  bool get_dimensoes_mudaram() const { return dimensoes_mudaram; }

  // Stored as given; they take effect at the next `inicializa_mapa`. A size
  // index set here is a size picked: the next game has its table dimensions
  // (and is no longer a custom board). A difficulty picked while the next
  // board is a custom one gives it that difficulty's mine count (held inside
  // its limits).
  void set_dificuldade(int d);
  void set_tamanho_mapa(int t) {
    tamanho_mapa = t;
    tamanho_escolhido = true;
    personalizado = false;
  }
  // The next new game's board is the custom `colunas` x `linhas` with `minas`
  // mines (each held inside its limits above), until a size is picked; kept
  // at exit (the settings' n_colunas, n_linhas, n_bombas and personalizado=1).
  void set_personalizado(int colunas, int linhas, int minas);
  // Whether the next new game's board is a custom one, and its values.
  bool get_personalizado() const { return personalizado; }
  int get_colunas_personalizadas() const { return colunas_p; }
  int get_linhas_personalizadas() const { return linhas_p; }
  int get_minas_personalizadas() const { return minas_p; }
  // The difficulty the options menu marks: the one picked, or for a custom
  // board the one whose count its mines are (-1, none marked, when no
  // difficulty's is).
  int get_dificuldade_marcada() const;
  void set_n_bandeiras(int n) { n_bandeiras = n; }
  // Whether games are dealt so that they never need a guess (setting
  // `sem_palpites`, 0 or 1): read by each new game, written at exit.
  int get_sem_palpites() const { return parametros.ler_sem_palpites(); }
  void set_sem_palpites(int v) { parametros.altera_sem_palpites(v); }

  // Places `bombas_total` mines with rand(), never on (coluna, linha), then the
  // neighbour counts. Called once per game, at the first uncovering.
  void inicializa_bombas(int coluna, int linha);

  // Lays a mine on every cell whose entry of `minas` is non-zero (column-major:
  // cell (coluna, linha) is minas[coluna * n_linhas + linha]), then the
  // neighbour counts; for the first uncovering of a new game, in place of
  // `inicializa_bombas`. False, the board unchanged, unless `minas` has one
  // entry per cell and `bombas_total` mines.
  bool poe_bombas(const std::vector<char> &minas);

  // Sets every mine-free cell's value to its number of mine neighbours.
  void calcula_sensores();

  // Uncovers the cell, flooding through empty cells. Returns 1 when it held a mine
  // (and then shows every unflagged mine and every wrong flag), else 0; cells
  // outside the board, uncovered or flagged ones give 0 and change nothing.
  int revela_espacos(int coluna, int linha);

  // Chording: when the uncovered cell's number equals its flagged neighbours,
  // uncovers the other neighbours. Returns the sum of their `revela_espacos`
  // results (non-zero when a mine was uncovered); 0 outside the board.
  int revela_redor(int coluna, int linha);

  // 1 when no mine-free cell is left covered, and then flags every covered cell;
  // else 0, changing nothing.
  int verifica_vitoria();

  // Flag on / off. They test nothing: the caller checks the cell first.
  void protege(int coluna, int linha);
  void desprotege(int coluna, int linha);

 private:
  friend struct acesso_mapa;  // tests lay out mines by hand

  void aplica_parametros();
  void aloca_blocos();
  void liberta_blocos();
  bool dentro(int coluna, int linha) const;
  void revela_derrota();
  void proximas_dimensoes(int &colunas, int &linhas) const;
  unsigned char &marca(int coluna, int linha) { return marcas[coluna * n_linhas + linha]; }

  bloco **blocos = nullptr;
  int n_colunas;
  int n_linhas;
  int bombas_total;
  int dificuldade;
  int n_bandeiras;
  int espacos_vazios;
  int tamanho;
  int tam_bloco;
  int tam_moldura;
  int tamanho_mapa;
  int n_lados;
  bool tamanho_escolhido = false;  // a size was picked since the last new game
  // The next new game's board is a custom one, of these values.
  bool personalizado = false;
  int colunas_p = 0, linhas_p = 0, minas_p = 0;
  // When not 0: the next new game's dimensions, those in play before a
  // continued game replaced them (`repoe`).
  int colunas_seguintes = 0, linhas_seguintes = 0;
  bool dimensoes_mudaram = false;
  // Per cell, column-major like the grid: MARCA_* bits of the loss reveal,
  // kept beside the cells so that a `bloco` stays its two fields.
  std::vector<unsigned char> marcas;
  ficheiros parametros;
};
