#!/bin/bash
# SPDX-License-Identifier: MIT
# What the player must hear reaches the window, not only standard error: a
# setting ignored at start shows on the panel in place of the clock for a few
# seconds; a save that fails during play shows when it fails; one that fails
# as the game ends keeps the window open with the message until a click, even
# when it had failed the same way during play.
. "$(dirname "$0")/comum.sh"
inicia_x
# The message that holds the window: its red title across the top rows.
titulo_vermelho() { tem_cor 0 0 "$JL" 12 255 82 44; }

prepara_dir "$(opcoes 10 10 15)" 'n_colunas=abc'
# The game's output through a pipe, which a file-size limit does not bound.
mkfifo "$DIR/tubo"
cat "$DIR/tubo" >"$DIR/saida.txt" &
SAIDA_JOGO=$DIR/tubo inicia_jogo
afasta
espera_que nota_mostra
grep -q '"n_colunas=abc" is not a number; n_colunas stays 10' "$DIR/saida.txt" ||
  falha "stderr: $(cat "$DIR/saida.txt")"
ok "a setting ignored at start: a note on the panel, the line on stderr"
espera_que relogio_mostra 000000
ok "the clock comes back after the note's time"

# The disk fills: a file may hold no more than a byte.
prlimit --pid "$JOGO_PID" --fsize=1 || falha "prlimit"
clica_celula 4 4
afasta
espera_que nota_mostra
grep -q 'cannot save the game in progress' "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
ok "a save that fails during play: a note on the panel when it fails"

tecla Escape
espera_que titulo_vermelho
kill -0 "$JOGO_PID" 2>/dev/null || falha "the game ended without showing what it could not save"
grep -q 'cannot save the settings' "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
ok "settings that cannot be saved at the end: the message holds the window"
clica 100 100
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
ok "a click closes it, exit status 0"

# A continued game whose file cannot be written (read-only, even for root):
# its save fails at the first act and again at the end, where it is said
# again and holds the window, the settings saved meanwhile.
inicia_partida_semeada
clica_celula 4 4
afasta
espera_que test -s "$DIR/jogo/jogo.txt"
tecla Escape
espera_fim
chmod 0444 "$DIR/jogo/jogo.txt"
inicia_jogo
afasta
clica_celula 5 0 3  # a flag: the game changed, its save refused
afasta
espera_que nota_mostra
grep -q 'cannot save the game in progress: cannot write .*/jogo.txt: the file is read-only' \
  "$DIR/saida.txt" || falha "stderr: $(cat "$DIR/saida.txt")"
tecla Escape
# Awaited while the game runs (a window gone cannot be looked at: each look
# is bounded).
i=0
until estado=$(cut -d' ' -f3 "/proc/$JOGO_PID/stat" 2>/dev/null) && [ "$estado" != Z ] &&
  timeout 5 import -window "$JANELA" "bmp3:$DIR/ecra.bmp" 2>/dev/null && titulo_vermelho; do
  [ -n "$estado" ] && [ "$estado" != Z ] || falha "the game ended without saying the game was not saved"
  i=$((i + 1))
  [ $i -gt $((TEMPO_MAX * 8)) ] && falha "the message never showed"
  sleep 0.1
done
[ "$(grep -c 'cannot save the game in progress' "$DIR/saida.txt")" -ge 2 ] ||
  falha "not said again at the end: $(cat "$DIR/saida.txt")"
grep -q 'cannot save the settings' "$DIR/saida.txt" && falha "the settings were not saved"
ok "a save refused during play and again at the end: said again, the message holds the window"
clica 100 100
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
