#!/bin/bash
# SPDX-License-Identifier: MIT
# Screens that stay clean: after thousands of fast pointer jumps the window
# shows exactly the frame the game drew, with no pointer or piece of one left
# behind; nothing of the initials dialogue stays on a board smaller than it;
# the pointer stays where it was on the screen when a new game rebuilds the
# window at another size.
. "$(dirname "$0")/comum.sh"
inicia_x

# ---- no ghost pointer ----
# The start frame, taken with the pointer out of the window, is what the back
# buffer holds for a board nobody touched: after the jumps (glows fade, no
# click) and the pointer out again, the window must read back the same.
inicia_partida_semeada
N_SALTOS=${N_SALTOS:-6000}
RANDOM=11
for ronda in $(seq 20); do
  saltos=()
  for _ in $(seq $((N_SALTOS / 20))); do
    saltos+=(mousemove $((JX + RANDOM % JL)) $((JY + RANDOM % JA)))
  done
  xdotool "${saltos[@]}"
  sleep 0.02
done
afasta
igual_ao_inicio() { "$OLHO" regiao "$DIR/inicio.bmp" "$DIR/ecra.bmp" 0 0 "$JL" "$JA"; }
espera_que igual_ao_inicio
ok "$N_SALTOS pointer jumps, then out of the window: the screen is the frame drawn"

# ---- the pointer stays where it was across a new window size ----
# The library puts the pointer at the new window's centre a moment after the
# new mode; wait past that and look where it is.
onde() { xdotool getmouselocation --shell | grep -E '^[XY]=' | tr '\n' ' '; }
clica_ate 100 70 no_menu
clica 30 145                      # 8 x 9
clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu  # Back
xdotool mousemove $((JX + 150)) $((JY + 230))
antes=$(onde)
xdotool keydown Shift_L sleep 0.15 keyup Shift_L
espera_janela 440 240
sleep 1.5
depois=$(onde)
[ "$antes" = "$depois" ] || falha "the pointer moved from $antes to $depois"
ok "a new game at 8 x 9: the pointer stays at $antes"

# ---- nothing of the initials dialogue stays on a 3 x 3 board ----
kill -TERM "$JOGO_PID" 2>/dev/null || true
espera_fim
prepara_dir "$(opcoes 3 3 0)"
inicia_jogo
espera_janela 340 240
afasta
espera_que mostra "$((P + F))" "$F" blocos/bloco.bmp
foto "$DIR/antes.bmp"
ganha_ate_iniciais
move 5 235
xdotool key a b c Return
espera_que test -e "$DIR/jogo/highscores.dta"
afasta
# Beside the panel and below the frame lies bare background, as before.
fundo_limpo() { "$OLHO" regiao "$DIR/antes.bmp" "$DIR/ecra.bmp" $((P + 1)) $((2 * F + 3 * B)) \
  $((340 - P - 1)) $((240 - 2 * F - 3 * B)); }
espera_que fundo_limpo
ok "the initials dialogue closed on a 3 x 3 board leaves nothing below the frame"
