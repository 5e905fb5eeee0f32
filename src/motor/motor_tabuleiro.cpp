// SPDX-License-Identifier: MIT
// The board and its light effects. Each frame the effects' records advance
// once (`avanca_celulas`: the pointer, the hint, the keyboard's cursor, the
// fading), deciding what every cell shows; the drawing (`pinta_celulas`) only
// reads that.
#include <algorithm>

#include "mapa_jogo.h"
#include "motor_grafico.h"
#include "motor_interno.h"

using namespace recursos;

namespace {

// A covered cell: the pointer over it sets it at full light, and its picture
// is put back once the pointer has left. A light fades 10 a frame; its last
// drawing, at level 0, is the plain picture. The cursor's kind draws nothing.
void avanca_coberta(animacao &rec, vista_celula &v, BITMAP *bloco, bool sob) {
  if (sob) {
    rec.nivel = 100;
    rec.dirty = 1;
  } else if (rec.dirty) {
    v.base = bloco;
    rec.dirty = 0;
  }
  if (rec.nivel > -10) {
    if (rec.tipo == animacao::VERMELHO || rec.tipo == animacao::AMARELO)
      v = {v.base, bloco, rec.nivel, rec.tipo == animacao::AMARELO};
    rec.nivel -= 10;
  }
}

// A flag fades as a covered cell does (down to level 0: the plain flag, no
// trace left), yellow while it is the hint's cell and red otherwise.
void avanca_bandeira(animacao &rec, vista_celula &v, BITMAP *bandeira, bool sob, bool pista) {
  if (sob) {
    rec.nivel = 100;
  } else if (rec.dirty) {
    v.base = bandeira;
    rec.dirty = 0;
  }
  if (rec.nivel > -10) {
    v = {v.base, bandeira, rec.nivel, pista};
    rec.nivel -= 10;
  }
}

// The cursor's glow on an uncovered cell (`base`, its own picture): lit red,
// down to level 0 (plain) once the cursor has gone, then left alone.
void avanca_cursor_aberta(animacao &rec, vista_celula &v, BITMAP *base, bool sob_cursor) {
  if (sob_cursor) rec.nivel = 100;
  rec.tipo = animacao::CURSOR_ABERTA;
  if (base != NULL) v = {NULL, base, rec.nivel, false};
  rec.dirty = base == NULL;
  rec.nivel -= 10;
  if (rec.nivel < 0) rec.tipo = animacao::VERMELHO;
}

// A finished effect returns to red; under the pointer, a yellow flash turns
// red once the neighbouring record's flash is over.
void acaba_efeito(animacao &rec, const animacao *vizinho, bool sob) {
  if (rec.nivel == 0) rec.tipo = animacao::VERMELHO;
  if (sob && vizinho != NULL && vizinho->nivel == 0) rec.tipo = animacao::VERMELHO;
}

}  // namespace

// An uncovered cell of a lost game may be the mine the player uncovered or a
// flag that was wrong; otherwise the picture of its state and value.
BITMAP *motor_grafico::imagem_base(int coluna, int linha, int estado) const {
  if (estado == BLOCO_FECHADO)
    return peca(tabuleiro->interrogada(coluna, linha) ? IMG_INTERROGACAO : IMG_BLOCO);
  if (estado == BLOCO_PROTEGIDO) return peca(IMG_FLAG);
  if (tabuleiro->mina_detonada(coluna, linha)) return peca(IMG_BOMBA_DETONADA);
  if (tabuleiro->bandeira_errada(coluna, linha)) return peca(IMG_FLAG_ERRADA);
  int valor = tabuleiro->valor_bloco(coluna, linha);
  if (valor == BOMBA) return peca(IMG_BOMBA);
  if (valor == 0) return peca(IMG_BLOCO_C);
  if (valor >= 1 && valor <= 8) return peca(static_cast<id_imagem>(IMG_UM + valor - 1));
  return NULL;
}

void motor_grafico::blocos_todos_dirty() {
  for (animacao &a : anim_blocos) a.dirty = 1;
}

void motor_grafico::ilumina_blocos() {
  for (int c = 0; c < colunas_tabela; c++)
    for (int r = 0; r < linhas_tabela; r++)
      if (tabuleiro->aberto(c, r) == BLOCO_FECHADO) {
        anim(c, r).nivel = 100;
        anim(c, r).tipo = animacao::AMARELO;
      }
}

