// The game board: the grid of cells, its sizes and difficulties, the counters the
// panel shows, the layout sizes the engine draws with, and the rules of play.
// No Allegro here: the board is plain C++ so its tests need no display.
#pragma once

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

// The size index for which the grid is currently allocated.
extern int tamanho_mapa_anterior;

// The layout values the board accepts, inclusive; outside them a value falls back
// to its default (240, 20, 20). Below the minimum the panel's buttons reach into
// the board or the cells' numbers are cut; above the maximum the window for the
// largest board (37 x 35) would be too large to make.
constexpr int MIN_TAMANHO = 240, MAX_TAMANHO = 1024;
constexpr int MIN_TAM_BLOCO = 16, MAX_TAM_BLOCO = 64;
constexpr int MIN_TAM_MOLDURA = 1, MAX_TAM_MOLDURA = 128;

class mapa_jogo {
 public:
  // Reads "options.cfg" through its own `ficheiros` (creating it with the defaults
  // when missing), bounds the dimensions to 1..37 columns and 1..35 rows and the
  // mine count to 0..cells - 1, rebuilds the size and difficulty indexes from the
  // saved columns, rows and mine count, and allocates the grid (cells undefined
  // until `inicializa_mapa`). A panel width, cell size or frame width outside its
  // range (MIN_/MAX_ above) falls back to its default. Every value changed is
  // said on stderr.
  mapa_jogo();
  ~mapa_jogo();
  mapa_jogo(const mapa_jogo &) = delete;
  mapa_jogo &operator=(const mapa_jogo &) = delete;

  // Prepares a new game: reallocates the grid with the table's dimensions when the
  // size index changed, covers and empties every cell, and sets the mine count
  // from the difficulty's density (truncated exactly), the flags and the count of
  // mine-free cells.
  void inicializa_mapa();

  // Releases the grid and writes the board in play back to "options.cfg".
  // Returns false (stderr says why) when the file could not be written.
  bool acaba();

  // Cell queries, (column, row) inside the board; no bounds check.
  int aberto(int coluna, int linha) const;  // the state: 0, 1 or 2
  int valor_bloco(int coluna, int linha) const;
  bool existe_bomba(int coluna, int linha) const;
  bool protegido(int coluna, int linha) const;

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

  // Stored as given; they take effect at the next `inicializa_mapa`.
  void set_dificuldade(int d) { dificuldade = d; }
  void set_tamanho_mapa(int t) { tamanho_mapa = t; }
  void set_n_bandeiras(int n) { n_bandeiras = n; }

  // Places `bombas_total` mines with rand(), never on (coluna, linha), then the
  // neighbour counts. Called once per game, at the first uncovering.
  void inicializa_bombas(int coluna, int linha);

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

  void aloca_blocos();
  void liberta_blocos();
  bool dentro(int coluna, int linha) const;
  void revela_derrota();

  bloco **blocos;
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
  ficheiros parametros;
};
