// SPDX-License-Identifier: MIT
// The font datafile the build drew: every letter of the game's languages a
// glyph of its own (none the library's '^' or a blank), each accented letter
// unlike its base letter and unlike every other letter, a sentence of each
// language and every translation drawn whole; and a font made for the first
// version, ASCII only, still starts the game, a notice it cannot draw shown
// in the library's font.
#include "dir_temporario.h"
#include "glifos_fonte.h"
#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "recursos.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string ARTE = BRASTAVEL_ARTE_DIR;

class Allegro : public ::testing::Environment {
 public:
  void SetUp() override {
    set_uformat(U_UTF8);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(16);
    set_color_conversion(COLORCONV_TOTAL);
  }
};
[[maybe_unused]] const auto *const allegro = ::testing::AddGlobalTestEnvironment(new Allegro);

// The font datafile of the tree the build drew, loaded once.
FONT *fonte() {
  static DATAFILE *d = load_datafile((ARTE + "/" + recursos::FONTE).c_str());
  if (d == nullptr || d[0].type != DAT_FONT) return nullptr;
  return static_cast<FONT *>(d[0].dat);
}

// Every character the game's languages write: the Latin-1 Supplement, Latin
// Extended-A, the Cyrillic of Russian and its neighbours, and the quotes,
// dashes and signs of their punctuation.
std::vector<int> caracteres_das_linguas() {
  std::vector<int> r;
  for (int c = 0x20; c <= 0x7E; c++) r.push_back(c);
  for (int c = 0xA0; c <= 0x17F; c++) r.push_back(c);
  for (int c = 0x400; c <= 0x45F; c++) r.push_back(c);
  for (int c : utf8::codigos("«»„“”‘’‚–—…¿¡·€‹›")) r.push_back(c);
  return r;
}

TEST(Fonte, HoldsEveryCharacterOfTheLanguages) {
  FONT *f = fonte();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(text_height(f), 24) << "the cell the initials dialogue is laid out for";
  std::string todos;
  for (int c : caracteres_das_linguas()) todos += utf8::codifica(c);
  EXPECT_EQ(nomeia(sem_glifo(f, todos)), "");
}

// A sentence of each language, its letters in both cases.
TEST(Fonte, DrawsASentenceOfEachLanguage) {
  const struct {
    const char *lingua, *frase;
  } FRASES[] = {
      {"en", "The quick brown fox jumps over the lazy dog: “8×9”, ‘it’s’…"},
      {"pt", "Luís argüia à Júlia que «brações, fé, chá, óxido, pôr, zângão» eram palavras."},
      {"es", "¿Qué? ¡El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío!"},
      {"fr", "Ça fait mal à l'œil : « Voix ambiguë d'un cœur qui, au zéphyr, préfère… »"},
      {"de", "„Falsches Üben von Xylophonmusik quält jeden größeren Zwerg“ – Größe"},
      {"it", "Perché è così? Più già però: “Quel vituperabile xenofobo zelante”"},
      {"pl", "Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig — „ZAŻÓŁĆ”"},
      {"ru", "Съешь же ещё этих мягких французских булок, да выпей же чаю. ЁЖ — «ЙОД»"},
  };
  FONT *f = fonte();
  ASSERT_NE(f, nullptr);
  for (const auto &l : FRASES) EXPECT_EQ(nomeia(sem_glifo(f, l.frase)), "") << l.lingua;
}

// Every translation a catalogue holds (po/*.po, once there are catalogues).
TEST(Fonte, DrawsEveryTranslation) {
  const fs::path po = fs::path(BRASTAVEL_TOPO) / "po";
  if (!fs::is_directory(po)) GTEST_SKIP() << "no catalogue yet";
  FONT *f = fonte();
  ASSERT_NE(f, nullptr);
  for (const auto &e : fs::directory_iterator(po)) {
    if (e.path().extension() != ".po") continue;
    std::ifstream in(e.path());
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string &t : traducoes(texto))
      EXPECT_EQ(nomeia(sem_glifo(f, t)), "") << e.path().filename().string() << ": " << t;
  }
}

TEST(Fonte, TranslationsAreReadFromACatalogue) {
  const std::string po =
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "# a comment\n"
      "msgid \"NOT SAVED\"\n"
      "msgstr \"NÃO \"\n"
      "\"GUARDADA\"\n"
      "\n"
      "msgctxt \"key\"\n"
      "msgid \"\"\n"
      "\"Space\"\n"
      "msgstr \"Espaço \\\"x\\\"\\n\"\n"
      "\n"
      "msgid \"%d mine\"\n"
      "msgid_plural \"%d mines\"\n"
      "msgstr[0] \"%d мина\"\n"
      "msgstr[1] \"%d мины\"\n"
      "#~ msgid \"OLD\"\n"
      "#~ msgstr \"ЯЯЯ\"\n";
  const std::vector<std::string> esperadas = {"", "NÃO GUARDADA", "Espaço \"x\"\n", "%d мина",
                                              "%d мины"};
  EXPECT_EQ(traducoes(po), esperadas);
}

