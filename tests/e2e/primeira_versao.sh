#!/bin/bash
# SPDX-License-Identifier: MIT
# A picture set made to the original game lacks the five pictures the
# no-guess mode added. The game starts on it all the same, saying each on
# stderr: the no-guess table shows the ordinary table's background, and a
# notice its words on the clock's background.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 10 10 15)" 'sem_palpites=1'
CINCO="gui/high_scores_back_sp.gif gui/aviso_sem_pista.gif gui/aviso_qualquer.gif
  gui/aviso_nao_classificada.gif gui/aviso_sem_tabuleiro.gif"
for f in $CINCO; do rm "$DIR/jogo/vorel/$f"; done
inicia_jogo
espera_janela 480 240
afasta
espera_que grelha '##########' '##########' '##########' '##########' '##########' \
  '##########' '##########' '##########' '##########' '##########'
mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif || falha "new-game button"
relogio_mostra 000000 || falha "clock not 00:00:00"
ok "the game shows on a set without the no-guess pictures"

nota() {  # missing-picture rest-of-the-note
  grep -qF "no picture vorel/$1 (looked for $DIR/jogo/vorel/$1): $2" "$DIR/saida.txt" ||
    falha "no note for $1: $(cat "$DIR/saida.txt")"
}
nota gui/high_scores_back_sp.gif "vorel/gui/high_scores_back.gif is drawn in its place"
for f in $CINCO; do
  [ "$f" = gui/high_scores_back_sp.gif ] && continue
  nota "$f" "its words written on vorel/gui/relogio_fundo.gif are drawn in its place"
done
ok "each of the five said on stderr, with where it was looked for"

# H before the first click: the notice that any cell is safe, in words on the
# clock's plate (its top edge as drawn, no digit left, the lit colour), until
# the clock comes back.
tecla h
afasta
em_palavras() {
  mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/relogio_fundo.gif 10 "$RELOGIO_FUNDO_L" 16 &&
    ! relogio_mostra 000000 &&
    tem_cor "$RELOGIO_FUNDO_X" $((RELOGIO_FUNDO_Y + 16)) "$RELOGIO_FUNDO_L" 22 255 82 44
}
espera_que em_palavras
ok "the notice shows in words on the clock's plate"
espera_que relogio_mostra 000000
ok "then the clock shows again"

# The no-guess table, the mode in play, on the ordinary table's background.
clica_ate "$OPCOES_CX" "$OPCOES_CY" no_menu
clica_ate "$RECORDES_CX" "$RECORDES_CY" na_tabela
ok "High scores shows the no-guess table on the ordinary background"
tecla Escape
clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu
tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
ok "Esc quits"
