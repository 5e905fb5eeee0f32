#!/bin/bash
# SPDX-License-Identifier: MIT
# The picture set of the first version: exactly its 77 pictures and its font,
# listed below as that version had them (not read from the build's
# manifest), no picture made since. The game starts on it, says on stderr in
# one note which pictures it draws in their place, and plays every screen:
# a game paused and lost, its figures, its replay, the options menu, the
# statistics screen and the custom board's dialogue, the board it makes
# played.
. "$(dirname "$0")/comum.sh"
inicia_x

PRIMEIRA_VERSAO_IMAGENS="
blocos/bloco.bmp blocos/bloco_c.bmp blocos/bomba.bmp blocos/flag.bmp
blocos/um.bmp blocos/dois.bmp blocos/tres.bmp blocos/quatro.bmp
blocos/cinco.bmp blocos/seis.bmp blocos/sete.bmp blocos/oito.bmp
gui/botao_go.gif gui/botao_options.gif gui/relogio_fundo.gif
gui/icones/icone_bandeira.gif gui/icones/icone_blocos.gif gui/icones/icone_x.gif
gui/options_bg_pt.gif gui/options_bg_en.gif gui/icones/icone_seta_opcoes.gif
gui/icones/port_flag.gif gui/icones/brit_flag.gif gui/icones/kestrovane_icon.gif
gui/version_num.gif gui/high_scores_inserir_iniciais.gif gui/high_scores_back.gif
$(for d in 0 1 2 3 4 5 6 7 8 9; do
    echo "gui/numeros/num_$d.bmp gui/numeros/num_${d}_m.bmp gui/numeros/num_${d}_s.bmp"
  done)
gui/numeros/num_blank.bmp gui/numeros/num_blank_m.bmp gui/numeros/num_blank_s.bmp
gui/moldura_sup_esq.gif gui/moldura_sup_dir.gif gui/moldura_inf_esq.gif
gui/moldura_inf_dir.gif gui/moldura_vertical.gif gui/moldura_horizontal.gif
$(for d in 0 1 2 3 4 5 6 7 8 9; do echo "digitos/v1-$d.gif"; done)
digitos/v1-sep.gif"
# The pictures this version draws since, each with a stand-in.
NOVAS="blocos/bomba_detonada.bmp blocos/flag_errada.bmp blocos/interrogacao.bmp
gui/high_scores_back_sp.gif gui/aviso_sem_pista.gif gui/aviso_qualquer.gif
gui/aviso_nao_classificada.gif gui/aviso_sem_tabuleiro.gif gui/aviso_pausa.gif
gui/aviso_repetido.gif gui/aviso_personalizado.gif gui/botao_estatisticas.gif
gui/estatisticas_fundo.gif gui/figuras_fundo.gif gui/personalizado.gif gui/icones/foco.gif"

