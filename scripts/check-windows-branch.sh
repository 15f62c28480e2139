#!/usr/bin/env bash
# Compiles the Windows branch of the system layer (the files of base/ that
# call the system directly, which need no Qt) with the MinGW-w64 cross
# compiler against its own Windows headers, and links them into a DLL so
# that every system function they call is found. Keeps that branch from
# rotting on a Linux-only CI; the full Windows build is scripts/build-windows.sh.
# The checks of tests/base/system_layer_check.cpp are linked too, and run
# under Wine when it is installed (not in CI: installing it costs more than
# the check).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
compiler=x86_64-w64-mingw32-g++-posix
# The files with the system's calls; each must compile without Qt.
files=(base/system_files.cpp base/system_console.cpp base/utf8_locale.cpp)

if ! command -v "$compiler" >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "Устанавливается кросс-компилятор MinGW-w64" >&2
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        g++-mingw-w64-x86-64-posix >/dev/null
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(-std=c++20 -O1 -Wall -Wextra -Werror -I"$top")
objects=()
for f in "${files[@]}"; do
    object="$out/$(basename "${f%.cpp}").o"
    "$compiler" "${flags[@]}" -c "$top/$f" -o "$object"
    objects+=("$object")
done
"$compiler" -shared -o "$out/system_layer.dll" "${objects[@]}"
"$compiler" "${flags[@]}" -static -o "$out/system_layer_check.exe" \
    "$top/tests/base/system_layer_check.cpp" "$out/system_files.o" "$out/system_console.o"
echo "Windows branch of base/ compiles and links: ${files[*]}"

wine=$(command -v wine64 || command -v wine || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || true)
if [ -n "$wine" ]; then
    # A Wine prefix of its own, made on the first run.
    export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/tarvenga-windows/wine} WINEDEBUG=-all
    mkdir -p "$WINEPREFIX"
    "$wine" "$out/system_layer_check.exe" "Роспись №1.ged"
fi
