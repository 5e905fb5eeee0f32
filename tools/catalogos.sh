#!/bin/sh
# SPDX-License-Identifier: MIT
# The language catalogues against the code, from the tree's top:
#   sh tools/catalogos.sh pot FILE    the template made from the sources into FILE
#   sh tools/catalogos.sh actualiza   po/brastavel.pot made again and every
#                                     po/<code>.po merged with it
#   sh tools/catalogos.sh confere     the check (the test `catalogos`): the
#     committed template is the code's, po/LINGUAS and po/*.po agree, and every
#     message of the template is translated in every catalogue (msgfmt --check
#     --statistics: no fuzzy, no untranslated one; msgcmp: none missing).
# Every text a player reads is in the code inside _("...") or N_("...") (a
# table's entry, translated where it is shown); a comment starting
# "TRANSLATORS:" just above it goes to the translators.
set -e
cd "$(dirname "$0")/.."

# The template: the files in a fixed order, each message located by its file
# only (no line numbers, so an edit elsewhere in a file leaves it as it is).
faz_pot() {
  find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --language=C++ --from-code=UTF-8 \
      --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: --add-location=file \
      --package-name=brastavel --package-version="$(sed -n 's/^project(brastavel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
      --copyright-holder="Brastavel maintainers" --msgid-bugs-address="maintainers@users.noreply.c-seed-d0ee9a4f.example" --sort-by-file
}

# A template without its creation date, which changes at every run.
sem_data() { grep -v '^"POT-Creation-Date:' "$1"; }

linguas() { grep -E '^[a-z]' po/LINGUAS; }

case "${1:-}" in
  pot)
    faz_pot "$2"
    ;;
  actualiza)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    faz_pot "$tmp/brastavel.pot"
    sem_data "$tmp/brastavel.pot" >"$tmp/novo"
    if [ ! -f po/brastavel.pot ] || ! sem_data po/brastavel.pot | cmp -s - "$tmp/novo"; then
      cp "$tmp/brastavel.pot" po/brastavel.pot
    fi
    for l in $(linguas); do
      msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file --sort-by-file \
        "po/$l.po" po/brastavel.pot
      msgattrib --no-obsolete -o "po/$l.po" "po/$l.po"
    done
    ;;
  confere)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    falhas=0
    falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
    faz_pot "$tmp/brastavel.pot"
    if ! sem_data po/brastavel.pot >"$tmp/antigo" 2>/dev/null ||
      ! sem_data "$tmp/brastavel.pot" | diff -u "$tmp/antigo" - >"$tmp/diferenca"; then
      falha "po/brastavel.pot is out of date with the code (+ the code's, - the committed file; cmake --build build --target actualiza_po):"
      sed 's/^/    /' "$tmp/diferenca" >&2
    fi
    for po in po/*.po; do
      l=$(basename "$po" .po)
      linguas | grep -qx "$l" || falha "$po is not listed in po/LINGUAS"
    done
    for l in $(linguas); do
      po="po/$l.po"
      [ -f "$po" ] || { falha "po/LINGUAS lists $l, but there is no $po"; continue; }
      if ! msgfmt --check --statistics -o /dev/null "$po" 2>"$tmp/estatistica"; then
        falha "$po does not compile:"
        sed 's/^/    /' "$tmp/estatistica" >&2
      elif grep -Eq 'fuzzy|untranslated' "$tmp/estatistica"; then
        falha "$po: $(cat "$tmp/estatistica")"
      fi
      msgcmp "$po" "$tmp/brastavel.pot" 2>"$tmp/falta" ||
        { falha "$po lacks messages of the code:"; sed 's/^/    /' "$tmp/falta" >&2; }
      echo "$po: $(cat "$tmp/estatistica")"
    done
    [ "$falhas" -eq 0 ] || { echo "$falhas catalogue checks failed" >&2; exit 1; }
    echo "the template is the code's; every message translated in: $(linguas | tr '\n' ' ')"
    ;;
  *)
    echo "usage: sh tools/catalogos.sh pot FILE | actualiza | confere" >&2
    exit 2
    ;;
esac
