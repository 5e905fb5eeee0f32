# SPDX-License-Identifier: MIT
# Shared steps of the end-to-end tests (sourced by each test script).
# Each test gets its own X server on a free display, a fresh working directory
# with a copy of the generated artwork, and cleans everything up on exit.
# Needs: BRASTAVEL (the game), OLHO (the helper), VOREL (the artwork tree).
set -eu

: "${BRASTAVEL:?}" "${OLHO:?}" "${VOREL:?}"
ECRA_L=1280
ECRA_A=1024
TEMPO_MAX=${TEMPO_MAX:-15}   # seconds any awaited state may take

# The layout table (buttons, clock, counters, options menu): see olho.cpp.
eval "$("$OLHO" disposicao)"

DIR=$(mktemp -d /tmp/brastavel-e2e-XXXXXX)
XVFB_PID=""

# The game keeps the player's files in $XDG_DATA_HOME/brastavel (here a link to
# the working directory $DIR/jogo) and reads the pictures from $BRASTAVEL_DADOS
# (the copy in $DIR/jogo); HOME is a scratch folder too, so that no test can
# reach a real player's files. The icon is the build's.
export HOME="$DIR/casa" XDG_DATA_HOME="$DIR/xdg" BRASTAVEL_DADOS="$DIR/jogo"
# The desktop's scale of whoever runs the tests is not the game's under test.
unset GDK_SCALE
# Nor is its language: the tests read the game's English (idioma.sh sets its own).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
mkdir -p "$HOME" "$XDG_DATA_HOME"
ln -s ../jogo "$XDG_DATA_HOME/brastavel"
ln -s "$(dirname "$VOREL")/icons" "$DIR/icons"
JOGO_PID=""

limpa() {
  # A game stopped inside a modal dialogue may not honour SIGTERM: KILL it.
  [ -n "$JOGO_PID" ] && kill -KILL "$JOGO_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$DIR"
}
trap limpa EXIT

falha() {
  echo "FAIL: $*" >&2
  if [ -f "$DIR/ecra.bmp" ] && [ -n "${E2E_GUARDA:-}" ]; then
    cp "$DIR/ecra.bmp" "$E2E_GUARDA"
  fi
  exit 1
}

# Starts Xvfb on the first free display (the server picks it).
inicia_x() {
  exec 3>"$DIR/display"
  Xvfb -displayfd 3 -screen 0 ${ECRA_L}x${ECRA_A}x24 -nolisten tcp >"$DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  local i=0
  while [ ! -s "$DIR/display" ]; do
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 10)) ] && falha "Xvfb did not start"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$DIR/display")"
}

# A fresh working directory for the game, with the artwork and, when given, the
# settings file contents.
prepara_dir() {
  rm -rf "$DIR/jogo"
  mkdir -p "$DIR/jogo"
  cp -r "$VOREL" "$DIR/jogo/vorel"
  if [ $# -gt 0 ]; then printf '%s\n' "$@" >"$DIR/jogo/options.cfg"; fi
}

# The seven lines of a settings file for a board of C x R cells with M mines.
opcoes() {
  echo "tamanho=240"; echo "n_colunas=$1"; echo "n_linhas=$2"; echo "n_bombas=$3"
  echo "n_lados_peca=4"; echo "tamanho_bloco=20"; echo "tamanho_moldura=20"
}

# Starts the game in the working directory (extra environment as arguments)
# and waits for its window: sets JANELA, JX, JY, JL, JA. Its output goes to
# $DIR/saida.txt, or to $SAIDA_JOGO when set (a pipe, for one).
inicia_jogo() {
  (cd "$DIR/jogo" && exec env "$@" "$BRASTAVEL" >"${SAIDA_JOGO:-$DIR/saida.txt}" 2>&1) &
  JOGO_PID=$!
  JANELA=$(timeout "$TEMPO_MAX" xdotool search --sync --onlyvisible --name '^Brastavel$' | head -n1)
  if [ -z "$JANELA" ]; then
    local estado="still running"
    if ! kill -0 "$JOGO_PID" 2>/dev/null; then
      estado=0
      wait "$JOGO_PID" || estado=$?
      estado="exit status $estado"
      JOGO_PID=""
    fi
    falha "no window titled Brastavel (game: $estado); its output: $(cat "$DIR/saida.txt")"
  fi
  le_geometria
}

le_geometria() {
  eval "$(xdotool getwindowgeometry --shell "$JANELA")"
  JX=$X JY=$Y JL=$WIDTH JA=$HEIGHT
}

# Waits until the game process ends; sets FIM to its exit status.
espera_fim() {
  local i=0 estado
  # Running until its /proc entry goes or shows a zombie (not yet reaped).
  while estado=$(cut -d' ' -f3 "/proc/$JOGO_PID/stat" 2>/dev/null) && [ "$estado" != Z ]; do
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 10)) ] && falha "the game did not end"
    sleep 0.1
  done
  FIM=0
  wait "$JOGO_PID" || FIM=$?
  JOGO_PID=""
}

