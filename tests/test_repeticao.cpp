// SPDX-License-Identifier: MIT
// Replays: real games recorded act by act, written, read back and played
// again to the same board and time; the reader against files that lie; 3BV
// on boards counted by hand; the files kept in the player's folder.
#include "repeticao.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "pastas.h"

namespace {

const long long MS = 1000000;

// 5 x 3, two mines; a first uncovering at (0, 2) opens the left part.
//   . * . . .
//   . . . * .
//   . . . . .
const std::vector<std::string> MINAS = {".*...", "...*.", "....."};

struct passo {
  char tipo;  // u f c h, or p (pause) and r (resume)
  long long agora_ns;
  int c, l;
};

// A game played on a fresh board with the layout above, recorded as the
// shell records it: each act applied, the clock brought up to date, then
// given to the recorder.
struct mesa {
  std::unique_ptr<mapa_jogo> mapa = acesso_mapa::novo(5, 3, 2);
  std::unique_ptr<partida> jogo = std::make_unique<partida>(*mapa);
  gravador grava;

  mesa() {
    jogo->nova([](mapa_jogo &m, int, int) { acesso_mapa::poe_minas(m, MINAS); });
    grava.comeca(*mapa, jogo->estado);
  }
  bool joga(const std::vector<passo> &passos) {
    bool fim = false;
    for (const passo &p : passos) {
      if (p.tipo == 'p') jogo->pausa(p.agora_ns);
      if (p.tipo == 'r') jogo->retoma(p.agora_ns);
      if (p.tipo == 'u') jogo->descobre(p.c, p.l, p.agora_ns);
      if (p.tipo == 'f') jogo->alterna_bandeira(p.c, p.l, p.agora_ns);
      if (p.tipo == 'c') jogo->acorde(p.c, p.l, p.agora_ns);
      if (p.tipo == 'h' && jogo->estado.primeiro_click) jogo->estado.pista_usada = true;
      if (p.tipo == 'p' || p.tipo == 'r') continue;
      jogo->actualiza_tempo(p.agora_ns);
      fim = grava.acto(static_cast<tipo_acto>(p.tipo), p.c, p.l, *mapa, jogo->estado) || fim;
    }
    return fim;
  }
};

// A won game with every kind of act: flags before the first uncovering, the
// clock paused a while, a chord, a hint, and an end between two hundredths.
const std::vector<passo> GANHO_TODOS = {
    {'f', 2000 * MS, 4, 2},     {'f', 3000 * MS, 4, 2},  {'u', 5000 * MS, 0, 2},
    {'f', 6500 * MS, 1, 0},     {'p', 7000 * MS, 0, 0},  {'r', 20000 * MS, 0, 0},
    {'c', 21000 * MS, 1, 1},    {'h', 22345 * MS, 3, 2}, {'u', 23000 * MS, 3, 2},
    {'u', 24000 * MS, 3, 0},    {'u', 25000 * MS, 4, 0}, {'u', 26000 * MS, 4, 1},
    {'u', 27012300000LL, 4, 2},
};

// A lost game: a wrong flag, and the chord that trusts it.
const std::vector<passo> PERDIDO_ACORDE = {
    {'u', 1000 * MS, 0, 2},
    {'f', 1500 * MS, 2, 0},
    {'c', 2250 * MS, 1, 1},
    {'u', 3000 * MS, 4, 2},  // after the end: not recorded
};

// Everything a player sees of a board and its game, as text.
std::string retrato(const mapa_jogo &m, const estado_partida &e) {
  std::ostringstream s;
  for (const std::string &l : acesso_mapa::estados(m)) s << l << "\n";
  for (int c = 0; c < m.get_n_colunas(); c++)
    for (int l = 0; l < m.get_n_linhas(); l++)
      s << m.mina_detonada(c, l) << m.bandeira_errada(c, l);
  s << "\nbandeiras " << m.get_n_bandeiras() << " vazios " << m.get_espacos_vazios() << " fim "
    << e.fim_jogo << " tempo " << e.tempo << " pista " << e.pista_usada;
  return s.str();
}

std::string texto_de(const std::vector<passo> &passos) {
  mesa m;
  EXPECT_TRUE(m.joga(passos));
  return texto_repeticao(m.grava.repeticao_feita());
}

TEST(Repeticao, ReplayingAGameReachesItsBoardAndTimeForEveryActKind) {
  for (const auto *passos : {&GANHO_TODOS, &PERDIDO_ACORDE}) {
    mesa jogada;
    ASSERT_TRUE(jogada.joga(*passos));
    std::string texto = texto_repeticao(jogada.grava.repeticao_feita());
    repeticao lida;
    std::string motivo;
    ASSERT_TRUE(le_texto_repeticao(texto, lida, motivo)) << motivo << "\n" << texto;
    EXPECT_EQ(texto_repeticao(lida), texto);

    auto tabuleiro = acesso_mapa::novo(9, 9, 10);  // any board: the replay lays its own
    partida jogo(*tabuleiro);
    reproducao passo(lida, *tabuleiro, jogo);
    while (passo.avanca()) {
    }
    EXPECT_EQ(retrato(*tabuleiro, jogo.estado), retrato(*jogada.mapa, jogada.jogo->estado))
        << texto;
    // And again from the start, stopping at the hint, which lights its cell.
    passo.reinicia();
    EXPECT_EQ(tabuleiro->aberto(0, 2), BLOCO_FECHADO);
    while (passo.avanca() && passo.pista_coluna() < 0) {
    }
    if (passos == &GANHO_TODOS) {
      EXPECT_EQ(passo.pista_coluna(), 3);
    }
  }
}

TEST(Repeticao, TheFileSaysTheGameAsPlayed) {
  EXPECT_EQ(texto_de(GANHO_TODOS),
            "brastavel-replay 1\n"
            "board 5 3 2\n"
            "mode 0 1 0\n"
            "first 0 2\n"
            "end won 9012\n"
            "mines\n"
            ".*...\n"
            "...*.\n"
            ".....\n"
            "acts 11\n"
            "f 0 4 2\nf 0 4 2\nu 0 0 2\nf 150 1 0\nc 300 1 1\nh 434 3 2\nu 500 3 2\n"
            "u 600 3 0\nu 700 4 0\nu 800 4 1\nu 901 4 2\n");
  std::string perdido = texto_de(PERDIDO_ACORDE);
  EXPECT_NE(perdido.find("end lost 1250\n"), std::string::npos) << perdido;
  EXPECT_NE(perdido.find("acts 3\n"), std::string::npos) << perdido;
}

std::string troca(std::string t, const std::string &de, const std::string &para) {
  size_t p = t.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  return p == std::string::npos ? t : t.replace(p, de.size(), para);
}

TEST(Repeticao, FilesThatLieAreRefusedWithTheReason) {
  const std::string bom = texto_de(GANHO_TODOS);
  std::string muitas = bom;
  for (int i = 0; i < MAX_ACTOS_REPETICAO + 50; i++) muitas += "u 901 4 2\n";
  const struct {
    std::string texto, motivo;
  } casos[] = {
      {"", "not a replay file"},
      {troca(bom, "replay 1", "replay 2"), "not a replay file"},
      {troca(bom, "board 5 3 2", "board 5 3 3"), "the layout has 2 mines, the board line says 3"},
      {troca(bom, "board 5 3 2", "board 38 3 2"), "outside 1..37"},
      {troca(bom, "board 5 3 2", "board 5 3 15"), "more mines than the board can hold"},
      {troca(bom, "board 5 3 2", "board 5 3"), "'board' needs 3 numbers"},
      {troca(bom, "mode 0 1 0", "mode 0 1 -1"), "'mode' needs 3 numbers"},
      {troca(bom, "first 0 2", "first 5 2"), "outside 0..4"},
      {troca(bom, "first 0 2", "first 1 0"), "the first cell uncovered holds a mine"},
      {troca(bom, "first 0 2", "first 4 2"),
       "act 3: the first uncovering is not at the first cell"},
      {troca(bom, "...*.\n", "...*\n"), "a row of the mine layout is not 5 cells"},
      {troca(bom, "...*.\n", "...*x\n"), "neither '.' nor '*'"},
      {troca(bom, "u 500 3 2", "u 500 3 3"), "act cell (3, 3) is off the board"},
      {troca(bom, "u 500 3 2", "u 500 9 2"), "act cell (9, 2) is off the board"},
      {troca(bom, "u 600 3 0", "u 200 3 0"), "line 18: the time goes backwards"},
      {troca(bom, "u 901 4 2", "u 902 4 2"), "an act comes after the end time"},
      {troca(bom, "acts 11\n", "acts 12\n") + "f 901 1 0\n", "act 12: it comes after the end"},
      {troca(bom, "acts 11\n", "acts 12\n"), "the file ends before its last act"},
      {bom + "u 901 4 2\n", "text after the last act"},
      {troca(bom, "acts 11", "acts 0"), "outside 1..50000"},
      {troca(bom, "acts 11", "acts 99999999999"), "'acts' needs 1 numbers"},
      {troca(bom, "end won", "end lost"), "the game is won, the end line says otherwise"},
      {troca(bom, "end won 9012", "end won 9030"), "the last act is not at the end time"},
      {troca(bom, "u 0 0 2", "u 10 0 2"),
       "the acts give a time of 8912 ms, the end line says 9012"},
      {troca(bom, "h 434 3 2", "h 434 3 1"), "act 6: a hint on a mine"},
      {troca(bom, "h 434 3 2", "x 434 3 2"), "an act must start with u, f, c or h"},
      {troca(troca(troca(bom, "acts 11", "acts 10"), "u 901 4 2\n", ""), "won 9012", "won 8000"),
       "the game does not end at its last act"},
      {muitas, "too many lines"},
  };
  for (const auto &caso : casos) {
    repeticao r;
    std::string motivo;
    EXPECT_FALSE(le_texto_repeticao(caso.texto, r, motivo)) << caso.texto;
    EXPECT_NE(motivo.find(caso.motivo), std::string::npos)
        << "wanted \"" << caso.motivo << "\", got \"" << motivo << "\"";
  }
}

// Mines as text ('*'), column-major as the replay holds them.
std::vector<char> minas_de(const std::vector<std::string> &linhas) {
  int colunas = static_cast<int>(linhas[0].size()), n_linhas = static_cast<int>(linhas.size());
  std::vector<char> m(static_cast<size_t>(colunas) * n_linhas);
  for (int c = 0; c < colunas; c++)
    for (int l = 0; l < n_linhas; l++)
      m[static_cast<size_t>(c) * n_linhas + l] = linhas[l][c] == '*';
  return m;
}

TEST(Repeticao, BbbvCountsOpeningsAndTheNumbersNoOpeningReaches) {
  const struct {
    std::vector<std::string> minas;
    int bbbv;
  } casos[] = {
      {{"....", "....", "...."}, 1},  // one opening, the whole board
      {{"*.*", ".*.", "*.*"}, 4},     // no opening: four numbered cells
      {{"*..", "...", "..."}, 1},     // the opening's border takes every number
      // Two openings, split by a column of mines.
      {{"..*..", "..*..", "..*.."}, 2},
      // One opening at the bottom left; seven numbers it does not reach.
      {{".*...", "...*.", "....."}, 8},
      {{"*", ".", "."}, 1},
      {{".*.", "***", "..."}, 5},  // 1 at top left and right, bottom three numbers: no zero
  };
  for (const auto &caso : casos) {
    int colunas = static_cast<int>(caso.minas[0].size());
    EXPECT_EQ(bbbv(colunas, static_cast<int>(caso.minas.size()), minas_de(caso.minas)), caso.bbbv)
        << caso.minas[0] << "/" << caso.minas[1];
  }
}

class RepeticoesGuardadas : public DirTemporario {
 protected:
  void SetUp() override {
    DirTemporario::SetUp();
    usa_pastas(dir().string(), "");
  }
};

std::string le(const std::string &caminho) {
  std::ifstream f(caminho);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// GANHO_TODOS with the clock resumed at `retoma_ms`: the later, the faster.
repeticao ganho_retomado(long long retoma_ms) {
  std::vector<passo> passos = GANHO_TODOS;
  for (passo &p : passos)
    if (p.tipo == 'r') p.agora_ns = retoma_ms * MS;
  mesa m;
  EXPECT_TRUE(m.joga(passos));
  return m.grava.repeticao_feita();
}

TEST_F(RepeticoesGuardadas, TheLastGameAndEachBoardsBestAreKept) {
  const std::string melhor_tempo = caminho_utilizador("replays/best-time-5x3-2.replay");
  const std::string melhor_ritmo = caminho_utilizador("replays/best-rate-5x3-2.replay");
  std::string motivo;
  repeticao primeira = ganho_retomado(20000);
  ASSERT_TRUE(guarda_repeticao(primeira, false, motivo)) << motivo;
  EXPECT_EQ(le(caminho_ultima_repeticao()), texto_repeticao(primeira));
  EXPECT_EQ(le(melhor_tempo), texto_repeticao(primeira));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(primeira));

  // A faster game takes both places; a slower one neither, nor a faster one
  // won with a hint; a lost one only the last game's.
  repeticao rapida = ganho_retomado(20500);
  ASSERT_EQ(rapida.tempo_ms, 8512);
  ASSERT_TRUE(guarda_repeticao(rapida, false, motivo));
  EXPECT_EQ(le(melhor_tempo), texto_repeticao(rapida));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(rapida));
  for (auto [retoma, pista] : {std::pair{19000, false}, std::pair{20900, true}}) {
    repeticao outra = ganho_retomado(retoma);
    ASSERT_TRUE(guarda_repeticao(outra, pista, motivo));
    EXPECT_EQ(le(caminho_ultima_repeticao()), texto_repeticao(outra));
    EXPECT_EQ(le(melhor_tempo), texto_repeticao(rapida));
    EXPECT_EQ(le(melhor_ritmo), texto_repeticao(rapida));
  }
  mesa perdida;
  ASSERT_TRUE(perdida.joga(PERDIDO_ACORDE));
  ASSERT_TRUE(guarda_repeticao(perdida.grava.repeticao_feita(), false, motivo));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(rapida));
  repeticao lida;
  EXPECT_TRUE(le_ficheiro_repeticao(caminho_ultima_repeticao(), lida, motivo)) << motivo;
  EXPECT_EQ(lida.fim, PERDIDO);
  EXPECT_FALSE(le_ficheiro_repeticao(caminho_utilizador("replays/none.replay"), lida, motivo));
  EXPECT_EQ(motivo, "no such file");
}

}  // namespace
