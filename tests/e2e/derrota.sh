#!/bin/bash
# SPDX-License-Identifier: MIT
# A seeded game whose mines the board's own code computes: flags on the mines
# round a number, a chord with both buttons, then a mine uncovered. The board is
# checked cell by cell against the computed one; the frame turns red.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada

clica_celula 4 4
afasta
espera_que grelha $(linhas "$(calcula "$SEMENTE" L 4 4)")
accoes=(L 4 4)
plano=$(plano "$SEMENTE" 4 4) || falha "no plan for seed $SEMENTE"
while read -r o c r; do
  case $o in
    bandeira) clica_celula "$c" "$r" 3; accoes+=(R "$c" "$r") ;;
    acorde) ac=$c ar=$r ;;
    mina) mc=$c mr=$r ;;
  esac
done <<<"$plano"
afasta
espera_que grelha $(linhas "$(calcula "$SEMENTE" "${accoes[@]}")")
ok "flags on the mines round ($ac, $ar)"

clica_ambos "$(celula_x "$ac")" "$(celula_y "$ar")"
accoes+=(C "$ac" "$ar")
afasta
esperado=$(calcula "$SEMENTE" "${accoes[@]}")
espera_que grelha $(linhas "$esperado")
grep -qx 'fim 0' <<<"$esperado" || falha "the plan's chord should not end the game"
read -r _ _ celulas <<<"$(grep contadores <<<"$esperado")"
espera_que contador_mostra 1 "$celulas"
ok "chord with both buttons uncovered the neighbours of ($ac, $ar)"

clica_celula "$mc" "$mr"
accoes+=(L "$mc" "$mr")
afasta
esperado=$(calcula "$SEMENTE" "${accoes[@]}")
grep -qx 'fim 1' <<<"$esperado" || falha "the computed game is not lost"
espera_que grelha $(linhas "$esperado")
# The ring round the 10 x 10 cells (x 240 to 479, y 0 to 239).
moldura_tinta "$DIR/inicio.bmp" 255 50 50 242 2 245 120 350 5 470 120 350 230 475 235 ||
  falha "frame not red"
ok "mine at ($mc, $mr): every unflagged mine shown, flags kept, frame red"

relogio_parado 0.4
clica_celula 0 0
afasta
espera_que grelha $(linhas "$esperado")
ok "clock stopped; clicks after the end change nothing"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status"