void motor_grafico::reinicia_anims() {
  for (animacao &a : anim_blocos) a = {0, animacao::VERMELHO, 1};
  for (animacao &a : anim_botoes) a.nivel = 0, a.tipo = animacao::REALCE;
  for (animacao &a : anim_contadores) a.nivel = 0, a.tipo = animacao::REALCE;
}

void motor_grafico::set_pista(int coluna, int linha) {
  pista_coluna = coluna;
  pista_linha = linha;
}

void motor_grafico::set_tapado(bool t) {
  if (tapado && !t) destapar = true;
  tapado = t;
}

void motor_grafico::desenha_mapa(int coluna, int linha, bool clicou, bool acende_aberta) {
  if (tapado) {
    // Every cell covered and dark; each drawn again as it is afterwards.
    for (vista_celula &v : vistas_celulas) v = {peca(IMG_BLOCO), NULL, 0, false};
    for (animacao &a : anim_blocos) a = {0, animacao::VERMELHO, 1};
    pinta_celulas();
    return;
  }
  avanca_celulas(coluna, linha, clicou || destapar, acende_aberta);
  destapar = false;
  pinta_celulas();
}

// The cells both the board and the records have (the board may have been
// rebuilt larger before the window follows).
void motor_grafico::celulas_em_comum(int &colunas, int &linhas) const {
  colunas = std::min(tabuleiro->get_n_colunas(), colunas_tabela);
  linhas = std::min(tabuleiro->get_n_linhas(), linhas_tabela);
}

// Cells are taken row by row: a cell under the pointer reads the record below
// it as it was before this frame, or (on the last row) the one above as it is
// after.
void motor_grafico::avanca_celulas(int coluna, int linha, bool clicou, bool acende_aberta) {
  if (clicou) blocos_todos_dirty();
  int cols, lins;
  celulas_em_comum(cols, lins);
  BITMAP *bloco = peca(IMG_BLOCO), *bandeira = peca(IMG_FLAG);
  for (int r = 0; r < lins; r++) {
    for (int c = 0; c < cols; c++) {
      animacao &rec = anim(c, r);
      vista_celula &v = vistas_celulas[c * linhas_tabela + r];
      v = {NULL, NULL, 0, false};
      int e = tabuleiro->aberto(c, r);
      bool sob = c == coluna && r == linha;
      bool pista = c == pista_coluna && r == pista_linha && e != BLOCO_ABERTO;
      if (pista) {  // the hint's cell glows yellow at full light until it is dropped
        rec.nivel = 100;
        rec.tipo = animacao::AMARELO;
      }
      if (e == BLOCO_PROTEGIDO) {
        avanca_bandeira(rec, v, bandeira, sob, pista);
        continue;
      }
      if (e == BLOCO_FECHADO) {
        avanca_coberta(rec, v, tabuleiro->interrogada(c, r) ? peca(IMG_INTERROGACAO) : bloco, sob);
      } else if (rec.tipo == animacao::CURSOR_ABERTA || (sob && acende_aberta)) {
        avanca_cursor_aberta(rec, v, imagem_base(c, r, e), sob && acende_aberta);
        continue;
      } else if (rec.dirty && clicou) {
        v.base = imagem_base(c, r, e);
        if (v.base != NULL) {
          rec.dirty = 0;
          continue;
        }
      }
      const animacao *viz = r + 1 < lins ? &anim(c, r + 1) : r >= 1 ? &anim(c, r - 1) : NULL;
      acaba_efeito(rec, viz, sob);
    }
  }
}

void motor_grafico::pinta_celulas() {
  blender_vermelho();
  int cols, lins, b = tam_bloco;
  celulas_em_comum(cols, lins);
  for (int r = 0; r < lins; r++) {
    for (int c = 0; c < cols; c++) {
      const vista_celula &v = vistas_celulas[c * linhas_tabela + r];
      int x = geometria().x_celula(c), y = geometria().y_celula(r);
      if (v.base != NULL) poe(v.base, x, y, b, b);
      if (v.acesa == NULL) continue;
      if (v.amarela) blender_amarelo();
      poe_aceso(v.acesa, x, y, v.nivel);
      if (v.amarela) blender_vermelho();
    }
  }
}
