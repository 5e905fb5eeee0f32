#!/bin/bash
# SPDX-License-Identifier: MIT
# The window destroyed by another program (a window manager's or a tool's
# destroy, not the close button's message) ends the game as the close button
# does: exit status 0, the game in progress kept in jogo.txt (the next start
# shows it again) and the settings written.
. "$(dirname "$0")/comum.sh"
inicia_x

GUARDADO="$DIR/jogo/jogo.txt"

# A seeded game, played a little: a number's flood and a flag.
inicia_partida_semeada
clica_celula 4 4
clica_celula 5 0 3
resultado=$(calcula "$SEMENTE" L 4 4 R 5 0)
read -r _ flags celulas <<<"$(grep contadores <<<"$resultado")"
afasta
espera_que grelha $(linhas "$resultado")
espera_que contador_mostra 0 "$flags"
espera_que contador_mostra 1 "$celulas"
ok "a game in progress: $flags flags to place, $celulas cells to uncover"

# The settings are written at the end: taken away now, they must come back.
rm "$DIR/jogo/options.cfg"
xdotool windowclose "$JANELA" || falha "xdotool could not destroy the window"
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM once the window was destroyed; said: $(cat "$DIR/saida.txt")"
grep -q "Bad\|X Error" "$DIR/saida.txt" && falha "an X error: $(cat "$DIR/saida.txt")"
grep -q "window was destroyed" "$DIR/saida.txt" || falha "no note: $(cat "$DIR/saida.txt")"
[ -s "$DIR/jogo/options.cfg" ] || falha "options.cfg not written"
grep -qx 'n_colunas=10' "$DIR/jogo/options.cfg" || falha "options.cfg: $(cat "$DIR/jogo/options.cfg")"
[ -s "$GUARDADO" ] || falha "no jogo.txt"
head -n1 "$GUARDADO" | grep -qx 'brastavel-jogo 3' || falha "jogo.txt: $(head -n1 "$GUARDADO")"
ok "destroyed window: exit 0, the settings written, jogo.txt kept"

# The next start, on another seed, shows the same game from the file.
inicia_jogo BRASTAVEL_SEMENTE=99
afasta
espera_que grelha $(linhas "$resultado")
espera_que contador_mostra 0 "$flags"
espera_que contador_mostra 1 "$celulas"
[ -s "$GUARDADO" ] || falha "jogo.txt gone once the game is continued: it is kept until the game ends"
ok "the next start continues the game the destroyed window held"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
