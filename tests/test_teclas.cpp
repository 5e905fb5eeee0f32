// SPDX-License-Identifier: MIT
// The key table is the one word on the keys: `--help` prints its list from
// it, and the manual page's CONTROLS and the README's table of input name
// the same keys, no more and no fewer. Reads the sources' own texts.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "teclas.h"
#include "vorel7.h"

namespace {

std::string le_ficheiro(const std::string &relativo) {
  std::ifstream f(std::string(BRASTAVEL_FONTE) + "/" + relativo);
  EXPECT_TRUE(f.good()) << relativo;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> linhas(const std::string &texto) {
  std::vector<std::string> r;
  std::stringstream s(texto);
  for (std::string l; std::getline(s, l);) r.push_back(l);
  return r;
}

std::string apara(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The keys an entry of the documents names, from its label: "Esc or Space"
// names two, "Middle button or Ctrl (held)" names Ctrl; the mouse's parts
// (a click, a button) and remarks in brackets are not keys.
std::set<std::string> teclas_do_rotulo(std::string rotulo) {
  for (size_t p; (p = rotulo.find('(')) != std::string::npos;)
    rotulo.erase(p, rotulo.find(')', p) - p + 1);
  std::set<std::string> r;
  for (size_t inicio = 0;;) {
    size_t ou = rotulo.find(" or ", inicio);
    std::string parte = apara(rotulo.substr(inicio, ou - inicio));
    if (!parte.empty() && parte.find("click") == std::string::npos &&
        parte.find("button") == std::string::npos)
      r.insert(parte);
    if (ou == std::string::npos) return r;
    inicio = ou + 4;
  }
}

// The text a man macro line sets: `.B a b` in words, `.BR "a" " or " b` its
// arguments run together, quotes taken off.
std::string texto_roff(const std::string &linha) {
  size_t espaco = linha.find(' ');
  std::string macro = linha.substr(0, espaco), resto = linha.substr(espaco + 1);
  std::vector<std::string> args;
  for (size_t i = 0; i < resto.size();) {
    if (resto[i] == ' ') {
      i++;
    } else if (resto[i] == '"') {
      size_t fim = resto.find('"', i + 1);
      args.push_back(resto.substr(i + 1, fim - i - 1));
      i = fim + 1;
    } else {
      size_t fim = resto.find(' ', i);
      args.push_back(resto.substr(i, fim - i));
      i = fim == std::string::npos ? resto.size() : fim;
    }
  }
  std::string juntas = macro == ".B" || macro == ".I" ? " " : "";
  std::string r;
  for (size_t i = 0; i < args.size(); i++) r += (i > 0 ? juntas : "") + args[i];
  return r;
}

// The keys of the manual's CONTROLS: the tag line after each .TP.
std::set<std::string> teclas_do_manual() {
  std::vector<std::string> l = linhas(le_ficheiro("data/brastavel.6"));
  std::set<std::string> r;
  bool em_controlos = false;
  for (size_t i = 0; i < l.size(); i++) {
    if (l[i].rfind(".SH", 0) == 0) em_controlos = l[i] == ".SH CONTROLS";
    if (!em_controlos || l[i] != ".TP" || i + 1 >= l.size()) continue;
    for (const std::string &t : teclas_do_rotulo(texto_roff(l[i + 1]))) r.insert(t);
  }
  return r;
}

// The keys of the README's table of input (under "How to play").
std::set<std::string> teclas_do_readme() {
  std::vector<std::string> l = linhas(le_ficheiro("README.md"));
  std::set<std::string> r;
  bool na_tabela = false;
  for (const std::string &linha : l) {
    if (linha.rfind("| Input | Action |", 0) == 0) na_tabela = true;
    if (!na_tabela) continue;
    if (linha.empty() || linha[0] != '|') break;
    std::string rotulo = linha.substr(1, linha.find('|', 1) - 1);
    if (rotulo.find("---") != std::string::npos || apara(rotulo) == "Input") continue;
    for (const std::string &t : teclas_do_rotulo(rotulo)) r.insert(t);
  }
  return r;
}

// The table's names, and each name's help, in the table's order.
std::vector<std::pair<std::string, std::string>> nomes_da_tabela() {
  std::vector<std::pair<std::string, std::string>> r;
  for (int i = 0; i < N_TECLAS_JOGO; i++)
    if (r.empty() || r.back().first != TECLAS_JOGO[i].nome)
      r.push_back({TECLAS_JOGO[i].nome, TECLAS_JOGO[i].ajuda});
  return r;
}

std::set<std::string> conjunto_da_tabela() {
  std::set<std::string> r;
  for (const auto &n : nomes_da_tabela()) r.insert(n.first);
  return r;
}

std::string ajuda() {
  char *texto = nullptr;
  size_t tamanho = 0;
  FILE *f = open_memstream(&texto, &tamanho);
  char nome[] = "brastavel", opcao[] = "--help";
  char *argv[] = {nome, opcao, nullptr};
  EXPECT_EQ(responde_linha_comandos(2, argv, f, stderr), 0);
  fclose(f);
  std::string r(texto, tamanho);
  free(texto);
  return r;
}

TEST(Teclas, EveryNameHasOneRunOfRowsSayingOneThing) {
  std::set<std::string> vistos;
  std::set<int> codigos;
  for (int i = 0; i < N_TECLAS_JOGO; i++) {
    const tecla_jogo &t = TECLAS_JOGO[i];
    SCOPED_TRACE(t.nome);
    EXPECT_TRUE(codigos.insert(t.codigo).second) << "a scan code with two acts";
    bool segue = i > 0 && strcmp(TECLAS_JOGO[i - 1].nome, t.nome) == 0;
    if (segue) {
      EXPECT_STREQ(TECLAS_JOGO[i - 1].ajuda, t.ajuda);
    } else {
      EXPECT_TRUE(vistos.insert(t.nome).second) << "a name's rows are not together";
    }
    EXPECT_EQ(accao_da_tecla(t.codigo), t.accao);
  }
  for (int a = ACCAO_ESQUERDA; a <= ACCAO_SAIR; a++) {
    bool tem = false;
    for (int i = 0; i < N_TECLAS_JOGO; i++) tem = tem || TECLAS_JOGO[i].accao == a;
    EXPECT_TRUE(tem) << "no key for act " << a;
  }
}

// The help's "Keys:" list, line for line, is the table's names with their help.
TEST(Teclas, TheHelpListsTheTablesKeys) {
  std::vector<std::string> l = linhas(ajuda());
  size_t i = 0;
  while (i < l.size() && l[i] != "Keys:") i++;
  ASSERT_LT(i, l.size()) << "no Keys: list in --help";
  std::vector<std::pair<std::string, std::string>> lista;
  for (i++; i < l.size() && !l[i].empty(); i++) {
    size_t vao = l[i].find("  ", 2);
    ASSERT_NE(vao, std::string::npos) << l[i];
    lista.push_back({apara(l[i].substr(0, vao)), apara(l[i].substr(vao))});
  }
  EXPECT_EQ(lista, nomes_da_tabela());
}

// The replay screen's keys: their own list in the help, after the game's,
// each name once with its help, and each key found by its code.
TEST(Teclas, TheHelpListsTheReplayScreensKeys) {
  std::vector<std::string> l = linhas(ajuda());
  size_t i = 0;
  while (i < l.size() && l[i].rfind("Keys while watching a replay", 0) != 0) i++;
  ASSERT_LT(i, l.size()) << "no replay keys in --help";
  std::vector<std::pair<std::string, std::string>> lista, tabela;
  for (i++; i < l.size() && !l[i].empty(); i++) {
    size_t vao = l[i].find("  ", 2);
    ASSERT_NE(vao, std::string::npos) << l[i];
    lista.push_back({apara(l[i].substr(0, vao)), apara(l[i].substr(vao))});
  }
  for (int k = 0; k < N_TECLAS_REPETICAO; k++) {
    const tecla_jogo &t = TECLAS_REPETICAO[k];
    EXPECT_EQ(accao_da_tecla_repeticao(t.codigo), t.accao) << t.nome;
    if (tabela.empty() || tabela.back().first != t.nome) tabela.push_back({t.nome, t.ajuda});
  }
  EXPECT_EQ(lista, tabela);
}

TEST(Teclas, TheManualNamesTheTablesKeys) { EXPECT_EQ(teclas_do_manual(), conjunto_da_tabela()); }

TEST(Teclas, TheReadmeNamesTheTablesKeys) { EXPECT_EQ(teclas_do_readme(), conjunto_da_tabela()); }

}  // namespace
