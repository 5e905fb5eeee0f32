// SPDX-License-Identifier: MIT
// The act of the player in one place: the mouse, the keys and the hint each
// make an act value (acto.h); here the rules apply it and what follows the
// game reads it, in the order it happened.
#include "concha_interna.h"
#include "vorel7.h"

efeito_acto executa_acto(const acto &a) {
  const bool fim_antes = concha.jogo.estado.fim_jogo != EM_JOGO;
  const efeito_acto e = concha.jogo.aplica(a, agora_relogio_ns());
  regista_acto(a.tipo, a.coluna, a.linha);
  conta_acto(a, e, fim_antes);
  return e;
}
