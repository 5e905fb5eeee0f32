#!/bin/bash
# SPDX-License-Identifier: MIT
# An earlier version kept options.cfg and highscores.dta in the folder the game
# was started from. Started there with an empty player's folder, the game plays
# the old settings, copies both files into the player's folder once (saying so
# on stderr) and leaves the old ones where they were.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 8 9 12)" 'minha=1'
echo "OLD-1-1-00:10:00" >"$DIR/jogo/highscores.dta"
cp "$DIR/jogo/options.cfg" "$DIR/opcoes_antigas"
export XDG_DATA_HOME="$DIR/xdg_novo"
mkdir -p "$XDG_DATA_HOME"
NOVA="$XDG_DATA_HOME/brastavel"

inicia_jogo
espera_janela 440 240
ok "the old settings' 8 x 9 board"
espera_que test -e "$NOVA/highscores.dta"
cmp -s "$DIR/opcoes_antigas" "$NOVA/options.cfg" || falha "settings copied as: $(cat "$NOVA/options.cfg")"
[ "$(cat "$NOVA/highscores.dta")" = "OLD-1-1-00:10:00" ] || falha "table copied as: $(cat "$NOVA/highscores.dta")"
[ "$(stat -c %a "$NOVA")" = 700 ] || falha "the player's folder is not private"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
[ "$(grep -c 'of an earlier version' "$DIR/saida.txt")" = 1 ] &&
  grep -q "copied options.cfg and highscores.dta of an earlier version from $DIR/jogo into $NOVA" \
    "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
cmp -s "$DIR/opcoes_antigas" "$DIR/jogo/options.cfg" || falha "the old settings changed"
[ "$(cat "$DIR/jogo/highscores.dta")" = "OLD-1-1-00:10:00" ] || falha "the old table changed"
grep -qx minha=1 "$NOVA/options.cfg" || falha "the player's line lost at exit: $(cat "$NOVA/options.cfg")"
ok "both files copied into the player's folder, said once, the old ones left as they were"

# The next start finds the player's files: nothing copied, nothing said.
echo "n_colunas=13" >"$DIR/jogo/options.cfg"
inicia_jogo
espera_janela 440 240
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
! grep -q 'earlier version' "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
ok "the next start plays the player's files and copies nothing"
