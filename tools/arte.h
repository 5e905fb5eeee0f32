// SPDX-License-Identifier: MIT
// The artwork generator's drawing kit and its picture families.
//
// Every picture is drawn into a 24-bit Allegro memory bitmap with the library's
// own drawing calls, plus a few helpers here: anti-aliased shapes (drawn at four
// times the size into an 8-bit mask, then blended by coverage), a 5 x 7 pixel
// typeface shared by every label and by the font datafile, and the writers that
// turn a bitmap into a BMP or a GIF. Everything is deterministic: no clock, no
// random numbers, no dependence on the order of files on disk.
//
// Needs Allegro installed (any system driver, SYSTEM_NONE is enough) and the
// colour depth set to 24 before any function here is called.
#pragma once

#include <allegro.h>

#include "disposicao.h"
#include "recursos.h"

#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Colours

// An 8-bit-per-channel colour.
struct Cor {
  int r, g, b;
};

// The game's background colour (the engine's `cor_fundo`): every picture that
// sits on the bare panel uses it where the panel shows.
extern const Cor COR_FUNDO;
// The mask colour: see-through in every picture and in the icon.
extern const Cor MAGENTA;

// `a` moved towards `b` by t (0 gives a, 1 gives b), rounded.
Cor mistura(Cor a, Cor b, double t);
// `c` with every channel multiplied by f, clamped to 0..255.
Cor escala_cor(Cor c, double f);
// The pixel value of `c` in a 24-bit bitmap.
int px(Cor c);
// The colour of pixel (x, y) of a 24-bit bitmap.
Cor cor_em(BITMAP *bmp, int x, int y);

// ---------------------------------------------------------------------------
// Plain drawing (all coordinates inclusive, like Allegro's)

// A new 24-bit w x h bitmap filled with `fundo`. The caller owns it.
BITMAP *nova_tela(int w, int h, Cor fundo);
// Blends `c` over pixel (x, y) with opacity `alfa` (0..1); pixels outside the
// bitmap are left alone.
void mistura_ponto(BITMAP *bmp, int x, int y, Cor c, double alfa);
// Fills the rectangle from (x1, y1) to (x2, y2) with a vertical gradient from
// `cima` (top row) to `baixo` (bottom row).
void gradiente_v(BITMAP *bmp, int x1, int y1, int x2, int y2, Cor cima, Cor baixo);
// Draws a bevel of `esp` pixels inside the rectangle: `luz` on the top and left
// sides, `sombra` on the bottom and right, the two meeting on the diagonal.
void relevo(BITMAP *bmp, int x1, int y1, int x2, int y2, int esp, Cor luz, Cor sombra);

// ---------------------------------------------------------------------------
// Anti-aliased shapes
//
// A mask is an 8-bit bitmap ESCALA_AA times the size of its target, cleared to
// 0; shapes are painted into it in colour 255 with the helpers below (which
// take target-pixel coordinates, pixel (i, j) covering [i, i+1) x [j, j+1)) or
// with any Allegro call at the mask's scale.
constexpr int ESCALA_AA = 4;

// Blends `c` into `dst` wherever the shapes painted by `desenha` cover it, with
// the opacity of the covered fraction of each pixel times `alfa`.
void forma_aa(BITMAP *dst, Cor c, const std::function<void(BITMAP *)> &desenha, double alfa = 1.0);
// As above, the colour of pixel (x, y) being tinta(x, y): for gradients.
void forma_aa(BITMAP *dst, const std::function<Cor(int, int)> &tinta,
              const std::function<void(BITMAP *)> &desenha, double alfa = 1.0);
