// SPDX-License-Identifier: MIT
// The input of the game's loops: every mouse and keyboard event the library
// reports (its callbacks run on the main thread, from the event pump), queued in
// order, and taken pass by pass so that a press and a release between two
// frames both count, in order, and a release acts where it happened.
#pragma once

#include <allegro.h>

#include <vector>

// What one pass sees: the pointer, its buttons (bit 1 left, 2 right, 4 middle)
// and the keys held.
struct vista_entrada {
  int x, y, b;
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

// Events are waiting in the queue.
bool entrada_pendente();

// Queue an event as the library would report it (its state changed too): the
// pointer at (x, y) with `botoes` held after the change; a key going down
// (`premida`) or up. For tests and tools.
void simula_rato(int x, int y, int botoes);
void simula_tecla(int codigo, bool premida);
