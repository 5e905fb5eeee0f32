#!/bin/bash
# SPDX-License-Identifier: MIT
# The window losing the keyboard's focus pauses a game only when the settings
# ask for it (pausa_sem_foco=1): by default two windows side by side both
# keep playing. A key held down as the focus comes back was pressed for
# another window: Esc held so does not quit.
. "$(dirname "$0")/comum.sh"
inicia_x
RAIZ=$(xwininfo -root | awk '/Window id:/ { print $4 }')
em_pausa() { mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/aviso_pausa.gif; }

# A seeded 10 x 10 game, its first cell uncovered and its clock running, the
# window holding the focus; then the focus goes to the root window.
joga_e_perde_foco() {  # extra settings lines...
  prepara_dir "$(opcoes 10 10 15)" "$@"
  inicia_jogo_semeado
  clica_celula 4 4
  afasta
  espera_relogio_passa 20 >/dev/null
  xdotool windowfocus --sync "$JANELA"
  xdotool windowfocus "$RAIZ"
}

joga_e_perde_foco
n=$(espera_relogio_passa 20)
espera_relogio_passa "$n" >/dev/null
foto
em_pausa && falha "paused on a lost focus by default"
ok "by default a lost focus does not pause: the clock runs on"
tecla Escape
espera_fim

joga_e_perde_foco pausa_sem_foco=1
espera_que em_pausa
ok "pausa_sem_foco=1: a lost focus pauses the game"
grep -qx 'pausa_sem_foco=1' "$DIR/jogo/options.cfg" || falha "the setting was not kept"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"

# Esc held down for another window, its repeats running, when the focus comes
# to the game: no press of the game's, so it does not quit. That nothing
# happens can only be seen by letting time pass: the keyboard repeats the
# key many times a second meanwhile. Released and pressed again, it quits.
joga_e_perde_foco
xdotool keydown Escape
sleep 0.8  # past the keyboard's delay before it repeats
xdotool windowfocus --sync "$JANELA"
sleep 1
kill -0 "$JOGO_PID" 2>/dev/null || falha "Esc held as the window took the focus quit the game"
xdotool keyup Escape
ok "a key held as the window takes the focus is no press: Esc held there does not quit"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
