#!/bin/bash
# SPDX-License-Identifier: MIT
# Playing: a left click uncovers (the cells counter drops, the clock runs), a
# right click flags and unflags (the flags counter moves), a capital F (Shift
# held) keeps the game and flags as F does, Shift tapped alone starts anew.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada

clica_celula 4 4
afasta
resultado=$(calcula "$SEMENTE" L 4 4)
espera_que grelha $(linhas "$resultado")
read -r _ flags celulas <<<"$(grep contadores <<<"$resultado")"
[ "$celulas" -lt 100 ] || falha "the first click uncovered nothing"
espera_que contador_mostra 1 "$celulas"
contador_mostra 0 14 || falha "flags counter moved on a left click"
ok "left click uncovered the board as computed; cells counter now $celulas"

agora=$(le_relogio) || falha "clock unreadable"
espera_relogio_passa "$agora" >/dev/null
ok "the clock runs"

# A covered cell to flag: the first '#' of the computed board.
linha=0
while read -r l; do
  col=$(expr index "$l" '#') && break
  linha=$((linha + 1))
done <<<"$(linhas "$resultado")"
col=$((col - 1))
clica_celula "$col" "$linha" 3
afasta
espera_que contador_mostra 0 13
espera_que grelha $(linhas "$(calcula "$SEMENTE" L 4 4 R "$col" "$linha")")
ok "right click flags ($col, $linha): flags counter 13"
clica_celula "$col" "$linha" 3
afasta
espera_que contador_mostra 0 14
espera_que grelha $(linhas "$resultado")
ok "right click again unflags: flags counter 14"

# Shift+F: F flags the cursor's cell (the top-left one) on the same game,
# whose clock goes on; the Shift around it starts nothing.
move 120 238
xdotool keydown shift sleep $SEGURA keydown f sleep $SEGURA keyup f sleep $SEGURA keyup shift
afasta
com_f=$(calcula "$SEMENTE" L 4 4 R 0 0)
espera_que grelha $(linhas "$com_f")
read -r _ flags _ <<<"$(grep contadores <<<"$com_f")"
espera_que contador_mostra 0 "$flags"
agora=$(le_relogio) || falha "clock unreadable"
espera_relogio_passa "$agora" >/dev/null
ok "Shift+F flags the cursor's cell on the same game (flags counter $flags), the clock runs on"

tecla shift
afasta
espera_que relogio_mostra 000000
espera_que grelha '##########' '##########' '##########' '##########' '##########' \
  '##########' '##########' '##########' '##########' '##########'
espera_que contador_mostra 1 100
contador_mostra 0 14 || falha "flags counter after Shift"
relogio_parado 0.3
relogio_mostra 000000 || falha "clock runs before the first click"
ok "Shift starts a new game: clock 00:00:00 and stopped, board covered"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status"
