// SPDX-License-Identifier: MIT
// The artwork manifest: every picture of the asset directory with its path,
// size and role, in the order the engine loads them. The engine loads and
// checks exactly these, the generator (tools/gera_arte) must draw each at its
// size, and the artwork test reads the list from here; adding a picture is one
// line below (and its drawing in the generator).
#pragma once

#include "disposicao.h"

// X(id, path under the asset directory, width, height, role)
#define BRASTAVEL_IMAGENS(X)                                                                       \
  X(IMG_BLOCO, "blocos/bloco.bmp", CEL, CEL, "covered cell")                                       \
  X(IMG_BLOCO_C, "blocos/bloco_c.bmp", CEL, CEL, "uncovered cell, no mine around")                 \
  X(IMG_BOMBA, "blocos/bomba.bmp", CEL, CEL, "uncovered mine")                                     \
  X(IMG_FLAG, "blocos/flag.bmp", CEL, CEL, "flagged cell")                                         \
  X(IMG_UM, "blocos/um.bmp", CEL, CEL, "uncovered cell, 1 mine around")                            \
  X(IMG_DOIS, "blocos/dois.bmp", CEL, CEL, "2 mines around")                                       \
  X(IMG_TRES, "blocos/tres.bmp", CEL, CEL, "3 mines around")                                       \
  X(IMG_QUATRO, "blocos/quatro.bmp", CEL, CEL, "4 mines around")                                   \
  X(IMG_CINCO, "blocos/cinco.bmp", CEL, CEL, "5 mines around")                                     \
  X(IMG_SEIS, "blocos/seis.bmp", CEL, CEL, "6 mines around")                                       \
  X(IMG_SETE, "blocos/sete.bmp", CEL, CEL, "7 mines around")                                       \
  X(IMG_OITO, "blocos/oito.bmp", CEL, CEL, "8 mines around")                                       \
  X(IMG_BOMBA_DETONADA, "blocos/bomba_detonada.bmp", CEL, CEL, "the mine that lost the game")      \
  X(IMG_FLAG_ERRADA, "blocos/flag_errada.bmp", CEL, CEL, "a flag where no mine was")               \
  X(IMG_INTERROGACAO, "blocos/interrogacao.bmp", CEL, CEL, "covered cell with a question mark")    \
  X(IMG_BOTAO_GO, "gui/botao_go.gif", NOVO_JOGO.w, NOVO_JOGO.h, "new-game button")                 \
  X(IMG_BOTAO_OPTIONS, "gui/botao_options.gif", OPCOES.w, OPCOES.h, "options button")              \
  X(IMG_RELOGIO_FUNDO, "gui/relogio_fundo.gif", RELOGIO.w, RELOGIO.h, "clock background")          \
  X(IMG_ICONE_BANDEIRA, "gui/icones/icone_bandeira.gif", CONTADORES[0].fundo.w,                    \
    CONTADORES[0].fundo.h, "flags-counter background")                                             \
  X(IMG_ICONE_BLOCOS, "gui/icones/icone_blocos.gif", CONTADORES[1].fundo.w, CONTADORES[1].fundo.h, \
    "cells-counter background")                                                                    \
  X(IMG_ICONE_X, "gui/icones/icone_x.gif", 7, 7, "sign before each counter")                       \
  X(IMG_OPTIONS_BG_EN, "gui/options_bg_en.gif", PAINEL, PAINEL, "options menu background")         \
  X(IMG_SETA_OPCOES, "gui/icones/icone_seta_opcoes.gif", 9, 7, "chosen difficulty and size")       \
  X(IMG_VERSION_NUM, "gui/version_num.gif", 25, 9, "version number in the options menu")           \
  X(IMG_HS_INICIAIS, "gui/high_scores_inserir_iniciais.gif", 236, 128, "initials dialogue")        \
  X(IMG_HS_FUNDO, "gui/high_scores_back.gif", PAINEL, PAINEL, "high-score table background")       \
  X(IMG_HS_FUNDO_SP, "gui/high_scores_back_sp.gif", PAINEL, PAINEL, "no-guess table background")   \
  X(IMG_AVISO_SEM_PISTA, "gui/aviso_sem_pista.gif", RELOGIO.w, RELOGIO.h, "hint: none proven")     \
  X(IMG_AVISO_QUALQUER, "gui/aviso_qualquer.gif", RELOGIO.w, RELOGIO.h, "hint: any first cell")    \
  X(IMG_AVISO_NAO_CLASSIFICADA, "gui/aviso_nao_classificada.gif", RELOGIO.w, RELOGIO.h,            \
    "a won game with hints is not ranked")                                                         \
  X(IMG_AVISO_SEM_TABULEIRO, "gui/aviso_sem_tabuleiro.gif", RELOGIO.w, RELOGIO.h,                  \
    "no no-guess board: an ordinary game")                                                         \
  X(IMG_AVISO_PAUSA, "gui/aviso_pausa.gif", RELOGIO.w, RELOGIO.h, "the game is paused")            \
  X(IMG_AVISO_REPETIDO, "gui/aviso_repetido.gif", RELOGIO.w, RELOGIO.h,                            \
    "the same board again: not ranked")                                                            \
  X(IMG_BOTAO_ESTATISTICAS, "gui/botao_estatisticas.gif", OP_ESTATISTICAS.w, OP_ESTATISTICAS.h,    \
    "options menu: the statistics button")                                                         \
  X(IMG_ESTATISTICAS_FUNDO, "gui/estatisticas_fundo.gif", PAINEL, PAINEL, "statistics screen")     \
  X(IMG_FIGURAS_FUNDO, "gui/figuras_fundo.gif", FIGURAS.w, FIGURAS.h, "a finished game's figures") \
  X(IMG_AVISO_PERSONALIZADO, "gui/aviso_personalizado.gif", RELOGIO.w, RELOGIO.h,                  \
    "a won custom board is not ranked")                                                            \
  X(IMG_DIALOGO_PERSONALIZADO, "gui/personalizado.gif", PERSONALIZADO.w, PERSONALIZADO.h,          \
    "custom board dialogue")                                                                       \
  X(IMG_FOCO, "gui/icones/foco.gif", FOCO_W, FOCO_H, "keyboard focus in the menus")                \
  X(IMG_NUM_0, "gui/numeros/num_0.bmp", 22, 35, "counter digit 0, normal")                         \
  X(IMG_NUM_1, "gui/numeros/num_1.bmp", 22, 35, "counter digit 1, normal")                         \
  X(IMG_NUM_2, "gui/numeros/num_2.bmp", 22, 35, "counter digit 2, normal")                         \
  X(IMG_NUM_3, "gui/numeros/num_3.bmp", 22, 35, "counter digit 3, normal")                         \
  X(IMG_NUM_4, "gui/numeros/num_4.bmp", 22, 35, "counter digit 4, normal")                         \
  X(IMG_NUM_5, "gui/numeros/num_5.bmp", 22, 35, "counter digit 5, normal")                         \
  X(IMG_NUM_6, "gui/numeros/num_6.bmp", 22, 35, "counter digit 6, normal")                         \
  X(IMG_NUM_7, "gui/numeros/num_7.bmp", 22, 35, "counter digit 7, normal")                         \
  X(IMG_NUM_8, "gui/numeros/num_8.bmp", 22, 35, "counter digit 8, normal")                         \
  X(IMG_NUM_9, "gui/numeros/num_9.bmp", 22, 35, "counter digit 9, normal")                         \
  X(IMG_NUM_M_0, "gui/numeros/num_0_m.bmp", 18, 28, "counter digit 0, medium")                     \
  X(IMG_NUM_M_1, "gui/numeros/num_1_m.bmp", 18, 28, "counter digit 1, medium")                     \
  X(IMG_NUM_M_2, "gui/numeros/num_2_m.bmp", 18, 28, "counter digit 2, medium")                     \
  X(IMG_NUM_M_3, "gui/numeros/num_3_m.bmp", 18, 28, "counter digit 3, medium")                     \
  X(IMG_NUM_M_4, "gui/numeros/num_4_m.bmp", 18, 28, "counter digit 4, medium")                     \
  X(IMG_NUM_M_5, "gui/numeros/num_5_m.bmp", 18, 28, "counter digit 5, medium")                     \
  X(IMG_NUM_M_6, "gui/numeros/num_6_m.bmp", 18, 28, "counter digit 6, medium")                     \
  X(IMG_NUM_M_7, "gui/numeros/num_7_m.bmp", 18, 28, "counter digit 7, medium")                     \
  X(IMG_NUM_M_8, "gui/numeros/num_8_m.bmp", 18, 28, "counter digit 8, medium")                     \
  X(IMG_NUM_M_9, "gui/numeros/num_9_m.bmp", 18, 28, "counter digit 9, medium")                     \
  X(IMG_NUM_S_0, "gui/numeros/num_0_s.bmp", 13, 22, "counter digit 0, small")                      \
  X(IMG_NUM_S_1, "gui/numeros/num_1_s.bmp", 13, 22, "counter digit 1, small")                      \
  X(IMG_NUM_S_2, "gui/numeros/num_2_s.bmp", 13, 22, "counter digit 2, small")                      \
  X(IMG_NUM_S_3, "gui/numeros/num_3_s.bmp", 13, 22, "counter digit 3, small")                      \
  X(IMG_NUM_S_4, "gui/numeros/num_4_s.bmp", 13, 22, "counter digit 4, small")                      \
  X(IMG_NUM_S_5, "gui/numeros/num_5_s.bmp", 13, 22, "counter digit 5, small")                      \
  X(IMG_NUM_S_6, "gui/numeros/num_6_s.bmp", 13, 22, "counter digit 6, small")                      \
  X(IMG_NUM_S_7, "gui/numeros/num_7_s.bmp", 13, 22, "counter digit 7, small")                      \
  X(IMG_NUM_S_8, "gui/numeros/num_8_s.bmp", 13, 22, "counter digit 8, small")                      \
  X(IMG_NUM_S_9, "gui/numeros/num_9_s.bmp", 13, 22, "counter digit 9, small")                      \
  X(IMG_NUM_BLANK, "gui/numeros/num_blank.bmp", 22, 35, "blank counter digit, normal")             \
  X(IMG_NUM_BLANK_M, "gui/numeros/num_blank_m.bmp", 18, 28, "blank counter digit, medium")         \
  X(IMG_MOLDURA_SUP_ESQ, "gui/moldura_sup_esq.gif", MOL, MOL, "frame corner, top left")            \
  X(IMG_MOLDURA_SUP_DIR, "gui/moldura_sup_dir.gif", MOL, MOL, "frame corner, top right")           \
  X(IMG_MOLDURA_INF_ESQ, "gui/moldura_inf_esq.gif", MOL, MOL, "frame corner, bottom left")         \
  X(IMG_MOLDURA_INF_DIR, "gui/moldura_inf_dir.gif", MOL, MOL, "frame corner, bottom right")        \
  X(IMG_MOLDURA_VERTICAL, "gui/moldura_vertical.gif", MOL, 1, "left and right frame edges")        \
  X(IMG_MOLDURA_HORIZONTAL, "gui/moldura_horizontal.gif", 1, MOL, "top and bottom edges")          \
  X(IMG_DIGITO_0, "digitos/v1-0.gif", 31, 44, "clock digit 0")                                     \
  X(IMG_DIGITO_1, "digitos/v1-1.gif", 31, 44, "clock digit 1")                                     \
  X(IMG_DIGITO_2, "digitos/v1-2.gif", 31, 44, "clock digit 2")                                     \
  X(IMG_DIGITO_3, "digitos/v1-3.gif", 31, 44, "clock digit 3")                                     \
  X(IMG_DIGITO_4, "digitos/v1-4.gif", 31, 44, "clock digit 4")                                     \
  X(IMG_DIGITO_5, "digitos/v1-5.gif", 31, 44, "clock digit 5")                                     \
  X(IMG_DIGITO_6, "digitos/v1-6.gif", 31, 44, "clock digit 6")                                     \
  X(IMG_DIGITO_7, "digitos/v1-7.gif", 31, 44, "clock digit 7")                                     \
  X(IMG_DIGITO_8, "digitos/v1-8.gif", 31, 44, "clock digit 8")                                     \
  X(IMG_DIGITO_9, "digitos/v1-9.gif", 31, 44, "clock digit 9")                                     \
  X(IMG_DIGITO_SEP, "digitos/v1-sep.gif", 6, 44, "clock separator")