# Pointer to window coordinates (x, y).
move() { xdotool mousemove $((JX + $1)) $((JY + $2)); }

# The game takes every press and release in order, however short (entrada.sh
# clicks with no hold at all); a press is still held a couple of frames so
# that the scripts also see what a held button shows. What a click does is
# then awaited on the screen by the caller.
SEGURA=0.04
clica() {  # x y [button]
  move "$1" "$2"
  xdotool mousedown "${3:-1}" sleep $SEGURA mouseup "${3:-1}" sleep $SEGURA
}

# Both buttons: pressed together, held, released together.
clica_ambos() {
  move "$1" "$2"
  xdotool mousedown 1 mousedown 3 sleep $SEGURA mouseup 3 mouseup 1 sleep $SEGURA
}

tecla() { move 120 238; xdotool keydown "$1" sleep $SEGURA keyup "$1" sleep $SEGURA; }

# The centre of board cell (c, r) with the default panel, frame and cell sizes.
celula_x() { echo $((P + F + $1 * B + B / 2)); }
celula_y() { echo $((F + $1 * B + B / 2)); }
clica_celula() { clica "$(celula_x "$1")" "$(celula_y "$2")" "${3:-1}"; }

# Leaves the pointer where it hides nothing: the game keeps the last place
# the pointer had inside the window, so through the panel's bottom-left
# corner (over no button nor cell) and out. Glows fade on their own; checks
# of the screen wait for that with espera_que.
afasta() { move 2 "$((JA - 1))"; xdotool mousemove 0 0; }

# A screenshot of the game window into $DIR/ecra.bmp (or the file given).
foto() { import -window "$JANELA" "bmp3:${1:-$DIR/ecra.bmp}"; }

# A click whose effect may safely be asked for twice (opening or leaving a
# screen): clicked again when the check has not held after a while, for a
# press the game met in a slow pass.
clica_ate() {  # x y check...
  local x=$1 y=$2 vez i
  shift 2
  for vez in 1 2 3; do
    clica "$x" "$y"
    for i in 1 2 3 4 5 6 7 8; do
      foto
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.25
    done
  done
  espera_que "$@"
}

# Repeats a check (a command) on fresh screenshots until it holds.
espera_que() {
  local i=0
  while :; do
    foto
    if "$@" >/dev/null 2>&1; then return 0; fi
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 8)) ] && { "$@" || true; falha "never became true: $*"; }
    sleep 0.1
  done
}

pixel() { "$OLHO" pixel "$DIR/ecra.bmp" "$1" "$2"; }
mostra() { "$OLHO" igual "$DIR/ecra.bmp" "$1" "$2" "$DIR/jogo/vorel/$3" "${@:4}"; }
grelha() { "$OLHO" grelha "$DIR/ecra.bmp" "$DIR/jogo/vorel" $((P + F)) "$F" "$B" "$@"; }

# Asserts a colour within a tolerance per channel.
cor_perto() {  # "r g b" r g b tol
  local r g b
  read -r r g b <<<"$1"
  [ $(( (r - $2) * (r - $2) <= $5 * $5 && (g - $3) * (g - $3) <= $5 * $5 &&
        (b - $4) * (b - $4) <= $5 * $5 )) -eq 1 ]
}

# Width and height of a picture of the artwork.
dims() { identify -format '%w %h' "$DIR/jogo/vorel/$1"; }

ok() { echo "ok - $*"; }

