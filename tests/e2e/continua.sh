#!/bin/bash
# SPDX-License-Identifier: MIT
# A game in progress survives quitting: left with Esc, Space, the close button
# or SIGTERM, it is kept in jogo.txt and the next start shows the same screen
# (board, flags, counters), the clock waiting at the saved time until the next
# click; the file stays, holding the continued game, until it ends. A game
# quit again before any click comes back pixel for pixel, clock included.
. "$(dirname "$0")/comum.sh"
inicia_x

GUARDADO="$DIR/jogo/jogo.txt"

# The screenshot with the clock's display blanked: the clock runs until the
# quit, so the time kept is a little later than the one photographed.
sem_relogio() {  # in out
  convert "$1" -fill black -draw "rectangle $RELOGIO_FUNDO_X,$RELOGIO_FUNDO_Y \
    $((RELOGIO_FUNDO_X + RELOGIO_FUNDO_L - 1)),$((RELOGIO_FUNDO_Y + RELOGIO_FUNDO_A - 1))" "bmp3:$2"
}
iguais() {  # a b: the same pixels
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$n" = 0 ] || { echo "$n pixels differ"; return 1; }
}
# The screen just taken (ecra.bmp) is the reference's, the clock blanked or
# not. Checked with espera_que: the game's own pointer picture stays a few
# frames after the pointer leaves, longer on a loaded machine.
ecra_igual() {  # ref
  iguais "$1" "$DIR/ecra.bmp"
}
ecra_igual_sem_relogio() {  # ref (blanked already)
  sem_relogio "$DIR/ecra.bmp" "$DIR/ecra_sr.bmp"
  iguais "$1" "$DIR/ecra_sr.bmp"
}

# The screen once it is still: the pointer taken out of the window, the glows
# left to fade (ten frames), then the panel's bare corner clicked: a pass that
# handles a click repaints every cell, so the screen is the cells' states
# however the glows went.
assenta() {
  afasta
  espera_que grelha $(linhas "$1")
  sleep 0.3
  clica 2 $((JA - 1))
  afasta
}

# A seeded game, played a little: a number, two floods, a flag on a mine (5, 0)
# and one where no mine is (3, 3).
joga() {
  inicia_partida_semeada
  clica_celula 4 4
  clica_celula 0 0
  clica_celula 9 9
  clica_celula 5 0 3
  clica_celula 3 3 3
  resultado=$(calcula "$SEMENTE" L 4 4 L 0 0 L 9 9 R 5 0 R 3 3)
  read -r _ flags celulas <<<"$(grep contadores <<<"$resultado")"
  assenta "$resultado"
  espera_que contador_mostra 0 "$flags"
  espera_que contador_mostra 1 "$celulas"
  espera_relogio_passa 0 >/dev/null
  foto "$DIR/antes.bmp"
}

sai() {  # how
  case $1 in
    esc) tecla Escape ;;
    space) tecla space ;;
    close) "$OLHO" fecha "$JANELA" || falha "could not send the close message" ;;
    sigterm) kill -TERM "$JOGO_PID" ;;
  esac
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM after $1"
}

# The next start, on another seed: the board comes from the file.
recomeca() {
  inicia_jogo BRASTAVEL_SEMENTE=99
  afasta
  assenta "$resultado"
}

for modo in esc space close sigterm; do
  joga
  sai $modo
  [ -s "$GUARDADO" ] || falha "$modo: no jogo.txt after quitting a game in progress"
  head -n1 "$GUARDADO" | grep -qx 'brastavel-jogo 3' || falha "$modo: $(head -n1 "$GUARDADO")"
  cp "$GUARDADO" "$DIR/guardado.txt"
  recomeca
  espera_que contador_mostra 0 "$flags"
  espera_que contador_mostra 1 "$celulas"
  sem_relogio "$DIR/antes.bmp" "$DIR/antes_sr.bmp"
  espera_que ecra_igual_sem_relogio "$DIR/antes_sr.bmp"
  cp "$DIR/ecra.bmp" "$DIR/depois.bmp"
  cmp -s "$GUARDADO" "$DIR/guardado.txt" ||
    falha "$modo: jogo.txt no longer holds the continued game once it is on screen"
  grep -q . "$DIR/saida.txt" && falha "$modo: said $(cat "$DIR/saida.txt")"
  ok "$modo: the game comes back with the same board, flags and counters; jogo.txt kept"
  [ $modo = sigterm ] || { sai esc; continue; }

  # The clock waits at the saved time; a quit before any click keeps it exact.
  relogio_parado 0.5
  sai esc
  recomeca
  espera_que ecra_igual "$DIR/depois.bmp"
  ok "a continued game waits at its time; quit again before a click, it comes back pixel for pixel"
  antes=$(le_relogio) || falha "clock unreadable"
  clica_celula 3 3 3  # the wrong flag off: an act on the board
  espera_relogio_passa "$antes" >/dev/null
  ok "the next click starts the clock from the saved time"
  tecla shift
  afasta
  espera_que relogio_mostra 000000
  sai esc
  [ -e "$GUARDADO" ] && falha "a new game not started was kept"
  ok "Shift forgets the continued game; a game not started is not kept"
done

# A damaged file: a note naming it, set aside, and a new game.
prepara_dir "$(opcoes 10 10 15)"
# A board over the limits: 50 columns.
printf 'brastavel-jogo 1\ncolunas=50\nlinhas=1\ntamanho=0\ndificuldade=0\ntempo=1\nminas=5\nbandeiras=5\npor_descobrir=44\n%s\n' \
  "0*$(printf '.%.0s' $(seq 48))" >"$GUARDADO"
inicia_jogo
afasta
espera_que contador_mostra 1 100
relogio_mostra 000000 || falha "the clock of the new game"
grep -q "jogo.txt cannot be continued (colunas=50 is outside 1..37); set aside as .*jogo.txt.damaged" \
  "$DIR/saida.txt" || falha "no note: $(cat "$DIR/saida.txt")"
[ -e "$GUARDADO.damaged" ] && [ ! -e "$GUARDADO" ] || falha "the damaged file was not set aside"
sai esc
ok "a damaged jogo.txt is set aside with a note and a new game starts"
