// SPDX-License-Identifier: MIT
// What Allegro 4 has no call for on X11, kept here so the rest of the game
// does not know the library's internals. Read against Debian's Allegro 4.4.3.1:
//
// - The X system driver starts a background thread (src/unix/uthreads.c) that
//   wakes every millisecond and every 10 ms runs the X input handler, which
//   ends in XSync, a round trip to the server: about 1,000 wake-ups a second
//   even when nothing happens. We stop that thread by putting in its place a
//   background manager that does nothing (`_unix_bg_man`, aintunix.h) and run
//   the same handler (`_xwin_handle_input`) from the game's loop instead, so
//   the input callbacks run on the main thread, in order.
// - After every video mode the library puts the pointer back by counting 25
//   handler calls (`_xwin.mouse_warped`, src/x/xwin.c); the handler must keep
//   running every 10 ms until then, as the background thread did.
// - Before sleeping on the X connection, events Xlib already read (during any
//   call) must be looked at first: XFlush, XEventsQueued(QueuedAlready), then
//   poll() on ConnectionNumber.
// - The platform sits under the engine: the engine and the shell call it, it
//   calls nothing of the game (what it needs, such as the icon's pixels,
//   comes in as arguments).
// - The driver installs its own SIGTERM and SIGINT handlers (src/x/xsystem.c)
//   that kill the process after allegro_exit; ours replace them so that the
//   game ends as by its close button, settings and game saved. SIGHUP,
//   SIGQUIT, SIGUSR1 and SIGUSR2 end it the same way; SIGPIPE is ignored, and
//   so is SIGXFSZ (a file-size limit then fails the write, which is reported).
// - The input handler begins with XSync, a round trip to the server, only to
//   have every event read; the pump has just read what arrived, so during the
//   handler the game's own XSync (below, in place of Xlib's for the process)
//   only sends what is buffered.
#include "janela_x11.h"
// The resource reader is X11 alone, part of this layer (olho uses it too).

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlibint.h>  // XESetWireToEvent: events noted as they are read

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

volatile sig_atomic_t sinal_recebido = 0;
bool ligacao_perdida = false;
bool fim_avisado = false;
void (*ao_fim)() = NULL;
int tubo_sinal[2] = {-1, -1};  // the handler writes a byte: wakes a poll()

// ---- the background manager that does nothing ----

int bg_inicia() { return 0; }
void bg_termina() {}
int bg_regista(bg_func) { return 0; }
int bg_retira(bg_func) { return 0; }
void bg_nada() {}
int bg_desligadas() { return 0; }

bg_manager gerente_parado = {1,         bg_inicia, bg_termina, bg_regista,
                             bg_retira, bg_nada,   bg_nada,    bg_desligadas};

bool com_x() { return system_driver != NULL && system_driver->id == SYSTEM_XWINDOWS; }

// Joins the library's background thread; the X handler is run from the loop.
void assume_eventos() {
  if (!com_x() || _unix_bg_man == &gerente_parado) return;
  gerente_parado.multi_threaded = _unix_bg_man->multi_threaded;
  _unix_bg_man->exit();
  _unix_bg_man = &gerente_parado;
}

// ---- the session ending the game ----

void trata_sinal(int) {
  sinal_recebido = 1;
  if (tubo_sinal[1] >= 0) {
    char c = 0;
    ssize_t r = write(tubo_sinal[1], &c, 1);
    (void)r;
  }
}

void instala_sinais() {
  if (tubo_sinal[0] < 0 && pipe(tubo_sinal) == 0) {
    for (int fd : tubo_sinal) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = trata_sinal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2}) sigaction(s, &sa, NULL);
  // A write to a closed pipe or socket fails with EPIPE instead of killing
  // the game with its board unsaved.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

// Xlib calls this when the connection to the server breaks; returning (rather
// than Xlib's exit(1)) leaves the display inert, so the loop can end as by the
// close button and write the settings.
void ligacao_fechada(Display *, void *) {
  if (!ligacao_perdida) fprintf(stderr, "brastavel: the X display closed; ending the game\n");
  ligacao_perdida = true;
}

