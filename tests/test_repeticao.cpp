// SPDX-License-Identifier: MIT
// Replays: real games recorded act by act, written, read back and played
// again to the same board and time; the reader against files that lie; 3BV
// on boards counted by hand; the files kept in the player's folder.
#include "repeticao.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acesso_mapa.h"
#include "dir_temporario.h"
#include "jogador.h"
#include "notas.h"
#include "pastas.h"

namespace {

const long long MS = 1000000;

// 5 x 3, two mines; a first uncovering at (0, 2) opens the left part.
//   . * . . .
//   . . . * .
//   . . . . .
const std::vector<std::string> MINAS = {".*...", "...*.", "....."};

struct passo {
  char tipo;  // u f c h, or p (pause), r (resume), m (question marks on or off)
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
      if (p.tipo == 'm') mapa->set_interrogacoes(!mapa->get_interrogacoes());
      if (p.tipo == 'p' || p.tipo == 'r' || p.tipo == 'm') continue;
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

// With question marks on, flag, question mark and nothing on (4, 2) before
// the first uncovering, which is then uncovered; turned off for a flag put on
// (3, 1) and taken off, on again for a flag and a question mark left there.
// Read with marks off throughout, (4, 2) would keep a flag and the game
// would not end; read with them on throughout, (3, 1) would end marked.
const std::vector<passo> GANHO_MARCAS = {
    {'m', 0, 0, 0},          {'f', 1000 * MS, 4, 2},  {'f', 2000 * MS, 4, 2},
    {'f', 3000 * MS, 4, 2},  {'u', 5000 * MS, 0, 2},  {'f', 6500 * MS, 1, 0},
    {'m', 6600 * MS, 0, 0},  {'f', 6700 * MS, 3, 1},  {'f', 6800 * MS, 3, 1},
    {'m', 6900 * MS, 0, 0},  {'c', 7000 * MS, 1, 1},  {'f', 7500 * MS, 3, 1},
    {'f', 7600 * MS, 3, 1},  {'u', 8000 * MS, 3, 2},  {'u', 9000 * MS, 3, 0},
    {'u', 10000 * MS, 4, 0}, {'u', 11000 * MS, 4, 1}, {'u', 12000 * MS, 4, 2},
};

// The same first acts with the marks on throughout, then GANHO_TODOS's win.
const std::vector<passo> GANHO_SO_MARCAS = {
    {'m', 0, 0, 0},          {'f', 1000 * MS, 4, 2},  {'f', 2000 * MS, 4, 2},
    {'f', 3000 * MS, 4, 2},  {'u', 5000 * MS, 0, 2},  {'f', 6500 * MS, 1, 0},
    {'c', 7000 * MS, 1, 1},  {'u', 8000 * MS, 3, 2},  {'u', 9000 * MS, 3, 0},
    {'u', 10000 * MS, 4, 0}, {'u', 11000 * MS, 4, 1}, {'u', 12000 * MS, 4, 2},
};

// Everything a player sees of a board and its game, as text.
std::string retrato(const mapa_jogo &m, const estado_partida &e) {
  std::ostringstream s;
  for (const std::string &l : acesso_mapa::estados(m)) s << l << "\n";
  for (int c = 0; c < m.get_n_colunas(); c++)
    for (int l = 0; l < m.get_n_linhas(); l++)
      s << m.mina_detonada(c, l) << m.bandeira_errada(c, l) << m.interrogada(c, l);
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
  for (const auto *passos : {&GANHO_TODOS, &PERDIDO_ACORDE, &GANHO_MARCAS}) {
    mesa jogada;
    ASSERT_TRUE(jogada.joga(*passos));
    std::string texto = texto_repeticao(jogada.grava.repeticao_feita());
    repeticao lida;
    std::string motivo;
    ASSERT_TRUE(le_texto_repeticao(texto, lida, motivo)) << motivo << "\n" << texto;
    EXPECT_EQ(texto_repeticao(lida), texto);

    // Any board, its question marks on: the replay lays its own mines and
    // plays each flag act with the setting it was recorded with.
    auto tabuleiro = acesso_mapa::novo(9, 9, 10);
    tabuleiro->set_interrogacoes(true);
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

std::string troca(std::string t, const std::string &de, const std::string &para) {
  size_t p = t.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  return p == std::string::npos ? t : t.replace(p, de.size(), para);
}

TEST(Repeticao, TheFileSaysTheGameAsPlayed) {
  EXPECT_EQ(texto_de(GANHO_TODOS),
            "brastavel-replay 2\n"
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
  // Each flag act with the question marks' setting it was played with.
  std::string marcas = texto_de(GANHO_MARCAS);
  EXPECT_NE(marcas.find("acts 15\nq 0 4 2\nq 0 4 2\nq 0 4 2\nu 0 0 2\nq 150 1 0\n"
                        "f 170 3 1\nf 180 3 1\nc 200 1 1\nq 250 3 1\nq 260 3 1\n"),
            std::string::npos)
      << marcas;
}

// A file of the first version has no 'q' and did not record the question
// marks: its flag acts are played with the marks off, else with them on. A
// file copied through Windows (CRLF) reads as it was.
TEST(Repeticao, OlderFilesAndWindowsLineEndingsAreRead) {
  auto versao_1 = [](std::string t) {
    t = troca(t, "brastavel-replay 2", "brastavel-replay 1");
    for (size_t p; (p = t.find("\nq ")) != std::string::npos;) t[p + 1] = 'f';
    return t;
  };
  for (const auto *passos : {&GANHO_TODOS, &GANHO_SO_MARCAS}) {
    const std::string texto = texto_de(*passos);
    repeticao lida;
    std::string motivo;
    EXPECT_TRUE(le_texto_repeticao(versao_1(texto), lida, motivo)) << motivo;
    EXPECT_EQ(texto_repeticao(lida), texto) << "read back with the marks it was played with";
    std::string crlf;
    for (char c : texto) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(le_texto_repeticao(crlf, lida, motivo)) << motivo;
    EXPECT_EQ(texto_repeticao(lida), texto);
  }
}

// The recorder stops where the reader does: a game of MAX_ACTOS_REPETICAO
// acts is kept and read back, one of an act more is not recorded at all.
TEST(Repeticao, TheRecorderKeepsNoGameTheReaderRefuses) {
  for (int mais : {0, 1}) {
    std::vector<passo> passos(GANHO_TODOS.begin(), GANHO_TODOS.end() - 1);
    const passo ultimo = GANHO_TODOS.back();
    const int gravados = 11;  // GANHO_TODOS's recorded acts
    for (int i = 0; i < MAX_ACTOS_REPETICAO - gravados + mais; i++)
      passos.push_back({'f', ultimo.agora_ns, 3, 1});
    passos.push_back(ultimo);
    mesa m;
    EXPECT_EQ(m.joga(passos), mais == 0) << MAX_ACTOS_REPETICAO + mais << " acts";
    EXPECT_EQ(m.jogo->estado.fim_jogo, GANHO);
    if (mais) continue;
    ASSERT_EQ(m.grava.repeticao_feita().actos.size(), static_cast<size_t>(MAX_ACTOS_REPETICAO));
    repeticao lida;
    std::string motivo;
    EXPECT_TRUE(le_texto_repeticao(texto_repeticao(m.grava.repeticao_feita()), lida, motivo))
        << motivo;
  }
}

TEST(Repeticao, FilesThatLieAreRefusedWithTheReason) {
  const std::string bom = texto_de(GANHO_TODOS);
  std::string muitas = bom;
  for (int i = 0; i < MAX_ACTOS_REPETICAO + 50; i++) muitas += "u 901 4 2\n";
  const struct {
    std::string texto, motivo;
  } casos[] = {
      {"", "not a replay file"},
      {troca(bom, "replay 2", "replay 3"), "not a replay file"},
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
      // A hint's cell is looked up in the layout: one column or row past it.
      {troca(bom, "h 434 3 2", "h 434 5 2"), "act cell (5, 2) is off the board"},
      {troca(bom, "h 434 3 2", "h 434 3 3"), "act cell (3, 3) is off the board"},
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
      {troca(bom, "h 434 3 2", "x 434 3 2"), "an act must start with u, f, q, c or h"},
      // Flag, flag, flag on (4, 2) with question marks off leaves a flag there.
      {troca(troca(bom, "acts 11\n", "acts 12\n"), "f 0 4 2\n", "f 0 4 2\nf 0 4 2\n"),
       "the game does not end at its last act"},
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
  // The working folder again, as the other tests of this program count on.
  void TearDown() override {
    usa_pastas("", "");
    DirTemporario::TearDown();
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

// A tie is not a new best: the older game keeps both places.
TEST_F(RepeticoesGuardadas, ATieKeepsTheOlderBest) {
  const std::string melhor_tempo = caminho_utilizador("replays/best-time-5x3-2.replay");
  const std::string melhor_ritmo = caminho_utilizador("replays/best-rate-5x3-2.replay");
  std::string motivo;
  repeticao primeira = ganho_retomado(20000);
  ASSERT_TRUE(guarda_repeticao(primeira, false, motivo)) << motivo;
  // The same game with a flag put on and taken off first: another file, the
  // same time and 3BV.
  std::vector<passo> passos = GANHO_TODOS;
  passos.insert(passos.begin(), {{'f', 1000 * MS, 4, 1}, {'f', 1500 * MS, 4, 1}});
  mesa m;
  ASSERT_TRUE(m.joga(passos));
  const repeticao &empate = m.grava.repeticao_feita();
  ASSERT_EQ(empate.tempo_ms, primeira.tempo_ms);
  ASSERT_NE(texto_repeticao(empate), texto_repeticao(primeira));
  ASSERT_TRUE(guarda_repeticao(empate, false, motivo)) << motivo;
  EXPECT_EQ(le(caminho_ultima_repeticao()), texto_repeticao(empate));
  EXPECT_EQ(le(melhor_tempo), texto_repeticao(primeira));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(primeira));
}

// A best file the reader refuses (damaged, or a folder in its place) is set
// aside with a note, and the game takes its place however slow; one that
// cannot be read at all (no permission) is left as it is, with a note.
TEST_F(RepeticoesGuardadas, ABestThatCannotBeReadIsSetAsideOrLeftNeverBeatenUnseen) {
  const std::string melhor_tempo = caminho_utilizador("replays/best-time-5x3-2.replay");
  const std::string melhor_ritmo = caminho_utilizador("replays/best-rate-5x3-2.replay");
  // The folder open to the player the last part runs as.
  ASSERT_EQ(mkdir(caminho_utilizador("replays").c_str(), 0777), 0);
  chmod(caminho_utilizador("replays").c_str(), 0777);
  const std::string estragado = "brastavel-replay 2\nboard 5 3\n";
  jogador::escreve(melhor_tempo.c_str(), estragado);
  ASSERT_EQ(mkdir(melhor_ritmo.c_str(), 0755), 0);
  notas::toma();
  repeticao lenta = ganho_retomado(19000);
  std::string motivo;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(guarda_repeticao(lenta, false, motivo)) << motivo;
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(le(melhor_tempo), texto_repeticao(lenta));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(lenta));
  EXPECT_EQ(le(melhor_tempo + ".damaged"), estragado);
  EXPECT_TRUE(std::filesystem::is_directory(melhor_ritmo + ".damaged"));
  const std::string posto = " cannot be read (line 2: 'board' needs 3 numbers); set aside as ";
  EXPECT_NE(erro.find(melhor_tempo + posto + melhor_tempo + ".damaged"), std::string::npos) << erro;
  EXPECT_NE(erro.find(melhor_ritmo + " cannot be read (not a plain file)"), std::string::npos)
      << erro;
  std::vector<notas::nota> v = notas::toma();
  ASSERT_EQ(v.size(), 1u) << "one caption for both";
  EXPECT_EQ(v[0].importancia, notas::PERDA);
  EXPECT_EQ(v[0].linha1, "A BEST REPLAY IS DAMAGED:");

  // The player's own but unreadable (write only): left, and the faster game
  // not kept there.
  chmod(melhor_tempo.c_str(), 0200);
  jogador::do_jogador(melhor_tempo.c_str());
  remove(melhor_ritmo.c_str());
  remove(caminho_ultima_repeticao().c_str());
  repeticao rapida = ganho_retomado(20500);
  jogador::filho f = jogador::como_jogador([&] {
    std::string m;
    return guarda_repeticao(rapida, false, m) ? 0 : 1;
  });
  EXPECT_EQ(f.estado, 0) << f.erro;
  EXPECT_NE(f.erro.find(melhor_tempo + " cannot be read (Permission denied); it is left as it is"),
            std::string::npos)
      << f.erro;
  chmod(melhor_tempo.c_str(), 0644);
  EXPECT_EQ(le(melhor_tempo), texto_repeticao(lenta));
  EXPECT_EQ(le(melhor_ritmo), texto_repeticao(rapida)) << "the other best is kept as ever";
  notas::toma();
}

}  // namespace
