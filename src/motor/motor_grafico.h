// SPDX-License-Identifier: MIT
// The graphics engine: the 16-bit window sized to the board, the back buffer
// everything is drawn into and its presentation, the artwork, and the drawing of
// the board, the frame and the side panel. It reads the board only through its
// accessors and never changes it. The game has one instance, `mg` (vorel7).
// Its rooms are listed at the top of motor_grafico.cpp.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "disposicao.h"
#include "ficheiros.h"
#include "recursos.h"

class mapa_jogo;

// One running light effect. For cells: `nivel` the light level (starts at 100,
// loses 10 per drawn frame), `tipo` which light (below), `dirty` 1 when the
// cell's base picture must be drawn again. For buttons `tipo` is PREMIDO while
// the pressed look runs, else REALCE. For counters `nivel` is the displayed
// value times ten. The engine advances the records once a frame, then draws
// from them. Three ints, as the first version's interface has them (`animacao
// a = {100, 0, 1}; a.tipo = 1;`): the kinds are named by the constants below.
struct animacao {
  enum tipo_efeito {
    // Cells: the red glow (and a finished effect), the yellow flash (and the
    // hint), the keyboard cursor's red glow on an uncovered cell.
    VERMELHO = 0,
    AMARELO = 1,
    CURSOR_ABERTA = 2,
    // Buttons: the hover glow, the pressed look.
    REALCE = 0,
    PREMIDO = 1,
  };
  int nivel;
  int tipo;  // a tipo_efeito
  int dirty;
};

// What one board cell shows in a frame (the engine's own): its effects' step
// decides it, the drawing only reads it.
struct vista_celula {
  BITMAP *base;   // copied first; NULL for none
  BITMAP *acesa;  // then drawn lit at `nivel`; NULL for none
  int nivel;
  bool amarela;  // the yellow light, else the red
};

// The first version's names for what an engine owns: its font datafile ("vorel/doom_font.dat",
// whose first object is the initials screen's font) and the options menu's
// back and view-scores buttons (cut from the menu's background). Each reads
// the engine that loaded its artwork last, NULL before one did; see
// `motor_grafico::get_data_file` and the two after it.
template <typename T>
class nome_antigo {
 public:
  constexpr explicit nome_antigo(T *(*le)()) : le_(le) {}
  operator T *() const { return le_(); }
  T *operator->() const { return le_(); }

 private:
  T *(*le_)();
};
extern const nome_antigo<DATAFILE> data_file;
extern const nome_antigo<BITMAP> op_botao_regressar_anim;
extern const nome_antigo<BITMAP> op_botao_ver_score;

// Moves the game window to ((desktop width - window width) / 2,
// (desktop height - window height) / 2). Does nothing when no window is open.
// (The platform layer's `janela_centra`.)
void center_window();

class motor_grafico {
 public:
  // Sets the 16-bit colour depth, takes the panel, cell and frame sizes from
  // `tabuleiro` (kept, not owned, only read), loads and checks every picture of
  // the manifest and the font datafile, then opens the window at the board's
  // size, centres it (`center_window`), brings the pictures to the window's
  // pixel format, makes the back buffer and the effect tables and draws the
  // panel. On a missing or damaged picture or font, or a video mode that cannot
  // be set, it prints the cause on stderr, leaves no window open and returns
  // false.
  bool inicializa(const mapa_jogo *tabuleiro);

  // The same set-up without a window: everything is drawn into the back buffer
  // and `desenha` presents nothing. Needs only the library installed (any
  // system driver). For tests and benchmarks.
  bool inicializa_em_memoria(const mapa_jogo *tabuleiro);

  // What the game knows of the window's scale before the window opens: the
  // command line's --scale (1 to 4, 0 when not given) and the settings'
  // escala= (0 automatic). Call before `inicializa`. Each window then takes
  // the scale escala.h chooses from them, the desktop's own setting (GDK_SCALE,
  // Xft.dpi) and the screen's room, lowered until the window fits (said once on
  // stderr). Without a window only the two given here count.
  void set_escala_pedida(int linha_comandos, int definicao);
  // How many times larger than the back buffer the window shows it (1 to 4):
  // each pixel an N x N block. Everything is drawn at scale 1.
  int get_escala() const;