namespace recursos {

// The asset directory under the working directory, and the font datafile in it
// (an Allegro datafile whose first object is the initials' font).
constexpr const char *DIRECTORIO = "vorel";
constexpr const char *FONTE = "doom_font.dat";

enum id_imagem {
#define BRASTAVEL_ID_IMAGEM(id, caminho, w, h, papel) id,
  BRASTAVEL_IMAGENS(BRASTAVEL_ID_IMAGEM)
#undef BRASTAVEL_ID_IMAGEM
      N_IMAGENS
};

struct imagem {
  const char *caminho;  // under DIRECTORIO, with '/' separators
  // The size the game draws from the picture: a picture must be at least this
  // large, and a larger one is cut to it from its top-left corner.
  int w, h;
  const char *papel;
};

namespace tamanhos {
using namespace disposicao;
constexpr int CEL = PADRAO.bloco, MOL = PADRAO.moldura, PAINEL = PADRAO.painel;
constexpr imagem IMAGENS[N_IMAGENS] = {
#define BRASTAVEL_ENTRADA_IMAGEM(id, caminho, w, h, papel) {caminho, w, h, papel},
    BRASTAVEL_IMAGENS(BRASTAVEL_ENTRADA_IMAGEM)
#undef BRASTAVEL_ENTRADA_IMAGEM
};
}  // namespace tamanhos
using tamanhos::IMAGENS;

// Pictures a set may lack: every one made after the first version's set
// (the 77 pictures and the font it had), each drawn from a picture that set
// has, so that such a set starts and plays every screen. The two pictures of
// a lost game take the mine's and the flag's; the question mark the covered
// cell's; the no-guess table and the statistics screen the score table's
// background, their titles written on it by the engine; a notice the clock's
// background, its words written on it by the engine; the statistics button
// the options button, made its size with its word on it; a finished game's
// figures a part of the score table's paper; the custom board's dialogue a
// plate of that paper's colour, its words, value boxes and buttons drawn on
// it by the engine; the keyboard's focus a frame in the marker's colour. The
// picture drawn from loads first.
enum forma_substituta {
  COPIA,    // `usa` as it is (as large as the missing one)
  RECORTE,  // the part of `usa` at (x, y), as large as the missing one
  BOTAO,    // `usa` (a button) at the missing one's size: its ends kept, its middle stretched
  MOLDURA,  // a frame 2 pixels wide in the colour of `usa`'s pixel (x, y), see-through inside
  PLACA,    // a plate in the colour of `usa`'s pixel (x, y), edged with a dark line
};
struct substituta {
  id_imagem falta, usa;
  forma_substituta forma = COPIA;
  int x = 0, y = 0;
};
constexpr substituta SUBSTITUTAS[] = {
    {IMG_BOMBA_DETONADA, IMG_BOMBA},
    {IMG_FLAG_ERRADA, IMG_FLAG},
    {IMG_HS_FUNDO_SP, IMG_HS_FUNDO},
    {IMG_AVISO_SEM_PISTA, IMG_RELOGIO_FUNDO},
    {IMG_AVISO_QUALQUER, IMG_RELOGIO_FUNDO},
    {IMG_AVISO_NAO_CLASSIFICADA, IMG_RELOGIO_FUNDO},
    {IMG_AVISO_SEM_TABULEIRO, IMG_RELOGIO_FUNDO},
    {IMG_AVISO_PAUSA, IMG_RELOGIO_FUNDO},
    {IMG_AVISO_REPETIDO, IMG_RELOGIO_FUNDO},
    {IMG_INTERROGACAO, IMG_BLOCO},
    {IMG_AVISO_PERSONALIZADO, IMG_RELOGIO_FUNDO},
    {IMG_BOTAO_ESTATISTICAS, IMG_BOTAO_OPTIONS, BOTAO},
    {IMG_ESTATISTICAS_FUNDO, IMG_HS_FUNDO},
    // Where the score table writes its rows: paper its text is legible on.
    {IMG_FIGURAS_FUNDO, IMG_HS_FUNDO, RECORTE, tamanhos::TABELA_X - 5, tamanhos::TABELA_Y - 2},
    {IMG_DIALOGO_PERSONALIZADO, IMG_HS_FUNDO, PLACA, tamanhos::TABELA_X, tamanhos::TABELA_Y},
    {IMG_FOCO, IMG_SETA_OPCOES, MOLDURA, 4, 3},
};
// A stand-in loads first, and is drawn from the picture it has: as large as
// it for a copy, within it for a part or a pixel.
constexpr bool substitutas_validas() {
  for (const substituta &s : SUBSTITUTAS) {
    const imagem &u = IMAGENS[s.usa], &f = IMAGENS[s.falta];
    if (s.usa >= s.falta) return false;
    if (s.forma == COPIA && (u.w != f.w || u.h != f.h)) return false;
    if (s.forma == RECORTE && (s.x < 0 || s.y < 0 || s.x + f.w > u.w || s.y + f.h > u.h))
      return false;
    if ((s.forma == MOLDURA || s.forma == PLACA) &&
        (s.x < 0 || s.y < 0 || s.x >= u.w || s.y >= u.h))
      return false;
  }
  return true;
}
static_assert(substitutas_validas(), "a stand-in loads before, and is drawn within, its picture");

// The series the engine indexes by digit run in this order in the list.
static_assert(IMG_NUM_9 == IMG_NUM_0 + 9 && IMG_NUM_M_9 == IMG_NUM_M_0 + 9 &&
                  IMG_NUM_S_9 == IMG_NUM_S_0 + 9 && IMG_DIGITO_SEP == IMG_DIGITO_0 + 10 &&
                  IMG_OITO == IMG_UM + 7,
              "digit series must be consecutive");

}  // namespace recursos
