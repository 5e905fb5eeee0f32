#!/bin/bash
# SPDX-License-Identifier: MIT
# The player's pause: P hides the board behind PAUSED in place of the clock,
# and the click that resumes acts on nothing; a game quit while paused (by
# SIGTERM or by Esc) is kept paused with its time standing, and comes back
# paused; the window minimised
# (unmapped, as a window manager does) pauses too; P on a finished game does
# nothing.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada
GUARDADO="$DIR/jogo/jogo.txt"
tapado() {
  grelha '##########' '##########' '##########' '##########' '##########' '##########' \
    '##########' '##########' '##########' '##########'
}
em_pausa() { mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/aviso_pausa.gif; }

clica_celula 4 4
afasta
jogada=$(linhas "$(calcula "$SEMENTE" L 4 4)")
espera_que grelha $jogada
espera_relogio_passa 30 >/dev/null
tecla p
afasta
espera_que em_pausa
espera_que tapado
ok "P: the board hidden, PAUSED in place of the clock"

# A covered cell of the played board, (9, 9) unless uncovered.
c=9 r=9
linha9=$(sed -n 10p <<<"$jogada")
[ "${linha9:9:1}" = '#' ] || falha "cell (9, 9) is not covered in the played board"
clica_celula "$c" "$r"
afasta
espera_que grelha $jogada
foto
em_pausa && falha "the notice stays after the click"
ok "a click resumes the game and uncovers nothing"

tecla p
afasta
espera_que em_pausa
kill -TERM "$JOGO_PID"
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
grep -qx 'em_pausa=1' "$GUARDADO" || falha "the paused game is not kept paused: $(cat "$GUARDADO")"
tempo1=$(grep '^tempo=' "$GUARDADO")
ok "a game quit while paused is kept paused ($tempo1)"

inicia_jogo_semeado
afasta
espera_que em_pausa
espera_que tapado
sleep 1  # paused time must not count: let some pass
# Esc quits at once, and only quits: the game is kept paused still.
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
grep -qx 'em_pausa=1' "$GUARDADO" || falha "Esc resumed the paused game it quit: $(cat "$GUARDADO")"
tempo2=$(grep '^tempo=' "$GUARDADO")
[ "$tempo1" = "$tempo2" ] || falha "the time ran while paused: $tempo1 then $tempo2"
ok "it comes back paused, the board hidden; its time stands ($tempo2); Esc keeps it paused"

inicia_jogo_semeado
afasta
espera_que em_pausa
tecla Right
espera_que grelha $jogada
espera_relogio_passa "$(( ${tempo2#tempo=} / 10 ))" >/dev/null
ok "a key resumes it where it was, the clock runs on"

# Minimised: a window manager unmaps the window and says IconicState in
# WM_STATE (xdotool windowminimize asks the window manager, and Xvfb has none).
xdotool windowunmap "$JANELA"
xdotool windowmap "$JANELA"
afasta
espera_que em_pausa
espera_que tapado
tecla Right
espera_que grelha $jogada
ok "the window unmapped by another program pauses the game"

# What a window manager says when it minimises a window: WM_STATE IconicState.
xprop -id "$JANELA" -f WM_STATE 32c -set WM_STATE 3,0
afasta
espera_que em_pausa
espera_que tapado
xprop -id "$JANELA" -f WM_STATE 32c -set WM_STATE 1,0
tecla Right
espera_que grelha $jogada
ok "the window minimised (WM_STATE IconicState) pauses the game"

# Lost: P does nothing.
plano=$(plano "$SEMENTE" 4 4) || falha "no plan for seed $SEMENTE"
read -r _ mc mr <<<"$(grep '^mina' <<<"$plano")"
clica_celula "$mc" "$mr"
afasta
perdido=$(linhas "$(calcula "$SEMENTE" L 4 4 L "$mc" "$mr")")
espera_que grelha $perdido
tecla p
afasta
sleep 0.3
espera_que grelha $perdido
foto
em_pausa && falha "a finished game paused"
ok "P on a finished game does nothing"
tecla Escape
espera_fim
