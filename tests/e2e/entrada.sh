#!/bin/bash
# SPDX-License-Identifier: MIT
# Input that arrives faster than the frames: a click with no time between
# press and release uncovers a cell, a tapped Shift starts a new game, initials
# typed with no delay all land in order. And the session ending the game
# (SIGTERM, SIGHUP) quits as the close button does: settings written, status 0.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada

# The board area differs from the first frame once a cell is uncovered.
tabuleiro_mudou() { ! "$OLHO" regiao "$DIR/inicio.bmp" "$DIR/ecra.bmp" 260 20 200 200; }
move "$(celula_x 4)" "$(celula_y 4)"
xdotool click 1
afasta
espera_que tabuleiro_mudou
ok "xdotool click (press and release back to back) uncovered the board"

move 5 235
xdotool key shift
afasta
espera_que "$OLHO" regiao "$DIR/inicio.bmp" "$DIR/ecra.bmp" 260 20 200 200
espera_que relogio_mostra 000000
ok "a tapped Shift started a new game"
move 5 235
xdotool key Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status after a tapped Esc: $FIM"
ok "a tapped Esc quits"

# A won 3 x 3 game with no table: the initials typed with no delay at all.
prepara_dir "$(opcoes 3 3 0)"
inicia_jogo
espera_janela 340 240
ganha_ate_iniciais
move 5 235
xdotool key --delay 0 q w e Return
espera_que test -s "$DIR/jogo/highscores.dta"
[ "$(cut -c1-8 "$DIR/jogo/highscores.dta")" = "QWE-0-0-" ] ||
  falha "stored: $(cat "$DIR/jogo/highscores.dta")"
ok "initials typed with no delay all landed in order: $(cat "$DIR/jogo/highscores.dta")"
move 5 235
espera_que na_tabela  # the table opens once the result is stored; a key closes it
xdotool key Escape
espera_que eval '! na_tabela'
xdotool key Escape
espera_fim

# SIGTERM and SIGHUP: the settings written back (over what was put there
# meanwhile), exit status 0.
for sinal in TERM HUP; do
  prepara_dir "$(opcoes 12 9 20)"
  inicia_jogo
  espera_janela 520 240
  echo lixo=1 >"$DIR/jogo/options.cfg"
  kill -"$sinal" "$JOGO_PID"
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status after SIG$sinal: $FIM"
  grep -qx 'n_colunas=12' "$DIR/jogo/options.cfg" || falha "settings not written at SIG$sinal"
  ok "SIG$sinal quits as the close button: settings written, status 0"
done