int erro_io(Display *) { return 0; }

// ---- the window destroyed by another program ----
// A window manager's or a tool's destroy (not the close button's message)
// takes the window from under the game: the X server reports it as
// DestroyNotify (watched on the window) and answers every later drawing with
// an error, which Xlib's default handler turns into exit(1). Both end the
// game as the close button does, the game and the settings kept.

bool janela_destruida = false;
XErrorHandler erro_x_anterior = NULL;
const int N_JANELAS_VISTAS = 8;
Window janelas_vistas[N_JANELAS_VISTAS] = {};  // every window the library made for us

bool e_nossa(XID id) {
  if (id == None) return false;
  if (id == _xwin.window || id == _xwin.wm_window) return true;
  for (Window w : janelas_vistas)
    if (w == id) return true;
  return false;
}

void lembra_janela(Window w) {
  if (w == None) return;
  for (Window &v : janelas_vistas) {
    if (v == w) return;
    if (v == None) {
      v = w;
      return;
    }
  }
  janelas_vistas[N_JANELAS_VISTAS - 1] = w;
}

void perde_a_janela() {
  if (!janela_destruida)
    fprintf(stderr, "brastavel: the window was destroyed by another program; ending the game\n");
  janela_destruida = true;
}

// Errors about our window once it is gone (a drawing, a property, the
// library's own destroy at exit) end the game instead of the process; any
// error after that follows from the window's loss and is let pass too.
int erro_x(Display *d, XErrorEvent *e) {
  bool sem_janela = e->error_code == BadWindow || e->error_code == BadDrawable;
  if (sem_janela && e_nossa(e->resourceid)) {
    perde_a_janela();
    return 0;
  }
  if (janela_destruida) return 0;
  return erro_x_anterior != NULL ? erro_x_anterior(d, e) : 0;
}

// The window's destruction and size are reported to the game: StructureNotify
// on the windows the library made. The pointer's events are the drawing
// window's alone: over the surround of the drawing, the top-level window
// would report them at its own coordinates, which the library's handler takes
// for the drawing's (a click beside the drawing acting on a cell).
void vigia_janela() {
  if (_xwin.display == NULL) return;
  const long PONTEIRO =
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
  XLOCK();
  for (Window w : {_xwin.wm_window, _xwin.window}) {
    if (w == None) continue;
    lembra_janela(w);
    XWindowAttributes a;
    if (!XGetWindowAttributes(_xwin.display, w, &a)) continue;
    long mascara = a.your_event_mask | StructureNotifyMask;
    if (w == _xwin.wm_window && w != _xwin.window) mascara &= ~PONTEIRO;
    XSelectInput(_xwin.display, w, mascara);
  }
  XUNLOCK();
}

// ---- what the desktop does to the window ----
// Its size (ConfigureNotify), its minimising (WM_STATE IconicState, set by a
// window manager, or an unmap made by another program), its focus and its
// destruction. Each is noted as Xlib reads the event off the connection,
// whoever reads it: the library's handler ends in XSync, which reads what
// arrived since the loop last looked, and drops what it has no use for. A
// window manager sends its configure events in any order and at any pace:
// the last one read is the window's size.

bool tamanho_por_dizer = false;
int tamanho_l = 0, tamanho_a = 0;
bool minimizada = false, foco_perdido = false;
bool estado_por_ver = false;  // WM_STATE changed: read it outside Xlib's reading
bool destruicao_vista = false;
// The focus came to the window: the keys held then (the library's scan
// codes) were pressed for another window, and are read outside Xlib's
// reading too.
bool foco_chegou = false, foco_ganho = false;
bool retidas_ao_foco[KEY_MAX];
Atom atomo_wm_state = None;

typedef Bool (*conversor_evento)(Display *, XEvent *, xEvent *);
conversor_evento conversores[LASTEvent] = {};

