// SPDX-License-Identifier: MIT
// The Xft.dpi reader of the platform layer, apart from janela_x11.cpp so that a
// test tool can use it without Allegro.
#include "janela_x11.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace {

bool espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

std::string le_xft_dpi(Display *d) {
  const char *recursos = d != nullptr ? XResourceManagerString(d) : nullptr;
  if (recursos == nullptr) return "";
  XrmInitialize();
  XrmDatabase base = XrmGetStringDatabase(recursos);
  if (base == nullptr) return "";
  char *tipo = nullptr;
  XrmValue valor = {0, nullptr};
  std::string texto;
  // A string value's size counts its terminating NUL; it is trimmed below.
  if (XrmGetResource(base, "Xft.dpi", "Xft.Dpi", &tipo, &valor) && valor.addr != nullptr)
    texto.assign(valor.addr, valor.size);
  XrmDestroyDatabase(base);
  size_t a = 0, b = texto.size();
  while (a < b && espaco(texto[a])) a++;
  while (b > a && espaco(texto[b - 1])) b--;
  return texto.substr(a, b - a);
}