// A filled disc of radius r centred on (cx, cy).
void m_disco(BITMAP *m, double cx, double cy, double r);
// A filled polygon through the points (x0, y0, x1, y1, ...).
void m_poligono(BITMAP *m, const std::vector<double> &pontos);
// A filled rectangle covering [x1, x2) x [y1, y2).
void m_retangulo(BITMAP *m, double x1, double y1, double x2, double y2);
// A filled rectangle covering [x1, x2) x [y1, y2) with corners rounded to r.
void m_ret_redondo(BITMAP *m, double x1, double y1, double x2, double y2, double r);
// A line of thickness `esp` from (x1, y1) to (x2, y2) with round ends.
void m_traco(BITMAP *m, double x1, double y1, double x2, double y2, double esp);

// ---------------------------------------------------------------------------
// The typeface: 5 x 7 capitals, digits and punctuation, drawn at any whole
// scale, for every letter of the game's languages: ASCII, Latin-1 and Latin
// Extended-A (U+00A0 to U+017F), Cyrillic (U+0400 to U+045F), and the dashes,
// quotes, ellipsis, single guillemets and euro sign of faixas_glifos. Texts
// are UTF-8. Lower-case letters are drawn as capitals; the multiplication
// sign is a small x, for sizes such as "8×9". An accented capital is
// its letter and a mark: in the labels the mark takes the rows above a blank
// row over the cap height (or the two below the baseline: cedilla, ogonek);
// in the font datafile, whose cell has no room above, the mark takes the
// cell's two top rows over a five-row form of the capital, drawn two thirds
// high to leave a gap (or the one row below the baseline). Cyrillic's Д, Ц, Щ and Џ reach one row
// below the baseline. `texto` refuses a character the typeface lacks.

constexpr int GLIFO_L = 5;  // width of a glyph in typeface pixels
constexpr int GLIFO_A = 7;  // height of a capital in typeface pixels

// The pixels of character `c` (a code point) in the labels: row r (0 = cap
// top; -3 to -1 the marks above, 7 and 8 those below and the descenders) and
// column 0..4 (5, the spacing column, only for the em dash). False outside.
bool glifo_pixel(int c, int linha, int coluna);
// The font datafile draws the typeface at this scale.
constexpr int ESCALA_FONTE = 3;
// The pixels of `c` in the font datafile's cell, in the font's own pixels: y
// from 0 to 8 * ESCALA_FONTE - 1 (the cap top at 0, the baseline's row below
// the capital last), x from 0 to 6 * ESCALA_FONTE - 1. False outside.
bool glifo_pixel_fonte(int c, int y, int x);
// Whether the typeface has a glyph for code point `c` (the spaces included).
bool glifo_existe(int c);
// A run of code points the typeface draws whole, first and last included.
struct faixa_glifos {
  int primeiro, ultimo;
};
// Every code point the typeface draws, as runs in code point order.
std::vector<faixa_glifos> faixas_glifos();
// The width in pixels of `texto` at `escala`: 6 typeface pixels per character
// less the last one's spacing.
int largura_texto(const std::string &texto, int escala);
// Draws `texto` with its cap top-left at (x, y), each typeface pixel an
// `escala` x `escala` square of colour `c`.
void texto(BITMAP *bmp, const std::string &texto, int x, int y, int escala, Cor c);
// As `texto`, with a copy in `sombra` one pixel down and right first.
void texto_sombra(BITMAP *bmp, const std::string &txt, int x, int y, int escala, Cor c, Cor sombra);
// The x at which `texto` at `escala` is centred on the span [x1, x2].
int centra_texto(const std::string &texto, int escala, int x1, int x2);

// ---------------------------------------------------------------------------
// The shared look: raised slate buttons, sunken red-on-black displays and
// warm grey plates, used alike by the panel and the menus.

// The display's background, its unlit segments and its lit segments.
extern const Cor LCD_FUNDO;
extern const Cor LCD_APAGADO;
extern const Cor LCD_ACESO;
// Dark brown ink for text printed on plates and on the bare background.
extern const Cor TINTA;

