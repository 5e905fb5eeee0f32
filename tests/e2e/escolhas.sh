#!/bin/bash
# SPDX-License-Identifier: MIT
# Choices that stick: the size picked in the options menu is the size played,
# also on the first start's 10 x 10 board (which the menu marks as 13 x 11); a
# size and difficulty picked and not played are what the next start offers; and
# every size x difficulty pair comes back from the settings file as it was.
. "$(dirname "$0")/comum.sh"
inicia_x

# The markers of the options menu: difficulty d and size t.
marcadores() {  # d t
  mostra $((19 + 50 * $1)) 91 gui/icones/icone_seta_opcoes.gif &&
    mostra $((19 + 50 * $2)) 144 gui/icones/icone_seta_opcoes.gif
}
# The pointer is left where it hides no marker.
abre_menu() { clica 100 70; espera_que no_menu; move 235 230; sleep 0.1; foto; }
escolhe_tamanho() { clica $((30 + 44 * $1)) 145; }
escolhe_dificuldade() { clica $((30 + 44 * $1)) 92; }
regressa() { clica "$VOLTAR_CX" "$VOLTAR_CY"; }

prepara_dir
inicia_jogo
espera_janela 480 240
abre_menu
marcadores 1 1 || falha "a first start's menu does not mark Normal and 13 x 11"
escolhe_tamanho 1
regressa
tecla Shift_L
espera_janela 540 260
afasta
# shellcheck disable=SC2046
espera_que grelha $(for i in $(seq 11); do echo '#############'; done)
ok "from the first start's 10 x 10 board, 13 x 11 picked: a 13 x 11 board in a 540 x 260 window"

# Picked and not played, then Esc: written, and offered at the next start.
abre_menu
escolhe_tamanho 0
escolhe_dificuldade 2
move 235 230
espera_que marcadores 2 0
regressa
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
diff <(opcoes 8 9 12) "$DIR/jogo/options.cfg" >/dev/null ||
  falha "settings after a choice not played: $(cat "$DIR/jogo/options.cfg")"
inicia_jogo
espera_janela 440 240
abre_menu
marcadores 2 0 || falha "the next start does not offer Hard on 8 x 9"
regressa
tecla Escape
espera_fim
ok "8 x 9 at Hard picked and not played: written at exit (12 mines) and offered at the next start"

# Every pair through the settings file: the menu marks it, the exit writes it
# back unchanged.
#        columns rows  width height  mines at difficulty 0..4
tabela="8 9 440 240 7 10 12 15 18
13 11 540 260 14 20 25 30 35
16 14 600 320 22 31 40 47 56
22 20 720 440 44 61 79 92 110
29 27 860 580 78 109 140 164 195"
t=0
while read -r c r w h m0 m1 m2 m3 m4; do
  minas=("$m0" "$m1" "$m2" "$m3" "$m4")
  for d in 0 1 2 3 4; do
    prepara_dir "$(opcoes "$c" "$r" "${minas[$d]}")"
    inicia_jogo
    espera_janela "$w" "$h"
    abre_menu
    marcadores "$d" "$t" || falha "$c x $r with ${minas[$d]} mines: markers not at difficulty $d, size $t"
    regressa
    tecla Escape
    espera_fim
    diff <(opcoes "$c" "$r" "${minas[$d]}") "$DIR/jogo/options.cfg" >/dev/null ||
      falha "$c x $r at difficulty $d written back as: $(cat "$DIR/jogo/options.cfg")"
  done
  ok "size $t ($c x $r): the five difficulties come back from the settings file"
  t=$((t + 1))
done <<<"$tabela"
