#!/bin/sh
# The processor time that the walk costs on a real X server: the program's and the X server's,
# from /proc/PID/stat (utime + stime), over the same wall time, on an Xvfb of each size, with the
# display drawing the walk and with everything drawn in memory (QUARBEL_MEMORY_SURFACES=1); and
# the program's peak resident memory (VmHWM); then, on 3840x2160, the walk at scale 2 (--scale 2,
# drawn in memory) against scale 1. Figures to read, not a test.
#
#   bench/x11_cpu.sh [PROGRAM] [SECONDS] [SIZES...]
#   defaults: build/quarbel, 20, 1280x1024 1920x1080 3840x2160
set -eu

program=${1:-build/quarbel}
seconds=${2:-20}
shift 2 2>/dev/null || shift $#
sizes=${*:-1280x1024 1920x1080 3840x2160}
ticks=$(getconf CLK_TCK)
windir=$(mktemp -d)
trap 'rm -rf "$windir"' EXIT

# utime + stime of a process, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

free_display() {
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo ":$n"
}

# measure SIZE display|memory|scale2: prints "program% server% peak-kB".
measure() {
  display=$(free_display)
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if [ "$2" = memory ]; then
    DISPLAY=$display QUARBEL_WINDIR=$windir QUARBEL_MEMORY_SURFACES=1 "$program" /s &
  elif [ "$2" = scale2 ]; then
    DISPLAY=$display QUARBEL_WINDIR=$windir "$program" --scale 2 /s &
  else
    DISPLAY=$display QUARBEL_WINDIR=$windir "$program" /s &
  fi
  saver=$!
  sleep 2
  p0=$(cpu $saver)
  s0=$(cpu $server)
  sleep "$seconds"
  p1=$(cpu $saver)
  s1=$(cpu $server)
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$saver/status")
  kill $saver
  wait $saver 2>/dev/null || true
  kill $server
  wait $server 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t="$ticks" -v w="$seconds" -v k="$peak" \
    'BEGIN { printf "%.2f %.2f %d\n", 100 * p / t / w, 100 * s / t / w, k }'
}

printf '%-10s %24s %24s %16s\n' "" "program % of a core" "X server % of a core" "peak RSS MB"
printf '%-10s %8s %8s %6s %8s %8s %6s %7s %8s\n' size display memory ratio display memory ratio \
  display memory
for size in $sizes; do
  set -- $(measure "$size" display)
  dp=$1 ds=$2 dk=$3
  set -- $(measure "$size" memory)
  mp=$1 ms=$2 mk=$3
  awk -v z="$size" -v dp="$dp" -v mp="$mp" -v ds="$ds" -v ms="$ms" -v dk="$dk" -v mk="$mk" \
    'function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
     BEGIN { printf "%-10s %8.2f %8.2f %6s %8.2f %8.2f %6s %7.1f %8.1f\n",
             z, dp, mp, ratio(dp, mp), ds, ms, ratio(ds, ms), dk / 1024, mk / 1024 }'
done

# The same screen at scale 2 and at scale 1, one after the other.
set -- $(measure 3840x2160 display)
op=$1 os=$2 ok=$3
set -- $(measure 3840x2160 scale2)
awk -v op="$op" -v os="$os" -v ok="$ok" -v tp="$1" -v ts="$2" -v tk="$3" \
  'BEGIN { printf "\n3840x2160  program %% of a core  X server %% of a core  peak RSS MB\n";
           printf "scale 1    %19.2f %21.2f %12.1f\n", op, os, ok / 1024;
           printf "scale 2    %19.2f %21.2f %12.1f\n", tp, ts, tk / 1024 }'
