#!/usr/bin/env bash
# The .deb that cpack makes of the built tree passes lintian without an error. Its other tags are
# shown.
# Usage: deb_lintian_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/*.deb)
dpkg-deb --info "${debs[0]}" control
lintian --fail-on error --display-info --show-overrides "${debs[0]}"