// The same letter in either case, or a Latin and a Cyrillic letter drawn
// alike on purpose (and a few signs that are one shape under two code points).
bool mesma_letra(int a, int b) {
  static const std::map<int, int> IGUAIS = {
      {0x410, 'A'}, {0x412, 'B'},   {0x421, 'C'},  {0x415, 'E'},  {0x41D, 'H'},  {0x406, 'I'},
      {0x408, 'J'}, {0x41A, 'K'},   {0x41C, 'M'},  {0x41E, 'O'},  {0x420, 'P'},  {0x405, 'S'},
      {0x422, 'T'}, {0x425, 'X'},   {0x400, 0xC8}, {0x401, 0xCB}, {0x407, 0xCF}, {0x110, 0xD0},
      {0xAD, '-'},  {0x2019, '\''}, {0x201A, ','},
  };
  const auto forma = [](int c) {
    c = static_cast<int>(towupper(static_cast<wint_t>(c)));
    auto i = IGUAIS.find(c);
    return i == IGUAIS.end() ? c : i->second;
  };
  return forma(a) == forma(b);
}

// Two letters that look alike are one letter: an accented letter differs from
// its base and from its siblings (É, È, Ê, Ë, E), and every glyph has ink.
TEST(Fonte, EachLetterLooksLikeNoOther) {
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "towupper needs a UTF-8 locale";
  FONT *f = fonte();
  ASSERT_NE(f, nullptr);
  std::map<std::vector<bool>, int> vistos;
  for (int c : caracteres_das_linguas()) {
    if (espaco(c)) continue;
    std::vector<bool> p = pixels_de(f, c);
    EXPECT_NE(std::count(p.begin(), p.end(), true), 0) << nomeia({c}) << " is blank";
    auto [i, novo] = vistos.emplace(p, c);
    EXPECT_TRUE(novo || mesma_letra(i->second, c))
        << nomeia({c}) << " looks like " << nomeia({i->second});
  }
  setlocale(LC_CTYPE, "C");
}

// ---- a font made for the first version ----

void be16(std::string &s, int v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void be32(std::string &s, long v) {
  be16(s, static_cast<int>((v >> 16) & 0xFFFF));
  be16(s, static_cast<int>(v & 0xFFFF));
}

// A datafile of one mono font of ASCII 32 to 126 only, every glyph a
// 16 x 20 box but the space.
std::string fonte_ascii() {
  std::string f;
  be16(f, 0);
  be16(f, 1);
  f += '\1';
  be32(f, 32);
  be32(f, 126);
  for (int c = 32; c <= 126; c++) {
    be16(f, 16);
    be16(f, 20);
    for (int y = 0; y < 20; y++) f += std::string(2, c == ' ' ? '\0' : '\xFF');
  }
  std::string d = "slh.ALL.";
  be32(d, 1);
  d += "FONT";
  be32(d, static_cast<long>(f.size()));
  be32(d, static_cast<long>(f.size()));
  return d + f;
}

motor_grafico motor_teste;  // reachable for the whole run, as the game's own is

class FontePrimeiraVersao : public DirTemporario {};

// The game starts on it; a notice in its letters is drawn in it, and one with a
// letter it lacks in the library's font, whole, where its own would be.
TEST_F(FontePrimeiraVersao, StartsAndDrawsANoticeItCannotInTheLibrarysFont) {
  fs::copy(ARTE, dir() / recursos::DIRECTORIO, fs::copy_options::recursive);
  {
    std::ofstream o(dir() / recursos::DIRECTORIO / recursos::FONTE, std::ios::binary);
    o << fonte_ascii();
  }
  mapa_jogo m;
  ::testing::internal::CaptureStderr();
  bool arrancou = motor_teste.inicializa_em_memoria(&m);
  std::string erro = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(arrancou) << erro;
  EXPECT_EQ(erro, "");

  BITMAP *buf = motor_teste.get_buffer();
  const int vermelho = makecol(190, 30, 30);
  const auto tinta = [&](const char *texto) {
    motor_teste.high_score_menu("ABC");
    motor_teste.aviso_iniciais(texto);
    int n = 0, primeira = buf->h;
    for (int y = 0; y < buf->h; y++)
      for (int x = 0; x < buf->w; x++)
        if (getpixel(buf, x, y) == vermelho) {
          n++;
          primeira = std::min(primeira, y);
        }
    return std::make_pair(n, primeira);
  };
  // Its own: every box drawn, 20 rows high from the dialogue's last line.
  auto [n_ascii, y_ascii] = tinta("NOT SAVED");
  EXPECT_EQ(n_ascii, 8 * 16 * 20);
  // A letter it lacks: the library's font (8 pixels high), not its '^' boxes.
  auto [n_pt, y_pt] = tinta("NÃO GUARDADA");
  BITMAP *esperado = create_bitmap(text_length(font, "NÃO GUARDADA"), text_height(font));
  clear_to_color(esperado, 0);
  textout_ex(esperado, font, "NÃO GUARDADA", 0, 0, vermelho, -1);
  int n_esperado = 0;
  for (int y = 0; y < esperado->h; y++)
    for (int x = 0; x < esperado->w; x++) n_esperado += getpixel(esperado, x, y) == vermelho;
  destroy_bitmap(esperado);
  EXPECT_EQ(n_pt, n_esperado);
  EXPECT_GE(y_pt, y_ascii + 20 - text_height(font)) << "on the dialogue's last line";
}

}  // namespace
