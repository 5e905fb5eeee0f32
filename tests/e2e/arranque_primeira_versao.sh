#!/bin/bash
# SPDX-License-Identifier: MIT
# A game started by the first version's calls alone (arranque_primeira_versao),
# for a player with no folder yet and the settings of an earlier version in
# the working folder: its window opens at those settings' board, the player's
# folder is made with them copied in, a won game's initials dialogue takes the
# keys typed and the result is stored in the player's folder, and Esc quits.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 3 3 0)"
PASTA="$XDG_DATA_HOME/brastavel"
rm "$PASTA"
BRASTAVEL=$PRIMEIRA_VERSAO inicia_jogo
espera_janela 340 240
ok "the window opens centred, at the board's size"
[ -d "$PASTA" ] && cmp -s "$DIR/jogo/options.cfg" "$PASTA/options.cfg" ||
  falha "no player's folder with the settings: $(ls -la "$PASTA" 2>&1)"
ok "the player's folder is made, the settings copied in"
ganha_ate_iniciais
move 5 235
for k in x y z; do xdotool key "$k"; sleep 0.1; done
xdotool key Return
espera_que test -e "$PASTA/highscores.dta"
[ "$(cut -c1-8 "$PASTA/highscores.dta")" = "XYZ-0-0-" ] || falha "stored: $(cat "$PASTA/highscores.dta")"
ok "the initials dialogue takes the keys typed: XYZ stored"
espera_que na_tabela
tecla Escape
espera_que eval '! na_tabela'
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
ok "Esc quits"