# The counter k (0 flags, 1 cells) shows the number v: normal digits for one
# digit, medium for two, small for three, the last one ending where a normal
# digit at the anchor would.
contador_mostra() {  # k v
  local X=$CONTADOR0_X v=$2 u t d nw nh w h tw th dw y
  [ "$1" = 1 ] && X=$CONTADOR1_X
  u=$((v % 10)) t=$((v / 10 % 10)) d=$((v / 100 % 10))
  read -r nw nh <<<"$(dims gui/numeros/num_$u.bmp)"
  if [ "$v" -lt 10 ]; then
    mostra $X "$CONTADOR_Y" gui/numeros/num_$u.bmp
  elif [ "$v" -lt 100 ]; then
    read -r w h <<<"$(dims gui/numeros/num_${u}_m.bmp)"
    read -r tw th <<<"$(dims gui/numeros/num_${t}_m.bmp)"
    dw=$((nw - w)) y=$((CONTADOR_Y + (nh - h) / 2))
    mostra $((X + dw - tw)) $y gui/numeros/num_${t}_m.bmp &&
      mostra $((X + dw)) $y gui/numeros/num_${u}_m.bmp
  else
    read -r w h <<<"$(dims gui/numeros/num_${u}_s.bmp)"
    read -r tw th <<<"$(dims gui/numeros/num_${t}_s.bmp)"
    local sdw sdh
    read -r sdw sdh <<<"$(dims gui/numeros/num_${d}_s.bmp)"
    dw=$((nw - w)) y=$((CONTADOR_Y + (nh - h) / 2))
    mostra $((X + dw - sdw - tw)) $y gui/numeros/num_${d}_s.bmp &&
      mostra $((X + dw - tw)) $y gui/numeros/num_${t}_s.bmp &&
      mostra $((X + dw)) $y gui/numeros/num_${u}_s.bmp
  fi
}

# The clock's eight places of MM:SS:CC, from the layout: digits at 0 1 3 4 6 7.
read -r -a RELOGIO_PS <<<"$RELOGIO_XS"
RELOGIO_DIGITOS=(0 1 3 4 6 7)

# The clock shows the six digits given as one word, e.g. 000000 for 00:00:00.
relogio_mostra() {
  local i
  for i in 0 1 2 3 4 5; do
    mostra "${RELOGIO_PS[${RELOGIO_DIGITOS[$i]}]}" "$RELOGIO_Y" "digitos/v1-${1:$i:1}.gif" || return 1
  done
  mostra "${RELOGIO_PS[2]}" "$RELOGIO_Y" digitos/v1-sep.gif &&
    mostra "${RELOGIO_PS[5]}" "$RELOGIO_Y" digitos/v1-sep.gif
}

# A note for the player in place of the clock: the clock's background with no
# digit on it, and red words.
nota_mostra() {
  mostra "$RELOGIO_FUNDO_X" "$RELOGIO_FUNDO_Y" gui/relogio_fundo.gif 10 "$RELOGIO_FUNDO_L" 14 &&
    tem_cor $((RELOGIO_FUNDO_X + 8)) $((RELOGIO_FUNDO_Y + 16)) $((RELOGIO_FUNDO_L - 16)) 22 255 82 44
}

# Waits until the window has the given size and is centred on the screen.
espera_janela() {  # w h
  local i=0
  while :; do
    le_geometria
    [ "$JL" = "$1" ] && [ "$JA" = "$2" ] && [ "$JX" = $(((ECRA_L - $1) / 2)) ] &&
      [ "$JY" = $(((ECRA_A - $2) / 2)) ] && return 0
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 10)) ] && falha "window ${JL}x${JA} at ($JX, $JY), expected $1x$2 centred"
    sleep 0.1
  done
}

# Wins the board with one left click on cell (1, 1) (a 3 x 3 board without
# mines) and waits for the initials dialogue centred on the window: sets dw, dh
# (its size) and dx, dy (its corner).
ganha_ate_iniciais() {
  clica_celula 1 1
  afasta
  read -r dw dh <<<"$(dims gui/high_scores_inserir_iniciais.gif)"
  dx=$(((JL - dw) / 2)) dy=$(((JA - dh) / 2))
  espera_que mostra $dx $dy gui/high_scores_inserir_iniciais.gif 10 "$dw" 60
}

# After `ganha_ate_iniciais` and a note on the dialogue: a click closes it (the
# won 3 x 3 board shows again), then Esc ends the game with status 0.
fecha_aviso_e_sai() {
  clica 300 200
  afasta
  espera_que grelha '...' '...' '...'
  ok "a click closes the notice"
  tecla Escape
  espera_fim
  [ "$FIM" = 0 ] || falha "exit status $FIM"
}

# A game whose mines are known: the game seeds its mine placement with
# BRASTAVEL_SEMENTE, and the board's own code (olho) plays the same seed.
SEMENTE=7
inicia_jogo_semeado() { inicia_jogo BRASTAVEL_SEMENTE=$SEMENTE; }

# A seeded 10 x 10 game with 15 mines, its first frame up and kept as
# $DIR/inicio.bmp.
inicia_partida_semeada() {
  prepara_dir "$(opcoes 10 10 15)"
  cp "$DIR/jogo/options.cfg" "$DIR/opcoes_inicio"
  inicia_jogo_semeado
  afasta
  espera_que contador_mostra 1 100
  foto "$DIR/inicio.bmp"
}

