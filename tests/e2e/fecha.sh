#!/bin/bash
# SPDX-License-Identifier: MIT
# The window's close button (the WM_DELETE_WINDOW message a window manager
# sends) ends the game, which writes its settings.
. "$(dirname "$0")/comum.sh"
inicia_x
# 15 mines (the default) on 72 cells is difficulty 3, which gives 15 again.
prepara_dir 'n_colunas=8' 'n_linhas=9' 'lixo=3'
inicia_jogo
espera_janela 440 240
"$OLHO" fecha "$JANELA" || falha "could not send the close message"
espera_fim
[ "$FIM" = 0 ] || falha "exit status after the close button"
printf 'tamanho=240\nn_colunas=8\nn_linhas=9\nn_bombas=15\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20\nlixo=3\n' >"$DIR/esperado"
cmp -s "$DIR/esperado" "$DIR/jogo/options.cfg" || falha "settings not written: $(cat "$DIR/jogo/options.cfg")"
ok "close button quits and writes the settings"
