// SPDX-License-Identifier: MIT
#include "catalogos.h"

#include <algorithm>
#include <set>
#include <string>

#include "idioma.h"
#include "notas.h"
#include "pastas.h"
#include "substituicao.h"

// Given by the build: where `make install` puts the catalogues, relative to
// where it puts the program and absolute.
#ifndef BRASTAVEL_LOCALE_RELATIVOS
#define BRASTAVEL_LOCALE_RELATIVOS "../share/locale"
#endif
#ifndef BRASTAVEL_LOCALE_INSTALADOS
// Besides being the last folder searched, this absolute path is the one named in the note when no
// folder holds the catalogue.
#define BRASTAVEL_LOCALE_INSTALADOS "/usr/local/share/locale"
#endif

// The program's own folder is taken up to its last slash, so a path without a slash gives only the
// installed folder; for example, "/usr/games/brastavel" gives "/usr/games/locale",
// "/usr/games/../share/locale", then the installed folder.
std::vector<std::string> pastas_catalogos_para(const std::string &programa,
                                               const std::string &relativa,
                                               const std::string &instalada) {
  std::vector<std::string> r;
  size_t barra = programa.rfind('/');
  if (barra != std::string::npos) {
    std::string pasta = programa.substr(0, barra);
    r.push_back(pasta + "/locale");
    r.push_back(pasta + "/" + relativa);
  }
  r.push_back(instalada);
  return r;
}

static std::string caminho_em(const std::string &pasta, const std::string &lingua) {
  return pasta + "/" + lingua + "/LC_MESSAGES/" + NOME_CATALOGO;
}

// The first folder where the file exists wins. Only existence is checked here; a file that exists
// but cannot be read or parsed fails later, in le_catalogo, without trying the next folder.
std::string caminho_catalogo(const std::string &lingua) {
  for (const std::string &p : pastas_catalogos_para(programa_em_curso(), BRASTAVEL_LOCALE_RELATIVOS,
                                                    BRASTAVEL_LOCALE_INSTALADOS))
    if (ha_ficheiro(caminho_em(p, lingua))) return caminho_em(p, lingua);
  return "";
}

static bool e_enviada(const std::string &lingua) {
  for (const std::string &l : idioma::linguas())
    if (l == lingua) return true;
  return false;
}

// The catalogue of `lingua` read and checked; false with why.
static bool le_catalogo(const std::string &lingua, idioma::catalogo &c, std::string &onde,
                        std::string &motivo) {
  onde = caminho_catalogo(lingua);
  if (onde.empty()) {
    onde = caminho_em(BRASTAVEL_LOCALE_INSTALADOS, lingua);
    motivo = _("there is no such file");
    return false;
  }
  std::string bytes;
  bool existe = false;
  // The read is capped at idioma::MAX_BYTES_CATALOGO, so an oversized file is refused rather than
  // loaded.
  if (!le_ficheiro_pequeno(onde, idioma::MAX_BYTES_CATALOGO, bytes, existe, motivo)) return false;
  if (!c.le(std::move(bytes), motivo)) return false;
  // A catalogue that parses but holds no entries counts as a failure, so the note explains why
  // English is spoken.
  if (c.tamanho() > 0) return true;
  motivo = _("it holds no translation");
  return false;
}

bool poe_idioma(const std::string &lingua) {
  if (!e_enviada(lingua)) return false;
  // English needs no catalogue, and an already loaded language is put back in force without
  // reading its file again.
  if (lingua == idioma::INGLES || idioma::carregado(lingua)) {
    idioma::usa(lingua);
    return true;
  }
  idioma::catalogo c;
  std::string onde, motivo;
  if (le_catalogo(lingua, c, onde, motivo)) {
    idioma::usa(lingua, std::move(c));
    return true;
  }
  // The set lasts for the whole run, so repeated calls for the same missing language stay quiet,
  // though English is put in force each time.
  static std::set<std::string> ditas;  // one note a language a run
  if (ditas.insert(lingua).second)
    notas::diz(notas::IGNORADO, _("A LANGUAGE IS MISSING:"), _("ENGLISH IS USED"),
               _("cannot read the %s catalogue %s: %s; the game speaks English"), lingua.c_str(),
               onde.c_str(), motivo.c_str());
  idioma::usa(idioma::INGLES);
  return false;
}

std::string idioma_definido() {
  const char CHAVE[] = "idioma=";
  std::string texto, motivo;
  bool existe = false;
  const size_t MAX = 64 * 1024;  // as the settings' own reader
  // The older path is read only when the player's file does not exist; a player's file that exists
  // but cannot be read gives "" without falling back.
  if (!le_ficheiro_pequeno(caminho_utilizador(FICHEIRO_OPCOES), MAX, texto, existe, motivo) &&
      (existe || !le_ficheiro_pequeno(caminho_antigo(FICHEIRO_OPCOES), MAX, texto, existe, motivo)))
    return "";
  std::string r;
  // Every line that starts exactly with the key overwrites `r`, so the last one wins. For example,
  // "idioma=pt\nidioma=fr" gives "fr", and a longer value is cut to 64 characters.
  for (size_t i = 0; i < texto.size();) {
    size_t fim = texto.find('\n', i);
    if (fim == std::string::npos) fim = texto.size();
    if (texto.compare(i, sizeof CHAVE - 1, CHAVE) == 0)
      r = texto.substr(i + sizeof CHAVE - 1, std::min<size_t>(fim - i - (sizeof CHAVE - 1), 64));
    i = fim + 1;
  }
  return r;
}

std::string escolhe_idioma(const std::string &definido) {
  const std::vector<std::string> &linguas = idioma::linguas();
  if (!definido.empty() && idioma::reduz(definido.c_str(), linguas).empty()) {
    std::string todas;
    for (const std::string &l : linguas) todas += (todas.empty() ? "" : ", ") + l;
    notas::diz(notas::IGNORADO, _("A SETTING IS IGNORED:"),
               idioma::formata(_("%s in options.cfg"), "idioma").c_str(),
               _("options.cfg: idioma=%.20s is not a language the game speaks (%s); the "
                 "desktop's language is used"),
               definido.c_str(), todas.c_str());
  }
  // The result of poe_idioma is not needed, because idioma::atual() reports the language actually
  // in force, which is English when the catalogue failed.
  poe_idioma(idioma::escolhe(definido, idioma::ambiente_atual(), linguas));
  return idioma::atual();
}
