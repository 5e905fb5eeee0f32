// SPDX-License-Identifier: MIT
#include "pendentes.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "notas.h"
#include "substituicao.h"

namespace {

// Separates the shared file's name from the pid, the time and the encoded change; `examina`
// matches only names that start with the base name followed by it.
const char MARCA[] = ".pendente-";

bool literal(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         strchr("_:,+=-", c) != nullptr;
}

// A byte passes through only when `literal` takes it and it is not NUL (strchr finds the
// terminator for 0, so `literal` alone would let NUL through); any other byte becomes % plus two
// uppercase hex digits, so a space (0x20) gives "%20".
std::string codifica(const std::string &t) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : t) {
    if (literal(c) && c != '\0') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += HEX[c >> 4];
      r += HEX[c & 15];
    }
  }
  return r;
}

// Uppercase only, as `codifica` writes it: "%2a" gives -1 here, and the name is refused.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The change a name holds; false for what `codifica` never writes.
bool descodifica(const std::string &t, std::string &r) {
  r.clear();
  for (size_t i = 0; i < t.size(); i++) {
    if (t[i] != '%') {
      if (!literal(static_cast<unsigned char>(t[i]))) return false;
      r += t[i];
      continue;
    }
    // Both digits must be inside the string, so a name ending in "%2" fails instead of reading
    // past its end.
    int a = i + 2 < t.size() ? hex(t[i + 1]) : -1, b = a >= 0 ? hex(t[i + 2]) : -1;
    if (b < 0) return false;
    r += static_cast<char>(a * 16 + b);
    i += 2;
  }
  // Keeps the same limits as `guarda_pendente`, so a name that decodes to something the game would
  // never have kept is refused.
  return !r.empty() && r.size() <= MAX_MUDANCA && r.find('\n') == std::string::npos;
}

// Digits from `i` on, as a number (of nanoseconds at most); false for none
// or too many.
bool numero(const std::string &t, size_t &i, long long &v) {
  size_t inicio = i;
  unsigned long long u = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - inicio < 19) u = u * 10 + (t[i++] - '0');
  v = static_cast<long long>(u);
  return i > inicio && u <= 9000000000000000000ULL && (i == t.size() || t[i] < '0' || t[i] > '9');
}

long long agora_ns() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// For example, "highscores.dta", pid 42, 5 ns and the change "a b" give
// "highscores.dta.pendente-42-5-a%20b".
std::string nome_pendente(const std::string &ficheiro, long long pid, long long ns,
                          const std::string &mudanca) {
  return ficheiro + MARCA + std::to_string(pid) + "-" + std::to_string(ns) + "-" +
         codifica(mudanca);
}

void poe_de_parte(const std::string &caminho, const char *porque) {
  std::string destino, erro;
  // The note is given only when the rename succeeds; otherwise the file stays where it is and is
  // met again on the next scan.
  if (poe_ficheiro_de_parte(caminho, ".damaged", destino, erro))
    notas::diz(notas::PERDA, "A KEPT CHANGE IS DAMAGED:", "SET ASIDE",
               "%s cannot be read (%s); set aside as %s", caminho.c_str(), porque, destino.c_str());
}

// `ns` is the sort key: the nanoseconds from the name, or an earlier version's seconds scaled up
// to nanoseconds.
struct achado {
  long long ns;
  pendente p;
};

