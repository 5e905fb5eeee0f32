#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs whichever of the given Debian packages are missing: apt-get as root,
# else through sudo. Installs nothing when all are present.
set -e
falta=""
for p in "$@"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
    || falta="$falta $p"
done
[ -z "$falta" ] && exit 0
echo "installing:$falta" >&2
if [ "$(id -u)" -eq 0 ]; then como=""; else como="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$como apt-get update -qq
$como apt-get install -y -qq --no-install-recommends $falta
