// SPDX-License-Identifier: MIT
// The solver: which covered cells of a position are sure. A covered cell is
// decided when it holds the same thing (mine, or no mine) in every layout of
// mines that agrees with every number shown and with the board's total mine
// count; cells next to no number count too. The solver finds every decided
// cell, within a work budget, and never guesses: when the budget runs out it
// says so, and what it reports as decided is still proven.
// Plain C++, no Allegro: the board, the generator and the tests share it.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What a cell of a position shows. Numbers are 0..8.
constexpr int COBERTA = -1;   // covered
constexpr int BANDEIRA = -2;  // flagged by the player: not trusted, taken as covered

// A position as the player sees it. Cells are column-major, like the board:
// cell (coluna, linha) is celulas[coluna * linhas + linha].
struct posicao {
  int colunas = 0, linhas = 0;
  int minas = 0;             // the board's total mine count
  std::vector<int> celulas;  // COBERTA, BANDEIRA or the number shown
};

enum class decisao : unsigned char {
  DESCOBERTA,  // the cell shows a number: nothing to decide
  INDECISA,    // some layouts put a mine there and some do not (or not proven in the budget)
  MINA,        // a mine in every layout that fits
  SEGURA       // mine-free in every layout that fits
};

enum class estado_resolucao : unsigned char {
  COMPLETA,       // every decided cell was found
  SEM_ORCAMENTO,  // the work budget ran out: cells left INDECISA may still be decided
  CONTRADICAO     // no layout fits the numbers and the count: every covered cell is INDECISA
};

struct opcoes_resolvedor {
  // Search nodes allowed in one resolution (the cheap rules are not counted).
  long long orcamento = 2000000;
  // False gives a deliberately weaker solver that ignores the total mine
  // count (and so decides no cell next to no number): only for tests, which
  // must see it disagree with the literal enumeration.
  bool usa_contagem = true;
};

struct resultado_resolucao {
  estado_resolucao estado = estado_resolucao::COMPLETA;
  std::vector<decisao> celulas;  // same indexing as posicao::celulas
  long long nos = 0;             // search nodes spent
};

// Decides every cell of `p` it can. A position whose size does not match its
// cells, or whose sizes are below 1, is a contradiction.
resultado_resolucao resolve(const posicao &p, const opcoes_resolvedor &o = {});

// Plays the layout `mina` (column-major, 1 where a mine lies) from the first
// click on cell `primeira` as a player who trusts only the solver: uncovers,
// with the flood over empty cells, every cell a fresh resolution of the
// position shown calls safe, until the game is won, nothing is safe or a
// resolution is not complete. True when won. The referee of the tests and the
// benchmark, independent of the generator's own kept solver; `resolve_com`
// stands in for `resolve` (a benchmark times it, a test weakens it).
bool ganha_so_com_deducoes(
    int colunas, int linhas, const std::vector<char> &mina, int primeira,
    const std::function<resultado_resolucao(const posicao &)> &resolve_com = nullptr);

// The neighbours of every cell of a colunas x linhas board (column-major):
// those of cell i are viz[ini[i] .. ini[i + 1]), column by column, row by row.
void monta_vizinhos(int colunas, int linhas, std::vector<int> &ini, std::vector<int> &viz);

// The same solver, kept between moves: cells are uncovered one by one and what
// is known is updated from there, which is how the generator plays a board.
class resolvedor {
 public:
  // A board of colunas x linhas cells (both >= 1), all covered, holding `minas`.
  resolvedor(int colunas, int linhas, int minas, const opcoes_resolvedor &o = {});

  // Covers every cell again and forgets what was known: a new game on the
  // same board, without building its tables again.
  void recomeca();

  // Cell `celula` (column-major index) shows `numero` (0..8). A cell already
  // uncovered is left as it is.
  void descobre(int celula, int numero);

  // The cheap rules to a fixed point: each number alone, pairs of numbers
  // where one's covered cells are among the other's, and the total count.
  // Returns false on a contradiction.
  bool deduz_simples();

  // The cheap rules, then the complete search: after it every decided cell is
  // known, unless the budget ran out (get_estado tells).
  void deduz();

  decisao get_decisao(int celula) const;
  estado_resolucao get_estado() const { return estado; }
  long long get_nos() const { return nos; }
  int get_descobertas() const { return descobertas; }

  // Takes a covered cell found mine-free since the last call and not yet
  // uncovered; false when there is none.
  bool proxima_segura(int &celula);

  // For a caller that changes the layout under the position (the generator
  // moving a mine), so that it need not start again: what was known of
  // covered cell `celula` is forgotten, uncovered cell `celula` now shows
  // `numero`, or is covered again (and unknown). What is still known
  // elsewhere is kept as it is: the caller forgets whatever the change may
  // have made untrue.
  void esquece(int celula);
  void renumera(int celula, int numero);
  void cobre(int celula);

 private:
  int colunas, linhas, n, minas_total;
  opcoes_resolvedor opcoes;
  std::vector<int> viz_ini, viz;    // neighbours of cell i: viz[viz_ini[i] .. viz_ini[i+1])
  std::vector<signed char> numero;  // -1 covered, else the number shown
  std::vector<unsigned char> sabe;  // covered cells: 0 unknown, 1 mine, 2 safe
  std::vector<int> falta;           // uncovered: mines still to place among its unknown neighbours
  std::vector<int> incognitas;      // uncovered: its unknown neighbours
  std::vector<int> ativas;          // uncovered cells with unknown neighbours, in no order
  std::vector<int> lugar_ativa;     // where each is in `ativas`, or -1: the grouping reads
                                    // these rather than scan the board
  std::vector<int> fila;            // uncovered cells whose counts changed
  std::vector<unsigned char> na_fila;
  std::vector<int> sujos;  // uncovered cells changed since the last pair rule
  std::vector<unsigned char> sujo;
  std::vector<int> seguras;  // safe cells found, to hand out
  int restantes;             // mines not yet known
  int desconhecidas;         // covered cells not yet known
  int descobertas = 0;
  long long nos = 0;
  estado_resolucao estado = estado_resolucao::COMPLETA;
  // What the numbers alone decide in each frontier group met so far, by the
  // group written out whole; kept across recomeca.
  std::unordered_map<std::string, std::string> memoria;
  // The same for the count phase: the mine counts each group can take, and
  // what it decides under the counts the others leave it.
  std::unordered_map<std::string, std::string> memoria_contagens, memoria_decisoes;
  std::vector<int> indice;  // scratch for the grouping
  // Scratch kept between calls, so that a game of many small steps does not
  // spend its time allocating: the grouping's lists, the pair rule's cells.
  std::vector<int> ativos, fronteira, pai, qual, var, pares;

  void marca(int celula, bool mina);
  void enfileira(int celula);
  void ativa(int celula);
  void desativa(int celula);
  bool regra_isolada(int k, bool &mudou);
  bool regra_subconjunto(bool &mudou);
  bool par_contido(int a, int b, bool &mudou);
  bool regra_contagem(bool &mudou);
  void completa();
};