// A raised button filling the rectangle (x1, y1)-(x2, y2) exactly: dark
// outline with rounded corners, slate face shaded from top to bottom.
void botao(BITMAP *b, int x1, int y1, int x2, int y2);
// A button's label: light text with a dark shadow, cap top-left at (x, y).
void rotulo_botao(BITMAP *b, const std::string &txt, int x, int y, int escala);
// A raised warm grey plate filling the rectangle, rounded like a button.
void placa(BITMAP *b, int x1, int y1, int x2, int y2);
// A display window sunk into whatever is around it, filled with LCD_FUNDO.
void janela_lcd(BITMAP *b, int x1, int y1, int x2, int y2);
// A seven-segment digit (0 to 9; any other value lights nothing) whose
// segments fill the box [x1, x2) x [y1, y2) with strokes `esp` thick: every
// segment faintly in LCD_APAGADO, the digit's own in LCD_ACESO with a soft
// glow. Drawn over whatever is in the box.
void digito_7seg(BITMAP *b, double x1, double y1, double x2, double y2, double esp, int digito);

// ---------------------------------------------------------------------------
// Output

// Writes `bmp` as a 24-bit BMP file at `caminho`. Exits the program with a
// message when it cannot.
void grava_bmp(const std::string &caminho, BITMAP *bmp);
// Writes `bmp` as a GIF file at `caminho`: an 8-bit copy against a palette
// built from the picture's own colours (sorted, so the same picture always
// gives the same file), with magenta at index 0, the index the writer marks
// transparent, and no other colour there. A picture of more than 255 other
// colours (at the palette's 6-bit precision) is reduced to fewer bits per
// channel until they fit. Exits the program with a message when it cannot.
void grava_gif(const std::string &caminho, BITMAP *bmp);

// Writes `bmp` as the manifest's picture `id` under `dir` (the `vorel`
// directory): BMP or GIF by the path's ending. Exits the program with a
// message when the picture is not of the manifest's size. Keeps `bmp`.
void grava_imagem(const std::string &dir, recursos::id_imagem id, BITMAP *bmp);
// As grava_imagem, then frees `bmp`.
void grava_e_liberta(const std::string &dir, recursos::id_imagem id, BITMAP *bmp);
// Exits the program with a message naming every picture of the manifest that
// no family wrote.
void confirma_todas();

// ---------------------------------------------------------------------------
// The picture families. Each writes its pictures under `dir` (the `vorel`
// directory, whose subdirectories exist already) and frees what it made.

// The twelve cells of vorel/blocos (20 x 20 BMPs).
void gera_blocos(const std::string &dir);
// The panel: both buttons, the clock background, digits and separator, the two
// counter backgrounds, the multiplication sign and the three counter-digit
// series with their blanks.
void gera_painel(const std::string &dir);
// The frame's four corners and two edges.
void gera_moldura(const std::string &dir);
// The options screen, the marker, the version number, the initials dialogue,
// the two high-score backgrounds and the panel's notices.
void gera_menus(const std::string &dir);
// The records' pictures: the statistics button, the statistics screen's
// background and the plate of a finished game's figures.
void gera_registos(const std::string &dir);
// The font datafile vorel/doom_font.dat: one mono bitmap font object whose
// glyphs are the typeface at three times its size.
void gera_fonte(const std::string &dir);

// ---------------------------------------------------------------------------
// The game's icon, for the desktop's menus and the window

// The sides at which the icon is drawn: the hicolor theme's usual sizes.
extern const int LADOS_ICONE[8];  // 16, 22, 24, 32, 48, 64, 128, 256
// A covered cell `lado` pixels square with a mine on it, in the board's look.
// The caller owns it.
BITMAP *celula_com_mina(int lado);
// Writes the icon at every side of LADOS_ICONE as PNG files (RGBA, written with
// libpng) under `dir`, laid out as an icon theme: hicolor/NxN/apps/brastavel.png.
// Exits the program with a message when it cannot.
void gera_icone(const std::string &dir);
