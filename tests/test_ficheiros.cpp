#include "ficheiros.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dir_temporario.h"

namespace {

void escreve(const char *nome, const std::string &conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

std::string le(const char *nome) {
  std::ifstream f(nome, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

const char *const PADRAO =
    "tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\n"
    "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n";

using Parametros = DirTemporario;

TEST_F(Parametros, MissingFileIsCreatedWithTheSevenDefaultLines) {
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(le("options.cfg"), PADRAO);
  EXPECT_EQ(f.ler_n_colunas(), 10);
  EXPECT_EQ(f.ler_n_bombas(), 15);
}

struct CasoLeitura {
  const char *conteudo;
  int colunas, linhas, bombas, tamanho;
};

TEST_F(Parametros, ReadsKeysExactlyWithStrtolBaseZero) {
  const CasoLeitura casos[] = {
      {"", 10, 10, 15, 240},                                // empty: defaults
      {"n_colunas=0x10\n", 16, 10, 15, 240},                // hexadecimal
      {"n_colunas=010\n", 8, 10, 15, 240},                  // octal
      {"n_colunas=08\n", 0, 10, 15, 240},                   // octal stops at 8
      {"n_colunas = 12\n", 10, 10, 15, 240},                // key "n_colunas " matches nothing
      {"N_COLUNAS=12\n", 10, 10, 15, 240},                  // case matters
      {"n_linhas=3\nn_linhas=7\n", 10, 7, 15, 240},          // last one wins
      {"n_bombas=-3\n", 10, 10, -3, 240},                   // any integer
      {"tamanho=300\ntamanho=\n", 10, 10, 15, 300},          // key with no value: no change
      {"==n_linhas=6\r\n", 10, 6, 15, 240},                 // leading '=' skipped, CR ignored
      {"n_linhas=abc\n", 10, 0, 15, 240},                   // no digits: 0
      {"n_linhas=  +9x\n", 10, 9, 15, 240},                 // spaces, sign, trailing junk
      {"junk\nn_bombas\nfoo=1\nn_bombas=20", 10, 10, 20, 240},  // noise, no final newline
      {"tamanho_bloco=30\ntamanho=200\n", 10, 10, 15, 200},  // "tamanho" is not a prefix match
  };
  for (const CasoLeitura &c : casos) {
    SCOPED_TRACE(c.conteudo);
    escreve("options.cfg", c.conteudo);
    ficheiros f;
    f.le_parametros();
    EXPECT_EQ(f.ler_n_colunas(), c.colunas);
    EXPECT_EQ(f.ler_n_linhas(), c.linhas);
    EXPECT_EQ(f.ler_n_bombas(), c.bombas);
    EXPECT_EQ(f.ler_tamanho(), c.tamanho);
    EXPECT_EQ(le("options.cfg"), c.conteudo) << "reading never rewrites the file";
  }
}

TEST_F(Parametros, LongLineIsReadAsSeveralLines) {
  // 999 characters fill one read; the rest of the line is read as a line of its own.
  escreve("options.cfg", std::string(999, 'x') + "n_linhas=5\n");
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_n_linhas(), 5);
}

TEST_F(Parametros, WriteBringsBackTheStandardOrder) {
  escreve("options.cfg", "extra=1\ntamanho_moldura=7\nn_colunas=12\n");
  ficheiros f;
  f.le_parametros();
  f.altera_n_bombas(30);
  f.grava_parametros();
  EXPECT_EQ(le("options.cfg"),
            "tamanho=240\nn_colunas=12\nn_linhas=10\nn_bombas=30\n"
            "n_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=7\n");
}

// Running as root, a read-only directory does not stop writes, so the failure is
// made by a name the temporary file cannot be created beside: a path whose
// directory does not exist, and a target that is a directory.
TEST_F(Parametros, FailedReplacementLeavesTheOldFileIntact) {
  escreve("velho", "antigo\n");
  EXPECT_FALSE(substitui_ficheiro("nao_existe/velho", "novo\n"));
  mkdir("pasta", 0755);
  EXPECT_FALSE(substitui_ficheiro("pasta", "novo\n"));
  struct stat st;
  ASSERT_EQ(stat("pasta", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_TRUE(substitui_ficheiro("velho", "novo\n"));
  EXPECT_EQ(le("velho"), "novo\n");
}

TEST_F(Parametros, SettingsNotWritableKeepsTheOldFile) {
  // options.cfg as a directory cannot be replaced: nothing must be lost or left behind.
  mkdir("options.cfg", 0755);
  ficheiros f;
  f.grava_parametros();
  struct stat st;
  ASSERT_EQ(stat("options.cfg", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  int n = 0;
  for (auto &e : std::filesystem::directory_iterator(".")) n += e.is_regular_file();
  EXPECT_EQ(n, 0) << "no temporary file is left behind";
}

TEST_F(Parametros, WriteKilledPartWayLeavesOldFile) {
  // A writer killed mid-way leaves at most a stray temporary file, never a short
  // options.cfg: the rename is the only step that touches the real name.
  escreve("options.cfg", "n_colunas=13\n");
  pid_t filho = fork();
  if (filho == 0) {
    // A tiny file-size limit makes write() fail part-way (SIGXFSZ ignored).
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit r = {40, 40};
    setrlimit(RLIMIT_FSIZE, &r);
    ficheiros f;
    f.grava_parametros();
    _exit(0);
  }
  int estado;
  waitpid(filho, &estado, 0);
  EXPECT_EQ(le("options.cfg"), "n_colunas=13\n");
}

std::vector<std::string> linhas(const std::string &texto) {
  std::vector<std::string> v;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string tabela_cheia() {
  std::string t;
  for (int i = 0; i < 15; i++) t += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "-1-1-00:00:00\n";
  return t;
}

using Pontuacoes = DirTemporario;

TEST_F(Pontuacoes, InsertionCases) {
  struct Caso {
    const char *nome;
    std::string antes;
    int posicao;
    std::vector<std::string> depois;  // expected first lines, then the count
    size_t total;
  };
  std::string cheia = tabela_cheia();
  const Caso casos[] = {
      {"empty file, at 0", "", 0, {"ABC-2-1-01:23:45"}, 1},
      {"full table, at 0", cheia, 0, {"ABC-2-1-01:23:45", "L00-1-1-00:00:00"}, 15},
      {"append after last", "X-1\nY-2\n", 2, {"X-1", "Y-2", "ABC-2-1-01:23:45"}, 3},
      {"beyond the filled entries appends", "X-1\n", 9, {"X-1", "ABC-2-1-01:23:45"}, 2},
      {"empty line keeps its place", "A\n\nB\n", 3, {"A", "", "B", "ABC-2-1-01:23:45"}, 4},
      {"empty line pushed down", "A\n\nB\n", 1, {"A", "ABC-2-1-01:23:45", "", "B"}, 4},
      {"past 15 lines dropped at the rewrite", cheia + "EXTRA\n", 14, {"L00-1-1-00:00:00"}, 15},
      {"negative position stores nothing", "X\n", -1, {"X"}, 1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    escreve("highscores.dta", c.antes);
    ficheiros f;
    f.adicionar_hs("ABC", 2, 1, "01:23:45", c.posicao);
    std::vector<std::string> v = linhas(le("highscores.dta"));
    ASSERT_EQ(v.size(), c.total);
    for (size_t i = 0; i < c.depois.size(); i++) EXPECT_EQ(v[i], c.depois[i]) << i;
  }
}

TEST_F(Pontuacoes, FullTableAt14ReplacesOnlyTheLast) {
  std::string cheia = tabela_cheia();
  escreve("highscores.dta", cheia);
  ficheiros f;
  f.adicionar_hs("ZZZ", 0, 0, "09:09:09", 14);
  std::vector<std::string> antes = linhas(cheia), depois = linhas(le("highscores.dta"));
  ASSERT_EQ(depois.size(), 15u);
  for (int i = 0; i < 14; i++) EXPECT_EQ(depois[i], antes[i]);
  EXPECT_EQ(depois[14], "ZZZ-0-0-09:09:09");
}

TEST_F(Pontuacoes, PositionFifteenOrMoreStoresNothing) {
  std::string cheia = tabela_cheia();
  escreve("highscores.dta", cheia);
  ficheiros f;
  f.adicionar_hs("ZZZ", 0, 0, "09:09:09", 15);
  EXPECT_EQ(le("highscores.dta"), cheia);
}

TEST_F(Pontuacoes, TableIsKeptUntilAnInsertion) {
  escreve("highscores.dta", "AAA-1-1-00:10:00\n");
  ficheiros f;
  EXPECT_EQ(f.high_scores()[0], "AAA-1-1-00:10:00\n");
  escreve("highscores.dta", "BBB-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores()[0], "AAA-1-1-00:10:00\n") << "second call does not read again";
  f.adicionar_hs("CCC", 1, 1, "00:05:00", 0);
  linha_hs *t = f.high_scores();
  EXPECT_EQ(t[0], "CCC-1-1-00:05:00\n");
  EXPECT_EQ(t[1], "AAA-1-1-00:10:00\n") << "the insertion used the kept table";
  EXPECT_TRUE(t[2].empty());
}

TEST_F(Pontuacoes, MissingFileIsAnEmptyTableTriedAgainLater) {
  ficheiros f;
  for (int i = 0; i < 15; i++) EXPECT_TRUE(f.high_scores()[i].empty());
  escreve("highscores.dta", "AAA-1-1-00:10:00\n");
  EXPECT_EQ(f.high_scores()[0], "AAA-1-1-00:10:00\n");
}

TEST_F(Pontuacoes, UnwritableFileKeepsTheOldOne) {
  mkdir("highscores.dta", 0755);
  ficheiros f;
  f.adicionar_hs("ABC", 2, 1, "01:23:45", 0);
  struct stat st;
  ASSERT_EQ(stat("highscores.dta", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(LinhaHs, SplitsOnlyWellFormedLines) {
  struct Caso {
    const char *linha;
    bool valida;
  };
  const Caso casos[] = {
      {"ABC-2-1-01:23:45\n", true}, {"A_1-0-4-99:59:99", true}, {"", false},
      {"\n", false},                {"ABC-2-1-01:23", false},   {"ABC-x-1-01:23:45\n", false},
      {"ABC+2-1-01:23:45\n", false}, {"ABC-2-1-01-23-45\n", false},
  };
  for (const Caso &c : casos) {
    campos_hs campos;
    EXPECT_EQ(separa_linha_hs(c.linha, &campos), c.valida) << c.linha;
  }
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
      {0, "00:00:00"},          {83456, "01:23:45"},       {100000, "01:40:00"},
      {59990, "00:59:99"},      {5999990, "99:59:99"},     {6000000, "99:59:99"},
      {7200000, "99:59:99"},    {-5, "00:00:00"},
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
      {"empty line ranks below real results", &torta, 3, "09:00:00", 1},
      {"short line ranks below real results", &curta, 0, "09:00:00", 1},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(posicao_hs(c.t->data(), 15, c.soma, c.tempo), c.posicao) << c.nome;
}

}  // namespace
