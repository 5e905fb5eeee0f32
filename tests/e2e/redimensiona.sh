#!/bin/bash
# SPDX-License-Identifier: MIT
# A window the player resizes: made 1000 x 600, the 480 x 240 game shows at
# scale 2, centred at (20, 60), every pixel the 2 x 2 block of what scale 1
# showed, the background colour around it, and a click acts on the cell
# under it; made small again, scale 1 at the corner.
. "$(dirname "$0")/comum.sh"
inicia_x
inicia_partida_semeada
mesma_imagem() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The window's screenshot, the w x h picture at (x, y) in it brought back to
# scale n's pixels, against the scale 1 screenshot given.
mostra_a_escala() {  # ficheiro x y n
  convert "$DIR/ecra.bmp" -crop "$((480 * $4))x$((240 * $4))+$2+$3" +repage \
    -sample "480x240!" "bmp3:$DIR/reduzida.bmp" && mesma_imagem "$1" "$DIR/reduzida.bmp"
}
fundo() { cor_perto "$(pixel "$1" "$2")" 198 190 181 8; }

# At the screen's corner, so that the whole window is on the screen.
xdotool windowmove "$JANELA" 0 0
xdotool windowsize "$JANELA" 1000 600
le_geometria
afasta
espera_que mostra_a_escala "$DIR/inicio.bmp" 20 60 2
foto
fundo 5 5 && fundo 995 595 && fundo 10 300 || falha "no background colour round the drawing"
ok "1000 x 600: scale 2, centred at (20, 60), the background around"

# Cell (3, 4): its centre at scale 2, shifted by the centring.
xdotool mousemove $((JX + 20 + 2 * $(celula_x 3))) $((JY + 60 + 2 * $(celula_y 4)))
xdotool mousedown 1 sleep "$SEGURA" mouseup 1
afasta
esperado=$(linhas "$(calcula "$SEMENTE" L 3 4)")
# The crop goes to a file of its own: the screenshot stays whole for the
# report of a failed wait, which reads it again.
grelha_recortada() {  # crop-geometry grid...
  local recorte=$1
  shift
  convert "$DIR/ecra.bmp" -crop "$recorte" +repage -sample "480x240!" "bmp3:$DIR/recorte.bmp" &&
    "$OLHO" grelha "$DIR/recorte.bmp" "$DIR/jogo/vorel" $((P + F)) "$F" "$B" "$@"
}
grelha_2() { grelha_recortada "960x480+20+60" "$@"; }
espera_que grelha_2 $esperado
ok "a click at scale 2 acts on the cell under it"

xdotool windowsize "$JANELA" 600 300
afasta
# Scale 1 again, centred in 600 x 300: (60, 30).
grelha_1() { grelha_recortada "480x240+60+30" "$@"; }
espera_que grelha_1 $esperado
ok "600 x 300: scale 1, centred at (60, 30)"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
