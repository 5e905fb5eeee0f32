#!/bin/bash
# SPDX-License-Identifier: MIT
# The window at a whole-number scale N: escala=N in the settings, --scale N and
# the desktop's Xft.dpi (GDK_SCALE before it) give a window N times the size,
# centred, every pixel of it the N x N block of what scale 1 shows (the same
# seeded game, the pointer at the same board pixel); a click acts on the board
# pixel under it; a board too large for the screen at N opens at the largest
# scale that fits, and a new board size is built at the scale asked for again
# when it fits.
. "$(dirname "$0")/comum.sh"
ECRA_L=1920 ECRA_A=1200  # room for the default window at scale 3 (1440 x 720)
inicia_x

centro() { eval "echo \$${1}_CX \$${1}_CY"; }
escolha() { eval "echo $((MARCADOR_X0 + MARCADOR_PASSO * $2 + 10)) \$${1}${2}_CY"; }
# The last window pixel of board pixel (x, y) at scale n: it must still act
# and point there.
em() { echo $(($2 * $1 + $1 - 1)) $(($3 * $1 + $1 - 1)); }

# The check run on the screenshot brought back to scale n's board pixels (one
# pixel of each n x n block).
a_escala() {  # n check...
  local n=$1
  shift
  convert "$DIR/ecra.bmp" -sample "$((JL / n))x$((JA / n))!" "bmp3:$DIR/ecra.bmp" && "$@"
}
mesma_imagem() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The clock's display blanked (a running clock reads differently each time).
sem_relogio() {  # file n
  convert "$1" -fill black -draw "rectangle $((RELOGIO_FUNDO_X * $2)),$((RELOGIO_FUNDO_Y * $2)) \
$(((RELOGIO_FUNDO_X + RELOGIO_FUNDO_L) * $2 - 1)),$(((RELOGIO_FUNDO_Y + RELOGIO_FUNDO_A) * $2 - 1))" \
    "bmp3:$1"
}
# A screenshot into FILE once two in a row agree: glows and counters settled.
foto_estavel() {  # file n [relogio]
  local i=0
  foto "$1"
  [ -n "${3:-}" ] && sem_relogio "$1" "$2"
  while :; do
    sleep 0.2
    foto "$DIR/outra.bmp"
    [ -n "${3:-}" ] && sem_relogio "$DIR/outra.bmp" "$2"
    mesma_imagem "$1" "$DIR/outra.bmp" && return 0
    mv "$DIR/outra.bmp" "$1"
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 5)) ] && falha "the screen never settled"
  done
}

# The game with its arguments (the helpers pass only the environment).
com_argumentos() {
  printf '#!/bin/sh\nexec "%s" %s\n' "$BRASTAVEL" "$*" >"$DIR/com_argumentos"
  chmod +x "$DIR/com_argumentos"
}

# The same seeded game at scale n: the start screen with the pointer on a
# covered cell, the game after a click, the options menu, the score table;
# each kept as $DIR/<screen>_n.bmp.
PARADO="$((P + 35)) 30"  # a board pixel over no button of the menu
serie() {  # n
  local n=$1
  espera_janela $((480 * n)) $((240 * n))
  move $(em "$n" "$(celula_x 6)" "$(celula_y 7)")
  foto_estavel "$DIR/inicio_$n.bmp" "$n"
  clica $(em "$n" "$(celula_x 3)" "$(celula_y 4)")
  foto_estavel "$DIR/jogada_$n.bmp" "$n" relogio
  clica_ate $(em "$n" $(centro OPCOES)) a_escala "$n" no_menu
  move $(em "$n" $PARADO)
  foto_estavel "$DIR/opcoes_$n.bmp" "$n"
  clica_ate $(em "$n" $(centro RECORDES)) a_escala "$n" na_tabela
  move $(em "$n" $PARADO)
  foto_estavel "$DIR/tabela_$n.bmp" "$n"
  kill -TERM "$JOGO_PID"
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM at scale $n"
}
tabuleiro_semeado() {  # extra settings lines...
  prepara_dir "$(opcoes 10 10 15)" "$@"
  printf 'ABC-2-1-01:23:45\nXYZ-0-0-00:09:87\n' >"$DIR/jogo/highscores.dta"
}

