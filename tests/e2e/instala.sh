#!/bin/bash
# SPDX-License-Identifier: MIT
# The game installed as a player gets it, then started by name from an
# unrelated folder with an empty home: the window opens (with its icon, and
# named to the desktop: WM_CLASS, _NET_WM_PID), ~/.local/share/brastavel/options.cfg
# appears after Esc, and nothing is written into the folder it was started from.
#
# First the build tree's program (what `make run` starts). Then installs the
# build with its install rules into a scratch root (what
# `make install DESTDIR=...` does) and uninstalls it again. When BRASTAVEL_DEB
# names the Debian package (make test builds one), checks its dependencies and
# plays it too: installed on the system when running as root and no brastavel
# package is installed already (removed afterwards; started through a player's
# default PATH, which has /usr/games), else unpacked into a scratch root.
# Needs, besides comum.sh's: BRASTAVEL_BUILD (the build tree), BRASTAVEL_FONTE.
. "$(dirname "$0")/comum.sh"
: "${BRASTAVEL_BUILD:?}" "${BRASTAVEL_FONTE:?}"

PACOTE_NO_SISTEMA=""
limpa_instala() {
  if [ -n "$PACOTE_NO_SISTEMA" ]; then
    apt-get remove -y -qq -o DPkg::Lock::Timeout=120 brastavel >/dev/null 2>&1 ||
      dpkg -r brastavel >/dev/null 2>&1 || echo "could not remove the brastavel package" >&2
  fi
  limpa
}
trap limpa_instala EXIT

LADOS="16 22 24 32 48 64 128 256"
# The settings a first run writes at Esc: the defaults, with the first game's
# 14 mines (the default difficulty on the default board).
JOGADO=$'tamanho=240\nn_colunas=10\nn_linhas=10\nn_bombas=14\nn_lados_peca=4\ntamanho_bloco=20\ntamanho_moldura=20'

# Debian's PATH for a player (/etc/profile): games are found in /usr/games.
PATH_DEBIAN=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
# The class the menu entry says its window has.
CLASSE=$(sed -n 's/^StartupWMClass=//p' "$BRASTAVEL_FONTE/data/brastavel.desktop")
[ "$CLASSE" = Brastavel ] || falha "the desktop entry's StartupWMClass is '$CLASSE'"

# Every file an install puts in place, under the prefix $1, the program in its
# folder $2 there (bin, or games for the Debian package).
confere_ficheiros() {  # prefix bindir
  local p=$1 s d=$1/share/doc/brastavel
  [ -x "$p/$2/brastavel" ] || falha "no $p/$2/brastavel"
  diff -r -x README.txt "$VOREL" "$p/share/brastavel/vorel" >/dev/null ||
    falha "$p/share/brastavel/vorel differs from the build's pictures"
  for s in $LADOS; do
    cmp -s "$BRASTAVEL_BUILD/icons/hicolor/${s}x$s/apps/brastavel.png" \
      "$p/share/icons/hicolor/${s}x$s/apps/brastavel.png" || falha "no ${s}x$s icon under $p"
  done
  desktop-file-validate "$p/share/applications/brastavel.desktop" || falha "desktop entry"
  appstreamcli validate --no-net "$p/share/metainfo/"*.metainfo.xml >/dev/null || falha "metainfo"
  MANWIDTH=80 man -l "$p/share/man/man6/brastavel.6.gz" | grep -q '^SYNOPSIS' ||
    falha "the manual page does not render"
  for l in $(grep -E '^[a-z]' "$BRASTAVEL_FONTE/po/LINGUAS"); do
    cmp -s "$BRASTAVEL_BUILD/locale/$l/LC_MESSAGES/brastavel.mo" \
      "$p/share/locale/$l/LC_MESSAGES/brastavel.mo" || falha "no $l catalogue under $p/share/locale"
  done
  cmp -s "$BRASTAVEL_FONTE/README.md" "$d/README.md" || falha "no README in $d"
  cmp -s "$BRASTAVEL_FONTE/data/copyright" "$d/copyright" || falha "no copyright file in $d"
  zcat "$d/changelog.gz" 2>/dev/null | cmp -s "$BRASTAVEL_FONTE/data/changelog" - ||
    falha "no changelog.gz in $d"
  ok "installed files under $p, the program in $2/, the catalogues, README, copyright and changelog in $d"
}

# Runs `brastavel` with the arguments given, found on PATH in $1 (one folder or
# a PATH), from the unrelated folder, with the empty home: sets SAIDA, ERROS, ESTADO.
por_nome() {  # bindir args...
  local bin=$1
  shift
  ESTADO=0
  (cd "$LONGE" && exec env -u XDG_DATA_HOME -u BRASTAVEL_DADOS HOME="$CASA" \
    PATH="$bin:$PATH" brastavel "$@") >"$DIR/saida.txt" 2>"$DIR/erros.txt" || ESTADO=$?
  SAIDA=$(cat "$DIR/saida.txt") ERROS=$(cat "$DIR/erros.txt")
}