// The focus gone to another window (not within ours, nor the pointer's
// passing).
bool perde_foco(const XFocusChangeEvent &f) {
  return e_nossa(f.window) && f.detail != NotifyInferior && f.detail != NotifyPointer &&
         (f.mode == NotifyNormal || f.mode == NotifyWhileGrabbed);
}

// Runs inside Xlib's reading: it only notes (no request may be made here).
void nota_evento(const XEvent &ev) {
  Window topo = _xwin.wm_window;
  switch (ev.type) {
    case ConfigureNotify:
      if (topo == None || ev.xconfigure.window != topo) return;
      if (ev.xconfigure.width == tamanho_l && ev.xconfigure.height == tamanho_a) return;
      tamanho_l = ev.xconfigure.width;
      tamanho_a = ev.xconfigure.height;
      tamanho_por_dizer = true;
      return;
    case UnmapNotify:
      if (topo != None && ev.xunmap.window == topo) minimizada = true;
      return;
    case PropertyNotify:
      if (topo != None && ev.xproperty.window == topo && ev.xproperty.atom == atomo_wm_state)
        estado_por_ver = true;
      return;
    case FocusOut:
      if (perde_foco(ev.xfocus)) foco_perdido = true;
      return;
    case FocusIn:  // from outside our windows, or the pointer's passing
      if (e_nossa(ev.xfocus.window) && ev.xfocus.detail != NotifyInferior) foco_chegou = true;
      return;
    case DestroyNotify:
      // Told by the loop's pump: the library's own destroy at exit is no loss.
      if (e_nossa(ev.xdestroywindow.window)) destruicao_vista = true;
      return;
  }
}

Bool converte_e_nota(Display *d, XEvent *ev, xEvent *fio) {
  int tipo = fio->u.u.type & 0x7f;
  conversor_evento de_xlib = tipo < LASTEvent ? conversores[tipo] : NULL;
  if (de_xlib == NULL || !de_xlib(d, ev, fio)) return False;
  nota_evento(*ev);
  return True;
}

void escuta_eventos() {
  Display *d = _xwin.display;
  if (d == NULL || conversores[ConfigureNotify] != NULL) return;
  XLOCK();
  atomo_wm_state = XInternAtom(d, "WM_STATE", False);
  for (int tipo : {ConfigureNotify, UnmapNotify, PropertyNotify, FocusIn, FocusOut, DestroyNotify})
    conversores[tipo] = XESetWireToEvent(d, tipo, converte_e_nota);
  XUNLOCK();
}

// WM_STATE says IconicState: the window manager minimised the window.
bool iconica(Display *d, Window w) {
  Atom tipo;
  int formato;
  unsigned long n = 0, resto = 0;
  unsigned char *dados = NULL;
  // Window managers give it the type WM_STATE; any 32-bit type is read alike.
  bool sim = XGetWindowProperty(d, w, atomo_wm_state, 0, 2, False, AnyPropertyType, &tipo, &formato,
                                &n, &resto, &dados) == Success &&
             dados != NULL && formato == 32 && n >= 1 &&
             reinterpret_cast<const long *>(dados)[0] == IconicState;
  if (dados != NULL) XFree(dados);
  return sim;
}

void ve_desktop() {
  Display *d = _xwin.display;
  Window w = _xwin.wm_window;
  if (d == NULL || w == None || !estado_por_ver) return;
  estado_por_ver = false;
  XLOCK();
  if (iconica(d, w)) minimizada = true;
  XUNLOCK();
}

// The keys held as the focus came, as the library's scan codes: read before
// the game takes the keyboard's repeats of them, which reach the window as
// presses.
void ve_teclas_ao_foco() {
  Display *d = _xwin.display;
  if (d == NULL || !foco_chegou) return;
  foco_chegou = false;
  char mapa[32];
  XLOCK();
  XQueryKeymap(d, mapa);
  XUNLOCK();
  for (int k = 0; k < KEY_MAX; k++) retidas_ao_foco[k] = false;
  for (int kc = 0; kc < 256; kc++) {
    int k = _xwin.keycode_to_scancode[kc];
    if ((mapa[kc / 8] >> (kc % 8)) & 1 && k > 0 && k < KEY_MAX) retidas_ao_foco[k] = true;
  }
  foco_ganho = true;
}

