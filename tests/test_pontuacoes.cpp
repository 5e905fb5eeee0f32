// SPDX-License-Identifier: MIT
// The score tables: reading, ranking, storing under the lock, and many games
// saving at the same moment.
#include "ficheiros.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dir_temporario.h"
#include "pastas.h"
#include "jogador.h"

namespace {

using namespace jogador;

std::vector<std::string> linhas(const std::string &texto) {
  std::vector<std::string> v;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string tabela_cheia() {
  std::string t;
  for (int i = 0; i < 15; i++)
    t += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "-1-1-00:00:00\n";
  return t;
}

using Pontuacoes = DirTemporario;

// Results in order, rank-numbered lines "Rnn" of sum 4 and rising times.
std::string resultados(int primeiro, int n) {
  std::string t;
  for (int i = primeiro; i < primeiro + n; i++) {
    char l[48];  // room for any int, so no truncation to warn of
    snprintf(l, sizeof l, "R%02d-2-2-00:00:%02d\n", i, i);
    t += l;
  }
  return t;
}

// Stores the well-formed line `linha` ("III-D-S-MM:SS:CC") through adicionar_hs.
int guarda(ficheiros &f, const std::string &linha, tabela_pontuacoes t = TABELA_NORMAL) {
  return f.adicionar_hs(t, linha.substr(0, 3).c_str(), linha[4] - '0', linha[6] - '0',
                        linha.substr(8, 8).c_str());
}

TEST_F(Pontuacoes, InsertionCases) {
  struct Caso {
    const char *nome;
    std::string antes;
    std::string nova;    // the result stored
    int posicao;         // where it ranks, or HS_FORA
    std::string depois;  // the whole file
  };
  const std::string abc = "ABC-2-1-01:23:45\n";  // sum 3: below every result of resultados()
  const std::string nul("\0AB-1-1-00:00:01\n", 17);
  const std::string cheia = tabela_cheia();
  const Caso casos[] = {
      {"empty file, at 0", "", abc, 0, abc},
      {"full table, at 0", cheia, abc, 0, abc + cheia.substr(0, 14 * 17)},
      {"after the last", resultados(0, 2), abc, 2, resultados(0, 2) + abc},
      {"between results, ahead of an equal time", resultados(0, 2), "ABC-2-2-00:00:01\n", 1,
       resultados(0, 1) + "ABC-2-2-00:00:01\n" + resultados(1, 1)},
      {"an empty line ranks below the results", "\n" + resultados(0, 2), "ABC-3-2-01:23:45\n", 0,
       "ABC-3-2-01:23:45\n" + resultados(0, 2) + "\n"},
      {"malformed lines follow the results in their order", "X\n" + resultados(0, 1) + "\nY\n", abc,
       1, resultados(0, 1) + abc + "X\n\nY\n"},
      {"a full table drops a malformed line, never a result", "\n" + resultados(0, 14), abc, 14,
       resultados(0, 14) + abc},
      {"past 15 lines dropped at the rewrite", resultados(0, 15) + "EXTRA\n", "ZZZ-2-2-00:00:14\n",
       14, resultados(0, 14) + "ZZZ-2-2-00:00:14\n"},
      {"a line beginning with NUL is kept whole, on its own line", nul + resultados(0, 1), abc, 1,
       resultados(0, 1) + abc + nul},
      {"a last line without newline is not joined to the next", "R00-2-2-00:00:00", abc, 1,
       resultados(0, 1) + abc},
      {"a malformed last line without newline", resultados(0, 1) + "ZZ", abc, 1,
       resultados(0, 1) + abc + "ZZ\n"},
      {"a line longer than the read buffer is one line",
       std::string(2500, 'x') + "\n" + resultados(0, 1), abc, 1,
       resultados(0, 1) + abc + std::string(2500, 'x') + "\n"},
      {"past 4096 bytes a line keeps its first 4096", std::string(5000, 'y') + "\n", abc, 0,
       abc + std::string(4096, 'y') + "\n"},
      {"below a full table: nothing stored", cheia, "ZZZ-0-0-09:09:09\n", HS_FORA, cheia},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve(FICHEIRO_PONTUACOES, c.antes);
    ficheiros f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(guarda(f, c.nova), c.posicao);
    std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(le(FICHEIRO_PONTUACOES), c.depois);
    if (c.posicao == HS_FORA) {
      EXPECT_NE(erro.find("the score ZZZ-0-0-09:09:09 was not stored in highscores.dta: it no "
                          "longer ranks among the 15 best results there"),
                std::string::npos)
          << erro;
    } else {
      EXPECT_EQ(erro, "");
    }
  }
}

// The older form: the caller gives the rank, and the line goes there (not
// where its time would rank), the rest moving down and the 16th falling off.
TEST_F(Pontuacoes, TheCallersRankIsWhereTheLineGoes) {
  struct caso {
    const char *nome;
    std::string antes;
    int posicao;
    std::vector<std::string> depois;
  } casos[] = {
      {"the first line of a missing file", "", 0, {"NEW-4-4-00:59:00"}},
      {"at the top, whatever its time",
       resultados(0, 2),
       0,
       {"NEW-4-4-00:59:00", "R00-2-2-00:00:00", "R01-2-2-00:00:01"}},
      {"between two",
       resultados(0, 2),
       1,
       {"R00-2-2-00:00:00", "NEW-4-4-00:59:00", "R01-2-2-00:00:01"}},
      {"past the last result: the next line",
       resultados(0, 1),
       9,
       {"R00-2-2-00:00:00", "NEW-4-4-00:59:00"}},
      {"a negative rank is the top",
       resultados(0, 1),
       -3,
       {"NEW-4-4-00:59:00", "R00-2-2-00:00:00"}},
  };
  for (const caso &c : casos) {
    SCOPED_TRACE(c.nome);
    std::remove(FICHEIRO_PONTUACOES);
    if (!c.antes.empty()) escreve(FICHEIRO_PONTUACOES, c.antes);
    ficheiros f;
    f.adicionar_hs("NEW", 4, 4, "00:59:00", c.posicao);
    EXPECT_EQ(linhas(le(FICHEIRO_PONTUACOES)), c.depois);
  }
  // A full table: rank 14 replaces the last line; a rank past it stores nothing.
  escreve(FICHEIRO_PONTUACOES, resultados(0, 15));
  ficheiros f;
  f.adicionar_hs("NEW", 4, 4, "00:59:00", 14);
  std::vector<std::string> v = linhas(le(FICHEIRO_PONTUACOES));
  ASSERT_EQ(v.size(), 15u);
  EXPECT_EQ(v[13], "R13-2-2-00:00:13");
  EXPECT_EQ(v[14], "NEW-4-4-00:59:00");
  ASSERT_NE(f.high_scores(), nullptr);
  EXPECT_EQ(f.high_scores()[14], "NEW-4-4-00:59:00\n")
      << "the table with no argument is the ordinary one";
}

// Another game holding the table's lock (stopped, a slow disk) is waited for
// while the caller says so; then the score is kept for the next start, never
// written without the lock, and that start stores it ranked afresh.
TEST_F(Pontuacoes, AScoreIsNeverStoredWithoutTheLock) {
  escreve(FICHEIRO_PONTUACOES, resultados(0, 2));
  int tubo[2], pronto[2];
  ASSERT_EQ(pipe(tubo), 0);
  ASSERT_EQ(pipe(pronto), 0);
  pid_t outro = fork();
  if (outro == 0) {  // the other game: holds the lock until told to stop
    close(tubo[1]);
    tranca_ficheiro t(FICHEIRO_PONTUACOES);
    char c = t.obtida() ? 1 : 0;
    if (write(pronto[1], &c, 1) != 1) _exit(1);
    _exit(read(tubo[0], &c, 1) < 0 ? 1 : 0);
  }
  char obtida = 0;
  ASSERT_EQ(read(pronto[0], &obtida, 1), 1);
  ASSERT_EQ(obtida, 1);
  int perguntas = 0;
  testing::internal::CaptureStderr();
  ficheiros f;
  int r = f.adicionar_hs(TABELA_NORMAL, "NEW", 4, 4, "00:00:01", [&] { return ++perguntas < 4; });
  std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, HS_PENDENTE);
  EXPECT_EQ(perguntas, 4) << "asked while it waited";
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), resultados(0, 2)) << "not written without the lock";
  EXPECT_NE(erro.find("the score NEW-4-4-00:00:01 is kept in"), std::string::npos) << erro;

  close(tubo[1]);  // the other game lets go
  waitpid(outro, nullptr, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(guarda_pontuacoes_pendentes(), 1);
  erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("now stored at rank 1"), std::string::npos) << erro;
  EXPECT_EQ(linhas(le(FICHEIRO_PONTUACOES)),
            (std::vector<std::string>{"NEW-4-4-00:00:01", "R00-2-2-00:00:00", "R01-2-2-00:00:01"}));
  EXPECT_EQ(guarda_pontuacoes_pendentes(), 0) << "stored once";
  for (const std::string &n : nomes()) EXPECT_EQ(n.find(".pendente-"), std::string::npos) << n;
}

