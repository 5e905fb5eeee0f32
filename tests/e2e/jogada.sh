#!/bin/bash
# SPDX-License-Identifier: MIT
# Playing: a left click uncovers (the cells counter drops, the clock runs), a
# right click flags and unflags (the flags counter moves), Shift starts anew.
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
