// SPDX-License-Identifier: MIT
#include "entrada.h"

#include "escala.h"

vista_entrada vista;
std::vector<int> premidas;
int rato_mexeu_apos = -1;
std::vector<toque> tocadas_sozinhas;

int toque_sozinho::tecla_muda(int codigo, bool premida, bool ja_em_baixo, bool outras_em_baixo) {
  if (premida) {
    if (!ja_em_baixo) tecla = outras_em_baixo ? -1 : codigo;  // a repeat changes nothing
    return -1;
  }
  bool sozinha = tecla == codigo && !outras_em_baixo;
  tecla = -1;  // any release ends what was down alone
  return sozinha ? codigo : -1;
}

namespace {

// One change of the pointer (position and buttons after it) or of one key
// (scan code, 0x80 added on release), as the library's callbacks report it.
struct evento {
  bool tecla;
  bool so_movimento;
  int x, y, b;
  bool dentro;
  int codigo;
};

toque_sozinho toque_atual;
// Keys held as the window took the focus, not seen until released.
bool alheia[KEY_MAX];

// Another key than `k`, or a mouse button, is down in the view.
bool outras_em_baixo(int k) {
  if (vista.b != 0) return true;
  for (int j = 0; j < KEY_MAX; j++)
    if (j != k && vista.teclas[j]) return true;
  return false;
}

const int FILA_MAX = 512;
evento fila[FILA_MAX];
int fila_inicio = 0, fila_n = 0;

// The pointer at the game's pixel under it, at the window's scale now.
int pixel_x() { return escala::pixel_reduzido(mouse_x, escala::atual()); }
int pixel_y() { return escala::pixel_reduzido(mouse_y, escala::atual()); }

void poe_na_fila(const evento &e) {
  if (e.so_movimento && fila_n > 0) {
    evento &ultimo = fila[(fila_inicio + fila_n - 1) % FILA_MAX];
    if (!ultimo.tecla && ultimo.so_movimento) {  // moves in a row: the last one says it all
      ultimo = e;
      return;
    }
  }
  if (fila_n == FILA_MAX) return;
  fila[(fila_inicio + fila_n) % FILA_MAX] = e;
  fila_n++;
}

void tira_da_fila() {
  fila_inicio = (fila_inicio + 1) % FILA_MAX;
  fila_n--;
}

void sincroniza_vista() {
  // A change no event told of (a full queue, or state set by hand) is the latest.
  int x = pixel_x(), y = pixel_y();
  bool dentro = mouse_on_screen();
  if (vista.x != x || vista.y != y || vista.b != (mouse_b & 7) || vista.dentro != dentro) {
    rato_mexeu_apos = static_cast<int>(premidas.size());
    for (toque &t : tocadas_sozinhas) t.rato_depois = true;
  }
  vista.x = x;
  vista.y = y;
  vista.b = mouse_b & 7;
  vista.dentro = dentro;
  for (int k = 0; k < KEY_MAX; k++) {
    if (vista.teclas[k] != (key[k] != 0)) toque_atual = toque_sozinho();  // unseen changes
    vista.teclas[k] = key[k] != 0 && !alheia[k];
  }
}

}  // namespace

void recebe_rato(int flags) {
  const int botoes = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_DOWN |
                     MOUSE_FLAG_RIGHT_UP | MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP;
  if ((flags & (botoes | MOUSE_FLAG_MOVE)) == 0) return;  // the wheel plays no part
  poe_na_fila(
      {false, (flags & botoes) == 0, pixel_x(), pixel_y(), mouse_b & 7, mouse_on_screen() != 0, 0});
}

void recebe_tecla(int codigo) { poe_na_fila({true, false, 0, 0, 0, false, codigo}); }

bool toma_entrada(bool descarta) {
  premidas.clear();
  tocadas_sozinhas.clear();
  rato_mexeu_apos = -1;
  if (descarta) {
    fila_n = 0;
    toque_atual = toque_sozinho();
  }
  int botoes_mudados = 0;
  bool tecla_mudada[KEY_MAX] = {};
  bool tomou = false;
  while (fila_n > 0) {
    const evento &e = fila[fila_inicio];
    if (e.tecla) {
      int k = e.codigo & 0x7f;
      bool em_baixo = (e.codigo & 0x80) == 0;
      if (k >= KEY_MAX || tecla_mudada[k]) break;
      if (alheia[k]) {  // its repeats pass unseen; its release frees it
        alheia[k] = em_baixo;
        tira_da_fila();
        continue;
      }
      if (toque_atual.tecla_muda(k, em_baixo, vista.teclas[k], outras_em_baixo(k)) >= 0)
        tocadas_sozinhas.push_back({k, static_cast<int>(premidas.size())});
      if (em_baixo) premidas.push_back(k);
      if (vista.teclas[k] != em_baixo) tecla_mudada[k] = true;
      vista.teclas[k] = em_baixo;
    } else {
      int mudam = (e.b ^ vista.b) & 7;
      if ((mudam & botoes_mudados) || (botoes_mudados && (e.x != vista.x || e.y != vista.y))) break;
      botoes_mudados |= mudam;
      if (mudam) toque_atual.botao_muda();
      if (mudam || e.x != vista.x || e.y != vista.y) {
        rato_mexeu_apos = static_cast<int>(premidas.size());
        for (toque &t : tocadas_sozinhas) t.rato_depois = true;
      }
      vista.x = e.x;
      vista.y = e.y;
      vista.b = e.b & 7;
      vista.dentro = e.dentro;
    }
    tira_da_fila();
    tomou = true;
  }
  // The pointer leaving the window comes with no event: a pass that took a
  // button's change leaves it to the next, so that the change acts where it
  // happened, over the window.
  if (fila_n == 0 && botoes_mudados == 0) sincroniza_vista();
  return tomou;
}

void descarta_teclas() {
  int n = fila_n, escritos = 0;
  for (int i = 0; i < n; i++) {
    evento e = fila[(fila_inicio + i) % FILA_MAX];
    if (e.tecla) {
      int k = e.codigo & 0x7f;
      bool em_baixo = (e.codigo & 0x80) == 0;
      if (k < KEY_MAX && alheia[k])
        alheia[k] = em_baixo;
      else if (k < KEY_MAX)
        vista.teclas[k] = em_baixo;
    } else {
      fila[(fila_inicio + escritos++) % FILA_MAX] = e;
    }
  }
  fila_n = escritos;
  toque_atual = toque_sozinho();
}

void teclas_de_outra_janela(const bool *teclas) {
  for (int k = 0; k < KEY_MAX; k++) {
    alheia[k] = teclas[k];
    if (alheia[k]) vista.teclas[k] = false;
  }
  toque_atual = toque_sozinho();
}

bool entrada_pendente() { return fila_n > 0; }

void simula_rato(int x, int y, int botoes) {
  bool so_movimento = ((mouse_b ^ botoes) & 7) == 0;
  mouse_x = x;
  mouse_y = y;
  mouse_b = botoes;
  recebe_rato(so_movimento ? MOUSE_FLAG_MOVE : MOUSE_FLAG_MOVE | MOUSE_FLAG_LEFT_DOWN);
}

void simula_tecla(int codigo, bool premida) {
  key[codigo] = premida ? -1 : 0;
  recebe_tecla(premida ? codigo : codigo | 0x80);
}
