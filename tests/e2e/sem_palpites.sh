#!/bin/bash
# SPDX-License-Identifier: MIT
# The no-guess mode, played off the screen. With sem_palpites=1, boards of
# several sizes and densities, first clicked in a corner or in the centre, are
# won by uncovering only cells that the solver proves free in the position
# read from each screenshot; the wins go to the no-guess table, shown under
# its own title, and never to the ordinary one. H lights a proven cell, and a
# game won after it is not ranked. The options toggle changes the setting,
# which is written at exit.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir

# Settings for a board of C x R cells with M mines in the no-guess mode
# (the files of the working directory, the tables, are kept).
no_modo() {  # C R M
  COLS=$1 LINS=$2 MINAS=$3
  { opcoes "$1" "$2" "$3"; echo "sem_palpites=1"; } >"$DIR/jogo/options.cfg"
}

# The cells proven free in the position on the last screenshot, "c r" a line;
# "fim" when only the mines are left covered. Exit 3: nothing proven (a guess
# would be needed); 4: a mine shows.
seguras() {
  "$OLHO" segura "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + F)) "$F" "$B" "$COLS" "$LINS" "$MINAS"
}
acesas() { "$OLHO" acesas "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + F)) "$F" "$B" "$COLS" "$LINS"; }
# Cell (c, r) shows the picture of letter l (grelha's letters).
celula_mostra() {  # c r l
  "$OLHO" grelha "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + F + $1 * B)) $((F + $2 * B)) "$B" "$3"
}
read -r dw dh <<<"$(dims gui/high_scores_inserir_iniciais.gif)"
iniciais_abertas() {
  mostra $(((JL - dw) / 2)) $(((JA - dh) / 2)) gui/high_scores_inserir_iniciais.gif 10 "$dw" 60
}
aviso_mostra() { mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" "gui/$1.gif"; }

# The first click, on (c, r), must open an area: that cell shows no number.
primeiro_clique() {  # c r
  clica_celula "$1" "$2"
  afasta
  espera_que celula_mostra "$1" "$2" .
}

# Plays the game on the screen to its win: every round clicks all the cells
# proven free on the last screenshot (in one go: the game takes every press
# and release in order, where it happened), then waits for a screenshot that
# shows none of them covered any more (or the win). Sets CLIQUES and RONDAS.
joga_ate_ganhar() {
  local lote="" saida estado i c r accoes
  CLIQUES=0 RONDAS=0
  while :; do
    for ((i = 0; ; i++)); do
      [ $i -gt $((TEMPO_MAX * 10)) ] && falha "the screen never showed the last round's cells open"
      foto
      if [ -n "$lote" ] && iniciais_abertas >/dev/null 2>&1; then return 0; fi
      estado=0
      saida=$(seguras) || estado=$?
      [ $estado = 4 ] && falha "a mine was uncovered: $saida"
      [ "$saida" = fim ] && return 0
      [ $estado = 3 ] && falha "no proven cell after $CLIQUES clicks: a guess would be needed"
      [ $estado = 0 ] || falha "olho segura: status $estado"
      if [ -z "$lote" ] || ! grep -qxF -f <(printf '%s\n' "$lote") <<<"$saida"; then break; fi
      sleep 0.1
    done
    lote=$saida
    RONDAS=$((RONDAS + 1))
    accoes=()
    while read -r c r; do
      accoes+=(mousemove $((JX + $(celula_x "$c"))) $((JY + $(celula_y "$r"))) click 1)
      CLIQUES=$((CLIQUES + 1))
    done <<<"$lote"
    xdotool "${accoes[@]}"
    afasta
  done
}

na_tabela_sp() { mostra 0 0 gui/high_scores_back_sp.gif 10 240 30; }

# Types the initials and Enter in the dialogue, and waits for it to go.
assina() {  # three letters
  local k
  for k in $(echo "$1" | sed 's/./& /g'); do tecla "$k"; done
  tecla Return
  espera_que eval '! iniciais_abertas'
}

ganha_no_ecra() {  # C R M first-c first-r initials  window-w window-h what
  no_modo "$1" "$2" "$3"
  inicia_jogo_semeado
  espera_janela "$7" "$8"
  afasta
  primeiro_clique "$4" "$5"
  joga_ate_ganhar
  espera_que iniciais_abertas
  ok "$9: won in $CLIQUES clicks over $RONDAS rounds, each on a proven cell"
  assina "$6"
  # The no-guess table opens once the result is stored; a key closes it.
  espera_que na_tabela_sp
  tecla a
  espera_que eval '! na_tabela_sp'
  tecla Escape
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM"
}

ganha_no_ecra 8 9 18 0 0 AAA 440 240 "8 x 9 Insane, corner first"
grep -qx 'AAA-4-0-[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "$DIR/jogo/highscores_sp.dta" ||
  falha "no-guess table: $(cat "$DIR/jogo/highscores_sp.dta" 2>&1)"
grep -qx 'sem_palpites=1' "$DIR/jogo/options.cfg" || falha "the setting was not kept"
ganha_no_ecra 16 14 40 8 7 BBB 600 320 "16 x 14 Hard, centre first"
[ "$(grep -c -- '-[0-9]-[0-9]-' "$DIR/jogo/highscores_sp.dta")" = 2 ] &&
  grep -qx 'BBB-2-2-[0-9:]*' "$DIR/jogo/highscores_sp.dta" ||
  falha "no-guess table: $(cat "$DIR/jogo/highscores_sp.dta")"
[ ! -e "$DIR/jogo/highscores.dta" ] || falha "a no-guess result went to the ordinary table"
ok "both results in highscores_sp.dta, none in highscores.dta"

# The largest board, its far corner first; H lights a cell the screen proves
# free, which the click then opens; the game, helped, is not ranked.
no_modo 29 27 195
cp "$DIR/jogo/highscores_sp.dta" "$DIR/tabela_sp"
inicia_jogo_semeado
espera_janela 860 580
afasta
primeiro_clique 28 26
tecla h
afasta
espera_que eval '[ "$(acesas | wc -l)" = 1 ]'
acesa=$(acesas)
seguras | grep -qxF "$acesa" || falha "H lit $acesa, which the screen does not prove free"
read -r c r <<<"$acesa"
clica_celula "$c" "$r"
afasta
espera_que eval '! celula_mostra $c $r "#"'
ok "H lit cell ($c, $r), proven free on the screen, and it opened"
joga_ate_ganhar
ok "29 x 27 Insane, corner first: won in $CLIQUES clicks over $RONDAS rounds"
espera_que aviso_mostra aviso_nao_classificada
iniciais_abertas >/dev/null && falha "a helped game asked for initials"
cmp -s "$DIR/tabela_sp" "$DIR/jogo/highscores_sp.dta" || falha "a helped game was stored"
ok "the helped game is not ranked; the panel says so"

# The table of the mode in play, under its own title.
clica_ate "$OPCOES_CX" "$OPCOES_CY" no_menu
clica_ate "$RECORDES_CX" "$RECORDES_CY" mostra 0 0 gui/high_scores_back_sp.gif 10 240 30
ok "High scores shows the no-guess table, titled so"
tecla Escape
clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu
tecla Escape
espera_fim

# The toggle, in an ordinary set-up: its marker moves and the setting is written
# at exit, and taken off again.
marcador_sp() {  # 0 off, 1 on
  mostra $((MARCADOR_X0 + MARCADOR_PASSO * (COLUNA_SP + $1))) "$MARCADOR_SP_Y" \
    gui/icones/icone_seta_opcoes.gif
}
opcoes 8 9 7 >"$DIR/jogo/options.cfg"
for k in 1 0; do
  inicia_jogo
  espera_janela 440 240
  clica_ate "$OPCOES_CX" "$OPCOES_CY" no_menu
  espera_que marcador_sp $((1 - k))
  # Right of where the marker goes: the pointer drawn there hides nothing.
  eval "clica $((MARCADOR_X0 + MARCADOR_PASSO * (COLUNA_SP + k) + 10)) \$SEM_PALPITES${k}_CY"
  espera_que marcador_sp $k
  clica_ate "$VOLTAR_CX" "$VOLTAR_CY" fora_do_menu
  tecla Escape
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM"
  n=$(grep -c '^sem_palpites=1$' "$DIR/jogo/options.cfg" || true)
  [ "$n" = $k ] || falha "after the toggle to $k: $(cat "$DIR/jogo/options.cfg")"
  ok "the toggle set to $k in the smallest window, written at exit"
done
