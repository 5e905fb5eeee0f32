// SPDX-License-Identifier: MIT
// The platform layer under the engine and the shell: the window and what
// Allegro 4 offers no call for on X11. Starting the library robustly, opening
// and resizing the window (centred, the pointer left where it was), its icon,
// handling the window's X events on the game's own thread (instead of
// Allegro's background thread, which wakes every millisecond), sleeping until
// the X server or a signal has something, and ending cleanly when the desktop
// session ends the game. It calls nothing of the game. Everything here does
// nothing harmful without a display (tests and tools run the library headless).
#pragma once

#include <string>

// Installs the library with the X system driver (`install_allegro`), retrying a
// bounded number of times when a step fails; on failure it prints on stderr the
// step that failed, its reason and the DISPLAY tried, and returns false. Then
// takes the X events over from the library's background thread and catches
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1 and SIGUSR2 (each ends the game as
// its close button does); SIGPIPE and SIGXFSZ are ignored (a write past a
// file-size limit then fails, and the game says so, instead of ending it).
bool janela_instala_biblioteca();

// The game's ends of the library's input and of the window's end: plain
// function pointers, so this layer needs nothing of the game.
struct plataforma_ligacoes {
  void (*rato)(int flags);    // each mouse change, as Allegro's mouse_callback
  void (*tecla)(int codigo);  // each key change, as keyboard_lowlevel_callback
  void (*fim)();  // the close button, a signal, the X connection closing, the window destroyed
};

// Starts the library (janela_instala_biblioteca), its keyboard and its mouse.
// No timer service: the game paces its frames and reads its clock from the
// monotonic clock, and the timer's thread would only wake the process for
// nothing. Returns false, having said on stderr which step failed and why.
bool plataforma_inicia();

// Hands the input and the window's end to `l` (the callbacks run on the main
// thread, from janela_processa_eventos) and titles the window. Events before
// this are the library's alone.
void plataforma_liga(const plataforma_ligacoes &l, const char *titulo);

// Once the window is up: the game goes on (its clock, its frames) while the
// window is not in front.
void plataforma_corre_em_fundo();

// Called, on the main thread, when the session asks the game to end: a signal
// named above or the X connection closing. Set before the first pump.
void janela_ao_fim(void (*funcao)());

// True once the session asked the game to end (signal, X connection lost or
// the window destroyed):
// modal loops end on it too, and no further input acts.
bool janela_fim_pedido();

// True once another program destroyed the game's window (a window manager's
// or a tool's destroy, not the close button): nothing can be shown any more,
// and the game ends as by the close button (janela_fim_pedido, the `fim`
// callback), the game and the settings kept.
bool janela_sem_ecra();

// Handles the X events waiting (keyboard, mouse, expose, the close button),
// running the library's input callbacks on this thread.
void janela_processa_eventos();

// True while the library still has to put the pointer back after a new video
// mode: the events must then be handled every 10 ms, never slept through.
bool janela_rato_por_repor();

// Sends what was drawn to the X server now: Xlib keeps requests in its buffer
// until something flushes it.
void janela_envia_pedidos();

// Sends what was drawn to the X server, then sleeps until the monotonic time
// `prazo_ns` (CLOCK_MONOTONIC nanoseconds), handling events every 10 ms while
// the pointer is still being put back. With `ate_accao`, a key or a mouse
// button from the X server ends the sleep early (the pointer's moves do not):
// returns true then, false at the time.
bool janela_dorme_ate(long long prazo_ns, bool ate_accao = false);

// Sleeps until the X server sends something or a signal arrives (never when an
// event is already waiting). Returns at once without a display.
void janela_espera_entrada();

// CLOCK_MONOTONIC now, in nanoseconds.
long long janela_agora_ns();

// Opens the game's window at `largura` x `altura` pixels in the current colour
// depth, or rebuilds it at that size when one is open; centred on the desktop,
// the pointer left where it was on the screen. Returns false when the video
// mode cannot be set (`allegro_error` says why); the old window is gone then.
bool janela_abre(int largura, int altura);

// ---- A window the player resizes ----
// The window the library makes is a top-level window with the drawing in a
// child window at its top-left corner, both of the video mode's size, which
// the window manager is told it may not change. Here the top-level window
// becomes resizable and the drawing can be placed anywhere inside it: what
// lies around the drawing shows the top-level window's own colour. Pointer
// positions stay the drawing's own (its top-left pixel is (0, 0)), and the
// pointer over the surround is outside the drawing: no event of it reaches
// the game.

// Opens the window as `janela_abre` does, its video mode `largura` x `altura`
// but its picture room `virtual_l` x `virtual_a` (at least as large: the
// largest drawing the window may later be given), and makes it resizable
// down to `minimo_l` x `minimo_a`, the colour (r, g, b) around the drawing.
bool janela_abre_redimensionavel(int largura, int altura, int virtual_l, int virtual_a,
                                 int minimo_l, int minimo_a, int r, int g, int b);

// Whether the top-level window's size changed since the last call that said
// so (the first call after a window opened says so too); its size then.
bool janela_tamanho_mudou(int *largura, int *altura);

// The drawing placed at (x, y) inside the top-level window, `largura` x
// `altura` (within the picture room), the pointer's range with it.
void janela_poe_desenho(int x, int y, int largura, int altura);

// Once each, true after the window was minimised (iconified, or unmapped by
// another program) / lost the keyboard's focus since the last call.
bool janela_toma_minimizada();
bool janela_toma_foco_perdido();
// Once, true after the keyboard's focus came to the window from another
// (or from none), with `teclas` (room for the library's KEY_MAX scan codes)
// the keys held as it came: pressed for another window, their repeats are
// no presses here.
bool janela_toma_foco_ganho(bool *teclas);

// The room a window may take on the screen, in pixels: the desktop's work area
// when the window manager publishes one (_NET_WORKAREA, the screen less its
// panels), else the whole X screen; 0 x 0 without a display.
void janela_tamanho_ecra(int *largura, int *altura);

// The desktop's Xft.dpi resource as the X server held it when the library
// connected (see le_xft_dpi); "" when unset or without a display.
std::string janela_xft_dpi();

// The desktop's font resolution as the X server behind `d` holds it: the text
// of the resource Xft.dpi that desktops set (through xrdb) to say how large
// things should be drawn (a class-wide "Xft.Dpi" or "*dpi" matches as for any
// X client), its surrounding spaces taken off; "" when the server holds no
// resources or none of that name. Reads the resource string the server had
// when `d` was opened (XResourceManagerString), so a change made later is seen
// by the next connection. Needs no window: the tests read it on connections of
// their own.
std::string le_xft_dpi(struct _XDisplay *d);

// Moves the window to ((desktop width - window width) / 2,
// (desktop height - window height) / 2). Does nothing when no window is open.
void janela_centra();

// Gives the window the icon `dados`: `n` longs, each picture its width, its
// height and its ARGB pixels, as _NET_WM_ICON has them. Does nothing when no
// window is open or `n` is 0.
void janela_poe_icone(const unsigned long *dados, int n);

// Names the game's window to the desktop: class brastavel / Brastavel
// (WM_CLASS, matched by the menu entry's StartupWMClass), the process
// (_NET_WM_PID) and its host (WM_CLIENT_MACHINE). Call once the window is open
// (does nothing without one); the class holds through later video modes.
void janela_poe_identidade();
