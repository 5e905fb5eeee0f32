// SPDX-License-Identifier: MIT
#include "idioma.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <sstream>

// Given by the build from po/LINGUAS: the languages with a catalogue.
#ifndef BRASTAVEL_LINGUAS
#define BRASTAVEL_LINGUAS ""
#endif

namespace idioma {

namespace {

// ---- the .mo file ----

const uint32_t MAGICO = 0x950412de;
const size_t CABECALHO = 28;  // magic, revision, count, two tables, hash size and place

struct leitor_mo {
  const std::string &b;
  bool inverso;  // written in the other byte order

  uint32_t u32(size_t onde) const {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(b.data()) + onde;
    uint32_t v =
        inverso
            ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]))
            : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]));
    return v;
  }

  // String `i` of the table at `tabela`: its bytes, the closing NUL inside the
  // file. False when any of it lies outside.
  bool texto(uint32_t tabela, uint32_t i, std::string_view &t) const {
    uint64_t entrada = uint64_t(tabela) + uint64_t(i) * 8;
    if (entrada + 8 > b.size()) return false;
    uint64_t comprimento = u32(entrada), inicio = u32(entrada + 4);
    if (inicio + comprimento >= b.size() || b[inicio + comprimento] != '\0') return false;
    t = std::string_view(b.data() + inicio, comprimento);
    return true;
  }
};

// The first of the NUL-separated parts (a plural entry's singular, or its
// first form).
std::string_view primeira_parte(std::string_view t) { return t.substr(0, t.find('\0')); }

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  return true;
}

// The header's charset, when it names one other than UTF-8.
bool charset_aceite(std::string_view cabecalho) {
  const std::string_view chave = "charset=";
  size_t i = cabecalho.find(chave);
  if (i == std::string_view::npos) return true;
  std::string_view resto = cabecalho.substr(i + chave.size());
  std::string_view nome = resto.substr(0, resto.find_first_of(" ;\n"));
  return igual_sem_caixa(nome, "UTF-8") || igual_sem_caixa(nome, "utf8");
}

bool sem_controlos(std::string_view t) {
  for (char c : t)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f) return false;
  return true;
}

// ---- printf conversions ----

// Whether `c` is one of the characters of `conjunto` (never its closing NUL).
bool um_de(const char *conjunto, char c) { return c != '\0' && strchr(conjunto, c) != nullptr; }

// The argument each conversion takes, by its position (1 first): its length
// modifier and kind ("i" int, "li" long, "f" double, "s" string, ...). False
// for a conversion that cannot be told, one that writes (%n), or positions
// mixed with plain ones.
bool argumentos(std::string_view f, std::map<int, std::string> &args) {
  int seguinte = 1;
  int com_posicao = -1;  // unknown yet: 1 all take "n$", 0 none does
  auto posicao = [&](size_t &i, int &pos) {
    size_t j = i;
    int n = 0;
    while (j < f.size() && f[j] >= '0' && f[j] <= '9' && n < 1000) n = n * 10 + (f[j++] - '0');
    if (j > i && j < f.size() && f[j] == '$' && n > 0) {
      pos = n;
      i = j + 1;
      return true;
    }
    return false;
  };
  // One argument taken at `pos` (given, or the next one in order).
  auto toma = [&](int pos, const std::string &tipo) {
    int com = pos > 0 ? 1 : 0;
    if (com_posicao >= 0 && com_posicao != com) return false;
    com_posicao = com;
    if (pos == 0) pos = seguinte++;
    auto [e, novo] = args.emplace(pos, tipo);
    return novo || e->second == tipo;
  };
  for (size_t i = 0; i < f.size(); i++) {
    if (f[i] != '%') continue;
    if (++i >= f.size()) return false;
    if (f[i] == '%') continue;
    int pos = 0;
    posicao(i, pos);
    while (i < f.size() && um_de("-+ #0'I", f[i])) i++;
    for (int parte = 0; parte < 2; parte++) {  // the width, then the precision
      if (parte == 1) {
        if (i >= f.size() || f[i] != '.') break;
        i++;
      }
      if (i < f.size() && f[i] == '*') {
        i++;
        int p = 0;
        posicao(i, p);
        if (!toma(p, "i")) return false;
      }
      while (i < f.size() && f[i] >= '0' && f[i] <= '9') i++;
    }
    std::string tipo;
    while (i < f.size() && um_de("hlLqjzt", f[i]) && tipo.size() < 2) tipo += f[i++];
    if (i >= f.size()) return false;
    char c = f[i];
    if (um_de("diouxXc", c))
      tipo += 'i';
    else if (um_de("eEfFgGaA", c))
      tipo += 'f';
    else if (c == 's' || c == 'p')
      tipo += c;
    else
      return false;  // %n, or no conversion printf knows
    if (!toma(pos, tipo)) return false;
  }
  return true;
}

// ---- the language in force ----

struct estado {
  std::string atual = INGLES;
  std::map<std::string, catalogo> carregados;
  const catalogo *em_uso = nullptr;
};

estado &o_estado() {
  static estado e;
  return e;
}

bool tem_texto(const char *s) { return s != nullptr && s[0] != '\0'; }

}  // namespace