nada_escrito() {  # what
  [ -z "$(ls -A "$LONGE")" ] || falha "$1 wrote into the folder it was started from: $(ls -A "$LONGE")"
}

joga_instalado() {  # bindir label
  local bin=$1 qual=$2 esperado
  rm -rf "$DIR/longe" "$DIR/vazia"
  LONGE="$DIR/longe" CASA="$DIR/vazia"
  mkdir -p "$LONGE" "$CASA"

  # The command line answers without touching a file.
  por_nome "$bin" --version
  [ "$ESTADO" = 0 ] && [ "$SAIDA" = "brastavel $("$BRASTAVEL" --version | cut -d' ' -f2)" ] ||
    falha "--version: status $ESTADO, said '$SAIDA' '$ERROS'"
  por_nome "$bin" --help
  [ "$ESTADO" = 0 ] && grep -q '^Usage: brastavel' <<<"$SAIDA" || falha "--help: status $ESTADO"
  # The short forms say the same.
  local par longa
  for par in -V:--version -h:--help; do
    por_nome "$bin" "${par#*:}"
    longa=$SAIDA
    por_nome "$bin" "${par%%:*}"
    [ "$ESTADO" = 0 ] && [ "$SAIDA" = "$longa" ] && [ -z "$ERROS" ] ||
      falha "${par%%:*}: status $ESTADO, said '$SAIDA' '$ERROS'"
  done
  # The installed catalogues found from the program's place.
  LANG=pt_PT.UTF-8 por_nome "$bin" --help
  [ "$ESTADO" = 0 ] && grep -q '^Uso: brastavel' <<<"$SAIDA" && [ -z "$ERROS" ] ||
    falha "--help under pt_PT.UTF-8: status $ESTADO, said '$SAIDA' '$ERROS'"
  por_nome "$bin" --no-such-option
  [ "$ESTADO" = 2 ] && [ -z "$SAIDA" ] && grep -q '^Usage: brastavel' <<<"$ERROS" ||
    falha "unknown option: status $ESTADO, said '$ERROS'"
  [ -z "$(ls -A "$CASA")" ] || falha "the command line wrote into the home: $(find "$CASA")"
  nada_escrito "the command line"
  ok "$qual: --version, --help (in Portuguese under pt_PT.UTF-8), -V, -h, and an unknown option (status 2)"

  # The game itself.
  (cd "$LONGE" && exec env -u XDG_DATA_HOME -u BRASTAVEL_DADOS HOME="$CASA" \
    PATH="$bin:$PATH" brastavel) >"$DIR/saida.txt" 2>&1 &
  JOGO_PID=$!
  JANELA=$(timeout "$TEMPO_MAX" xdotool search --sync --onlyvisible --name '^Brastavel$' | head -n1)
  [ -n "$JANELA" ] || falha "$qual: no window; the game said: $(cat "$DIR/saida.txt")"
  espera_janela 480 240
  xprop -id "$JANELA" _NET_WM_ICON >"$DIR/icone.txt" || falha "no icon property"
  for s in 16 32 48 64; do
    grep -q "Icon ($s x $s)" "$DIR/icone.txt" || falha "$qual: the window has no ${s}x$s icon"
  done
  # Named to the desktop: the class its menu entry expects and its process.
  [ "$(xprop -id "$JANELA" WM_CLASS)" = "WM_CLASS(STRING) = \"brastavel\", \"$CLASSE\"" ] ||
    falha "$qual: $(xprop -id "$JANELA" WM_CLASS)"
  [ "$(xprop -id "$JANELA" _NET_WM_PID)" = "_NET_WM_PID(CARDINAL) = $JOGO_PID" ] ||
    falha "$qual: $(xprop -id "$JANELA" _NET_WM_PID), the game is process $JOGO_PID"
  # The panel shows the installed pictures: the new-game button in its place.
  afasta
  espera_que mostra "$NOVO_X" "$NOVO_Y" gui/botao_go.gif
  tecla Escape
  espera_fim
  [ "$FIM" = 0 ] || falha "$qual: exit status $FIM; the game said: $(cat "$DIR/saida.txt")"
  esperado="$CASA/.local/share/brastavel/options.cfg"
  [ "$(cat "$esperado" 2>/dev/null)" = "$JOGADO" ] ||
    falha "$qual: not the first run's settings in $esperado: $(cat "$esperado" 2>&1)"
  [ "$(find "$CASA" -type f)" = "$esperado" ] || falha "$qual: other files in the home: $(find "$CASA" -type f)"
  [ "$(stat -c %a "$CASA/.local/share/brastavel")" = 700 ] || falha "the player's folder is not private"
  nada_escrito "the game"
  [ ! -s "$DIR/saida.txt" ] || falha "$qual: the game said: $(cat "$DIR/saida.txt")"
  ok "$qual: started by name from another folder, icon, class and pid set, options.cfg in ~/.local/share/brastavel after Esc"
}

inicia_x
# The pictures the screenshots are compared with.
prepara_dir