  // After the board was rebuilt at another size: a new window (when there is
  // one), back buffer and cell table at the board's current size, every cell
  // dirty, the window centred (`center_window`) and the panel drawn. When the window cannot be
  // made (the old one is gone with the attempt) it says why on stderr, draws
  // into memory only from then on, and returns false.
  bool redimensiona_janela();
  // Draws `t` from now on (kept, not owned, only read): the back buffer and
  // cell table made again for its size and the panel drawn. A window of the
  // size `t` needs is kept as it is (its place, its size and scale if the
  // player changed them, the keyboard's focus); of another size it is made
  // again, as `redimensiona_janela` does, whose result it returns. A replay
  // is drawn on a board of its own.
  bool troca_tabuleiro(const mapa_jogo *t);

  // Presents the back buffer (first following the window: when the player
  // resized it, the scale becomes the largest whole N at which the whole
  // picture fits it, up to what the screen holds, the picture centred in it
  // with the background colour around, and everything is drawn again) with
  // the mouse pointer drawn on it (where the
  // pointer is, in buffer pixels: its window position divided by the scale,
  // rounded down), magnified to the window's scale; the pointer never stays in
  // the buffer. The pointer's place is read once: it is drawn and its area
  // compared there (and where it was last frame), so no piece of it is left
  // behind. No pointer while it is outside the window. Only what
  // was drawn since the last presentation is compared with the frame on the
  // screen, and only what differs is copied, so a quiet game costs no screen
  // update.
  void desenha();
  // Forgets what was drawn since the last presentation, for an engine that
  // is never presented (its frames taken from the buffer, as the GIF writer
  // takes them): the record of the areas drawn would otherwise grow with
  // every frame.
  void esquece_desenhado() {
    tocados.clear();
    painel_tocado = {0, 0, 0, 0};
  }

  // Frees the effect tables and unloads the font datafile (bitmaps are left to
  // the end of the process).
  void liberta_mem_gui();

  // Loads every picture of the manifest (recursos.h) and the font datafile,
  // each read and checked once: a file that is missing, cut short, not of its
  // kind or smaller than the manifest's size is named on stderr with where it
  // was looked for, and the result is false. A larger picture is cut to the
  // manifest's size from its top-left corner; a missing picture that has a
  // stand-in (recursos::SUBSTITUTAS) is drawn from the picture the stand-in
  // names, as it says, with the words the screen needs written on it; the
  // pictures stood in for are listed in one note on stderr.
  // Needs the colour depth set.
  bool carrega_graficos();

  // Draws the board cells that need it into the back buffer: (coluna, linha) is
  // the cell under the mouse (values outside the board match none); `clicou`
  // repaints every cell. With `acende_aberta` that cell glows even when it is
  // uncovered, and fades as a covered one does: the keyboard's cursor, which
  // no pointer shows.
  void desenha_mapa(int coluna, int linha, bool clicou, bool acende_aberta = false);
  void blocos_todos_dirty();
  // `tapado`: every cell is drawn covered, lit by nothing (the game is
  // paused); when it is given false again every cell is drawn as it is.
  void set_tapado(bool tapado);
  // Starts the yellow flash on every covered cell.
  void ilumina_blocos();
  // Every cell record back to { 0, 0, 1 }; button and counter records to 0.
  void reinicia_anims();

  // The panel's fixed parts, the frame and a zero clock.
  void desenha_gui();
  // The frame round the board, tinted after a game (see `set_cor_moldura`).
  void desenha_moldura();
  // 1 victory (green), -1 defeat (red), 0 plain.
  void set_cor_moldura(int estado);