// Starts at the same moment each store the kept scores: every score lands
// once, whichever start stores it (one kept as an earlier version kept it,
// its score inside the file, one as kept now).
TEST_F(Pontuacoes, KeptScoresAreStoredOnceByStartsAtOnce) {
  for (int ensaio = 0; ensaio < 8; ensaio++) {
    SCOPED_TRACE(ensaio);
    for (const std::string &n : nomes()) unlink(n.c_str());
    escreve(FICHEIRO_PONTUACOES, resultados(0, 2));
    escreve((std::string(FICHEIRO_PONTUACOES) + ".pendente-77-1700000000").c_str(),
            "OLD-4-4-00:00:02\n");
    pendente p;
    std::string motivo;
    ASSERT_TRUE(guarda_pendente(FICHEIRO_PONTUACOES, "NEW-4-4-00:00:01", "", p, motivo)) << motivo;
    std::vector<int> guardadas = corre_juntos(4, [](int) { return guarda_pontuacoes_pendentes(); });
    int total = 0;
    for (int g : guardadas) total += g;
    EXPECT_EQ(total, 2);
    EXPECT_EQ(linhas(le(FICHEIRO_PONTUACOES)),
              (std::vector<std::string>{"NEW-4-4-00:00:01", "OLD-4-4-00:00:02", "R00-2-2-00:00:00",
                                        "R01-2-2-00:00:01"}));
    for (const std::string &n : nomes()) EXPECT_EQ(n.find(".pendente-"), std::string::npos) << n;
  }
}

