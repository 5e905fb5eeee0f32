// SPDX-License-Identifier: MIT
// The language: the .mo reader against what msgfmt writes (both byte orders)
// and against damaged files, the printf check that keeps a translation from
// taking other arguments, the choice from the environment and `idioma=`, the
// switch at run time, and `idioma=` kept in the settings with the player's
// other lines.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogos.h"
#include "dir_temporario.h"
#include "ficheiros.h"
#include "idioma.h"
#include "notas.h"
#include "pastas.h"

namespace {

std::string le_tudo(const std::string &caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void escreve(const std::string &caminho, const std::string &texto) {
  std::ofstream(caminho, std::ios::binary) << texto;
}

const char PO[] =
    "msgid \"\"\n"
    "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
    "\n"
    "msgid \"GAME WON\"\nmsgstr \"JOGO GANHO\"\n\n"
    "#, c-format\nmsgid \"%d of %s\"\nmsgstr \"%d de %s\"\n\n"
    "#, c-format\nmsgid \"%s then %d\"\nmsgstr \"%2$d depois de %1$s\"\n\n"
    "msgid \"Flag\"\nmsgstr \"Bandeira \xc3\xa0 m\xc3\xa3o\"\n\n"
    "msgctxt \"menu\"\nmsgid \"Back\"\nmsgstr \"Voltar\"\n\n"
    "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
    "#, c-format\nmsgid \"%d cell\"\nmsgid_plural \"%d cells\"\n"
    "msgstr[0] \"%d c\xc3\xa9lula\"\nmsgstr[1] \"%d c\xc3\xa9lulas\"\n";

// A catalogue compiled by msgfmt from `po` in the test's folder.
std::string compila(const std::string &po, const char *opcoes = "") {
  escreve("t.po", po);
  std::string comando = std::string("msgfmt ") + opcoes + " -o t.mo t.po";
  EXPECT_EQ(system(comando.c_str()), 0) << comando;
  return le_tudo("t.mo");
}

void poe_u32(std::string &b, size_t onde, uint32_t v) {
  for (int i = 0; i < 4; i++) b[onde + i] = static_cast<char>(v >> (8 * i));
}

uint32_t u32(const std::string &b, size_t onde) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(b[onde + i]);
  return v;
}

class Catalogo : public DirTemporario {};

TEST_F(Catalogo, ReadsWhatMsgfmtWritesInEitherByteOrder) {
  for (const char *ordem : {"--endianness=little", "--endianness=big"}) {
    idioma::catalogo c;
    std::string motivo;
    ASSERT_TRUE(c.le(compila(PO, ordem), motivo)) << ordem << ": " << motivo;
    EXPECT_EQ(c.tamanho(), 5u) << ordem;  // no header, context or empty translation
    EXPECT_STREQ(c.procura("GAME WON"), "JOGO GANHO");
    EXPECT_STREQ(c.procura("%d of %s"), "%d de %s");
    EXPECT_STREQ(c.procura("%s then %d"), "%2$d depois de %1$s");
    EXPECT_STREQ(c.procura("Flag"), "Bandeira \xc3\xa0 m\xc3\xa3o");
    EXPECT_STREQ(c.procura("%d cell"), "%d c\xc3\xa9lula");
    EXPECT_EQ(c.procura("Back"), nullptr);
    EXPECT_EQ(c.procura("Untranslated"), nullptr);
    EXPECT_EQ(c.procura("GAME"), nullptr);
    EXPECT_EQ(c.recusadas(), 0u);
  }
}

// A .mo file msgfmt would never write: each fault in the tables refuses the
// whole file, with a reason and nothing kept.
TEST_F(Catalogo, RefusesEveryDamagedTable) {
  const std::string bom = compila(PO);
  const uint32_t n = u32(bom, 8), originais = u32(bom, 12), traducoes = u32(bom, 16);
  const uint32_t tam = static_cast<uint32_t>(bom.size());
  struct caso {
    const char *o_que;
    size_t onde;  // the u32 changed; SIZE_MAX: the file cut to `valor` bytes
    uint32_t valor;
  } casos[] = {
      {"empty", SIZE_MAX, 0},
      {"cut in the header", SIZE_MAX, 27},
      {"cut in the tables", SIZE_MAX, originais + 8 * n - 3},
      {"cut before the last string's NUL", SIZE_MAX, tam - 1},
      {"wrong magic", 0, 0x12345678},
      {"revision 2", 4, 2u << 16},
      {"count past the file", 8, tam},
      {"count of 2^32 - 1", 8, 0xffffffffu},
      {"originals' table outside", 12, tam - 4},
      {"translations' table at 2^32 - 8", 16, 0xfffffff8u},
      {"a length past the file", originais + 8, tam},
      {"a length of 2^32 - 1", traducoes + 8, 0xffffffffu},
      {"an offset past the file", traducoes + 12, tam},
      {"an offset of 2^32 - 1", originais + 12, 0xffffffffu},
      {"a string without its NUL", originais + 8, u32(bom, originais + 8) + 1},
  };
  for (const caso &k : casos) {
    std::string b = bom;
    if (k.onde == SIZE_MAX)
      b.resize(k.valor);
    else
      poe_u32(b, k.onde, k.valor);
    idioma::catalogo c;
    std::string motivo;
    EXPECT_FALSE(c.le(b, motivo)) << k.o_que;
    EXPECT_FALSE(motivo.empty()) << k.o_que;
    EXPECT_EQ(c.tamanho(), 0u) << k.o_que;
  }
  idioma::catalogo c;
  std::string motivo;
  EXPECT_FALSE(c.le(std::string(idioma::MAX_BYTES_CATALOGO + 1, '\0'), motivo));
  std::string latin =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
      "msgid \"Flag\"\nmsgstr \"Bandeira\"\n";
  EXPECT_FALSE(c.le(compila(latin), motivo)) << "a charset other than UTF-8";
}

// Translations a hostile or careless file could hold: each is dropped (the
// English text is shown) and the good ones stay.
TEST_F(Catalogo, DropsTranslationsThatWouldMisleadPrintfOrTheScreen) {
  // msgfmt refuses these formats itself, so they are written without --check
  // and the c-format flag.
  std::string po =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgid \"GAME WON\"\nmsgstr \"JOGO GANHO\"\n\n"
      "msgid \"%d of %s\"\nmsgstr \"%s de %d\"\n\n"
      "msgid \"%lld games\"\nmsgstr \"%d jogos\"\n\n"
      "msgid \"time %s\"\nmsgstr \"tempo %s%n\"\n\n"
      "msgid \"no format\"\nmsgstr \"%s\"\n\n"
      "msgid \"bell\"\nmsgstr \"sino\\a\"\n\n"
      "msgid \"escape\"\nmsgstr \"\\033[2J\"\n";
  std::string b = compila(po);
  // Latin-1 bytes put into a translation by hand: "JOGO GANHO" -> "JOGO GANH\xf3".
  size_t i = b.find("JOGO GANHO");
  ASSERT_NE(i, std::string::npos);
  std::string mau = b;
  mau[i + 9] = '\xf3';
  idioma::catalogo c;
  std::string motivo;
  ASSERT_TRUE(c.le(b, motivo)) << motivo;
  EXPECT_STREQ(c.procura("GAME WON"), "JOGO GANHO");
  EXPECT_EQ(c.tamanho(), 1u);
  EXPECT_EQ(c.recusadas(), 6u);
  ASSERT_TRUE(c.le(mau, motivo)) << motivo;
  EXPECT_EQ(c.procura("GAME WON"), nullptr);
}

TEST(Formatos, TheSameArgumentsInOrderOrByPosition) {
  struct caso {
    std::string_view original, traducao;
    bool compativel;
  } casos[] = {
      {"GAME WON", "JOGO GANHO", true},
      {"100%% done", "100%% feito", true},
      {"%d of %d", "%d de %d", true},
      {"%s then %d", "%2$d depois de %1$s", true},
      {"EFF. %lld%%", "EFIC. %lld%%", true},
      {"3BV/S %lld.%03lld", "3BV/S %lld,%03lld", true},
      {"%-5s %3d", "%-6s %4d", true},
      {"%.1f %%", "%.2f %%", true},
      {"%x", "%u", true},  // same size and passing: printf reads the same
      {"%d of %s", "%s de %d", false},
      {"%lld", "%d", false},
      {"%d", "%d %d", false},
      {"%d %d", "%d", false},
      {"%s", "%n", false},
      {"%s", "%1$s %s", false},
      {"%d", "%k", false},
      {"%d", std::string_view("%\0d", 3), false},  // a NUL is no flag
      {"%d", "%", false},
      {"plain", "%s", false},
      {"%2$s", "%2$s", false},  // the first argument is never said
  };
  for (const caso &k : casos)
    EXPECT_EQ(idioma::formatos_compativeis(k.original, k.traducao), k.compativel)
        << '"' << k.original << "\" -> \"" << k.traducao << '"';
}

TEST(Utf8, WellFormedOnly) {
  struct caso {
    const char *texto;
    bool valido;
  } casos[] = {
      {"ascii", true},
      {"c\xc3\xa9lula", true},
      {"\xd0\x9c\xd0\xb8", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x92\xa3", true},
      {"\xc3", false},
      {"\xc0\xaf", false},
      {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
      {"\x80", false},
      {"\xe2\x82", false},
  };
  for (const caso &k : casos) EXPECT_EQ(idioma::utf8_valido(k.texto), k.valido) << k.texto;
}

TEST(Escolha, IdiomaThenTheDesktopAsGettextThenEnglish) {
  const std::vector<std::string> linguas = {"en", "pt", "de"};
  const char *N = nullptr;
  struct caso {
    const char *definido;
    idioma::ambiente a;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char *lingua;
  } casos[] = {
      {"", {N, N, N, N}, "en"},
      {"", {N, N, N, "pt_PT.UTF-8"}, "pt"},
      {"", {N, N, N, "pt_BR"}, "pt"},
      {"", {N, N, N, "de_AT.UTF-8@euro"}, "de"},
      {"", {N, N, N, "PT_pt"}, "pt"},
      {"", {N, N, N, "C"}, "en"},
      {"", {N, N, N, "C.UTF-8"}, "en"},
      {"", {N, N, N, "POSIX"}, "en"},
      {"", {N, N, N, "xx_YY"}, "en"},
      {"", {N, N, N, "fr_FR.UTF-8"}, "en"},
      {"", {N, N, "de_DE", "pt_PT"}, "de"},
      {"", {N, "pt_PT", "de_DE", "en_GB"}, "pt"},
      {"", {N, "", "", "pt_PT"}, "pt"},            // empty ones are skipped
      {"", {N, "C", N, "pt_PT"}, "en"},            // the first set one decides
      {"", {N, "fr_FR", N, "pt_PT"}, "en"},        // ... even when not shipped
      {"", {"de:pt", N, N, "pt_PT"}, "de"},        // LANGUAGE before all
      {"", {"fr:pt_BR:de", N, N, "en_US"}, "pt"},  // its first shipped entry
      {"", {"fr:xx", N, N, "pt_PT"}, "en"},        // none shipped: English
      {"", {"en_GB:pt", N, N, "pt_PT"}, "en"},
      {"", {"", N, N, "pt_PT"}, "pt"},
      {"pt", {N, N, N, "de_DE"}, "pt"},  // idioma= before the desktop
      {"de", {"pt", "pt_PT", N, "pt_PT"}, "de"},
      {"en", {N, N, N, "pt_PT"}, "en"},
      {"xx", {N, N, N, "pt_PT"}, "pt"},  // not shipped: the desktop's
      {"C", {N, N, N, "de_DE"}, "de"},
  };
  for (const caso &k : casos)
    EXPECT_EQ(idioma::escolhe(k.definido, k.a, linguas), k.lingua)
        << "idioma=" << k.definido << " LANGUAGE=" << (k.a.language ? k.a.language : "(unset)")
        << " LC_ALL=" << (k.a.lc_all ? k.a.lc_all : "(unset)")
        << " LC_MESSAGES=" << (k.a.lc_messages ? k.a.lc_messages : "(unset)")
        << " LANG=" << (k.a.lang ? k.a.lang : "(unset)");
}

TEST(Escolha, TheShippedListIsEnglishThenPoLinguas) {
  const std::vector<std::string> &l = idioma::linguas();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0], "en");
  std::ifstream f(std::string(BRASTAVEL_FONTE) + "/po/LINGUAS");
  std::vector<std::string> esperadas = {"en"};
  std::string linha;
  while (std::getline(f, linha))
    if (!linha.empty() && linha[0] >= 'a' && linha[0] <= 'z') esperadas.push_back(linha);
  EXPECT_EQ(l, esperadas);
}

class Troca : public DirTemporario {
 protected:
  void TearDown() override {
    idioma::usa(idioma::INGLES);
    DirTemporario::TearDown();
  }
};

TEST_F(Troca, SwitchesAtRunTimeAndKeepsEveryTextGiven) {
  idioma::usa(idioma::INGLES);
  EXPECT_STREQ(_("GAME WON"), "GAME WON");
  idioma::catalogo pt;
  std::string motivo;
  ASSERT_TRUE(pt.le(compila(PO), motivo)) << motivo;
  idioma::usa("zz", pt);  // a code no other test loads
  EXPECT_EQ(idioma::atual(), "zz");
  const char *dado = _("GAME WON");
  EXPECT_STREQ(dado, "JOGO GANHO");
  EXPECT_STREQ(_("not in the catalogue"), "not in the catalogue");
  EXPECT_STREQ(_(""), "");
  idioma::usa(idioma::INGLES);
  EXPECT_STREQ(_("GAME WON"), "GAME WON");
  EXPECT_STREQ(dado, "JOGO GANHO");  // still there after the switch
  idioma::usa("zz");                 // its catalogue kept from the first time
  EXPECT_STREQ(_("GAME WON"), "JOGO GANHO");
  idioma::usa("xx");  // never given a catalogue: English
  EXPECT_EQ(idioma::atual(), "en");
  EXPECT_STREQ(_("GAME WON"), "GAME WON");
}

TEST(Formata, PutsTheNumbersInPlace) {
  EXPECT_EQ(idioma::formata("%s %d", "abc", 42), "abc 42");
  EXPECT_EQ(idioma::formata("%s", std::string(3000, 'x').c_str()).size(), 3000u);
  EXPECT_EQ(idioma::formata("%s", ""), "");
}

TEST(PastasCatalogos, BesideTheProgramThenBesideItsBinThenInstalled) {
  EXPECT_EQ(
      pastas_catalogos_para("/opt/jogo/bin/brastavel", "../share/locale", "/usr/share/locale"),
      (std::vector<std::string>{"/opt/jogo/bin/locale", "/opt/jogo/bin/../share/locale",
                                "/usr/share/locale"}));
  EXPECT_EQ(pastas_catalogos_para("", "../share/locale", "/usr/share/locale"),
            (std::vector<std::string>{"/usr/share/locale"}));
}

// The test program has no catalogue beside it: a shipped language is then
// said missing once, and English stays; a language not shipped says nothing.
TEST_F(Troca, AMissingCatalogueLeavesEnglishWithOneNote) {
  notas::toma();
  EXPECT_FALSE(poe_idioma("xx"));
  EXPECT_TRUE(notas::toma().empty());
  EXPECT_TRUE(poe_idioma("en"));
  if (idioma::linguas().size() < 2 || !caminho_catalogo(idioma::linguas()[1]).empty() ||
      idioma::carregado(idioma::linguas()[1]))
    GTEST_SKIP() << "no shipped language without a catalogue here";
  const std::string l = idioma::linguas()[1];
  EXPECT_FALSE(poe_idioma(l));
  EXPECT_EQ(idioma::atual(), "en");
  std::vector<notas::nota> n = notas::toma();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_NE(n[0].texto.find(l), std::string::npos) << n[0].texto;
  EXPECT_FALSE(poe_idioma(l));
  EXPECT_TRUE(notas::toma().empty()) << "said once a run";
}

TEST_F(Troca, AnIdiomaTheGameDoesNotSpeakIsNotedAndTheDesktopDecides) {
  notas::toma();
  setenv("LANGUAGE", "", 1);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(escolhe_idioma("xx"), "en");
  std::vector<notas::nota> n = notas::toma();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_NE(n[0].texto.find("idioma=xx"), std::string::npos) << n[0].texto;
  EXPECT_EQ(escolhe_idioma(""), "en");
  EXPECT_EQ(escolhe_idioma("en"), "en");
  EXPECT_TRUE(notas::toma().empty());
  unsetenv("LC_ALL");
  unsetenv("LANGUAGE");
}

class IdiomaDefinido : public DirTemporario {};

TEST_F(IdiomaDefinido, KeptWithThePlayersOtherLinesAndWrittenWhenChosen) {
  escreve(FICHEIRO_OPCOES, "n_colunas=12\nminha=1\nidioma=pt\niniciais=ABC\n");
  ficheiros f;
  f.le_parametros();
  EXPECT_EQ(f.ler_idioma(), "pt");
  ASSERT_TRUE(f.grava_parametros());
  std::string escrito = le_tudo(FICHEIRO_OPCOES);
  EXPECT_NE(escrito.find("\nminha=1\nidioma=pt\niniciais=ABC\n"), std::string::npos) << escrito;
  f.altera_idioma("de");
  ASSERT_TRUE(f.grava_parametros());
  escrito = le_tudo(FICHEIRO_OPCOES);
  EXPECT_EQ(escrito.find("idioma=pt"), std::string::npos) << escrito;
  EXPECT_NE(escrito.find("\nidioma=de\n"), std::string::npos) << escrito;
  EXPECT_NE(escrito.find("\nminha=1\n"), std::string::npos) << escrito;
  ficheiros g;
  g.le_parametros();
  EXPECT_EQ(g.ler_idioma(), "de");
  g.altera_idioma("");  // follow the desktop: no line
  ASSERT_TRUE(g.grava_parametros());
  escrito = le_tudo(FICHEIRO_OPCOES);
  EXPECT_EQ(escrito.find("idioma="), std::string::npos) << escrito;
  ficheiros h;
  h.le_parametros();
  EXPECT_EQ(h.ler_idioma(), "");
}

// Read before the board reads the settings, so that their notes are in it.
TEST_F(IdiomaDefinido, ReadQuietlyBeforeTheSettings) {
  EXPECT_EQ(idioma_definido(), "");
  escreve(FICHEIRO_OPCOES, "idioma=pt\nn_colunas=abc\nidiomas=de\nidioma=de");
  notas::toma();
  EXPECT_EQ(idioma_definido(), "de");
  EXPECT_TRUE(notas::toma().empty());
  escreve(FICHEIRO_OPCOES, "idioma=" + std::string(100, 'x') + "\n");
  EXPECT_EQ(idioma_definido().size(), 64u);
}

}  // namespace
