// Window placement on X11. Allegro 4 has no call for it, but its X driver
// exports the display and the window it opened; only the centring is done here.
#include <allegro.h>
#include <xalleg.h>

#include "motor_grafico.h"

void center_window() {
  // The drawing window sits inside a top-level one that the window manager
  // sees; that outer one is what moves.
  Window w = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
  if (_xwin.display == NULL || w == None || screen == NULL) return;
  XLOCK();
  Display *d = _xwin.display;
  XWindowAttributes desktop, janela;
  XGetWindowAttributes(d, RootWindow(d, _xwin.screen), &desktop);
  XGetWindowAttributes(d, w, &janela);
  XMoveWindow(d, w, (desktop.width - janela.width) / 2, (desktop.height - janela.height) / 2);
  XSync(d, False);
  XUNLOCK();
}
