#!/bin/bash
# SPDX-License-Identifier: MIT
# Replays on the window: a game lost is recorded; R plays it again from the
# covered board, paused there and stepped with N, to the very screen the game
# ended on, and Esc brings the game back, the window keeping the keyboard's
# focus throughout; G and F12 save GIFs in the pictures folder, named on
# standard output; --gif writes the replay with no display, its last frame
# that same screen, from a copy with Windows line endings too;
# --replay plays the file on its own, at 4x, to that screen, and Esc ends it.
. "$(dirname "$0")/comum.sh"
inicia_x
mkdir -p "$HOME/Pictures"
inicia_partida_semeada

clica_celula 4 4
accoes=(L 4 4)
plano=$(plano "$SEMENTE" 4 4) || falha "no plan for seed $SEMENTE"
read -r _ bc br <<<"$(grep -m1 '^bandeira' <<<"$plano")"
read -r _ mc mr <<<"$(grep -m1 '^mina' <<<"$plano")"
clica_celula "$bc" "$br" 3
clica_celula "$mc" "$mr"
accoes+=(R "$bc" "$br" L "$mc" "$mr")
afasta
esperado=$(calcula "$SEMENTE" "${accoes[@]}")
grep -qx 'fim 1' <<<"$esperado" || falha "the computed game is not lost"
espera_que grelha $(linhas "$esperado")
# The game's figures cover the panel's buttons until a key: put away, as a
# replay's end shows none.
tecla x
afasta
espera_que mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif
sleep 1 # the counters and glows settle
foto "$DIR/fim.bmp"
replay="$DIR/jogo/replays/last.replay"
[ -f "$replay" ] || falha "no replay kept"
head -n1 "$replay" | grep -qx 'brastavel-replay 2' || falha "replay's version line"
grep -q '^end lost ' "$replay" || falha "replay's end line: $(grep '^end' "$replay")"
[ "$(grep -c '^[ufqch] ' "$replay")" = 3 ] || falha "three acts: $(cat "$replay")"
ok "the lost game is kept as a replay"

# The screens compared above the panel's last rows, where `tecla` leaves the
# pointer.
igual_ao_fim() { "$OLHO" regiao "$DIR/ecra.bmp" "$DIR/fim.bmp" 0 0 "$JL" $((JA - 4)); }
# The window holds the keyboard's focus through the replay and after it: R
# keeps the window of the board in play (a new one would be mapped anew and
# lose the focus).
xdotool windowfocus --sync "$JANELA"
com_foco() { [ "$(xdotool getwindowfocus)" = "$JANELA" ]; }
tecla r
tecla space
# A second of the covered board comes before the first act.
espera_que "$OLHO" regiao "$DIR/ecra.bmp" "$DIR/inicio.bmp" 0 0 "$JL" $((JA - 4))
for _ in 1 2 3; do tecla n; done
espera_que igual_ao_fim
ok "R plays the game again, paused and stepped with N, to its last screen"

com_foco || falha "the replay took the keyboard's focus away: $(xdotool getwindowfocus)"
tecla Escape
sleep 0.5
kill -0 "$JOGO_PID" || falha "Esc ended the game, not the replay"
espera_que igual_ao_fim
com_foco || falha "the game came back without the keyboard's focus: $(xdotool getwindowfocus)"
ok "the window keeps the keyboard's focus through the replay"

# From the statistics screen: R watches the last game, Esc comes back to the
# screen, Esc again to the game.
na_estatisticas() { mostra 0 0 gui/estatisticas_fundo.gif 10 240 30; }
tecla s
espera_que na_estatisticas
tecla r
tecla space
espera_que "$OLHO" regiao "$DIR/ecra.bmp" "$DIR/inicio.bmp" 0 0 "$JL" $((JA - 4))
tecla Escape
espera_que na_estatisticas
tecla Escape
espera_que igual_ao_fim
ok "the statistics screen's R plays the last game and comes back"
tecla F12
tecla g
i=0
until grep -q 'the game is saved as' "$DIR/saida.txt"; do
  i=$((i + 1))
  [ $i -gt $((TEMPO_MAX * 10)) ] && falha "G named no file: $(cat "$DIR/saida.txt")"
  sleep 0.1
done
foto_gif=$(sed -n 's/^brastavel: the screen is saved as //p' "$DIR/saida.txt")
jogo_gif=$(sed -n 's/^brastavel: the game is saved as //p' "$DIR/saida.txt")
case "$foto_gif $jogo_gif" in "$HOME/Pictures/"*" $HOME/Pictures/"*) ;; *) falha "not in ~/Pictures: $foto_gif $jogo_gif" ;; esac
# The GIF's colours are the game's 16-bit ones; the X server's, the same
# widened to 24 bits: alike within a step of 8. A lost game's red frame
# shades more colours than one table holds: its rarest come in a second
# image at once.
convert "$foto_gif" -coalesce -type TrueColor "bmp3:$DIR/foto-%d.bmp"
foto_bmp=$(ls "$DIR"/foto-*.bmp | tail -n1)
"$OLHO" igual "$DIR/fim.bmp" 0 0 "$foto_bmp" 10 || falha "F12's GIF is not the screen"
[ "$(identify "$jogo_gif" | wc -l)" -ge 3 ] || falha "G's GIF has too few frames"
ok "Esc brings the game back; F12 and G save the screen and the game as GIFs"
tecla Escape
espera_fim

env -u DISPLAY "$BRASTAVEL" --gif "$replay" "$DIR/jogo.gif" >"$DIR/gif.txt" 2>&1 ||
  falha "--gif with no display: $(cat "$DIR/gif.txt")"
convert "$DIR/jogo.gif" -coalesce -type TrueColor "bmp3:$DIR/quadro-%03d.bmp"
ultimo=$(ls "$DIR"/quadro-*.bmp | tail -n1)
"$OLHO" igual "$DIR/fim.bmp" 0 0 "$ultimo" 10 || falha "the GIF's last frame is not the game's end"
ok "--gif with no display: the GIF ends on the game's last screen"

sed 's/$/\r/' "$replay" >"$DIR/crlf.replay"
env -u DISPLAY "$BRASTAVEL" --gif "$DIR/crlf.replay" "$DIR/crlf.gif" >"$DIR/gif.txt" 2>&1 ||
  falha "--gif of the replay with CRLF line endings: $(cat "$DIR/gif.txt")"
cmp -s "$DIR/jogo.gif" "$DIR/crlf.gif" || falha "the CRLF copy gives another GIF"
ok "a replay copied with Windows line endings (CRLF) is the same replay"

(cd "$DIR/jogo" && exec "$BRASTAVEL" --replay "$replay" >"$DIR/saida.txt" 2>&1) &
JOGO_PID=$!
JANELA=$(timeout "$TEMPO_MAX" xdotool search --sync --onlyvisible --name '^Brastavel$' | head -n1)
[ -n "$JANELA" ] || falha "--replay opened no window: $(cat "$DIR/saida.txt")"
le_geometria
afasta
tecla 4
espera_que igual_ao_fim
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "--replay's exit status $FIM"
ok "--replay plays the file to the game's last screen; Esc ends it"

printf 'brastavel-replay 1\nboard 99 3 2\n' >"$DIR/mau.replay"
estado=0
"$BRASTAVEL" --replay "$DIR/mau.replay" 2>"$DIR/erro.txt" || estado=$?
[ "$estado" = 1 ] && grep -q "is outside 1..37" "$DIR/erro.txt" || falha "a lying file: $estado $(cat "$DIR/erro.txt")"
ok "a replay file that lies is refused with the reason"