# 0. The build tree's own program, as `make run` starts it: the pictures beside it.
joga_instalado "$(dirname "$BRASTAVEL")" "the build tree"

# 1. The install rules into a scratch root, and the uninstall after.
RAIZ="$DIR/raiz"
# Its own component manifest, so that a real install's manifest is left alone.
DESTDIR="$RAIZ" cmake --install "$BRASTAVEL_BUILD" --prefix /usr/local --component Unspecified \
  >"$DIR/instala.txt" 2>&1 || falha "install failed: $(cat "$DIR/instala.txt")"
confere_ficheiros "$RAIZ/usr/local" bin
joga_instalado "$RAIZ/usr/local/bin" "make install DESTDIR"
MANIFESTO="$BRASTAVEL_BUILD/install_manifest_Unspecified.txt"
# The manifest names the files without DESTDIR: every one must be this install's.
grep -qv '^/usr/local/' "$MANIFESTO" && falha "a file outside the prefix: $(grep -v '^/usr/local/' "$MANIFESTO")"
[ "$(wc -l <"$MANIFESTO")" -gt 80 ] || falha "the manifest is short: $(cat "$MANIFESTO")"
DESTDIR="$RAIZ" cmake -DMANIFESTO="$MANIFESTO" -P "$BRASTAVEL_FONTE/cmake/desinstala.cmake" \
  >"$DIR/desinstala.txt" 2>&1 ||
  falha "uninstall failed: $(cat "$DIR/desinstala.txt")"
[ -z "$(find "$RAIZ" -type f)" ] || falha "left after uninstall: $(find "$RAIZ" -type f | head)"
[ ! -e "$RAIZ/usr/local/share/brastavel" ] || falha "the data folder stayed after uninstall"
[ ! -e "$RAIZ/usr/local/share/doc/brastavel" ] || falha "the documentation folder stayed after uninstall"
ok "uninstall removes every installed file, the data and documentation folders"

# 2. The Debian package, when there is one.
if [ -z "${BRASTAVEL_DEB:-}" ]; then
  ok "no Debian package given (BRASTAVEL_DEB): the package was not played"
  exit 0
fi
[ -f "$BRASTAVEL_DEB" ] || falha "no package $BRASTAVEL_DEB"
depende=$(dpkg-deb -f "$BRASTAVEL_DEB" Depends)
nomes=$(tr ',' '\n' <<<"$depende" | sed 's/^ *//; s/ .*//')
for d in liballegro4.4 libx11-6 libpng16-16 libc6 libstdc++6; do
  grep -Fqx "$d" <<<"$nomes" || falha "the package does not depend on $d: $depende"
done
ok "package depends on: $depende"
dpkg-deb -c "$BRASTAVEL_DEB" >"$DIR/conteudo.txt"
grep -q '\./usr/local/' "$DIR/conteudo.txt" && falha "the package installs into /usr/local"
grep -q ' \./usr/games/brastavel$' "$DIR/conteudo.txt" && ! grep -q ' \./usr/bin/' "$DIR/conteudo.txt" ||
  falha "the program is not in /usr/games alone: $(grep -E 'bin/|games/' "$DIR/conteudo.txt")"

if [ "$(id -u)" = 0 ] && ! dpkg-query -W -f='${Status}' brastavel 2>/dev/null | grep -q 'ok installed'; then
  # One system install at a time, even across test runs.
  exec 9>/tmp/brastavel-e2e-pacote.lock
  flock -w 300 9 || falha "the package lock stayed taken"
  if ! dpkg-query -W -f='${Status}' brastavel 2>/dev/null | grep -q 'ok installed'; then
    PACOTE_NO_SISTEMA=1
    apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$(realpath "$BRASTAVEL_DEB")" \
      >"$DIR/apt.txt" 2>&1 || falha "the package did not install: $(tail -n 5 "$DIR/apt.txt")"
    confere_ficheiros /usr games
    [ "$(PATH=$PATH_DEBIAN type -P brastavel)" = /usr/games/brastavel ] ||
      falha "a player's PATH finds $(PATH=$PATH_DEBIAN type -P brastavel), not /usr/games/brastavel"
    joga_instalado "$PATH_DEBIAN" "the package, installed"
    apt-get remove -y -qq -o DPkg::Lock::Timeout=120 brastavel >"$DIR/apt.txt" 2>&1 ||
      falha "the package did not remove: $(tail -n 5 "$DIR/apt.txt")"
    PACOTE_NO_SISTEMA=""
    [ ! -e /usr/games/brastavel ] && [ ! -e /usr/share/brastavel ] || falha "files left after removal"
    ok "the package installs and removes cleanly"
    exit 0
  fi
fi
# Not root, or a brastavel package is the player's own: unpacked instead.
dpkg-deb -x "$BRASTAVEL_DEB" "$DIR/deb" || falha "the package does not unpack"
confere_ficheiros "$DIR/deb/usr" games
joga_instalado "$DIR/deb/usr/games" "the package, unpacked"
