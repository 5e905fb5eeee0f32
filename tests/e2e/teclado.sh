#!/bin/bash
# SPDX-License-Identifier: MIT
# Keyboard play: the arrows move a cursor shown as the pointer's glow (a held
# arrow repeats and stops at the edge), moving the mouse hands the glow back,
# and a seeded game played with arrows, Enter and F, typed without delay, ends
# on the same screen (board, frame, counters) as the same moves made with the
# mouse in a second run of the same seed.
. "$(dirname "$0")/comum.sh"
inicia_x

# Where the keys go: no window manager here, so the window under the pointer
# takes them; the pointer rests on the panel, over no button and no cell.
CANTO_X=120 CANTO_Y=238
teclas() { xdotool key --delay 0 "$@"; }
canto_x() { echo $((P + F + $1 * B)); }
canto_y() { echo $((F + $1 * B)); }
# The covered cell (c, r) is lit, or plain.
acesa() { ! mostra "$(canto_x "$1")" "$(canto_y "$2")" blocos/bloco.bmp; }
apagada() { mostra "$(canto_x "$1")" "$(canto_y "$2")" blocos/bloco.bmp; }

# The cursor's place, and the arrows that take it to (c, r), typed at once.
CC=0 CR=0
vai() {
  local t=()
  while [ "$CC" -lt "$1" ]; do t+=(Right); CC=$((CC + 1)); done
  while [ "$CC" -gt "$1" ]; do t+=(Left); CC=$((CC - 1)); done
  while [ "$CR" -lt "$2" ]; do t+=(Down); CR=$((CR + 1)); done
  while [ "$CR" -gt "$2" ]; do t+=(Up); CR=$((CR - 1)); done
  [ ${#t[@]} -eq 0 ] || teclas "${t[@]}"
}

inicia_partida_semeada
move $CANTO_X $CANTO_Y

# A held arrow repeats until the edge, and the cursor stays there.
xdotool keydown Right
espera_que acesa 9 0
xdotool keyup Right
espera_que apagada 8 0
acesa 9 0 || falha "the cursor left the edge"
ok "a held Right runs the cursor to the right edge, lit as the pointer lights"
move "$(celula_x 5)" "$(celula_y 5)"
espera_que acesa 5 5
espera_que apagada 9 0
ok "moving the mouse hands the glow back to the pointer"
move $CANTO_X $CANTO_Y
# Shift: a fresh game (no mine laid yet: the seed's board is still to come),
# its cursor on the top-left cell.
teclas shift
espera_que acesa 0 0
ok "Shift: the cursor on the top-left cell"

# The game of derrota.sh, by keys: an uncovering, flags round a number, the
# chord, then a mine.
vai 4 4 && teclas Return
accoes=(L 4 4)
plano=$(plano "$SEMENTE" 4 4) || falha "no plan for seed $SEMENTE"
while read -r o c r; do
  case $o in
    bandeira) vai "$c" "$r" && teclas f; accoes+=(R "$c" "$r") ;;
    acorde) ac=$c ar=$r ;;
    mina) mc=$c mr=$r ;;
  esac
done <<<"$plano"
vai "$ac" "$ar" && teclas Return
accoes+=(C "$ac" "$ar")
vai "$mc" "$mr" && teclas Return
accoes+=(L "$mc" "$mr")
esperado=$(calcula "$SEMENTE" "${accoes[@]}")
grep -qx 'fim 1' <<<"$esperado" || falha "the computed game is not lost"
espera_que contador_mostra 0 "$(grep contadores <<<"$esperado" | cut -d' ' -f2)"
move $((CANTO_X + 1)) $CANTO_Y  # the mouse takes the glow back: it fades
espera_que grelha $(linhas "$esperado")
ok "played by keys: ${accoes[*]}"

# Both runs end alike, however fast the moves came: the glow passes over a
# cell still covered (X), and once it has faded there (every earlier glow has
# too) an act that changes nothing repaints the board.
linha=0
while read -r l; do
  xc=$(expr index "$l" '#') && break
  linha=$((linha + 1))
done <<<"$(linhas "$esperado")"
xc=$((xc - 1)) xr=$linha
plana() { "$OLHO" regiao "$DIR/inicio.bmp" "$DIR/ecra.bmp" "$(canto_x $xc)" "$(canto_y $xr)" "$B" "$B"; }
vai $xc $xr
espera_que acesa $xc $xr
move $CANTO_X $CANTO_Y
espera_que plana
teclas Return
espera_que acesa $xc $xr
move $((CANTO_X + 1)) $CANTO_Y
espera_que plana
foto "$DIR/teclas.bmp"
teclas Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"

# The same moves with the mouse, from the same seed, and the same ending.
inicia_partida_semeada
set -- "${accoes[@]}"
while [ $# -ge 3 ]; do
  case $1 in
    L) clica_celula "$2" "$3" ;;
    R) clica_celula "$2" "$3" 3 ;;
    C) clica_ambos "$(celula_x "$2")" "$(celula_y "$3")" ;;
  esac
  shift 3
done
move "$(celula_x $xc)" "$(celula_y $xr)"
espera_que acesa $xc $xr
afasta
espera_que plana
clica_celula $xc $xr
espera_que acesa $xc $xr
afasta
espera_que plana
espera_que grelha $(linhas "$esperado")
foto "$DIR/rato.bmp"
"$OLHO" regiao "$DIR/teclas.bmp" "$DIR/rato.bmp" "$P" 0 $((JL - P)) "$JA" ||
  falha "the board and frame differ from the game played with the mouse"
"$OLHO" regiao "$DIR/teclas.bmp" "$DIR/rato.bmp" 4 167 232 69 ||
  falha "the counters differ from the game played with the mouse"
ok "the same moves with the mouse end on the same board, frame and counters"
tecla Escape
espera_fim
