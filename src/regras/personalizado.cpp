// SPDX-License-Identifier: MIT
#include "personalizado.h"

#include "mapa_jogo.h"

namespace {

// Clamps `v` into minimo..maximo. Below the floor gives `minimo` and above the ceiling gives
// `maximo`; otherwise `v` is unchanged.
int limita(int v, int minimo, int maximo) { return v < minimo ? minimo : v > maximo ? maximo : v; }

// The length at which the next digit starts a fresh number. For example, "1234" followed by 5
// becomes "5". This also keeps the text passed to std::stoi within four digits.
const size_t MAX_DIGITOS = 4;

}  // namespace

void dialogo_personalizado::abre(int colunas_, int linhas_, int minas_) {
  colunas = limita(colunas_, MIN_LADO_PERSONALIZADO, MAX_COLS);
  linhas = limita(linhas_, MIN_LADO_PERSONALIZADO, MAX_LINH);
  // The mines are clamped after the sides, so their ceiling comes from the clamped columns and
  // rows rather than the values passed in.
  minas = limita(minas_, 1, max_minas_personalizadas(colunas, linhas));
  foca(CAMPO_COLUNAS);
}

int dialogo_personalizado::minimo(int campo) const {
  return campo == CAMPO_MINAS ? 1 : MIN_LADO_PERSONALIZADO;
}

int dialogo_personalizado::maximo(int campo) const {
  if (campo == CAMPO_COLUNAS) return MAX_COLS;
  if (campo == CAMPO_LINHAS) return MAX_LINH;
  // Any place other than the two sides, including OK and Cancel, gets the mines' ceiling. That
  // ceiling is recomputed from the current board each call.
  return max_minas_personalizadas(colunas, linhas);
}

int dialogo_personalizado::valor(int campo) const {
  return campo == CAMPO_COLUNAS ? colunas : campo == CAMPO_LINHAS ? linhas : minas_efectivas();
}

int dialogo_personalizado::minas_efectivas() const {
  // `minas` may sit above what the board holds; the clamp happens only here when reading, so the
  // kept request is never overwritten.
  return limita(minas, 1, max_minas_personalizadas(colunas, linhas));
}

double dialogo_personalizado::densidade() const {
  // For example, 99 mines on 30 x 16 = 480 cells gives 100 * 99 / 480 = 20.625.
  return 100.0 * minas_efectivas() / (colunas * linhas);
}

// The value `campo` keeps (the mines as asked for, not as the board gets them).
static int &guardado(dialogo_personalizado &d, int campo) {
  // A reference, so callers can write straight into the field. Any place past the rows, OK and
  // Cancel included, maps to `minas`.
  return campo == CAMPO_COLUNAS ? d.colunas : campo == CAMPO_LINHAS ? d.linhas : d.minas;
}

// Sets a value held inside its limits; the mines asked for follow what is shown.
static void poe(dialogo_personalizado &d, int campo, int v) {
  guardado(d, campo) = limita(v, d.minimo(campo), d.maximo(campo));
}

void dialogo_personalizado::muda(int campo, int passo) {
  // Steps on OK, Cancel or anything outside the three values do nothing.
  if (campo < CAMPO_COLUNAS || campo > CAMPO_MINAS) return;
  digitos.clear();
  // The step starts from `valor`, the shown value. If 99 mines are kept but the board holds fewer,
  // a -1 step gives the shown count minus one, not 98.
  poe(*this, campo, valor(campo) + passo);
}

void dialogo_personalizado::digito(int d) {
  if (foco > CAMPO_MINAS || d < 0 || d > 9) return;
  // Saved only before the first digit, so Backspace on the last remaining digit restores the value
  // as it was before typing began.
  if (digitos.empty()) antes_dos_digitos = guardado(*this, foco);
  if (digitos.size() >= MAX_DIGITOS) digitos.clear();
  digitos += static_cast<char>('0' + d);
  // A lone "0" becomes 0 and is then clamped up to the place's minimum.
  poe(*this, foco, std::stoi(digitos));
}

void dialogo_personalizado::apaga() {
  // Nothing to take back when no digit was typed, or when the focus is on OK or Cancel.
  if (foco > CAMPO_MINAS || digitos.empty()) return;
  digitos.pop_back();
  if (!digitos.empty())
    poe(*this, foco, std::stoi(digitos));
  else
    guardado(*this, foco) = antes_dos_digitos;
}

void dialogo_personalizado::move_foco(int passo) {
  // The second modulo keeps a negative sum in range. For example, from the columns (0) with -1:
  // (-1 % 5 + 5) % 5 = 4, which is Cancel.
  foca(((foco + passo) % N_CAMPOS_PERSONALIZADO + N_CAMPOS_PERSONALIZADO) % N_CAMPOS_PERSONALIZADO);
}

void dialogo_personalizado::foca(int campo) {
  foco = campo;
  digitos.clear();
}

int repeticao_botao::prime(long long agora_ns) {
  premido = true;
  desde_ns = agora_ns;
  feitos = 1;
  return 1;
}

int repeticao_botao::devidos(long long agora_ns) {
  if (!premido) return 0;
  long long t = agora_ns - desde_ns;
  // Acts due since the press. At 500 ms: 500 ms is past the 400 ms wait, so the total is 2 + (100
  // ms / 60 ms) = 2 + 1 = 3.
  int total =
      t < REPETE_ESPERA_NS ? 1 : 2 + static_cast<int>((t - REPETE_ESPERA_NS) / REPETE_INTERVALO_NS);
  // `feitos` counts the acts already handed out, so each call returns only the new ones. A
  // negative difference becomes 0.
  int n = total - feitos;
  feitos = total;
  return n > 0 ? n : 0;
}