TEST_F(Pontuacoes, ALineBeginningWithNulIsAnEntry) {
  const std::string nul("\0AB-1-1-00:00:01\n", 17);
  escreve(FICHEIRO_PONTUACOES, "AAA-1-1-00:00:01\n" + nul + "CCC-1-1-00:00:02\n");
  ficheiros f;
  linha_hs *t = f.high_scores(TABELA_NORMAL);
  EXPECT_EQ(t[0], "AAA-1-1-00:00:01\n");
  EXPECT_EQ(t[1], nul);
  EXPECT_EQ(t[2], "CCC-1-1-00:00:02\n");
  EXPECT_TRUE(t[3].empty());
}

TEST_F(Pontuacoes, UnreadableTableIsNeverWrittenOver) {
  // Read as nobody, a table the player cannot read is an empty table on screen,
  // but storing a result there would wipe the fifteen lines it holds.
  ficheiro_do_jogador(FICHEIRO_PONTUACOES, resultados(0, 3), 0200);
  do_jogador(".");
  filho f = como_jogador([] {
    ficheiros p;
    bool vazia = p.high_scores(TABELA_NORMAL)[0].empty();
    bool gravou = guarda(p, "ABC-2-1-01:23:45") != HS_NAO_GUARDADO;
    return vazia && !gravou ? 0 : 1;
  });
  EXPECT_EQ(f.estado, 0) << f.erro;
  EXPECT_NE(f.erro.find("cannot read the high scores in highscores.dta: Permission denied"),
            std::string::npos)
      << f.erro;
  EXPECT_NE(f.erro.find("the score ABC-2-1-01:23:45 was not stored"), std::string::npos) << f.erro;
  chmod(FICHEIRO_PONTUACOES, 0644);
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), resultados(0, 3));
}