  // The panel buttons' hover glow and pressed look: `botao` is the panel button
  // under the mouse (1 new game, 2 options, 0 none), `clicou` a release was
  // handled in this pass.
  void desenha_botoes(int botao, bool clicou);
  // The flags and cells counters, counting down over several frames.
  void desenha_contadores();
  // The counters' next drawing shows their values at once (before a dialogue
  // opens over a finished game).
  void acaba_contagem();
  // The whole game screen again from nothing, as after a dialogue over it:
  // background, panel, frame, every cell, counters and the clock at `t` ms.
  // (coluna, linha) is the cell under the pointer, as for `desenha_mapa`.
  void redesenha_jogo(int coluna, int linha, int t);
  // The clock as MM:SS:CC for `t` milliseconds.
  void actualiza_relogio(int t);
  // A notice (one of the manifest's IMG_AVISO_* pictures) in place of the
  // clock, until the clock is drawn again.
  void desenha_aviso(recursos::id_imagem aviso);
  // A note for the player (two short lines, see notas.h) written on the
  // clock's background in its place, until the clock is drawn again.
  void desenha_nota(const char *linha1, const char *linha2);
  // The whole window given to a message, in the library's font: `titulo` and
  // each of `textos` (wrapped), then how to close it; the window opened at
  // the game's size first when none is (a start whose artwork failed).
  // Returns false when no window can be shown.
  bool mostra_texto(const char *titulo, const std::vector<std::string> &textos);
  // A notice of a few short lines (28 characters each fit) in place of the
  // clock, written on the clock's background as a stand-in notice is: for
  // what no picture can say, such as the name of a file just saved.
  void desenha_aviso_texto(const std::vector<std::string> &linhas);
  // The hint: cell (coluna, linha) glows yellow at full light, covered or
  // flagged, until another cell or one outside the board (-1, -1) is given;
  // then its glow fades as the others do.
  void set_pista(int coluna, int linha);

  // The whole options menu into the back buffer: background, version number,
  // the markers of the board's current difficulty, size and no-guess setting,
  // and the Back and High-scores buttons, lit while `botao` (the menu button
  // under the pointer: 1 Back, 2 High scores) names them and fading after.
  // `foco` (0 none) is the button the keyboard's focus is on: a wide button
  // lit as under the pointer, a choice framed by the focus picture. A custom
  // board (mapa_jogo::get_personalizado) is marked under CUSTOM rather than
  // a size, its difficulty only when its mines are that difficulty's count.
  void desenha_menu_opcoes(int botao, int foco = 0);
  // The custom board's dialogue over the menu: the three values (columns,
  // rows, mines) in their boxes, the density under them, `motivo` in red
  // when the board is refused (NULL: none), the focus on place `foco` (0 to 2
  // the values, 3 OK, 4 Cancel), and the button `luz` lit (an id of
  // disposicao::BOTOES_PERSONALIZADO, 0 none).
  void desenha_dialogo_personalizado(const int valores[3], double densidade, const char *motivo,
                                     int foco, int luz);
  // The focus picture framing `r` (up to its size: disposicao::FOCO_W x FOCO_H).
  void desenha_foco(const disposicao::zona &r);
  // The initials dialogue centred over what is on the screen; `iniciais` holds
  // three characters, '_' for a place not typed yet. Left of its OK, the
  // time the clock shows (the one ranked, `actualiza_relogio`), which the
  // dialogue may cover on a small window.
  // `selec`: the initials are shown selected (typing replaces them).
  void high_score_menu(const char *iniciais, bool selec = false);
  // A short notice in red on the initials dialogue, in its font, over the
  // dialogue's last line: for a result the file could not take. In the
  // library's own font when the initials' font lacks one of its characters
  // (a font made for the first version holds ASCII only).
  void aviso_iniciais(const char *texto);
  // The high-score table screen of table `t`: its background, titled with the
  // table, and, when `linhas` (15 entries) is not NULL, the heading and a row
  // for every filled entry. An entry the line parser refuses keeps its row,
  // drawn with its fields blank.
  // `marcada` (0 the first row) is a line just stored: its row is tinted, its
  // text in the table's colours; -1 for none.
  void show_high_scores(const linha_hs *linhas, tabela_pontuacoes t, int marcada = -1);
  // The ordinary table's screen as the first version's interface asks for it:
  // `linhas` 15 C texts, each NULL (an empty entry) or a line; NULL for the
  // background alone.
  void show_high_scores(char **linhas);

