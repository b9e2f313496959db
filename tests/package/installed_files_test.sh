#!/usr/bin/env bash
# An install into a staging folder puts exactly these files there, with these modes, and its
# desktop entries are valid.
# Usage: installed_files_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null

expected="755 usr/bin/quarbel
777 usr/libexec/xscreensaver/quarbel -> ../../bin/quarbel
755 usr/libexec/xsecurelock/saver_quarbel
644 usr/share/applications/quarbel.desktop
644 usr/share/applications/screensavers/quarbel.desktop
644 usr/share/man/man6/quarbel.6.gz
644 usr/share/quarbel/control.hlp
644 usr/share/xscreensaver/config/quarbel.xml"
installed=$(cd "$root" && find . -not -type d \( -type l -printf '%m %P -> %l\n' -o -printf '%m %P\n' \) |
  LC_ALL=C sort -k2)
if [[ "$installed" != "$expected" ]]; then
  echo "The install holds:"
  echo "$installed"
  echo "instead of:"
  echo "$expected"
  exit 1
fi

desktop-file-validate "$root/usr/share/applications/quarbel.desktop"
# A theme of MATE's screen saver is in no main category of the menus, as Debian's themes are not:
# only a hint may be given.
themes=$(desktop-file-validate "$root/usr/share/applications/screensavers/quarbel.desktop")
if grep -v ': hint: ' <<<"$themes" | grep -q .; then
  echo "$themes"
  exit 1
fi
