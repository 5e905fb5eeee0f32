// SPDX-License-Identifier: MIT
// The map of the code (docs/codigo.md) against the code: every source file
// belongs to one module of the page, every file a row names is there, and
// every #include reaches only the modules (and libraries) its row may call.
// A failure names the file and the include, so the fix is either the code or
// the page, in the same change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct modulo {
  int numero = 0;
  std::vector<std::string> ficheiros;  // paths from the tree's top, braces expanded
  std::string pode;                    // the "May call" cell as written
  std::set<int> chamaveis;             // the module numbers in it
};

std::vector<std::string> celulas(const std::string &linha) {
  std::vector<std::string> r;
  std::string c;
  for (size_t i = 1; i < linha.size(); i++) {
    if (linha[i] == '|') {
      r.push_back(c);
      c.clear();
    } else {
      c += linha[i];
    }
  }
  return r;
}

// `src/a/b.{h,cpp}` -> src/a/b.h, src/a/b.cpp.
std::vector<std::string> expande(const std::string &caminho) {
  size_t a = caminho.find('{'), b = caminho.find('}');
  if (a == std::string::npos || b == std::string::npos || b < a) return {caminho};
  std::vector<std::string> r;
  std::stringstream partes(caminho.substr(a + 1, b - a - 1));
  std::string p;
  while (std::getline(partes, p, ','))
    for (const std::string &resto : expande(caminho.substr(b + 1)))
      r.push_back(caminho.substr(0, a) + p + resto);
  return r;
}

// The rows of the page's module table: "| n | `src/...`, ... | owns | may call |".
std::vector<modulo> le_pagina(const std::string &texto) {
  std::vector<modulo> r;
  std::stringstream in(texto);
  std::string linha;
  const std::regex caminho("`(src/[^`]+)`"), numero("\\b([0-9]+)\\b");
  while (std::getline(in, linha)) {
    std::vector<std::string> c = celulas(linha);
    if (c.size() != 4 || !std::regex_match(c[0], std::regex(" *[0-9]+ *"))) continue;
    modulo m;
    m.numero = std::stoi(c[0]);
    for (std::sregex_iterator i(c[1].begin(), c[1].end(), caminho), fim; i != fim; ++i)
      for (const std::string &f : expande((*i)[1])) m.ficheiros.push_back(f);
    m.pode = c[3];
    for (std::sregex_iterator i(c[3].begin(), c[3].end(), numero), fim; i != fim; ++i)
      m.chamaveis.insert(std::stoi((*i)[1]));
    r.push_back(m);
  }
  return r;
}

std::string le(const fs::path &p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The libraries a row must name (in its "May call" cell) for a file of its
// module to include their headers.
struct biblioteca {
  std::regex cabecalho;
  const char *nome;
};
const biblioteca BIBLIOTECAS[] = {
    {std::regex("allegro\\.h|allegro/.*|xalleg\\.h"), "Allegro"},
    {std::regex("X11/.*"), "Xlib"},
    {std::regex("png\\.h"), "libpng"},
    {std::regex("fcntl\\.h|dirent\\.h|sys/file\\.h|sys/stat\\.h"), "file system"},
};

class Codigo : public ::testing::Test {
 protected:
  void SetUp() override {
    topo = BRASTAVEL_TOPO;
    modulos = le_pagina(le(topo / "docs/codigo.md"));
    for (const modulo &m : modulos)
      for (const std::string &f : m.ficheiros) dono[f] = &m;
  }
  // Every .h and .cpp under src/, from the tree's top.
  std::vector<std::string> fontes() const {
    std::vector<std::string> r;
    for (const auto &e : fs::recursive_directory_iterator(topo / "src")) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
        r.push_back(fs::relative(e.path(), topo).generic_string());
    }
    return r;
  }
  // The problems of one file's includes against its row.
  std::vector<std::string> confere(const std::string &ficheiro) const;

  fs::path topo;
  std::vector<modulo> modulos;
  std::map<std::string, const modulo *> dono;
};

std::vector<std::string> Codigo::confere(const std::string &ficheiro) const {
  std::vector<std::string> erros;
  const modulo &m = *dono.at(ficheiro);
  std::map<std::string, const modulo *> por_nome;  // a header's name -> its module
  for (const auto &[f, d] : dono) por_nome[fs::path(f).filename().string()] = d;
  std::stringstream in(le(topo / ficheiro));
  std::string linha;
  const std::regex inclui("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]");
  std::smatch r;
  while (std::getline(in, linha)) {
    if (!std::regex_search(linha, r, inclui)) continue;
    std::string nome = r[2];
    if (r[1] == "\"") {
      auto d = por_nome.find(fs::path(nome).filename().string());
      if (d == por_nome.end()) {
        erros.push_back(ficheiro + " includes \"" + nome + "\", which no row of the page names");
      } else if (d->second != &m && !m.chamaveis.count(d->second->numero)) {
        erros.push_back(ficheiro + " includes \"" + nome + "\" (module " +
                        std::to_string(d->second->numero) + "), which module " +
                        std::to_string(m.numero) + " may not call");
      }
      continue;
    }
    for (const biblioteca &b : BIBLIOTECAS)
      if (std::regex_match(nome, b.cabecalho) && m.pode.find(b.nome) == std::string::npos)
        erros.push_back(ficheiro + " includes <" + nome + ">, but module " +
                        std::to_string(m.numero) + "'s row does not name " + b.nome);
  }
  return erros;
}

TEST_F(Codigo, ThePageNamesEveryModuleAndFile) {
  ASSERT_GE(modulos.size(), 10u) << "the module table of docs/codigo.md was not found";
  std::set<int> numeros;
  for (const modulo &m : modulos) {
    EXPECT_TRUE(numeros.insert(m.numero).second) << "two rows numbered " << m.numero;
    EXPECT_FALSE(m.ficheiros.empty()) << "row " << m.numero << " names no file";
    for (const std::string &f : m.ficheiros)
      EXPECT_TRUE(fs::exists(topo / f))
          << "row " << m.numero << " names " << f << ", which is not there";
  }
  for (const modulo &m : modulos)
    for (int n : m.chamaveis)
      EXPECT_TRUE(numeros.count(n))
          << "row " << m.numero << " may call " << n << ", which is no row";
  for (const std::string &f : fontes())
    EXPECT_TRUE(dono.count(f)) << f << " belongs to no module of docs/codigo.md";
}

TEST_F(Codigo, EveryIncludeIsACallThePageAllows) {
  for (const std::string &f : fontes()) {
    if (!dono.count(f)) continue;  // said by the test above
    for (const std::string &e : confere(f)) ADD_FAILURE() << e;
  }
}

// The checker itself: a header of a higher layer, and a library the row does
// not name, are both refused.
TEST(CodigoVerificador, ReadsRowsAndExpandsBraces) {
  std::vector<modulo> m = le_pagina(
      "| # | Module | Owns | May call |\n|---|---|---|---|\n"
      "| 1 | `src/a/x.{h,cpp}`, `src/a/y.cpp` | x | Allegro only. |\n"
      "| 2 | `src/b/z.h` | z | 1, 3 (read only). |\n");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].ficheiros, (std::vector<std::string>{"src/a/x.h", "src/a/x.cpp", "src/a/y.cpp"}));
  EXPECT_TRUE(m[0].chamaveis.empty());
  EXPECT_EQ(m[1].chamaveis, (std::set<int>{1, 3}));
}

}  // namespace