  // ---- the records (motor_registos.cpp) ----
  // The options menu's statistics button, over the menu `desenha_menu_opcoes`
  // drew, lit while `realce` (the pointer is over it).
  void desenha_entrada_estatisticas(bool realce);
  // A finished game's figures, a line each (the first centred as a title,
  // red after a loss as the frame's tint says, else green), on their plate
  // over the panel's buttons (disposicao::FIGURAS), until the panel is drawn
  // again.
  void desenha_figuras(const std::vector<std::string> &linhas);
  // The statistics screen over the panel: its background, the current
  // board's lines `cima`, the table's heading and the rows `tabela` (at most
  // disposicao::ESTAT_LINHAS), and `aviso` in red under the paper, in place of
  // the line that says how to close it ("" for none).
  void desenha_estatisticas(const std::vector<std::string> &cima,
                            const std::vector<std::string> &tabela, const std::string &aviso);

  // Draws `texto` into the back buffer at (x, y) in the library's own font,
  // green (0, 150, 0), its background left as it was; `n` is not used. For
  // callers of the first version's interface: the game never calls it.
  void imprime(int x, int y, int n, const char *texto);
  // Whether no end-of-game animation is still to run: none ever is (the frame's
  // tint is drawn at once), so always true. For callers of the first
  // version's interface.
  bool acabei_animar() const { return true; }

  // What `data_file`, `op_botao_regressar_anim` and `op_botao_ver_score` name:
  // this engine's font datafile (NULL before `carrega_graficos`, and after
  // `liberta_mem_gui`) and the options menu's two buttons (once converted).
  DATAFILE *get_data_file() const { return fonte_dados; }
  BITMAP *get_op_botao_regressar_anim() const { return botao_voltar_menu; }
  BITMAP *get_op_botao_ver_score() const { return botao_recordes_menu; }
  // The engine that loaded its artwork last (what those names read).
  static const motor_grafico *ultimo_carregado() { return ultimo; }

  ~motor_grafico();

  // Read-only views for tests and benchmarks.
  BITMAP *get_buffer() const { return buffer; }
  // The frame as last copied to the screen (pointer included).
  BITMAP *get_mostrado() const { return mostrado; }
  // At a scale above 1, the magnified image of what was last copied (only the
  // copied areas are up to date); NULL at scale 1.
  BITMAP *get_ampliado() const { return ampliado; }
  const animacao &anim_bloco(int coluna, int linha) const {
    return anim_blocos[coluna * linhas_tabela + linha];
  }
  const animacao &anim_botao(int i) const { return anim_botoes[i]; }
  const animacao &anim_contador(int i) const { return anim_contadores[i]; }
  int get_cor_moldura() const { return cor_moldura; }
  int get_altura_janela() const { return altura_janela; }
  int get_largura_janela() const;
  // The window's geometry: the settings' panel, frame and cell sizes, the
  // cells smaller when the window would not fit the screen otherwise. What
  // the pointer's pixels are read against.
  disposicao::geometria get_geometria() const { return geometria(); }
  // How many times `desenha` copied something to the screen.
  long get_copias() const { return copias; }

 private:
  // ---- start, window and scale (motor_grafico.cpp, motor_janela.cpp) ----
  bool prepara(const mapa_jogo *t, bool com_janela);
  bool abre_janela();
  bool poe_janela();
  void acompanha_janela();
  int escolhe_escala_janela();
  void mede_janela();
  void poe_icone();
  void cria_tabela_blocos();
  disposicao::geometria geometria() const { return {tamanho, tam_moldura, tam_bloco}; }

  // ---- presenter (motor_apresenta.cpp) ----
  struct rectangulo {
    int x, y, w, h;
  };
  void cria_buffer();
  bool copia_alterado();
  // Every drawing into the buffer goes through these, so the presenter knows
  // the areas to compare.
  void marca(int x, int y, int w, int h);
  void poe(BITMAP *img, int x, int y, int w, int h);
  void poe(BITMAP *img, int x, int y) { poe(img, x, y, img->w, img->h); }
  void poe_aceso(BITMAP *img, int x, int y, int nivel);

