#!/usr/bin/env bash
# The installed program finds its help file in share/quarbel/: on an X server of the test's own,
# "Hilfe" in the password dialog of the configuration dialog opens the help window, whose caption
# is the help file's title. (The password button is enabled once "Kennwortschutz" is ticked.)
# The Windows directory is empty and the program's folder holds no help file, so share/quarbel/
# is the only place where the file can be found.
# Usage: installed_help_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >/dev/null
mkdir "$work/windows"

# Xvfb picks a free display itself and writes its number once it takes connections; the limit
# only keeps a server that never starts from hanging the test.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 300); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

QUARBEL_WINDIR=$work/windows "$work/root/usr/bin/quarbel" /c >"$work/quarbel.log" 2>&1 &
pids+=($!)

# Waits until a window of that name (a regular expression) is there; the limit only keeps a
# broken program from hanging the test.
shown() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1
}
fail() {
  echo "$1"
  echo "Windows on the display:"
  xdotool search --name . getwindowname %@ 2>/dev/null || true
  cat "$work/quarbel.log"
  exit 1
}

shown '^Quarbel$' || fail "no configuration dialog"
xdotool key --delay 30 alt+w alt+k
shown '^Kennwort' || fail "no password dialog"
xdotool key --delay 30 alt+h
shown '^Quarbel-Hilfe$' || fail "no help window: the installed program did not find control.hlp"
