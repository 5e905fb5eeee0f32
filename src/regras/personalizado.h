// SPDX-License-Identifier: MIT
// The custom board's dialogue as plain data: three values (columns, rows,
// mines) held inside their limits (mapa_jogo.h), changed a step at a time
// (the - and + buttons, the arrows), typed as digits, and the density they
// make; and the repeat of a button held down. No Allegro and no clock of its
// own: the shell gives the keys, the clicks and the time, so it is tested
// without a display.
#pragma once

#include <string>

// The dialogue's places, in the order the arrows walk them.
enum campo_personalizado {
  CAMPO_COLUNAS,
  CAMPO_LINHAS,
  CAMPO_MINAS,
  CAMPO_OK,
  CAMPO_CANCELAR,
  N_CAMPOS_PERSONALIZADO
};

struct dialogo_personalizado {
  int colunas = 30, linhas = 16;
  // The mines asked for: a value above what the board holds is kept, so that
  // a board made smaller and then larger again gets its mines back; `minas_efectivas`
  // is what the board gets.
  int minas = 99;
  int foco = CAMPO_COLUNAS;
  // The digits typed into the focused value since it took the focus or was
  // last stepped: the value is their number, held inside its limits.
  std::string digitos;
  // The focused value as it was before its first digit was typed (the
  // mines as asked for), which Backspace brings back with the last digit.
  int antes_dos_digitos = 0;

  // Opens on the values given (each held inside its limits), focus on the columns.
  void abre(int colunas_, int linhas_, int minas_);
  // The limits of a value (for the mines, on the board as it is now).
  int minimo(int campo) const;
  int maximo(int campo) const;
  int valor(int campo) const;
  int minas_efectivas() const;
  // Mines per hundred cells, the mines as the board gets them.
  double densidade() const;

  // One step of `passo` (+1 or -1, or more) on a value, held inside its
  // limits; the digits typed so far are forgotten.
  void muda(int campo, int passo);
  // A digit typed into the focused value: appended to the digits typed (a
  // fifth starts a new number), the value becoming their number held inside
  // its limits. Nothing on OK or Cancel.
  void digito(int d);
  // Backspace: the last digit typed taken back (the value follows; with the
  // first one the value is again what it was before it was typed).
  void apaga();
  // The focus to the next (+1) or previous (-1) place, round the ends.
  void move_foco(int passo);
  // The focus to `campo`; the digits typed so far are forgotten.
  void foca(int campo);
};

// A button held down repeats its act: once when pressed, again after
// ESPERA_NS, then every INTERVALO_NS while it is held.
constexpr long long REPETE_ESPERA_NS = 400000000LL, REPETE_INTERVALO_NS = 60000000LL;
struct repeticao_botao {
  bool premido = false;
  long long desde_ns = 0;
  int feitos = 0;
  // The press: 1, the act done once.
  int prime(long long agora_ns);
  // While held: how many acts are due now (0 or more), counted since the press.
  int devidos(long long agora_ns);
  void larga() { premido = false; }
};
