// SPDX-License-Identifier: MIT
#include "teclado.h"

namespace {

int entre(int v, int minimo, int maximo) { return v < minimo ? minimo : v > maximo ? maximo : v; }

}  // namespace

bool cursor_teclado::acto_da_tecla(tecla_tabuleiro t, const mapa_jogo &mapa, acto &a) {
  mostrado = true;
  int dc = t == TECLA_ESQUERDA ? -1 : t == TECLA_DIREITA ? 1 : 0;
  int dl = t == TECLA_CIMA ? -1 : t == TECLA_BAIXO ? 1 : 0;
  // Held to the board as it is now, before and after the move: a place left
  // from a larger board never points outside this one.
  int ultima_coluna = mapa.get_n_colunas() - 1, ultima_linha = mapa.get_n_linhas() - 1;
  coluna = entre(entre(coluna, 0, ultima_coluna) + dc, 0, ultima_coluna);
  linha = entre(entre(linha, 0, ultima_linha) + dl, 0, ultima_linha);
  if (t != TECLA_DESCOBRE && t != TECLA_BANDEIRA) return false;
  tipo_acto tipo = t == TECLA_BANDEIRA                          ? ACTO_BANDEIRA
                   : mapa.aberto(coluna, linha) == BLOCO_ABERTO ? ACTO_ACORDE
                                                                : ACTO_DESCOBRE;
  a = acto{tipo, coluna, linha, ORIGEM_TECLADO};
  return true;
}

bool cursor_teclado::tecla(tecla_tabuleiro t, partida &jogo, const mapa_jogo &mapa,
                           long long agora_ns) {
  acto a{ACTO_DESCOBRE, 0, 0, ORIGEM_TECLADO};
  if (!acto_da_tecla(t, mapa, a)) return false;
  jogo.aplica(a, agora_ns);
  return true;
}
