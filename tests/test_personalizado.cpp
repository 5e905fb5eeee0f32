// SPDX-License-Identifier: MIT
// The custom board's dialogue as plain data: limits, steps, typed digits, the
// density, the focus, and the repeat of a held button.
#include "personalizado.h"

#include <gtest/gtest.h>

#include <string>

#include "mapa_jogo.h"

namespace {

// Keys as text: a digit types it, '<' Backspace, '-' and '+' step the focused
// value, 'v' and '^' move the focus.
dialogo_personalizado escreve(int colunas, int linhas, int minas, const std::string &teclas) {
  dialogo_personalizado d;
  d.abre(colunas, linhas, minas);
  for (char t : teclas) {
    if (t >= '0' && t <= '9') d.digito(t - '0');
    if (t == '<') d.apaga();
    if (t == '-' || t == '+') d.muda(d.foco, t == '-' ? -1 : 1);
    if (t == 'v' || t == '^') d.move_foco(t == 'v' ? 1 : -1);
  }
  return d;
}

TEST(Personalizado, ValuesStayInsideTheirLimitsWhateverIsTypedOrStepped) {
  struct caso {
    const char *nome;
    int colunas, linhas, minas;  // opened on
    const char *teclas;
    int e_colunas, e_linhas, e_minas;
  } casos[] = {
      {"the classic expert board typed", 10, 10, 14, "30v16v99", 30, 16, 99},
      {"a digit typed replaces the value, the next appends", 10, 10, 14, "3", 3, 10, 14},
      {"typed past the largest: 37", 10, 10, 14, "50", 37, 10, 14},
      {"typed under the least: 2 (20 cells hold 11 mines)", 10, 10, 14, "1", 2, 10, 11},
      {"a fifth digit starts a new number", 10, 10, 14, "12345", 5, 10, 14},
      {"Backspace takes the last digit back", 10, 10, 14, "25<", 2, 10, 11},
      {"Backspace with nothing typed keeps the value", 10, 10, 14, "<", 10, 10, 14},
      {"Backspace past the first digit brings the value back", 10, 10, 14, "9<", 10, 10, 14},
      {"... also from a value held at its limit", 10, 10, 14, "1<", 10, 10, 14},
      {"... the mines as they were asked for", 30, 16, 99, "vv5<^", 30, 16, 99},
      {"... the value before the digits, not before a step", 10, 10, 14, "+93<<", 11, 10, 14},
      {"a step forgets the digits typed", 10, 10, 14, "2+3", 3, 10, 14},
      {"steps stop at the ends", 2, 2, 1, "--", 2, 2, 1},
      {"rows stop at 35", 37, 35, 1, "v+++", 37, 35, 1},
      {"mines up to cells - 9", 5, 5, 1, "vv9999", 5, 5, 16},
      {"mines at least 1", 5, 5, 3, "vv0", 5, 5, 1},
      {"fewer cells hold fewer mines", 30, 16, 400, "10", 10, 16, 151},
      {"a board under 10 cells still has its 1 mine", 9, 9, 50, "2v2", 2, 2, 1},
      {"opened on values out of range", 99, 0, -4, "", 37, 2, 1},
      {"the focus goes round the ends", 10, 10, 14, "^^^7", 10, 10, 7},
      {"no digit on OK or Cancel", 10, 10, 14, "vvv5v5", 10, 10, 14},
  };
  for (const caso &k : casos) {
    SCOPED_TRACE(k.nome);
    dialogo_personalizado d = escreve(k.colunas, k.linhas, k.minas, k.teclas);
    EXPECT_EQ(d.colunas, k.e_colunas);
    EXPECT_EQ(d.linhas, k.e_linhas);
    EXPECT_EQ(d.minas_efectivas(), k.e_minas);
  }
}

// The mines asked for are kept when the board shrinks for a moment: typing
// 16 rows passes through 1 (held at 2), which holds few mines.
TEST(Personalizado, MinesComeBackWhenTheBoardGrowsAgain) {
  dialogo_personalizado d = escreve(30, 16, 99, "v");
  d.digito(1);
  EXPECT_EQ(d.minas_efectivas(), 51);  // 30 x 2 - 9
  d.digito(6);
  EXPECT_EQ(d.minas_efectivas(), 99);
}

TEST(Personalizado, TheDensityIsTheMinesTheBoardGetsPerHundredCells) {
  dialogo_personalizado d;
  d.abre(30, 16, 99);
  EXPECT_NEAR(d.densidade(), 20.625, 1e-9);
  d.abre(37, 35, 5000);
  EXPECT_NEAR(d.densidade(), 100.0 * 1286 / 1295, 1e-9);
}

TEST(Personalizado, TheLimitsOfTheBoard) {
  const int casos[][3] = {{2, 2, 1}, {3, 3, 1},     {2, 5, 1},
                          {2, 6, 3}, {30, 16, 471}, {37, 35, 1286}};
  for (const auto &k : casos) EXPECT_EQ(max_minas_personalizadas(k[0], k[1]), k[2]);
}

// Pressed: one act at once; held: the next after the wait, then one per
// interval, none lost between two passes far apart; released: none.
TEST(Personalizado, AHeldButtonRepeatsAfterAWait) {
  const long long E = REPETE_ESPERA_NS, I = REPETE_INTERVALO_NS;
  repeticao_botao r;
  EXPECT_EQ(r.devidos(0), 0) << "nothing before a press";
  EXPECT_EQ(r.prime(1000), 1);
  const struct {
    long long t;
    int devidos;
  } passos[] = {{1000 + 16, 0},        {1000 + E - 1, 0}, {1000 + E, 1},
                {1000 + E + I - 1, 0}, {1000 + E + I, 1}, {1000 + E + 5 * I, 4},
                {1000 + E + 5 * I, 0}};
  for (const auto &p : passos) EXPECT_EQ(r.devidos(p.t), p.devidos) << p.t;
  r.larga();
  EXPECT_EQ(r.devidos(1000 + E + 50 * I), 0);
  EXPECT_EQ(r.prime(5 * E), 1) << "a new press starts over";
  EXPECT_EQ(r.devidos(5 * E + E - 1), 0);
}

}  // namespace