void avisa_fim() {
  if (fim_avisado || !(sinal_recebido || ligacao_perdida || janela_destruida)) return;
  fim_avisado = true;
  if (ao_fim != NULL) ao_fim();
}

// ---- start-up ----

const char *nome_display() {
  const char *d = getenv("DISPLAY");
  return d != NULL ? d : "";
}

void dorme_ms(long ms) {
  timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

long long janela_agora_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Why a start can fail while the server is there: an X server with no client
// left resets itself (Xvfb and Xorg do unless started with -noreset), and a
// client that connects during the reset is dropped. A game started right after
// the previous one closed (a test suite, a restart) meets that window, which
// grows when the machine is busy. So the display is first opened here, retried
// until the server answers, and that connection is held while the library
// opens its own: a server with a client does not reset under it.
bool janela_instala_biblioteca() {
  instala_sinais();
  const char *display = nome_display();
  if (display[0] == 0) {
    fprintf(stderr, "brastavel: cannot start: no X display (DISPLAY is not set)\n");
    return false;
  }
  const int TENTATIVAS = 8;
  const char *passo = "";
  std::string razao;
  for (int tentativa = 1; tentativa <= TENTATIVAS; tentativa++) {
    if (tentativa > 1) dorme_ms(50L << (tentativa - 2));  // 50 ms, doubling: 6.35 s in all
    Display *guarda = XOpenDisplay(NULL);
    if (guarda == NULL) {
      passo = "opening the X display";
      razao = "the server refused the connection or did not answer";
      continue;
    }
    set_uformat(U_UTF8);  // every text the game draws or measures is UTF-8
    int r = install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
    XCloseDisplay(guarda);
    if (r == 0 && com_x()) {
      instala_sinais();  // the driver put its own in place
      XSetIOErrorHandler(erro_io);
      XSetIOErrorExitHandler(_xwin.display, ligacao_fechada, NULL);
      if (erro_x_anterior == NULL) erro_x_anterior = XSetErrorHandler(erro_x);
      assume_eventos();
      escuta_eventos();
      return true;
    }
    if (r == 0) {
      fprintf(stderr, "brastavel: cannot start: the library chose no X driver (DISPLAY=%s)\n",
              display);
      return false;
    }
    passo = "starting the X system driver (its display, background thread and window)";
    razao = allegro_error[0] ? allegro_error : "the library gave no reason";
  }
  fprintf(stderr, "brastavel: cannot start: %s failed %d times on DISPLAY=%s: %s\n", passo,
          TENTATIVAS, display, razao.c_str());
  return false;
}

void janela_ao_fim(void (*funcao)()) { ao_fim = funcao; }

bool plataforma_inicia() {
  if (!janela_instala_biblioteca()) return false;
  install_keyboard();
  install_mouse();
  // A held key repeats as presses alone: without this the server sends a
  // release before each repeat, and a release read in one pass and its press
  // in the next look like the key let go and pressed again (a held Esc
  // taken for a new press).
  if (com_x() && _xwin.display != NULL) {
    XLOCK();
    XkbSetDetectableAutoRepeat(_xwin.display, True, NULL);
    XUNLOCK();
  }
  return true;
}

void plataforma_liga(const plataforma_ligacoes &l, const char *titulo) {
  mouse_callback = l.rato;
  keyboard_lowlevel_callback = l.tecla;
  set_close_button_callback(l.fim);
  janela_ao_fim(l.fim);
  set_window_title(titulo);
}

void plataforma_corre_em_fundo() { set_display_switch_mode(SWITCH_BACKGROUND); }

bool janela_fim_pedido() {
  avisa_fim();
  return sinal_recebido || ligacao_perdida || janela_destruida;
}

bool janela_sem_ecra() { return janela_destruida; }

// Xlib's XSync, but during the library's input handler called from the
// pump, where a flush does what is needed (see the top of this file).
static bool sem_ida_e_volta = false;

extern "C" int XSync(Display *d, Bool descarta) {
  using xsync_t = int (*)(Display *, Bool);
  static xsync_t de_xlib = reinterpret_cast<xsync_t>(dlsym(RTLD_NEXT, "XSync"));
  if (sem_ida_e_volta || de_xlib == NULL) return XFlush(d);
  return de_xlib(d, descarta);
}

void janela_processa_eventos() {
  avisa_fim();
  if (!com_x() || ligacao_perdida || _xwin.display == NULL) return;
  // With nothing arrived (a look at the socket, no wait) and the pointer in
  // place, the handler is not needed.
  XLOCK();
  int chegados = XEventsQueued(_xwin.display, QueuedAfterFlush);
  XUNLOCK();
  if (chegados == 0 && _xwin.mouse_warped == 0) return;
  sem_ida_e_volta = true;
  _xwin_handle_input();
  sem_ida_e_volta = false;
  if (destruicao_vista) perde_a_janela();
  ve_desktop();
  ve_teclas_ao_foco();
  avisa_fim();
}

bool janela_rato_por_repor() { return com_x() && !ligacao_perdida && _xwin.mouse_warped != 0; }

void janela_envia_pedidos() {
  if (!com_x() || ligacao_perdida || _xwin.display == NULL) return;
  XLOCK();
  XFlush(_xwin.display);
  XUNLOCK();
}

// A key or a button in Xlib's queue (looked at, left there for the pass).
static Bool ve_accao(Display *, XEvent *e, XPointer achou) {
  if (e->type == KeyPress || e->type == KeyRelease || e->type == ButtonPress ||
      e->type == ButtonRelease)
    *reinterpret_cast<bool *>(achou) = true;
  return False;
}

// `ler`: what the connection holds is read first; else only the events Xlib
// already read are looked at, and an empty queue costs no system call.
static bool accao_na_fila(bool ler) {
  bool achou = false;
  XEvent ev;
  XLOCK();
  if (XEventsQueued(_xwin.display, ler ? QueuedAfterReading : QueuedAlready) > 0)
    XCheckIfEvent(_xwin.display, &ev, ve_accao, reinterpret_cast<XPointer>(&achou));
  XUNLOCK();
  return achou;
}

// Until `ate_ns`, or until the X server or a signal has something: true when
// the X connection has data.
static bool dorme_no_x(long long agora, long long ate_ns) {
  long long falta = ate_ns - agora;
  timespec t = {static_cast<time_t>(falta / 1000000000LL), static_cast<long>(falta % 1000000000LL)};
  pollfd fds[2] = {{ConnectionNumber(_xwin.display), POLLIN, 0}, {tubo_sinal[0], POLLIN, 0}};
  int r = ppoll(fds, tubo_sinal[0] >= 0 ? 2 : 1, &t, NULL);
  char lixo[16];
  while (tubo_sinal[0] >= 0 && read(tubo_sinal[0], lixo, sizeof lixo) > 0) {
  }
  return r > 0 && fds[0].revents != 0;
}

bool janela_dorme_ate(long long prazo_ns, bool ate_accao) {
  janela_envia_pedidos();
  for (;;) {
    long long agora = janela_agora_ns();
    if (agora >= prazo_ns || sinal_recebido) return false;
    long long ate = prazo_ns;
    bool repor = janela_rato_por_repor();
    if (repor && ate > agora + 10000000LL) ate = agora + 10000000LL;
    bool no_x = ate_accao && com_x() && !ligacao_perdida && _xwin.display != NULL;
    if (no_x && accao_na_fila(false)) return true;
    if (no_x && !ligacao_perdida) {
      if (dorme_no_x(agora, ate) && !ligacao_perdida && accao_na_fila(true)) return true;
    } else {
      timespec t = {static_cast<time_t>(ate / 1000000000LL), static_cast<long>(ate % 1000000000LL)};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
    }
    if (repor) janela_processa_eventos();
  }
}

void janela_espera_entrada() {
  if (!com_x() || ligacao_perdida || _xwin.display == NULL || sinal_recebido) return;
  XLOCK();
  XFlush(_xwin.display);
  int ja_lidos = XEventsQueued(_xwin.display, QueuedAlready);
  int fd = ConnectionNumber(_xwin.display);
  XUNLOCK();
  if (ja_lidos > 0 || ligacao_perdida) return;
  pollfd fds[2] = {{fd, POLLIN, 0}, {tubo_sinal[0], POLLIN, 0}};
  poll(fds, tubo_sinal[0] >= 0 ? 2 : 1, -1);
  char lixo[16];
  while (tubo_sinal[0] >= 0 && read(tubo_sinal[0], lixo, sizeof lixo) > 0) {
  }
}

void janela_tamanho_ecra(int *largura, int *altura) {
  *largura = *altura = 0;
  if (!com_x() || ligacao_perdida || _xwin.display == NULL) return;
  XLOCK();
  Display *d = _xwin.display;
  Window raiz = RootWindow(d, _xwin.screen);
  *largura = DisplayWidth(d, _xwin.screen);
  *altura = DisplayHeight(d, _xwin.screen);
  // The work area of the first desktop: x, y, width, height.
  Atom tipo;
  int formato;
  unsigned long n = 0, resto = 0;
  unsigned char *dados = NULL;
  if (XGetWindowProperty(d, raiz, XInternAtom(d, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL,
                         &tipo, &formato, &n, &resto, &dados) == Success &&
      dados != NULL && formato == 32 && n == 4) {
    const long *area = reinterpret_cast<const long *>(dados);
    if (area[2] > 0 && area[3] > 0 && area[2] <= *largura && area[3] <= *altura) {
      *largura = static_cast<int>(area[2]);
      *altura = static_cast<int>(area[3]);
    }
  }
  if (dados != NULL) XFree(dados);
  XUNLOCK();
}

std::string janela_xft_dpi() {
  if (!com_x() || ligacao_perdida || _xwin.display == NULL) return "";
  XLOCK();
  std::string texto = le_xft_dpi(_xwin.display);
  XUNLOCK();
  return texto;
}

void janela_centra() {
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

}  // namespace

bool janela_abre(int largura, int altura) {
  guarda_ponteiro();
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, largura, altura, 0, 0) != 0) return false;
  vigia_janela();
  janela_centra();
  repoe_ponteiro();  // the player's pointer is not pulled into the window
  return true;
}