# The set in the working folder: the build's drawing of each picture where it
# draws one, any small picture for those it no longer reads.
primeiro_conjunto() {
  local v="$DIR/jogo/vorel" f
  rm -rf "$v"
  mkdir -p "$v"
  for f in $PRIMEIRA_VERSAO_IMAGENS; do
    mkdir -p "$(dirname "$v/$f")"
    if [ -f "$VOREL/$f" ]; then
      cp "$VOREL/$f" "$v/$f"
    else
      convert -size 8x8 xc:'#808080' "$([ "${f##*.}" = bmp ] && echo BMP3 || echo GIF):$v/$f"
    fi
  done
  cp "$VOREL/doom_font.dat" "$v/"
  [ "$(find "$v" -type f | wc -l)" = 78 ] || falha "the set holds $(find "$v" -type f | wc -l) files"
}

# The board read against the build's cell pictures: the reader knows the
# newer ones too (what the set draws for a cell is the same picture).
grelha() { "$OLHO" grelha "$DIR/ecra.bmp" "$VOREL" $((P + F)) "$F" "$B" "$@"; }

prepara_dir "$(opcoes 10 10 15)"
cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
primeiro_conjunto
inicia_jogo_semeado
espera_janela 480 240
afasta
espera_que contador_mostra 1 100
ok "the game starts on the first version's 77 pictures and font"

# One note names each picture drawn in another's place, and only those.
n=$(grep -c '^brastavel: ' "$DIR/saida.txt") || true
[ "$n" = 1 ] || falha "$n notes: $(cat "$DIR/saida.txt")"
grep -q "^brastavel: 16 pictures of this version are not in the set at $DIR/jogo/vorel;" \
  "$DIR/saida.txt" || falha "the note: $(cat "$DIR/saida.txt")"
for f in $NOVAS; do
  grep -q "^  vorel/$f: " "$DIR/saida.txt" || falha "$f not in the note: $(cat "$DIR/saida.txt")"
done
[ "$(grep -c '^  vorel/' "$DIR/saida.txt")" = 16 ] || falha "the note: $(cat "$DIR/saida.txt")"
ok "one note on stderr lists the 16 pictures drawn from others"

# Paused: the board hidden, PAUSED in words on the clock's plate.
clica_celula 4 4
afasta
espera_relogio_passa 20 >/dev/null
tecla p
afasta
em_palavras() {
  mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/relogio_fundo.gif 10 "$RELOGIO_FUNDO_L" 16 &&
    ! relogio_mostra 000000 &&
    tem_cor "$RELOGIO_FUNDO_X" $((RELOGIO_FUNDO_Y + 16)) "$RELOGIO_FUNDO_L" 22 255 82 44
}
espera_que em_palavras
espera_que grelha '##########' '##########' '##########' '##########' '##########' \
  '##########' '##########' '##########' '##########' '##########'
tecla Right
afasta
espera_que eval '! em_palavras'
ok "P pauses: the board hidden, the notice in words on the clock's plate; a key resumes"

# Lost: the mine uncovered, the figures on their plate (the score table's
# paper), then the replay of the game.
read -r _ mc mr <<<"$(plano "$SEMENTE" 4 4 | grep -m1 '^mina')"
clica_celula "$mc" "$mr"
afasta
convert "$DIR/jogo/vorel/gui/high_scores_back.gif" -crop "${FIGURAS_L}x$FIGURAS_A+5+50" +repage \
  "bmp3:$DIR/placa.bmp"
na_placa() { "$OLHO" igual "$DIR/ecra.bmp" "$FIGURAS_X" "$FIGURAS_Y" "$DIR/placa.bmp" 10 "$FIGURAS_L" 5; }
espera_que na_placa
ok "the lost game's figures show on a plate of the score table's paper"
tecla x
afasta
espera_que mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif
sleep 1 # the counters and glows settle
foto "$DIR/fim.bmp"
igual_ao_fim() { "$OLHO" regiao "$DIR/ecra.bmp" "$DIR/fim.bmp" 0 0 "$JL" $((JA - 4)); }
tecla r
espera_que eval '! igual_ao_fim'
tecla 4
espera_que igual_ao_fim
tecla Escape
sleep 0.3
kill -0 "$JOGO_PID" || falha "Esc ended the game, not the replay"
ok "R replays the game to its last screen; Esc stops it"

# The options menu, its statistics button (the options button made smaller,
# STATS on it) and the statistics screen on the score table's background.
tecla o
espera_que no_menu
foto
tem_cor "$ESTATISTICAS_X" "$ESTATISTICAS_Y" "$ESTATISTICAS_L" "$ESTATISTICAS_A" 240 240 240 ||
  falha "no STATS written on the button"
# The background's bottom rows, under the table's last row (its top rows
# hold the title the stand-in writes); the table's heading over it.
convert "$DIR/jogo/vorel/gui/high_scores_back.gif" -crop 240x24+0+216 +repage "bmp3:$DIR/papel.bmp"
na_estatisticas() {
  "$OLHO" igual "$DIR/ecra.bmp" 0 216 "$DIR/papel.bmp" 10 &&
    tem_cor 0 "$ESTAT_CABECALHO_Y" 240 8 135 99 31
}
clica_ate "$ESTATISTICAS_CX" "$ESTATISTICAS_CY" na_estatisticas
ok "the menu's STATS button opens the statistics on the score table's background"
tecla Escape
espera_que eval '! na_estatisticas'

# The custom board's dialogue, drawn on the score table's paper: its value
# boxes, buttons and the focus (a frame in the marker's red); 5 x 5 with 3
# mines typed in, then played.
clica_ate "$PERSONALIZADO_CX" "$PERSONALIZADO_CY" \
  tem_cor "$PERS_OK_X" "$PERS_OK_Y" "$PERS_OK_L" "$PERS_OK_A" 240 240 240
foto
read -r fr fg fb <<<"$(convert "$DIR/jogo/vorel/gui/icones/icone_seta_opcoes.gif" \
  -format '%[fx:round(255*p{4,3}.r)] %[fx:round(255*p{4,3}.g)] %[fx:round(255*p{4,3}.b)]' info:)"
tem_cor "$PERS_VALOR0_X" "$PERS_VALOR0_Y" 4 4 "$fr" "$fg" "$fb" || falha "no focus frame"
ok "CUSTOM opens its dialogue with its buttons and the focus drawn"
for k in 5 Down 5 Down 3 Return; do tecla "$k"; done
espera_que mostra $((MARCADOR_X0 + MARCADOR_PASSO * COLUNA_PERS)) "$MARCADOR_PERS_Y" \
  gui/icones/icone_seta_opcoes.gif
clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu
tecla Shift_L
espera_janela $((P + 2 * F + 5 * B)) 240
afasta
espera_que grelha '#####' '#####' '#####' '#####' '#####'
espera_que contador_mostra 0 3
ok "5, 5, 3 and Enter make the board, marked under CUSTOM, played at 5 x 5 with 3 mines"

tecla Escape
espera_fim
[ "$FIM" = 0 ] || falha "exit status $FIM"
ok "Esc quits"
