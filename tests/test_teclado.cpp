// SPDX-License-Identifier: MIT
// Keyboard play on text boards: the cursor's moves and edges, and every key
// acting on its cell exactly as the matching mouse act does on the same game.
#include "teclado.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"

namespace {

using texto = std::vector<std::string>;

// 4 x 3, numbers once uncovered:
//   * 1 0 0
//   1 1 1 1
//   0 0 1 *
const texto MINAS = {"*...", "....", "...*"};

// One game on its own board, whose first uncovering lays MINAS.
struct jogo_de_teste {
  std::unique_ptr<mapa_jogo> mapa;
  std::unique_ptr<partida> jogo;
  jogo_de_teste() {
    mapa = acesso_mapa::novo(4, 3, 1);
    jogo = std::make_unique<partida>(*mapa);
    jogo->set_coloca_minas([](mapa_jogo &m, int, int) { acesso_mapa::poe_minas(m, MINAS); });
    jogo->nova();
  }
  texto estados() const { return acesso_mapa::estados(*mapa); }
};

class Teclado : public DirTemporario {};

TEST_F(Teclado, ArrowsMoveOneCellAndStopAtTheEdges) {
  jogo_de_teste j;
  cursor_teclado k;
  EXPECT_FALSE(k.mostrado);
  EXPECT_FALSE(k.tecla(TECLA_ESQUERDA, *j.jogo, *j.mapa, 0)) << "an arrow acts on no cell";
  EXPECT_TRUE(k.mostrado);
  k.tecla(TECLA_CIMA, *j.jogo, *j.mapa, 0);
  EXPECT_EQ(std::make_pair(k.coluna, k.linha), std::make_pair(0, 0)) << "held at the top left";
  for (int i = 0; i < 6; i++) k.tecla(TECLA_DIREITA, *j.jogo, *j.mapa, 0);
  for (int i = 0; i < 5; i++) k.tecla(TECLA_BAIXO, *j.jogo, *j.mapa, 0);
  EXPECT_EQ(std::make_pair(k.coluna, k.linha), std::make_pair(3, 2)) << "held at the bottom right";
  k.tecla(TECLA_ESQUERDA, *j.jogo, *j.mapa, 0);
  k.tecla(TECLA_CIMA, *j.jogo, *j.mapa, 0);
  EXPECT_EQ(std::make_pair(k.coluna, k.linha), std::make_pair(2, 1));
  EXPECT_EQ(j.estados(), (texto{"####", "####", "####"}));
  k.reinicia();
  EXPECT_EQ(std::make_pair(k.coluna, k.linha), std::make_pair(0, 0));
  EXPECT_TRUE(k.mostrado) << "a new game moves the cursor, not who the glow follows";
  // A place left from a larger board is brought inside this one.
  k.coluna = 30;
  k.linha = 20;
  k.tecla(TECLA_ESQUERDA, *j.jogo, *j.mapa, 0);
  EXPECT_EQ(std::make_pair(k.coluna, k.linha), std::make_pair(2, 2));
}

// The same game played twice: by keys through the cursor, and by the acts a
// mouse makes on the cells where the keys acted ('U' left click, 'F' right
// click, 'C' both buttons). Both boards, ends and clocks must agree.
TEST_F(Teclado, EveryKeyActsAsItsMouseActOnTheSameCell) {
  struct passo {
    std::string teclas;  // < > ^ v arrows, E Enter, F flag
    char acto;           // what the mouse does where the last key acted, or 0
  };
  struct caso {
    const char *nome;
    std::vector<passo> passos;
    texto esperado;
    int fim;
  } casos[] = {
      {"Enter uncovers; the first one lays the mines and floods",
       {{">>E", 'U'}},
       {"#100", "#111", "####"},
       EM_JOGO},
      {"F flags and unflags",
       {{">>E", 'U'}, {"<<F", 'F'}, {"vF", 'F'}, {"F", 'F'}},
       {"F100", "#111", "####"},
       EM_JOGO},
      {"Enter on an uncovered number with its flags chords",
       {{">>E", 'U'}, {"<<F", 'F'}, {">E", 'C'}},
       {"F100", "1111", "####"},
       EM_JOGO},
      {"Enter on an uncovered number short of flags does nothing",
       {{">>E", 'U'}, {"v<E", 'C'}},
       {"#100", "#111", "####"},
       EM_JOGO},
      {"Enter on a flagged cell leaves it",
       {{">>E", 'U'}, {"vvF", 'F'}, {"E", 'U'}},
       {"#100", "#111", "##F#"},
       EM_JOGO},
      {"Enter on a flagged first cell lays the mines and leaves it covered",
       {{"F", 'F'}, {"E", 'U'}},
       {"F###", "####", "####"},
       EM_JOGO},
      {"a chord round a wrong flag loses",
       {{">>E", 'U'}, {"<<vF", 'F'}, {"^>E", 'C'}},
       {"*100", "1111", "###*"},
       PERDIDO},
      {"Enter on a mine loses, and no key acts after",
       {{">>E", 'U'}, {"<<E", 'U'}, {"vvE", 'U'}, {">F", 'F'}},
       {"*100", "#111", "###*"},
       PERDIDO},
      {"the last free cell wins", {{">>E", 'U'}, {"<<vvE", 'U'}}, {"F100", "1111", "001F"}, GANHO},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    jogo_de_teste por_teclas, por_rato;
    cursor_teclado cursor;
    long long t = 0;
    for (const passo &p : k.passos) {
      bool agiu = false;
      for (char c : p.teclas) {
        const tecla_tabuleiro t_de[] = {TECLA_ESQUERDA, TECLA_DIREITA,  TECLA_CIMA,
                                        TECLA_BAIXO,    TECLA_DESCOBRE, TECLA_BANDEIRA};
        const std::string letras = "<>^vEF";
        agiu = cursor.tecla(t_de[letras.find(c)], *por_teclas.jogo, *por_teclas.mapa, t += 1000);
      }
      EXPECT_EQ(agiu, p.acto != 0);
      partida &r = *por_rato.jogo;
      if (p.acto == 'U') r.descobre(cursor.coluna, cursor.linha, t);
      if (p.acto == 'F') r.alterna_bandeira(cursor.coluna, cursor.linha, t);
      if (p.acto == 'C') r.acorde(cursor.coluna, cursor.linha, t);
    }
    EXPECT_EQ(por_teclas.estados(), k.esperado);
    EXPECT_EQ(por_rato.estados(), k.esperado);
    EXPECT_EQ(por_teclas.jogo->estado.fim_jogo, k.fim);
    EXPECT_EQ(por_rato.jogo->estado.fim_jogo, k.fim);
    EXPECT_EQ(por_teclas.jogo->estado.tempo, por_rato.jogo->estado.tempo);
    EXPECT_EQ(por_teclas.mapa->get_n_bandeiras(), por_rato.mapa->get_n_bandeiras());
  }
}

}  // namespace