TEST_F(Pontuacoes, FullTableAt14ReplacesOnlyTheLast) {
  std::string cheia = resultados(0, 15);
  escreve(FICHEIRO_PONTUACOES, cheia);
  ficheiros f;
  EXPECT_EQ(guarda(f, "ZZZ-2-2-00:00:14"), 14);
  std::vector<std::string> antes = linhas(cheia), depois = linhas(le(FICHEIRO_PONTUACOES));
  ASSERT_EQ(depois.size(), 15u);
  for (int i = 0; i < 14; i++) EXPECT_EQ(depois[i], antes[i]);
  EXPECT_EQ(depois[14], "ZZZ-2-2-00:00:14");
}

TEST_F(Pontuacoes, EachStoreReadsTheTableAgain) {
  escreve(FICHEIRO_PONTUACOES, "AAA-1-1-00:10:00\n");
  ficheiros f;
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n");
  escreve(FICHEIRO_PONTUACOES, "BBB-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n")
      << "second call does not read again";
  // Another game wrote the table since: the result is ranked in the table as
  // it is now, not as this object kept it.
  EXPECT_EQ(guarda(f, "CCC-1-1-00:05:00"), 0);
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "CCC-1-1-00:05:00\nBBB-1-1-00:10:00\n");
  linha_hs *t = f.high_scores(TABELA_NORMAL);
  EXPECT_EQ(t[0], "CCC-1-1-00:05:00\n");
  EXPECT_EQ(t[1], "BBB-1-1-00:10:00\n");
  EXPECT_TRUE(t[2].empty());
}

TEST_F(Pontuacoes, TheNoGuessTableIsAFileOfItsOwn) {
  escreve(FICHEIRO_PONTUACOES, "NNN-1-1-00:10:00\n");
  ficheiros f;
  EXPECT_TRUE(f.high_scores(TABELA_SEM_PALPITES)[0].empty()) << "no file of its own yet";
  EXPECT_EQ(guarda(f, "SPA-2-2-00:20:00", TABELA_SEM_PALPITES), 0);
  EXPECT_EQ(le(FICHEIRO_PONTUACOES_SP), "SPA-2-2-00:20:00\n");
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "NNN-1-1-00:10:00\n") << "the normal table untouched";
  // One object keeps both tables apart.
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "NNN-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_SEM_PALPITES)[0], "SPA-2-2-00:20:00\n");
  EXPECT_TRUE(f.high_scores(TABELA_SEM_PALPITES)[1].empty());
  EXPECT_EQ(guarda(f, "ABC-0-0-00:30:00"), 1);
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), "NNN-1-1-00:10:00\nABC-0-0-00:30:00\n");
  EXPECT_EQ(le(FICHEIRO_PONTUACOES_SP), "SPA-2-2-00:20:00\n");
}

