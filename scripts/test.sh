#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   CI=true            compiler warnings are errors (TARVENGA_WERROR)
#   --sanitize         also builds the core tests with AddressSanitizer and
#   (or TARVENGA_SANITIZE=1)  UndefinedBehaviorSanitizer in build-asan/ and runs
#                      them there; opt-in, as it about doubles the build time
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitize=${TARVENGA_SANITIZE:-0}
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
options=()
if [ "${CI:-}" = true ]; then options+=(-DTARVENGA_WERROR=ON); fi

"$top/scripts/build.sh" "${options[@]}"
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600

if [ "$sanitize" = 1 ]; then
    # The core and its tests only: the window tests add nothing the sanitizers
    # would see in the core, and cost the most to build.
    cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARVENGA_SANITIZE=ON -DTARVENGA_BUILD_GUI=OFF "${options[@]}" >/dev/null
    cmake --build "$top/build-asan" -j"$(nproc)" --target tarvenga_core_tests tarvenga-cli
    cd "$top/build-asan"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$(nproc)" --timeout 600
fi
