// SPDX-License-Identifier: MIT
#include "pastas.h"

#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "idioma.h"
#include "notas.h"
#include "substituicao.h"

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
std::string &pasta_antiga() {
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

void usa_pastas(const std::string &utilizador, const std::string &dados,
                const std::string &antiga) {
  pasta_utilizador() = utilizador;
  pasta_dados() = dados;
  pasta_antiga() = antiga;
  pronta() = true;
}

std::string caminho_antigo(const std::string &nome) {
  if (pasta_antiga().empty()) return "";
  // One folder under two names (a link, the game started in its own folder):
  // its files are the player's already.
  struct stat a, u;
  std::string utilizador = pasta_utilizador().empty() ? "." : pasta_utilizador();
  if (stat(pasta_antiga().c_str(), &a) == 0 && stat(utilizador.c_str(), &u) == 0 &&
      a.st_dev == u.st_dev && a.st_ino == u.st_ino)
    return "";
  return junta(pasta_antiga(), nome);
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
    notas::diz(notas::PERDA, _("NOTHING WILL BE KEPT:"), _("NO HOME FOLDER"),
               _("no home folder to keep the settings and scores in: set HOME or XDG_DATA_HOME"));
    return false;
  }
  char *aqui = getcwd(nullptr, 0);
  usa_pastas(utilizador,
             pasta_dados_para(getenv("BRASTAVEL_DADOS"), caminho_programa(),
                              BRASTAVEL_DADOS_RELATIVOS, BRASTAVEL_DADOS_INSTALADOS),
             aqui != nullptr ? aqui : "");
  free(aqui);
  pronta() = false;
  return true;
}

namespace {

// The files of earlier versions, with the name of what they hold.
struct ficheiro_antigo {
  const char *nome, *o_que;
  bool tabela;  // a score table: copied under its lock
};
const ficheiro_antigo ANTIGOS[] = {
    {FICHEIRO_OPCOES, "settings", false},
    {FICHEIRO_PONTUACOES, "high scores", true},
};

// No settings file or score table of the game comes near this; a bigger file
// is no file of the game's.
const size_t MAX_ANTIGO = 1 << 20;

// Copies the earlier version's file `a` into the player's folder when the
// player's folder has none and the working folder has one. True when copied;
// a file that cannot be read or written is said so, and nothing is half-copied.
bool copia_antigo(const ficheiro_antigo &a) {
  std::string antigo = caminho_antigo(a.nome), novo = caminho_utilizador(a.nome);
  struct stat st;
  if (antigo.empty() || lstat(novo.c_str(), &st) == 0 || errno != ENOENT) return false;
  if (lstat(antigo.c_str(), &st) != 0) return false;  // none to copy
  // A game saving its first score at this moment must not be written over.
  std::optional<tranca_ficheiro> tranca;
  if (a.tabela) tranca.emplace(novo);
  if (lstat(novo.c_str(), &st) == 0 || errno != ENOENT) return false;
  std::string conteudo, motivo;
  int modo = 0;
  if (le_ficheiro_antigo(antigo, MAX_ANTIGO, conteudo, motivo, &modo) &&
      substitui_ficheiro(novo, conteudo, &motivo, modo))
    return true;
  notas::diz(notas::IGNORADO, _("OLD FILES NOT COPIED:"), _("THEY STAY WHERE THEY WERE"),
             _("cannot copy the %s of an earlier version from %s to %s: %s; it stays where it was"),
             a.o_que, antigo.c_str(), novo.c_str(), motivo.c_str());
  return false;
}

}  // namespace

bool le_ficheiro_antigo(const std::string &caminho, size_t maximo, std::string &texto,
                        std::string &motivo, int *modo) {
  struct stat antes, aberto;
  if (lstat(caminho.c_str(), &antes) != 0) {
    int e = errno;
    motivo = strerror(e);
    errno = e;
    return false;
  }
  motivo = S_ISLNK(antes.st_mode)      ? "it is a link, not a plain file of yours"
           : !S_ISREG(antes.st_mode)   ? NAO_SIMPLES
           : antes.st_uid != geteuid() ? "it is another user's file"
                                       : "";
  bool existe;
  if (motivo.empty() && le_ficheiro_pequeno(caminho, maximo, texto, existe, motivo, &aberto)) {
    // The file read is the one looked at, not one put in its place meanwhile.
    if (aberto.st_dev == antes.st_dev && aberto.st_ino == antes.st_ino) {
      if (modo != nullptr) *modo = static_cast<int>(antes.st_mode & 07777);
      return true;
    }
    motivo = "it was replaced as it was read";
  }
  texto.clear();
  errno = EPERM;
  return false;
}

bool prepara_pasta_utilizador() {
  pronta() = true;
  std::string erro;
  if (!pasta_utilizador().empty() && !cria_pasta(pasta_utilizador(), erro)) {
    notas::diz(notas::PERDA, _("NOTHING WILL BE KEPT:"), _("THE FOLDER CANNOT BE MADE"),
               _("cannot make the folder for the settings and scores (%s); they will not be kept"),
               erro.c_str());
    return false;
  }
  // Versions before the player's folder kept their files in the folder the
  // game was started from: they are found there once.
  std::string copiados;
  for (const ficheiro_antigo &a : ANTIGOS)
    if (copia_antigo(a)) copiados += std::string(copiados.empty() ? "" : " and ") + a.nome;
  if (!copiados.empty())
    notas::diz(notas::INFORMA, _("OLD FILES COPIED INTO"), _("YOUR FOLDER"),
               _("copied %s of an earlier version from %s into %s (the old files stay where they "
                 "were)"),
               copiados.c_str(), pasta_antiga().c_str(), pasta_utilizador().c_str());
  return true;
}

std::string programa_em_curso() { return caminho_programa(); }