# The board's own code playing the same moves: prints the rows, "fim N" and
# "contadores F C". Runs on a copy of the settings the game started with.
calcula() {  # seed actions...
  rm -rf "$DIR/calc" && mkdir "$DIR/calc"
  cp "$DIR/opcoes_inicio" "$DIR/calc/options.cfg" 2>/dev/null || true
  "$OLHO" jogo "$DIR/calc" "$@"
}
plano() {  # seed c r
  rm -rf "$DIR/calc" && mkdir "$DIR/calc"
  cp "$DIR/opcoes_inicio" "$DIR/calc/options.cfg" 2>/dev/null || true
  "$OLHO" plano "$DIR/calc" "$@"
}
linhas() { grep -v ' ' <<<"$1"; }

# A frame pixel mixed with the end-of-game tint at 130 of 255, from its plain
# colour in an earlier screenshot.
tinta_perto() {  # plain-"r g b" tint-r tint-g tint-b now-"r g b"
  local r g b
  read -r r g b <<<"$1"
  cor_perto "$5" $((r + ($2 - r) * 130 / 256)) $((g + ($3 - g) * 130 / 256)) \
    $((b + ($4 - b) * 130 / 256)) 14
}

# Frame pixels tinted as expected: a list of "x y" pairs after the arguments.
moldura_tinta() {  # plain.bmp tint-r tint-g tint-b x y [x y ...]
  local antes=$1 tr=$2 tg=$3 tb=$4 a
  shift 4
  while [ $# -ge 2 ]; do
    a=$("$OLHO" pixel "$antes" "$1" "$2")
    tinta_perto "$a" "$tr" "$tg" "$tb" "$(pixel "$1" "$2")" || {
      echo "frame at ($1, $2): $(pixel "$1" "$2") from $a"
      return 1
    }
    shift 2
  done
}

# The clock's reading in hundredths of a second, digit by digit against the
# clock pictures; fails when a place matches no digit.
le_relogio() {
  local i d n=""
  for i in 0 1 2 3 4 5; do
    for d in 0 1 2 3 4 5 6 7 8 9 x; do
      [ "$d" = x ] && return 1
      mostra "${RELOGIO_PS[${RELOGIO_DIGITOS[$i]}]}" "$RELOGIO_Y" "digitos/v1-$d.gif" >/dev/null 2>&1 && break
    done
    n="$n$d"
  done
  echo $(( 10#${n:0:2} * 6000 + 10#${n:2:2} * 100 + 10#${n:4:2} ))
}

# Whether the screenshot has, in the w x h area at (x, y), a pixel within 8 of
# the colour r g b on every channel (16-bit colour rounds each channel).
tem_cor() {  # x y w h r g b
  convert "$DIR/ecra.bmp" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- |
    awk -v r="$5" -v g="$6" -v b="$7" -F'[(),]' '
      NR > 1 { dr = $3 - r; dg = $4 - g; db = $5 - b
               if (dr * dr <= 64 && dg * dg <= 64 && db * db <= 64) { found = 1; exit } }
      END { exit !found }'
}

# The options menu is on the screen: its background at the window's corner,
# down to the first row of markers (the no-guess toggle's, at MARCADOR_SP_Y),
# left of the statistics button drawn over it (x 188 on).
no_menu() { mostra 0 0 gui/options_bg_en.gif 10 186 "$MARCADOR_SP_Y"; }
fora_do_menu() { ! no_menu; }
# The high-score table is on the screen.
na_tabela() { mostra 0 0 gui/high_scores_back.gif 10 240 30; }

# Waits until the clock reads more than the given hundredths (it runs), and
# prints the reading.
espera_relogio_passa() {  # hundredths
  local i=0 n
  while :; do
    foto
    n=$(le_relogio) && [ "$n" -gt "$1" ] && { echo "$n"; return 0; }
    i=$((i + 1))
    [ $i -gt $((TEMPO_MAX * 4)) ] && falha "the clock stays at or below $1 (reads ${n:-nothing})"
    sleep 0.25
  done
}

# The clock reads the same over the given seconds: it is stopped. Time must
# pass for that to show, so this one waits a fixed time by its nature.
relogio_parado() {  # seconds
  local a b
  foto; a=$(le_relogio) || falha "clock unreadable"
  sleep "$1"
  foto; b=$(le_relogio) || falha "clock unreadable"
  [ "$a" = "$b" ] || falha "the clock ran: $a then $b"
}
