// SPDX-License-Identifier: MIT
// Boards as text, for the tests of the board and of the rules of play: the
// board is a friend of `acesso_mapa`, so a test lays its mines by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapa_jogo.h"

// Lays out a board by hand: '*' a mine, 'F' a flagged mine-free cell, 'X' a
// flagged mine, '.' a covered empty cell. Rows top to bottom, as drawn.
struct acesso_mapa {
  // A board of these settings, built from values: no options.cfg is read.
  static std::unique_ptr<mapa_jogo> novo(int colunas, int linhas, int bombas,
                                         int sem_palpites = 0) {
    ficheiros f;
    f.altera_n_colunas(colunas);
    f.altera_n_linhas(linhas);
    f.altera_n_bombas(bombas);
    f.altera_sem_palpites(sem_palpites);
    return std::make_unique<mapa_jogo>(f);
  }
  static void desenha(mapa_jogo &m, const std::vector<std::string> &linhas) {
    int bombas = 0, bandeiras = 0;
    for (int l = 0; l < m.n_linhas; l++)
      for (int c = 0; c < m.n_colunas; c++) {
        char ch = linhas[l][c];
        bool mina = ch == '*' || ch == 'X';
        bool bandeira = ch == 'F' || ch == 'X';
        m.blocos[c][l] = bloco{bandeira ? BLOCO_PROTEGIDO : BLOCO_FECHADO, mina ? BOMBA : 0};
        bombas += mina;
        bandeiras += bandeira;
      }
    m.bombas_total = bombas;
    m.n_bandeiras = bombas - bandeiras;
    m.espacos_vazios = m.n_colunas * m.n_linhas - bombas;
    m.calcula_sensores();
  }
  // Lays the mines of `linhas` ('*') on a board in play, as a first
  // uncovering does: the cells keep their states (flags stay), the counts
  // follow, and the flags still to place follow the mine count.
  static void poe_minas(mapa_jogo &m, const std::vector<std::string> &linhas) {
    int bombas = 0;
    for (int l = 0; l < m.n_linhas; l++)
      for (int c = 0; c < m.n_colunas; c++) {
        bool mina = linhas[l][c] == '*';
        m.blocos[c][l].valor = mina ? BOMBA : 0;
        bombas += mina;
      }
    m.n_bandeiras += bombas - m.bombas_total;
    m.bombas_total = bombas;
    m.espacos_vazios = m.n_colunas * m.n_linhas - bombas;
    m.calcula_sensores();
  }
  // The board's states as text: '#' covered, 'F' flagged, '*' uncovered mine,
  // else the uncovered cell's number.
  static std::vector<std::string> estados(const mapa_jogo &m) {
    std::vector<std::string> v(m.n_linhas, std::string(m.n_colunas, '?'));
    for (int l = 0; l < m.n_linhas; l++)
      for (int c = 0; c < m.n_colunas; c++) {
        const bloco &b = m.blocos[c][l];
        v[l][c] = b.estado == BLOCO_FECHADO     ? '#'
                  : b.estado == BLOCO_PROTEGIDO ? 'F'
                  : b.valor == BOMBA            ? '*'
                                                : char('0' + b.valor);
      }
    return v;
  }
};
