#!/bin/bash
# SPDX-License-Identifier: MIT
# Nothing lost even when the game is killed: the game in progress is written
# as it is played, so a game killed with SIGKILL a moment after its last act
# comes back with that act at the next start; a dead game's old temporary
# files are removed at that start, a fresh one (a live game's) left. Two games
# quit in turn both come back, one at each of the next two starts, the one
# quit last first, with a note that another is waiting.
. "$(dirname "$0")/comum.sh"
inicia_x

GUARDADO="$DIR/jogo/jogo.txt"

sem_relogio() {  # in out: the clock's display blanked
  convert "$1" -fill black -draw "rectangle $RELOGIO_FUNDO_X,$RELOGIO_FUNDO_Y \
    $((RELOGIO_FUNDO_X + RELOGIO_FUNDO_L - 1)),$((RELOGIO_FUNDO_Y + RELOGIO_FUNDO_A - 1))" "bmp3:$2"
}
ecra_igual_sem_relogio() {  # ref (blanked already)
  local n
  sem_relogio "$DIR/ecra.bmp" "$DIR/ecra_sr.bmp"
  n=$(compare -metric AE "$1" "$DIR/ecra_sr.bmp" null: 2>&1) || true
  [ "$n" = 0 ] || { echo "$n pixels differ"; return 1; }
}
# The screen once still (as in continua.sh): the pointer out, the glows
# faded, the panel's bare corner clicked to repaint every cell.
assenta() {  # rows
  afasta
  espera_que grelha $(linhas "$1")
  sleep 0.3
  clica 2 $((JA - 1))
  afasta
}
# The file holds the counters the screen shows: the flags left, and the
# cells still covered and unflagged ('.' and '*' in its rows).
guarda_mostra() {  # file flags cells
  grep -qx "bandeiras=$2" "$1" && [ "$(tail -n 10 "$1" | tr -cd '.*' | wc -c)" = "$3" ]
}
# Photographs the settled screen, clock blanked, into the file given: once
# two shots in a row agree (the game's own pointer picture stays a few frames
# after the pointer leaves).
foto_sem_relogio() {  # out
  local i=0 n
  foto "$DIR/f.bmp"
  sem_relogio "$DIR/f.bmp" "$1"
  while :; do
    sleep 0.1
    foto "$DIR/f.bmp"
    sem_relogio "$DIR/f.bmp" "$DIR/f_sr.bmp"
    n=$(compare -metric AE "$1" "$DIR/f_sr.bmp" null: 2>&1) || true
    [ "$n" = 0 ] && return 0
    cp "$DIR/f_sr.bmp" "$1"
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 8)) ] && falha "the screen never settled"
  done
}

# ---- SIGKILL a moment after the last act ----

inicia_partida_semeada
clica_celula 4 4
clica_celula 0 0
clica_celula 5 0 3
clica_celula 3 3 3
resultado=$(calcula "$SEMENTE" L 4 4 L 0 0 R 5 0 R 3 3)
read -r _ flags celulas <<<"$(grep contadores <<<"$resultado")"
assenta "$resultado"
espera_que contador_mostra 0 "$flags"
espera_que contador_mostra 1 "$celulas"
foto_sem_relogio "$DIR/morto.bmp"
# The last act's write is due 250 ms after it at the latest: waited for that,
# then the file awaited (a loaded machine may run the pass late).
sleep 0.3
espera_que guarda_mostra "$GUARDADO" "$flags" "$celulas"
# Leftovers of a game killed mid-save: one old, one of a save happening now.
touch -d '1 minute ago' "$DIR/jogo/jogo.txt.tmp-Zk3q9A"
touch "$DIR/jogo/options.cfg.tmp-Yw8e2B"
kill -KILL "$JOGO_PID"
espera_fim
inicia_jogo BRASTAVEL_SEMENTE=99
assenta "$resultado"
espera_que contador_mostra 0 "$flags"
espera_que contador_mostra 1 "$celulas"
espera_que ecra_igual_sem_relogio "$DIR/morto.bmp"
ok "a game killed with SIGKILL comes back with its last act"
[ ! -e "$DIR/jogo/jogo.txt.tmp-Zk3q9A" ] || falha "an old temporary file was left"
[ -e "$DIR/jogo/options.cfg.tmp-Yw8e2B" ] || falha "a fresh temporary file was removed"
ok "an old temporary file is removed at start, a fresh one left"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"

# ---- two games at once ----

# Starts a game beside the one running (its window found by its process) and
# moves its window to x, y: sets JANELA, JOGO_PID and the geometry.
inicia_outro() {  # seed x y output
  (cd "$DIR/jogo" && exec env BRASTAVEL_SEMENTE="$1" "$BRASTAVEL" >"$4" 2>&1) &
  JOGO_PID=$!
  JANELA=$(timeout "$TEMPO_MAX" xdotool search --sync --onlyvisible --pid "$JOGO_PID" | head -n1)
  [ -n "$JANELA" ] || falha "no window for the game of seed $1: $(cat "$4")"
  xdotool windowmove --sync "$JANELA" "$2" "$3"
  le_geometria
}
# The state of one game, to switch between the two.
guarda_vars() { eval "$1=(\"$JANELA\" \"$JOGO_PID\" \"$JX\" \"$JY\" \"$JL\" \"$JA\")"; }
usa_vars() {
  local -n v=$1
  JANELA=${v[0]} JOGO_PID=${v[1]} JX=${v[2]} JY=${v[3]} JL=${v[4]} JA=${v[5]}
}

prepara_dir "$(opcoes 10 10 15)"
cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
inicia_outro 7 40 300 "$DIR/saida1.txt"
guarda_vars PRIMEIRO
inicia_outro 8 700 300 "$DIR/saida2.txt"
guarda_vars SEGUNDO

usa_vars PRIMEIRO
clica_celula 4 4
clica_celula 5 0 3
r1=$(calcula 7 L 4 4 R 5 0)
assenta "$r1"
foto_sem_relogio "$DIR/primeiro.bmp"

usa_vars SEGUNDO
clica_celula 0 9
clica_celula 2 2 3
r2=$(calcula 8 L 0 9 R 2 2)
assenta "$r2"
foto_sem_relogio "$DIR/segundo.bmp"
cmp -s "$DIR/primeiro.bmp" "$DIR/segundo.bmp" && falha "the two boards look alike"

usa_vars PRIMEIRO
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "first game: exit status $FIM"
usa_vars SEGUNDO
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "second game: exit status $FIM"
[ -s "$DIR/jogo/jogo.txt" ] && [ -s "$DIR/jogo/jogo-2.txt" ] ||
  falha "two games, two files: $(ls "$DIR/jogo")"

inicia_jogo BRASTAVEL_SEMENTE=99
assenta "$r2"
espera_que ecra_igual_sem_relogio "$DIR/segundo.bmp"
grep -q "another game in progress is waiting for the next start" "$DIR/saida.txt" ||
  falha "no note of the game waiting: $(cat "$DIR/saida.txt")"
ok "the next start continues the game quit last, and says another is waiting"
tecla shift  # a new game: the continued one is over
afasta
espera_que relogio_mostra 000000
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"

inicia_jogo BRASTAVEL_SEMENTE=99
assenta "$r1"
espera_que ecra_igual_sem_relogio "$DIR/primeiro.bmp"
grep -q "another game" "$DIR/saida.txt" && falha "a note with none waiting: $(cat "$DIR/saida.txt")"
ok "the start after continues the first game"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