// The window's own unmaps while a video mode is set are not a minimising.
static void larga_desmapeamentos() {
  if (_xwin.display == NULL || _xwin.wm_window == None) return;
  XLOCK();
  XSync(_xwin.display, False);
  XUNLOCK();
  minimizada = false;
}

// The top-level window resizable down to `minimo_l` x `minimo_a`, the colour
// (r, g, b) round the drawing.
static void torna_redimensionavel(int minimo_l, int minimo_a, int r, int g, int b) {
  Display *d = _xwin.display;
  Window w = _xwin.wm_window;
  if (d == NULL || w == None || w == _xwin.window) return;
  XLOCK();
  XSizeHints *dicas = XAllocSizeHints();
  if (dicas != NULL) {
    dicas->flags = PMinSize | PBaseSize;
    dicas->min_width = dicas->base_width = minimo_l;
    dicas->min_height = dicas->base_height = minimo_a;
    XSetWMNormalHints(d, w, dicas);
    XFree(dicas);
  }
  XColor cor;
  cor.red = static_cast<unsigned short>(r * 257);
  cor.green = static_cast<unsigned short>(g * 257);
  cor.blue = static_cast<unsigned short>(b * 257);
  cor.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(d, _xwin.colormap, &cor)) {
    XSetWindowBackground(d, w, cor.pixel);
    XClearWindow(d, w);
  }
  XFlush(d);
  XUNLOCK();
}