bool catalogo::le(std::string bytes, std::string &motivo) {
  mensagens.clear();
  n_recusadas = 0;
  dados = std::make_shared<const std::string>(std::move(bytes));
  const std::string &b = *dados;
  auto recusa = [&](const char *porque) {
    mensagens.clear();
    n_recusadas = 0;
    motivo = porque;
    return false;
  };
  if (b.size() > MAX_BYTES_CATALOGO) return recusa("the catalogue is too large");
  if (b.size() < CABECALHO) return recusa("too short for a catalogue");
  leitor_mo l{b, false};
  if (l.u32(0) != MAGICO) {
    l.inverso = true;
    if (l.u32(0) != MAGICO) return recusa("not a catalogue (wrong magic number)");
  }
  if ((l.u32(4) >> 16) > 1) return recusa("a catalogue revision this game cannot read");
  uint32_t n = l.u32(8), originais = l.u32(12), traducoes = l.u32(16);
  if (uint64_t(n) * 8 > b.size()) return recusa("more strings than the file holds");
  for (uint32_t i = 0; i < n; i++) {
    std::string_view id, tr;
    if (!l.texto(originais, i, id) || !l.texto(traducoes, i, tr))
      return recusa("a string lies outside the file");
    if (id.empty()) {
      if (!charset_aceite(tr)) return recusa("the catalogue is not in UTF-8");
      continue;
    }
    std::string_view chave = primeira_parte(id), texto = primeira_parte(tr);
    if (texto.empty() || chave.find('\x04') != std::string_view::npos) continue;
    if (!utf8_valido(texto) || !sem_controlos(texto) || !formatos_compativeis(chave, texto)) {
      n_recusadas++;
      continue;
    }
    mensagens.emplace(chave, texto.data());
  }
  return true;
}

const char *catalogo::procura(std::string_view msgid) const {
  auto i = mensagens.find(msgid);
  return i == mensagens.end() ? nullptr : i->second;
}

bool formatos_compativeis(std::string_view original, std::string_view traducao) {
  std::map<int, std::string> a, b;
  if (!argumentos(original, a) || !argumentos(traducao, b)) return false;
  // By position, every argument from the first to the last is taken.
  if (!a.empty() && a.rbegin()->first != static_cast<int>(a.size())) return false;
  return a == b;
}

bool utf8_valido(std::string_view t) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(t.data());
  size_t n = t.size();
  for (size_t i = 0; i < n;) {
    unsigned c = p[i];
    if (c < 0x80) {
      i++;
      continue;
    }
    // How many continuation bytes the lead byte `c` announces (0: none can).
    size_t seguem = c >= 0xc2 && c <= 0xdf   ? 1
                    : c >= 0xe0 && c <= 0xef ? 2
                    : c >= 0xf0 && c <= 0xf4 ? 3
                                             : 0;
    if (seguem == 0 || seguem >= n - i) return false;
    uint32_t v = c & (0x3f >> seguem);
    for (size_t k = 1; k <= seguem; k++) {
      if ((p[i + k] & 0xc0) != 0x80) return false;
      v = v << 6 | (p[i + k] & 0x3f);
    }
    const uint32_t minimo[] = {0, 0x80, 0x800, 0x10000};
    if (v < minimo[seguem] || v > 0x10ffff || (v >= 0xd800 && v <= 0xdfff)) return false;
    i += seguem + 1;
  }
  return true;
}

const std::vector<std::string> &linguas() {
  static const std::vector<std::string> l = [] {
    std::vector<std::string> r{INGLES};
    std::istringstream lista(BRASTAVEL_LINGUAS);
    std::string codigo;
    while (lista >> codigo)
      if (codigo != INGLES) r.push_back(codigo);
    return r;
  }();
  return l;
}

std::string reduz(const char *nome, const std::vector<std::string> &linguas) {
  if (!tem_texto(nome)) return "";
  std::string codigo;
  for (const char *c = nome; *c != '\0' && strchr("_.@", *c) == nullptr; c++)
    codigo += minuscula(*c);
  for (const std::string &l : linguas)
    if (l == codigo) return l;
  return "";
}

std::string escolhe(const std::string &idioma_definido, const ambiente &a,
                    const std::vector<std::string> &linguas) {
  std::string definido = reduz(idioma_definido.c_str(), linguas);
  if (!definido.empty()) return definido;
  if (tem_texto(a.language)) {
    std::istringstream lista(a.language);
    std::string entrada;
    while (std::getline(lista, entrada, ':')) {
      std::string l = reduz(entrada.c_str(), linguas);
      if (!l.empty()) return l;
    }
    return INGLES;
  }
  for (const char *v : {a.lc_all, a.lc_messages, a.lang}) {
    if (!tem_texto(v)) continue;
    std::string l = reduz(v, linguas);
    return l.empty() ? INGLES : l;
  }
  return INGLES;
}

ambiente ambiente_atual() {
  return {getenv("LANGUAGE"), getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG")};
}

const std::string &atual() { return o_estado().atual; }

void usa(const std::string &lingua, catalogo c) {
  estado &e = o_estado();
  e.atual = lingua;
  e.em_uso = nullptr;
  if (lingua == INGLES) return;
  auto i = e.carregados.find(lingua);
  if (i == e.carregados.end() && c.tamanho() == 0) {
    e.atual = INGLES;
    return;
  }
  if (i == e.carregados.end()) i = e.carregados.emplace(lingua, std::move(c)).first;
  e.em_uso = &i->second;
}

bool carregado(const std::string &lingua) { return o_estado().carregados.count(lingua) > 0; }

const char *traduz(const char *msgid) {
  const catalogo *c = o_estado().em_uso;
  if (c == nullptr || msgid == nullptr || msgid[0] == '\0') return msgid;
  const char *t = c->procura(msgid);
  return t != nullptr ? t : msgid;
}

std::string formata(const char *formato, ...) {
  va_list a, b;
  va_start(a, formato);
  va_copy(b, a);
  int n = vsnprintf(nullptr, 0, formato, a);
  va_end(a);
  std::string r(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) vsnprintf(r.data(), r.size() + 1, formato, b);
  va_end(b);
  return r;
}

}  // namespace idioma
