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

// ---- The pointer across a new video mode ----
// The library, after a new mode, puts the pointer at the new window's centre
// once its input handler has run a number of times (`_xwin.mouse_warped`
// counts them). The player's pointer should stay where it was on the screen:
// its root position is kept before the mode and put back after, and the
// library's pending move is called off.

namespace {
bool ponteiro_guardado = false;
int ponteiro_x = 0, ponteiro_y = 0;
}  // namespace

void guarda_ponteiro() {
  ponteiro_guardado = false;
  if (_xwin.display == NULL) return;
  XLOCK();
  Display *d = _xwin.display;
  Window raiz, filho;
  int jx, jy;
  unsigned int botoes;
  ponteiro_guardado = XQueryPointer(d, RootWindow(d, _xwin.screen), &raiz, &filho, &ponteiro_x,
                                    &ponteiro_y, &jx, &jy, &botoes) != False;
  XUNLOCK();
}

void repoe_ponteiro() {
  if (!ponteiro_guardado || _xwin.display == NULL || _xwin.window == None) return;
  ponteiro_guardado = false;
  XLOCK();
  Display *d = _xwin.display;
  _xwin.mouse_warped = 0;
  XWarpPointer(d, None, RootWindow(d, _xwin.screen), 0, 0, 0, 0, ponteiro_x, ponteiro_y);
  XSync(d, False);
  XUNLOCK();
}

// ---- The window's icon ----
// The desktop icon's PNGs are read once and handed to the window manager as
// _NET_WM_ICON: width, height, then ARGB pixels, each in a long.

#include <X11/Xatom.h>
#include <png.h>

#include <string>
#include <vector>

#include "pastas.h"

namespace {

const int LADOS_ICONE_JANELA[] = {16, 32, 48, 64};

// Appends the icon of side `lado` read from `caminho`; false (with the reason)
// when the file is missing, unreadable or not of that size.
bool junta_icone(const std::string &caminho, int lado, std::vector<unsigned long> &dados,
                 std::string &erro) {
  png_image imagem = {};
  imagem.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&imagem, caminho.c_str())) {
    erro = imagem.message;
    return false;
  }
  if (imagem.width != static_cast<png_uint_32>(lado) ||
      imagem.height != static_cast<png_uint_32>(lado)) {
    png_image_free(&imagem);
    erro = "not " + std::to_string(lado) + " x " + std::to_string(lado);
    return false;
  }
  imagem.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(imagem));
  if (!png_image_finish_read(&imagem, NULL, rgba.data(), 0, NULL)) {
    erro = imagem.message;
    return false;
  }
  dados.push_back(lado);
  dados.push_back(lado);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    dados.push_back((static_cast<unsigned long>(rgba[i + 3]) << 24) | (rgba[i] << 16) |
                    (rgba[i + 1] << 8) | rgba[i + 2]);
  return true;
}

// Beside the pictures in the build tree, or in the icon theme beside the data
// folder of an installed game.
bool le_icone(int lado, std::vector<unsigned long> &dados, std::string &erro) {
  std::string n = std::to_string(lado);
  std::string tema = "icons/hicolor/" + n + "x" + n + "/apps/brastavel.png";
  std::string erro_instalado;
  if (junta_icone(caminho_dados(tema), lado, dados, erro)) return true;
  std::string instalado = caminho_dados("../" + tema);
  if (junta_icone(instalado, lado, dados, erro_instalado)) return true;
  erro = instalado + ": " + erro_instalado;
  return false;
}

}  // namespace

void poe_icone_janela() {
  static std::vector<unsigned long> dados;
  static bool lido = false;
  if (!lido) {
    lido = true;
    std::string erro;
    for (int lado : LADOS_ICONE_JANELA)
      if (!le_icone(lado, dados, erro)) {
        fprintf(stderr, "brastavel: the window has no icon: cannot read %s\n", erro.c_str());
        dados.clear();
        break;
      }
  }
  Window w = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
  if (dados.empty() || _xwin.display == NULL || w == None) return;
  XLOCK();
  Display *d = _xwin.display;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(dados.data()),
                  static_cast<int>(dados.size()));
  XFlush(d);
  XUNLOCK();
}