bool janela_abre_redimensionavel(int largura, int altura, int virtual_l, int virtual_a,
                                 int minimo_l, int minimo_a, int r, int g, int b) {
  guarda_ponteiro();
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, largura, altura, virtual_l, virtual_a) != 0)
    return false;
  vigia_janela();
  larga_desmapeamentos();
  torna_redimensionavel(minimo_l, minimo_a, r, g, b);
  janela_poe_desenho(0, 0, largura, altura);
  janela_centra();
  repoe_ponteiro();
  tamanho_l = largura;
  tamanho_a = altura;
  tamanho_por_dizer = true;
  return true;
}

bool janela_tamanho_mudou(int *largura, int *altura) {
  if (!tamanho_por_dizer) return false;
  tamanho_por_dizer = false;
  *largura = tamanho_l;
  *altura = tamanho_a;
  return true;
}

void janela_poe_desenho(int x, int y, int largura, int altura) {
  if (_xwin.display == NULL || _xwin.window == None) return;
  XLOCK();
  if (_xwin.wm_window != None && _xwin.wm_window != _xwin.window)
    XMoveResizeWindow(_xwin.display, _xwin.window, x, y, largura, altura);
  // What the library redraws and where it keeps the pointer follow the drawing.
  _xwin.window_width = _xwin.screen_width = largura;
  _xwin.window_height = _xwin.screen_height = altura;
  XFlush(_xwin.display);
  XUNLOCK();
  // The screen bitmap's clip and size were the video mode's: drawing reaches
  // as far as the drawing now is (its picture room is as large).
  if (screen != NULL) set_clip_rect(screen, 0, 0, largura - 1, altura - 1);
  if (gfx_driver != NULL) {
    gfx_driver->w = largura;
    gfx_driver->h = altura;
  }
  set_mouse_range(0, 0, largura - 1, altura - 1);
}

