#!/bin/bash
# SPDX-License-Identifier: MIT
# Every size index from the settings file gives the window of its board, centred,
# with the frame's far corner where the board ends; Space quits.
. "$(dirname "$0")/comum.sh"
inicia_x
#      columns rows mines  width height
while read -r c r m w h; do
  prepara_dir "$(opcoes "$c" "$r" "$m")"
  inicia_jogo
  espera_janela "$w" "$h"
  afasta
  espera_que mostra $((260 + 20 * c)) $((20 + 20 * r)) gui/moldura_inf_dir.gif 10 20 20
  tecla space
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status after Space"
  grep -qx "n_colunas=$c" "$DIR/jogo/options.cfg" || falha "settings not written at Space"
  ok "$c x $r board: ${w} x ${h} window centred at ($JX, $JY)"
done <<EOF
8 9 7 440 240
13 11 14 540 260
16 14 22 600 320
22 20 44 720 440
29 27 78 860 580
37 35 129 1020 740
EOF
