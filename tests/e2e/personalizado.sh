#!/bin/bash
# SPDX-License-Identifier: MIT
# The custom board: the classic 30 x 16 with 99 mines made in the options
# menu's dialogue with the keys alone, then with the mouse alone (its + held
# to repeat); each time kept in options.cfg (personalizado=1) and played at
# its size. The menu driven by keys: O opens it, the arrows move a focus shown
# on the screen, Enter picks, Esc closes.
. "$(dirname "$0")/comum.sh"
inicia_x

no_dialogo() { mostra "$DIALOGO_PERS_X" "$DIALOGO_PERS_Y" gui/personalizado.gif 10 "$DIALOGO_PERS_L" 28; }
fora_do_dialogo() { ! no_dialogo; }
marcador_em() {  # column y: the option marker there
  mostra $((MARCADOR_X0 + MARCADOR_PASSO * $1)) "$2" gui/icones/icone_seta_opcoes.gif
}
# The focus frame's outer colour at the top-left corner of a choice's area
# (the frame starts 3 pixels above it, over the label's first row).
foco_em() {  # X Y of the area
  cor_perto "$(pixel "$1" $(($2 - 3)))" 52 88 134 12
}
centro() { eval "echo \$${1}_CX \$${1}_CY"; }
opcoes_guardadas() {
  grep -qx 'n_colunas=30' "$DIR/jogo/options.cfg" && grep -qx 'n_linhas=16' "$DIR/jogo/options.cfg" &&
    grep -qx 'n_bombas=99' "$DIR/jogo/options.cfg" &&
    grep -qx 'personalizado=1' "$DIR/jogo/options.cfg"
}
# The new game at 30 x 16: its window and 99 flags to place; then Esc quits
# and the settings hold the board.
joga_e_sai() {
  tecla Shift_L
  espera_janela $((P + 2 * F + 30 * B)) $((2 * F + 16 * B))
  afasta
  espera_que contador_mostra 0 99
  espera_que grelha $(for r in $(seq 16); do printf '%s ' "$(printf '#%.0s' $(seq 30))"; done)
  tecla Escape
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM"
  opcoes_guardadas || falha "settings: $(cat "$DIR/jogo/options.cfg")"
}

# ---- the keys alone ----
prepara_dir
inicia_jogo
espera_janela 480 240
tecla o
espera_que no_menu
ok "O opens the options menu"
# The first arrow shows the focus on the top row's first choice (OFF), the
# next ones go down to the nearest choice of each row: the question marks'
# OFF, Expert, then (from Insane) 29x27 and CUSTOM.
tecla Down
espera_que foco_em "$SEM_PALPITES0_X" "$SEM_PALPITES0_Y"
tecla Down
espera_que foco_em "$INTERROGACOES0_X" "$INTERROGACOES0_Y"
tecla Down
espera_que foco_em "$DIFICULDADE3_X" "$DIFICULDADE3_Y"
tecla Right
espera_que foco_em "$DIFICULDADE4_X" "$DIFICULDADE4_Y"
tecla Return
espera_que marcador_em 4 "$MARCADOR_DIF_Y"
ok "the arrows move a visible focus, Enter picks Insane"
tecla Down
tecla Down
espera_que foco_em "$PERSONALIZADO_X" "$PERSONALIZADO_Y"
tecla Return
espera_que no_dialogo
ok "Enter on CUSTOM opens its dialogue"
for k in 3 0 Down 1 6 Down 9 9 Return; do tecla "$k"; done
espera_que fora_do_dialogo
espera_que marcador_em "$COLUNA_PERS" "$MARCADOR_PERS_Y"
marcador_em 4 "$MARCADOR_DIF_Y" && falha "99 of 480 is no difficulty's count, yet one is marked"
ok "30, Down, 16, Down, 99, Enter: the custom board is marked under CUSTOM"
tecla Escape
espera_que fora_do_menu
ok "Esc closes the menu"
joga_e_sai
ok "keys: a 30 x 16 board with 99 mines, kept in options.cfg"

# ---- the mouse alone ----
prepara_dir
inicia_jogo
espera_janela 480 240
clica_ate $(centro OPCOES) no_menu
clica_ate $(centro PERSONALIZADO) no_dialogo
# The dialogue opens on the board in play, 10 x 10 with 14 mines. Columns:
# + held runs up to 37 (a repeat every 60 ms after 0.4 s), then 7 clicks on -.
move $(centro PERS_MAIS0)
xdotool mousedown 1 sleep 4 mouseup 1
for i in $(seq 7); do clica $(centro PERS_MENOS0); done
for i in $(seq 6); do clica $(centro PERS_MAIS1); done
for i in $(seq 85); do clica $(centro PERS_MAIS2); done
clica_ate $(centro PERS_OK) fora_do_dialogo
espera_que marcador_em "$COLUNA_PERS" "$MARCADOR_PERS_Y"
clica_ate $(centro VOLTAR) fora_do_menu
ok "clicks and a held +: the custom board is set"
joga_e_sai
ok "mouse: a 30 x 16 board with 99 mines, kept in options.cfg"

# ---- refused in the no-guess mode, with its reason; Cancel keeps the board ----
prepara_dir "$(opcoes 30 16 99)" personalizado=1 sem_palpites=1
inicia_jogo
espera_janela $((P + 2 * F + 30 * B)) $((2 * F + 16 * B))
tecla o
espera_que no_menu
clica_ate $(centro PERSONALIZADO) no_dialogo
for k in 2 Down 8 Down 3 Return; do tecla "$k"; done  # 2 x 8 with 3 mines: refused
# The reason's red ink on the dialogue's line for it, the dialogue still open.
espera_que tem_cor "$DIALOGO_PERS_X" 160 "$DIALOGO_PERS_L" 12 190 30 30
no_dialogo || falha "OK closed the dialogue on a refused board"
tecla Escape
espera_que fora_do_dialogo
clica_ate $(centro VOLTAR) fora_do_menu
tecla Escape
espera_fim
opcoes_guardadas || falha "Cancel changed the board: $(cat "$DIR/jogo/options.cfg")"
ok "no-guess: 2 x 8 with 3 mines refused with its reason; Cancel kept 30 x 16"