bool janela_toma_minimizada() {
  // A window destroyed is unmapped first: that is its end, not a minimising.
  bool m = minimizada && !janela_destruida;
  minimizada = false;
  return m;
}

bool janela_toma_foco_ganho(bool *teclas) {
  if (!foco_ganho) return false;
  foco_ganho = false;
  for (int k = 0; k < KEY_MAX; k++) teclas[k] = retidas_ao_foco[k];
  return true;
}

bool janela_toma_foco_perdido() {
  bool f = foco_perdido;
  foco_perdido = false;
  return f;
}

// ---- The window's icon ----
// Handed to the window manager as _NET_WM_ICON: width, height, then ARGB
// pixels, each in a long.

void janela_poe_icone(const unsigned long *dados, int n) {
  Window w = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
  if (n <= 0 || _xwin.display == NULL || w == None) return;
  XLOCK();
  Display *d = _xwin.display;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(dados), n);
  XFlush(d);
  XUNLOCK();
}

// Allegro names its window after itself (class allegro / Allegro), and names
// it again at every change of video mode (a board of another size). The
// desktop matches a window to its menu entry (StartupWMClass) and to its
// process (_NET_WM_PID, meaningful beside WM_CLIENT_MACHINE) by these. Our
// class goes through the library's own names, so that it sets ours from now on.
void janela_poe_identidade() {
  Window w = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
  if (_xwin.display == NULL || w == None) return;
  xwin_set_window_name("brastavel", "Brastavel");  // locks by itself
  char maquina[256] = "";
  bool com_maquina = gethostname(maquina, sizeof maquina - 1) == 0 && maquina[0] != '\0';
  unsigned long pid = static_cast<unsigned long>(getpid());
  XLOCK();
  Display *d = _xwin.display;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(&pid), 1);
  if (com_maquina)
    XChangeProperty(d, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(maquina),
                    static_cast<int>(strlen(maquina)));
  XFlush(d);
  XUNLOCK();
}
