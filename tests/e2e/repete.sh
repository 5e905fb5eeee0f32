#!/bin/bash
# SPDX-License-Identifier: MIT
# The second chance: a seeded game lost on a mine, then A deals the same board
# again, its first cell uncovered, the clock at zero and "NOT RANKED" on the
# panel; lost again the same way, the board is the same cell for cell. The New
# game button held a second after a loss does the same.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada
repetido() { mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/aviso_repetido.gif; }

clica_celula 4 4
afasta
primeira=$(linhas "$(calcula "$SEMENTE" L 4 4)")
espera_que grelha $primeira
plano=$(plano "$SEMENTE" 4 4) || falha "no plan for seed $SEMENTE"
read -r _ mc mr <<<"$(grep '^mina' <<<"$plano")"
perde() {
  clica_celula "$mc" "$mr"
  afasta
  espera_que grelha $(linhas "$(calcula "$SEMENTE" L 4 4 L "$mc" "$mr")")
}
perde
ok "lost on the mine at ($mc, $mr)"

tecla a
afasta
espera_que grelha $primeira
espera_que repetido
ok "A: the same board, its first cell uncovered, NOT RANKED said"
espera_que relogio_mostra 000000
ok "the clock at zero until the next act"
perde
ok "lost again the same way: the same mines"

# The mouse's way: the New game button held down a second.
move "$NOVO_CX" "$NOVO_CY"
xdotool mousedown 1
sleep 1.2  # the hold is what is tested
xdotool mouseup 1
afasta
espera_que grelha $primeira
ok "the New game button held after a loss: the same board again"
clica "$NOVO_CX" "$NOVO_CY"
afasta
espera_que grelha '##########' '##########' '##########' '##########' '##########' \
  '##########' '##########' '##########' '##########' '##########'
ok "a plain click on it: a new game"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
