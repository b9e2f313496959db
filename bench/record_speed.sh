#!/usr/bin/env bash
# How fast the recorder is: frames per second and bytes per frame of
#   quarbel --record TARGET --size 1920x1080 --frames 200 /s
# into a folder of PNG frames and into an animated WebP file, beside the same recording into a
# folder by another build (one that encodes frames as it did before, say), in one run.
#   bench/record_speed.sh BUILD [OTHER_BUILD] [--desktop FILE.png]
set -euo pipefail
if [[ $# -lt 1 || ! -x "$1/quarbel" ]]; then
  echo "usage: $0 BUILD [OTHER_BUILD] [--desktop FILE.png]" >&2
  exit 2
fi
build=$1
shift
other=
if [[ $# -gt 0 && -x "$1/quarbel" ]]; then
  other=$1
  shift
fi
options=("$@")
frames=200
work=$(mktemp -d /tmp/record-speed-XXXXXX)
trap 'rm -rf "$work"' EXIT

# record WHAT QUARBEL TARGET: one recording, and a line of its figures.
record() {
  local what=$1 quarbel=$2 target=$3 start end bytes
  start=$(date +%s.%N)
  QUARBEL_WINDIR=$work/windows "$quarbel" --record "$target" --size 1920x1080 \
    --frames "$frames" "${options[@]}" /s 2>/dev/null
  end=$(date +%s.%N)
  bytes=$(find "$target" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
  awk -v what="$what" -v start="$start" -v end="$end" -v bytes="$bytes" -v n=$((frames + 1)) \
    'BEGIN { printf "%-30s %7.1f frames/s %10.0f bytes/frame\n", what, n / (end - start), bytes / n }'
  rm -rf "$target"
}

[[ -n $other ]] && record "$other, folder" "$other/quarbel" "$work/other-frames"
record "$build, folder" "$build/quarbel" "$work/frames"
record "$build, .webp" "$build/quarbel" "$work/walk.webp"