TEST_F(Pontuacoes, MissingFileIsAnEmptyTableTriedAgainLater) {
  ficheiros f;
  for (int i = 0; i < 15; i++) EXPECT_TRUE(f.high_scores(TABELA_NORMAL)[i].empty());
  escreve(FICHEIRO_PONTUACOES, "AAA-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores(TABELA_NORMAL)[0], "AAA-1-1-00:10:00\n");
}

// Games that win at the same moment all save: each result that ranks among
// all of them is in the table, in ranking order, and each game was told the
// truth (stored, or no longer ranking).
TEST_F(Pontuacoes, ManyGamesSavingAtOnceKeepEveryResultThatRanks) {
  const int JOGOS = 48;
  struct resultado {
    std::string linha;
    int soma;
    std::string tempo;
  };
  std::vector<resultado> todos;
  auto junta = [&todos](const std::string &ini, int d, int s, const std::string &tempo) {
    todos.push_back(
        {ini + "-" + std::to_string(d) + "-" + std::to_string(s) + "-" + tempo, d + s, tempo});
  };
  auto por_ordem = [](std::vector<resultado> v) {
    std::stable_sort(v.begin(), v.end(), [](const resultado &a, const resultado &b) {
      return a.soma != b.soma ? a.soma > b.soma : a.tempo < b.tempo;
    });
    return v;
  };
  // Already in the table: a few results spread over the ranks.
  for (int i = 0; i < 6; i++) {
    char tempo[9];
    snprintf(tempo, sizeof tempo, "00:%02d:50", 7 * i);
    junta("OLD", i % 5, (2 * i) % 5, tempo);
  }
  std::string antes;
  for (const resultado &r : por_ordem(todos)) antes += r.linha + "\n";
  escreve(FICHEIRO_PONTUACOES, antes);
  for (int i = 0; i < JOGOS; i++) {
    char tempo[9];
    snprintf(tempo, sizeof tempo, "00:%02d:%02d", (i * 37) % 60, i);
    char ini[4];
    snprintf(ini, sizeof ini, "G%02d", i);
    junta(ini, i % 5, (i / 5) % 5, tempo);
  }
  // The table they must leave: the 15 best, sum first, then time.
  std::vector<resultado> melhores = por_ordem(todos);
  melhores.resize(15);
  std::string esperado;
  for (const resultado &r : melhores) esperado += r.linha + "\n";

  // Every game waits until all are forked, then saves.
  std::vector<int> estados = corre_juntos(JOGOS, [&todos](int i) {
    if (freopen("/dev/null", "w", stderr) == nullptr)
      return 102;  // the notes of results that no longer rank
    ficheiros f;
    int r = guarda(f, todos[6 + i].linha);
    return r >= 0 ? r : r == HS_FORA ? 100 : 101;
  });
  for (int i = 0; i < JOGOS; i++) {
    int r = estados[i];
    ASSERT_NE(r, -1);
    const std::string &linha = todos[6 + i].linha;
    bool fica = esperado.find(linha + "\n") != std::string::npos;
    EXPECT_NE(r, 101) << linha << ": the file refused it";
    if (fica) {
      EXPECT_LT(r, 15) << linha << " is in the table but its game was told it was not stored";
    }
  }
  EXPECT_EQ(le(FICHEIRO_PONTUACOES), esperado);
  EXPECT_TRUE(sem_temporarios());
}

TEST(LinhaHs, SplitsOnlyWellFormedLines) {
  struct Caso {
    const char *linha;
    bool valida;
  };
  const Caso casos[] = {
      {"ABC-2-1-01:23:45\n", true},
      {"A_1-0-4-99:59:99", true},
      {"", false},
      {"\n", false},
      {"ABC-2-1-01:23", false},
      {"ABC-x-1-01:23:45\n", false},
      {"ABC+2-1-01:23:45\n", false},
      {"ABC-2-1-01-23-45\n", false},
      {"A\tC-2-1-01:23:45\n", false},  // an initial that cannot be shown
      {"A C-2-1-01:23:45\n", true},
  };
  for (const Caso &c : casos) {
    campos_hs campos;
    EXPECT_EQ(separa_linha_hs(c.linha, &campos), c.valida) << c.linha;
  }
  campos_hs nada;
  EXPECT_FALSE(separa_linha_hs(std::string("\0BC-2-1-01:23:45\n", 17), &nada)) << "NUL initial";
  campos_hs campos;
  ASSERT_TRUE(separa_linha_hs("ABC-2-1-01:23:45\n", &campos));
  EXPECT_STREQ(campos.iniciais, "ABC");
  EXPECT_EQ(campos.dificuldade, 2);
  EXPECT_EQ(campos.tamanho_mapa, 1);
  EXPECT_STREQ(campos.tempo, "01:23:45");
}

TEST(LinhaHs, TimeText) {
  const struct {
    int ms;
    const char *texto;
  } casos[] = {
      {0, "00:00:00"},
      {83456, "01:23:45"},
      {100000, "01:40:00"},
      {59990, "00:59:99"},
      {5999990, "99:59:99"},
      {6000000, "99:59:99"},
      {7200000, "99:59:99"},
      {5999999, "99:59:99"},
      {INT_MAX, "99:59:99"},
      // A negative count is a clock that overflowed or broke: the worst time.
      {-5, "99:59:99"},
      {-1, "99:59:99"},
      {INT_MIN, "99:59:99"},
  };
  for (const auto &c : casos) {
    char texto[9];
    texto_tempo_hs(c.ms, texto);
    EXPECT_STREQ(texto, c.texto) << c.ms;
  }
}

TEST(LinhaHs, Ranking) {
  auto tabela = [](std::vector<std::string> l) {
    std::vector<linha_hs> t(15);
    for (size_t i = 0; i < l.size(); i++) t[i] = l[i] + "\n";
    return t;
  };
  std::vector<linha_hs> vazia = tabela({});
  std::vector<linha_hs> tres = tabela({"AAA-4-4-05:00:00", "BBB-2-1-01:00:00", "CCC-2-1-02:00:00"});
  struct Caso {
    const char *nome;
    const std::vector<linha_hs> *t;
    int soma;
    const char *tempo;
    int posicao;
  };
  std::vector<linha_hs> cheia(15, "MMM-2-2-00:10:00\n");
  std::vector<linha_hs> torta = tabela({"AAA-2-1-01:00:00", "", "CCC-2-1-02:00:00"});
  torta[1] = "\n";
  std::vector<linha_hs> curta = tabela({"AAA-2-1-01:00:00", "Z", "CCC-0-0-02:00:00"});
  // An empty line first and 14 real results: a slow win still ranks last among
  // them and enters (the empty line is what falls off).
  std::vector<linha_hs> vazia_primeiro = tabela({""});
  vazia_primeiro[0] = "\n";
  for (int i = 1; i < 15; i++)
    vazia_primeiro[i] = "TOP-4-4-00:00:0" + std::to_string(i % 10) + "\n";
  std::vector<linha_hs> so_lixo = tabela({"X", "Y"});
  std::vector<linha_hs> com_nul = tabela({"AAA-2-1-01:00:00"});
  com_nul[0] = std::string("\0AA-4-4-00:00:00\n", 17);
  com_nul[1] = "BBB-2-1-01:00:00\n";
  const Caso casos[] = {
      {"empty table", &vazia, 0, "10:00:00", 0},
      {"larger sum beats any time", &tres, 4, "50:00:00", 1},
      {"same sum, faster", &tres, 3, "00:30:00", 1},
      {"same sum and time goes ahead", &tres, 3, "01:00:00", 1},
      {"between", &tres, 3, "01:30:00", 2},
      {"last with room", &tres, 3, "03:00:00", 3},
      {"smaller sum than all", &tres, 0, "00:00:01", 3},
      {"full table, beats none", &cheia, 4, "00:10:01", -1},
      {"full table, equal", &cheia, 4, "00:10:00", 0},
      // Malformed lines are skipped: the rank counts results only.
      {"empty line ranks below real results", &torta, 3, "09:00:00", 2},
      {"short line ranks below real results", &curta, 0, "09:00:00", 2},
      {"an empty line first moves no result", &vazia_primeiro, 0, "99:59:99", 14},
      {"only malformed lines", &so_lixo, 0, "99:59:99", 0},
      {"a NUL line is no result", &com_nul, 3, "01:00:00", 0},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(posicao_hs(c.t->data(), 15, c.soma, c.tempo), c.posicao) << c.nome;
}

}  // namespace
