// The desktop's font resolution as the X server holds it: the resource Xft.dpi
// that desktops set (through xrdb) to say how large things should be drawn.
// X11 only; the window scale's choice (escala.h) reads the text.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The text of the resource Xft.dpi (a class-wide "Xft.Dpi" or "*dpi" matches
// as for any X client), its surrounding spaces taken off; "" when the server
// holds no resources or none of that name. Reads the resource string the
// server had when `d` was opened (XResourceManagerString), so a change made
// later is seen by the next connection.
std::string le_xft_dpi(Display *d);