tabuleiro_semeado
inicia_jogo_semeado
serie 1
grep -q '^escala=' "$DIR/jogo/options.cfg" && falha "automatic scale written to the settings"

tabuleiro_semeado escala=2
inicia_jogo_semeado
serie 2
grep -qx 'escala=2' "$DIR/jogo/options.cfg" || falha "escala=2 not kept in the settings"
for ecra in inicio jogada opcoes tabela; do
  convert "$DIR/${ecra}_1.bmp" -sample 200% "bmp3:$DIR/dobro.bmp"
  mesma_imagem "$DIR/dobro.bmp" "$DIR/${ecra}_2.bmp" ||
    falha "$ecra at scale 2 is not scale 1 doubled: $(compare -metric AE "$DIR/dobro.bmp" \
      "$DIR/${ecra}_2.bmp" null: 2>&1) pixels differ"
done
ok "escala=2: a 960 x 480 window centred, its start screen, a game after a click (on the" \
  "same cell), the options menu and the score table each scale 1 with every pixel doubled"

tabuleiro_semeado
com_argumentos --scale 3
BRASTAVEL="$DIR/com_argumentos" inicia_jogo BRASTAVEL_SEMENTE=$SEMENTE
espera_janela 1440 720
move $(em 3 "$(celula_x 6)" "$(celula_y 7)")
foto_estavel "$DIR/inicio_3.bmp" 3
convert "$DIR/inicio_1.bmp" -sample 300% "bmp3:$DIR/triplo.bmp"
mesma_imagem "$DIR/triplo.bmp" "$DIR/inicio_3.bmp" || falha "scale 3 is not scale 1 tripled"
kill -TERM "$JOGO_PID"
espera_fim
ok "--scale 3: a 1440 x 720 window, scale 1 with every pixel tripled"

# The desktop's setting, on the server's resources: a client holds the server
# meanwhile (one with no client left resets, dropping them).
xprop -root -spy _BRASTAVEL_NADA >/dev/null 2>&1 &
GUARDA=$!
[ "$("$OLHO" xft_dpi $'Xft.dpi:\t192\n')" = "[192]" ] || falha "Xft.dpi not set on the server"
tabuleiro_semeado
inicia_jogo
espera_janela 960 480
kill -TERM "$JOGO_PID"
espera_fim
ok "Xft.dpi: 192 and no setting: a 960 x 480 window"
tabuleiro_semeado
inicia_jogo GDK_SCALE=3
espera_janela 1440 720
kill -TERM "$JOGO_PID"
espera_fim
ok "GDK_SCALE=3 goes before Xft.dpi: a 1440 x 720 window"
kill "$GUARDA"
wait "$GUARDA" 2>/dev/null || true

# A 1280 x 1024 screen: the largest board at scale 2 does not fit.
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
ECRA_L=1280 ECRA_A=1024
inicia_x
prepara_dir "$(opcoes 37 35 324)" escala=2
inicia_jogo
espera_janela 1020 740
ok "37 x 35 asked at scale 2 on 1280 x 1024: a 1020 x 740 window (scale 1)"
# The board sizes of the menu: 8 x 9 fits at 2 again, 29 x 27 does not.
nova_medida() {  # n k (the window's scale now, the size to pick)
  clica_ate $(em "$1" $(centro OPCOES)) a_escala "$1" no_menu
  clica $(em "$1" $(escolha TAMANHO "$2"))
  clica_ate $(em "$1" $(centro VOLTAR)) a_escala "$1" fora_do_menu
  tecla Shift_L
}
nova_medida 1 0
espera_janela 880 480
nova_medida 2 4
espera_janela 860 580
ok "a new size is rebuilt at scale 2 when it fits (8 x 9: 880 x 480), else lower (29 x 27)"
kill -TERM "$JOGO_PID"
espera_fim
avisos=$(grep -c 'does not fit' "$DIR/saida.txt" || true)
[ "$avisos" = 1 ] || falha "the lowered scale said $avisos times: $(cat "$DIR/saida.txt")"
grep -q 'at scale 2 (escala in options.cfg) does not fit the 1280 x 1024 screen; scale 1 is used' \
  "$DIR/saida.txt" || falha "unclear notice: $(cat "$DIR/saida.txt")"
ok "the lowered scale said once on stderr"