  // ---- artwork (motor_artes.cpp) ----
  BITMAP *img(recursos::id_imagem i) const { return imagens[i]; }
  BITMAP *peca(recursos::id_imagem i) const { return ao_tamanho[i]; }
  BITMAP *num(int d) const { return imagens[recursos::IMG_NUM_0 + d]; }
  BITMAP *num_m(int d) const { return imagens[recursos::IMG_NUM_M_0 + d]; }
  BITMAP *num_s(int d) const { return imagens[recursos::IMG_NUM_S_0 + d]; }
  BITMAP *num_xs(int d) const { return num_menores[d]; }
  FONT *fonte_iniciais() const { return static_cast<FONT *>(fonte_dados[0].dat); }
  void converte_graficos();
  // The cell and frame pictures at the settings' sizes (`ao_tamanho`) and the
  // frame strips for the board's current size.
  void cria_tiras_moldura();

  // ---- board and its effects (motor_tabuleiro.cpp) ----
  animacao &anim(int c, int r) { return anim_blocos[c * linhas_tabela + r]; }
  void avanca_celulas(int coluna, int linha, bool clicou, bool acende_aberta);
  void pinta_celulas();
  void celulas_em_comum(int &colunas, int &linhas) const;
  BITMAP *imagem_base(int coluna, int linha, int estado) const;

  // ---- panel (motor_painel.cpp) ----
  void desenha_numero(int k, int v);

  // Geometry, copied from the board at `inicializa`; the cells' side is the
  // settings' (`bloco_pedido`) or, for a window the screen cannot hold, less.
  int tamanho;
  int tam_bloco;
  int bloco_pedido;
  int bloco_dito = 0;  // the smaller cell size last said to the player
  int tam_moldura;
  int altura_janela;

  int cor_fundo;
  int cor_moldura;
  int relogio_mostrado = 0;  // the time the clock was last drawn at
  const mapa_jogo *tabuleiro = NULL;

  // Per-cell records, column-major: (c, r) at c * linhas_tabela + r; the
  // cells' looks of this frame alike.
  std::vector<animacao> anim_blocos;
  std::vector<vista_celula> vistas_celulas;
  int colunas_tabela;
  int linhas_tabela;
  // The panel's new-game and options buttons, then the options menu's Back
  // and High scores.
  animacao anim_botoes[4];
  int pista_coluna = -1, pista_linha = -1;  // the hint's cell (set_pista)
  animacao anim_contadores[2];

  BITMAP *buffer = NULL;
  // The frame last copied to the screen, to skip identical copies, and the
  // areas drawn since (with the pointer's last place): only they can differ.
  BITMAP *mostrado = NULL;
  bool mostrado_valido;
  std::vector<rectangulo> tocados;
  rectangulo rato_anterior;
  BITMAP *sob_rato = NULL;   // what the pointer covers while a frame is presented
  rectangulo painel_tocado;  // the panel square when it is among `tocados`
  bool com_janela;
  bool janela_aberta;
  // What the window's scale is chosen from (set_escala_pedida); the scale
  // itself is escala::atual().
  int escala_linha_comandos;
  int escala_definicao;
  bool reducao_dita;        // a scale lowered to fit the screen was said on stderr
  int escala_maxima = 1;    // the largest scale the window's picture room holds
  bool tapado = false;      // every cell drawn covered (set_tapado)
  bool destapar = false;    // every cell to be drawn as it is at the next frame
  BITMAP *ampliado = NULL;  // the copied areas magnified, on their way to the screen
  long copias;
  // The frame edges, built once per board size from their one-pixel source.
  BITMAP *tira_horizontal = NULL;
  BITMAP *tira_vertical = NULL;
  // The cell and frame pictures at the settings' cell and frame sizes (made
  // with the strips); NULL for every other picture, drawn at its own size.
  BITMAP *ao_tamanho[recursos::N_IMAGENS] = {};

  // The artwork, indexed by the manifest's ids (recursos.h).
  BITMAP *imagens[recursos::N_IMAGENS] = {};
  // The pixel format the pictures were loaded in (red, green, blue shifts of
  // 16-bit colour), to bring them to the window's once it is open.
  int formato_carga[3];
  DATAFILE *fonte_dados = NULL;
  BITMAP *botao_voltar_menu = NULL;
  BITMAP *botao_recordes_menu = NULL;
  // The counters' digits for four places: the small ones drawn smaller still
  // (made with the options menu's buttons, once converted).
  BITMAP *num_menores[10] = {};
  static const motor_grafico *ultimo;
};
