#include "pastas.h"

#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Given by the build: where `make install` puts the data, relative to where it
// puts the program and absolute.
#ifndef BRASTAVEL_DADOS_RELATIVOS
#define BRASTAVEL_DADOS_RELATIVOS "../share/brastavel"
#endif
#ifndef BRASTAVEL_DADOS_INSTALADOS
#define BRASTAVEL_DADOS_INSTALADOS "/usr/local/share/brastavel"
#endif

namespace {

// Function-local, so that the folders may be settled by an initialiser that
// runs before this file's own static objects would be constructed.
std::string &pasta_utilizador() {
  static std::string p;
  return p;
}
std::string &pasta_dados() {
  static std::string p;
  return p;
}
bool &pronta() {
  static bool p = true;
  return p;
}

std::string junta(const std::string &pasta, const std::string &nome) {
  if (pasta.empty()) return nome;
  return pasta + "/" + nome;
}

bool e_pasta(const std::string &caminho) {
  struct stat s;
  return stat(caminho.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool tem_texto(const char *s) { return s != nullptr && s[0] != '\0'; }

std::string normal(const std::string &caminho) {
  return std::filesystem::path(caminho).lexically_normal().string();
}

// The running program's absolute path, "" when the system does not tell.
std::string caminho_programa() {
  char caminho[4096];
  ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return "";
  caminho[n] = '\0';
  return caminho;
}

// The player's home: HOME, else the user database's.
const char *casa() {
  const char *h = getenv("HOME");
  if (tem_texto(h)) return h;
  const struct passwd *pw = getpwuid(getuid());
  return pw != nullptr && tem_texto(pw->pw_dir) ? pw->pw_dir : nullptr;
}

}  // namespace

std::string caminho_utilizador(const std::string &nome) { return junta(pasta_utilizador(), nome); }

std::string caminho_dados(const std::string &relativo) { return junta(pasta_dados(), relativo); }

void usa_pastas(const std::string &utilizador, const std::string &dados) {
  pasta_utilizador() = utilizador;
  pasta_dados() = dados;
  pronta() = true;
}

bool pasta_utilizador_pronta() { return pronta(); }

std::string pasta_utilizador_para(const char *xdg_data_home, const char *home) {
  // The convention says a relative XDG_DATA_HOME is to be ignored.
  if (tem_texto(xdg_data_home) && xdg_data_home[0] == '/')
    return normal(std::string(xdg_data_home) + "/brastavel");
  if (tem_texto(home)) return normal(std::string(home) + "/.local/share/brastavel");
  return "";
}

std::string pasta_dados_para(const char *brastavel_dados, const std::string &programa,
                             const std::string &relativa, const std::string &instalada) {
  if (tem_texto(brastavel_dados)) return brastavel_dados;
  if (!programa.empty()) {
    std::string dir = std::filesystem::path(programa).parent_path().string();
    if (e_pasta(dir + "/vorel")) return dir;
    std::string partilha = normal(dir + "/" + relativa);
    if (e_pasta(partilha + "/vorel")) return partilha;
  }
  return instalada;
}

bool cria_pasta(const std::string &pasta, std::string &erro) {
  // Each missing folder from the top down, so that the new ones are private.
  std::string feito;
  size_t i = 0;
  while (i <= pasta.size()) {
    size_t fim = pasta.find('/', i);
    if (fim == std::string::npos) fim = pasta.size();
    feito = pasta.substr(0, fim);
    i = fim + 1;
    if (feito.empty() || e_pasta(feito)) continue;
    if (mkdir(feito.c_str(), 0700) != 0 && errno != EEXIST) {
      erro = feito + ": " + strerror(errno);
      return false;
    }
  }
  if (!e_pasta(pasta)) {
    erro = pasta + ": not a folder";
    return false;
  }
  return true;
}

bool define_pastas_jogo() {
  std::string utilizador = pasta_utilizador_para(getenv("XDG_DATA_HOME"), casa());
  if (utilizador.empty()) {
    fprintf(stderr,
            "brastavel: no home folder to keep the settings and scores in: "
            "set HOME or XDG_DATA_HOME\n");
    return false;
  }
  usa_pastas(utilizador, pasta_dados_para(getenv("BRASTAVEL_DADOS"), caminho_programa(),
                                          BRASTAVEL_DADOS_RELATIVOS, BRASTAVEL_DADOS_INSTALADOS));
  pronta() = false;
  return true;
}

bool prepara_pasta_utilizador() {
  pronta() = true;
  std::string erro;
  if (pasta_utilizador().empty() || cria_pasta(pasta_utilizador(), erro)) return true;
  fprintf(stderr,
          "brastavel: cannot make the folder for the settings and scores (%s); "
          "they will not be kept\n",
          erro.c_str());
  return false;
}
