#!/bin/bash
# SPDX-License-Identifier: MIT
# First start with no settings file: the window, the settings written, the
# panel and frame as drawn, the hover glows, and Esc; a partial GIF a killed
# game left in the pictures folder removed.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir
true &
morto=$!
wait $morto
# No ~/Pictures here: the pictures go to the player's folder.
PARTE="$DIR/jogo/brastavel-20250101-120000.gif.$morto.part"
printf 'GIF89a' >"$PARTE"
touch -d '1 hour ago' "$PARTE"
inicia_jogo

[ "$(xdotool getwindowname "$JANELA")" = "Brastavel" ] || falha "title"
[ "$JL" = 480 ] && [ "$JA" = 240 ] || falha "window is ${JL}x${JA}, not 480x240"
[ "$JX" = $(((ECRA_L - 480) / 2)) ] && [ "$JY" = $(((ECRA_A - 240) / 2)) ] ||
  falha "window at ($JX, $JY), not centred"
ok "480 x 240 window titled Brastavel, centred at ($JX, $JY)"

printf 'tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=15\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\n' >"$DIR/padrao"
# Made once the window is up, so awaited.
espera_que cmp -s "$DIR/padrao" "$DIR/jogo/options.cfg"
ok "options.cfg created with the defaults"
espera_que test ! -e "$PARTE"
ok "a partial GIF of a killed game removed at start"

afasta
espera_que mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif
cor_perto "$(pixel 2 2)" 198 190 181 8 || falha "panel background at (2, 2): $(pixel 2 2)"
mostra "$OPCOES_X" "$OPCOES_Y" gui/botao_options.gif || falha "options button"
mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/relogio_fundo.gif 10 "$RELOGIO_FUNDO_L" 7 ||
  falha "clock background"
relogio_mostra 000000 || falha "clock not 00:00:00"
contador_mostra 0 14 || falha "flags counter not 14"
contador_mostra 1 100 || falha "cells counter not 100"
mostra "$SINAL0_X" "$SINAL_Y" gui/icones/icone_x.gif || falha "sign of the flags counter"
mostra "$SINAL1_X" "$SINAL_Y" gui/icones/icone_x.gif || falha "sign of the cells counter"
ok "panel: buttons, clock 00:00:00, counters 14 and 100"

mostra 240 0 gui/moldura_sup_esq.gif 10 20 20 || falha "top-left corner"
mostra 460 0 gui/moldura_sup_dir.gif 10 20 20 || falha "top-right corner"
mostra 240 220 gui/moldura_inf_esq.gif 10 20 20 || falha "bottom-left corner"
mostra 460 220 gui/moldura_inf_dir.gif 10 20 20 || falha "bottom-right corner"
for x in 260 350 459; do
  mostra $x 0 gui/moldura_horizontal.gif 10 1 20 || falha "top edge at x $x"
  mostra $x 220 gui/moldura_horizontal.gif 10 1 20 || falha "bottom edge at x $x"
done
for y in 20 120 219; do
  mostra 240 $y gui/moldura_vertical.gif 10 20 1 || falha "left edge at y $y"
  mostra 460 $y gui/moldura_vertical.gif 10 20 1 || falha "right edge at y $y"
done
espera_que grelha '##########' '##########' '##########' '##########' '##########' \
  '##########' '##########' '##########' '##########' '##########' 
ok "frame corners and edges, board covered"

# Hover glow on a cell: red added at level 100 while the pointer rests on it.
gx=$(($(celula_x 2) + 5)) gy=$(($(celula_y 0) - 5))
read -r r0 g0 b0 <<<"$(pixel $gx $gy)"
move "$(celula_x 2)" "$(celula_y 0)"
brilho_celula() {
  cor_perto "$(pixel $gx $gy)" $((r0 + 99 > 255 ? 255 : r0 + 99)) $((g0 + 4)) $((b0 + 4)) 12
}
espera_que brilho_celula
ok "red glow on the cell under the pointer"

# Hover glow on the new-game button: grey added at level 90.
bx=$((NOVO_X + 16)) by=$((NOVO_Y + 6))
read -r r0 g0 b0 <<<"$(pixel $bx $by)"
move $((NOVO_X + NOVO_L - 30)) $((NOVO_Y + NOVO_A - 10))
brilho_botao() {
  cor_perto "$(pixel $bx $by)" $((r0 + 35 > 255 ? 255 : r0 + 35)) \
    $((g0 + 35 > 255 ? 255 : g0 + 35)) $((b0 + 35 > 255 ? 255 : b0 + 35)) 12
}
espera_que brilho_botao
afasta
espera_que mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif
ok "grey glow on the new-game button, gone when the pointer leaves"

# The file is rewritten from the board in play: the first game's 14 mines.
printf 'n_linhas=12\nlixo=1\ntamanho=240\n' >"$DIR/jogo/options.cfg"
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status after Esc"
{ sed 's/n_bombas=15/n_bombas=14/' "$DIR/padrao"; echo lixo=1; } >"$DIR/jogado"
cmp -s "$DIR/jogado" "$DIR/jogo/options.cfg" || falha "settings not written back at Esc"
ok "Esc quits and writes the settings, the player's own line kept after them"