// One name of the folder: a waiting change of `base` into `achados` (an
// earlier version's renamed first; one that cannot be read set aside).
void examina(const std::string &pasta, const std::string &base, const std::string &nome,
             const std::string &ficheiro, std::vector<achado> &achados) {
  std::string prefixo = base + MARCA;
  if (nome.compare(0, prefixo.size(), prefixo) != 0) return;
  std::string resto = nome.substr(prefixo.size());
  // Neither the numbers nor `codifica`'s output ever contain '.', so a ".tmp-" or ".damaged"
  // suffix marks a name that is not a waiting change.
  if (resto.find('.') != std::string::npos) return;  // a temporary file, one set aside
  std::string caminho = pasta + nome, mudanca;
  size_t i = 0;
  long long pid, t;
  if (!numero(resto, i, pid) || i >= resto.size() || resto[i++] != '-' || !numero(resto, i, t))
    return poe_de_parte(caminho, "not a name the game gives");
  if (i < resto.size()) {
    if (resto[i] != '-' || !descodifica(resto.substr(i + 1), mudanca))
      return poe_de_parte(caminho, "not a change the game keeps");
    achados.push_back({t, {caminho, mudanca}});
    return;
  }
  // An earlier version's: the change inside, the time in seconds.
  std::string texto, motivo;
  bool existe;
  // One byte above the limit leaves room for the trailing newline that is stripped below.
  if (!le_ficheiro_pequeno(caminho, MAX_MUDANCA + 1, texto, existe, motivo)) {
    if (existe) poe_de_parte(caminho, motivo.c_str());
    return;
  }
  if (!texto.empty() && texto.back() == '\n') texto.pop_back();
  if (texto.empty() || texto.find('\n') != std::string::npos)
    return poe_de_parte(caminho, "not a change the game keeps");
  pendente p{nome_pendente(ficheiro, pid, t * 1000000000LL, texto), texto};
  std::string erro;
  // If the rename fails, the change is left out of this scan and is picked up again by a later
  // one.
  if (renomeia_ficheiro(caminho, p.caminho, erro)) achados.push_back({t * 1000000000LL, p});
}

}  // namespace

bool guarda_pendente(const std::string &ficheiro, const std::string &mudanca,
                     const std::string &levado, pendente &p, std::string &motivo) {
  if (mudanca.empty() || mudanca.size() > MAX_MUDANCA || mudanca.find('\n') != std::string::npos) {
    motivo = "not a change that can be kept";
    return false;
  }
  p = {nome_pendente(ficheiro, getpid(), agora_ns(), mudanca), mudanca};
  // If `levado` vanished in the meantime, a new file is written instead; if it is still there, its
  // rename failed, and nothing is kept twice.
  if (!levado.empty() && ha_ficheiro(levado)) {
    if (renomeia_ficheiro(levado, p.caminho, motivo)) return true;
    if (ha_ficheiro(levado)) return false;  // it is there and could not be taken
  }
  // In this form the change is read from the name; the body is only the file's contents until
  // `faz_pendente` overwrites it.
  return substitui_ficheiro(p.caminho, mudanca + "\n", &motivo);
}

std::vector<pendente> pendentes_de(const std::string &ficheiro) {
  size_t barra = ficheiro.rfind('/');
  std::string pasta = barra == std::string::npos ? "" : ficheiro.substr(0, barra + 1);
  std::string base = barra == std::string::npos ? ficheiro : ficheiro.substr(barra + 1);
  std::vector<std::string> nomes;
  // A folder that cannot be opened yields an empty list.
  if (DIR *d = opendir(pasta.empty() ? "." : pasta.c_str())) {
    while (dirent *e = readdir(d)) nomes.push_back(e->d_name);
    closedir(d);
  }
  std::vector<achado> achados;
  for (const std::string &nome : nomes) examina(pasta, base, nome, ficheiro, achados);
  std::sort(achados.begin(), achados.end(), [](const achado &a, const achado &b) {
    // Equal times are ordered by path, so every game makes changes in the same order.
    return a.ns != b.ns ? a.ns < b.ns : a.p.caminho < b.p.caminho;
  });
  std::vector<pendente> v;
  for (const achado &a : achados) v.push_back(a.p);
  return v;
}

// `ha_ficheiro` also answers true on errors other than ENOENT, so an uncertain check counts as
// still waiting.
bool ainda_pendente(const pendente &p) { return ha_ficheiro(p.caminho); }

bool faz_pendente(const std::string &ficheiro, const std::string &conteudo, const pendente &p,
                  std::string &motivo) {
  return substitui_consumindo(ficheiro, conteudo, p.caminho, &motivo);
}

bool larga_pendente(const pendente &p, std::string &motivo) {
  // `apaga_ficheiro` treats a file that is already gone as removed, so a change another game has
  // dropped does not fail here.
  return apaga_ficheiro(p.caminho, motivo);
}
