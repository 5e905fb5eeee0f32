#!/bin/bash
# SPDX-License-Identifier: MIT
# Question marks (interrogacoes=1): a right click, and F on the cursor's
# cell, go flag, question mark, nothing; the options menu's toggle turns them
# off again, and a right click then goes flag, nothing.
. "$(dirname "$0")/comum.sh"
inicia_x
prepara_dir "$(opcoes 10 10 14)" interrogacoes=1
inicia_jogo
espera_janela 480 240

# The board with cell (c, 0) shown as `l`, every other cell covered.
linha0() {  # c l
  local l
  l=$(printf '#%.0s' $(seq 10))
  echo "${l:0:$1}$2${l:$(($1 + 1))}"
}
mostra_celula() {  # c l
  grelha "$(linha0 "$1" "$2")" $(for r in $(seq 9); do printf '########## '; done)
}

for l in F '?' '#'; do
  clica_celula 3 0 3
  afasta
  espera_que mostra_celula 3 "$l"
done
ok "right clicks: flag, question mark, nothing"

# F acts on the cursor's cell, the top-left one at the start; the pointer
# moved after it takes the cursor's glow away, so the cell shows plain.
for l in F '?' '#'; do
  tecla f
  afasta
  espera_que mostra_celula 0 "$l"
done
ok "F: flag, question mark, nothing"

# The menu's toggle turns them off (it marks OFF), and kept at exit.
centro() { eval "echo \$${1}_CX \$${1}_CY"; }
clica_ate $(centro OPCOES) no_menu
# Clicked right of where its marker goes, so that the pointer hides nothing.
clica $((MARCADOR_X0 + MARCADOR_PASSO * COLUNA_INT + 14)) $((INTERROGACOES0_Y + 2))
espera_que mostra $((MARCADOR_X0 + MARCADOR_PASSO * COLUNA_INT)) "$MARCADOR_INT_Y" \
  gui/icones/icone_seta_opcoes.gif
clica_ate $(centro VOLTAR) fora_do_menu
for l in F '#'; do
  clica_celula 3 0 3
  afasta
  espera_que mostra_celula 3 "$l"
done
ok "off in the menu: flag, nothing"
tecla Escape
espera_fim
grep -q interrogacoes "$DIR/jogo/options.cfg" && falha "interrogacoes kept though off"
ok "the setting off is not written"
