#!/bin/sh
# The Wine prefix that the tests under Wine share:
#   wine_prefix.sh make PREFIX      a new one, with Wine's own fonts in its Fonts folder
#   wine_prefix.sh remove PREFIX    its Wine processes ended and the prefix removed
set -eu
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$1" in
  make)
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    DISPLAY= wineboot --init
    cp /usr/share/wine/fonts/*.fon /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -w
    ;;
  remove)
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
esac
