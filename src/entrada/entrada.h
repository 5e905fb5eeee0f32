// SPDX-License-Identifier: MIT
// The input of the game's loops: every mouse and keyboard event the library
// reports (its callbacks run on the main thread, from the event pump), queued in
// order, and taken pass by pass so that a press and a release between two
// frames both count, in order, and a release acts where it happened.
#pragma once

#include <allegro.h>

#include <vector>

// What one pass sees: the pointer, its buttons (bit 1 left, 2 right, 4 middle),
// whether the pointer is over the window (`dentro`, as it was at the event
// taken last: a release acts where it happened even when the pointer left
// the window before the pass) and the keys held.
struct vista_entrada {
  int x, y, b;
  bool dentro;
  bool teclas[KEY_MAX];
};
extern vista_entrada vista;
// The keys pressed (scan codes, in order) by the events taken in this pass; a
// repeat of a held key counts as typed too.
extern std::vector<int> premidas;
// The pointer moved or a button changed in this pass: after how many of the
// keys of `premidas` the last such change came (so whether the mouse or the
// keyboard was used last); -1 when the mouse did nothing.
extern int rato_mexeu_apos;

// A key pressed and released alone: no other key or mouse button pressed,
// released or held from its press to its release (a capital letter typed with
// Shift held is no tap of Shift). Fed every key and button change in order.
struct toque_sozinho {
  int tecla = -1;  // the key down alone so far, or -1
  // The key `codigo` going down (`premida`) or up; `ja_em_baixo`: it was down
  // before (a repeat); `outras_em_baixo`: another key or a mouse button is
  // held. Returns `codigo` when this release ends a tap alone, else -1.
  int tecla_muda(int codigo, bool premida, bool ja_em_baixo, bool outras_em_baixo);
  // A mouse button went down or up: no key held now is tapped alone.
  void botao_muda() { tecla = -1; }
};

// A key tapped alone (toque_sozinho) in this pass, and how many of the keys
// of `premidas` went down before its release: where it falls among them.
struct toque {
  int codigo;
  int apos;
  // The pointer moved or a button changed after this release, in the same
  // pass: the mouse was used last, though no key went down in between.
  bool rato_depois = false;
};
extern std::vector<toque> tocadas_sozinhas;

// The library's mouse and keyboard callbacks: each change is queued (`flags`
// as Allegro's mouse_callback, the wheel ignored; `codigo` a scan code, 0x80
// added on release). A full queue drops the event; the view then catches up
// with the library's state once the queue drains.
void recebe_rato(int flags);
void recebe_tecla(int codigo);

// The pointer positions the library reports, in window pixels, are taken as
// the game's pixels under them at the window's scale (escala::atual()), so a
// click acts where its pixel is drawn, whichever window made the scale.

// Takes the queued events in order until one would undo a change already seen
// in this pass (a button or key going back) or move the pointer away from where
// a button changed: that one waits for the next pass. With the queue drained
// the view is the library's own state. `descarta` empties the queue first (the
// session is ending the game: no input acts). Returns whether any event was
// taken.
bool toma_entrada(bool descarta);

// Keys waiting in the queue are dropped (the keys held stay in the view): what
// `clear_keybuf` did for the buffered keys.
void descarta_teclas();

// The window took the keyboard's focus with `teclas` (KEY_MAX entries) held:
// keys pressed for another window, whose repeats now come here. Each is
// neither down nor pressed (nor tapped) in the view until it is released; a
// key not among them is no longer held back.
void teclas_de_outra_janela(const bool *teclas);

// Events are waiting in the queue.
bool entrada_pendente();

// Queue an event as the library would report it (its state changed too): the
// pointer at (x, y) with `botoes` held after the change; a key going down
// (`premida`) or up. For tests and tools.
void simula_rato(int x, int y, int botoes);
void simula_tecla(int codigo, bool premida);
