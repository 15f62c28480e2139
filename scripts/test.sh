#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   --werror           compiler warnings are errors (TARVENGA_WERROR);
#   (or CI=true)       .ci/run passes it
#   --extras           also compiles the benchmarks (in build/) and the fuzz
#                      targets (clang, in build-fuzz/) so that they cannot rot;
#                      neither is run
#   --sanitize         also builds the core tests with AddressSanitizer and
#   (or TARVENGA_SANITIZE=1)  UndefinedBehaviorSanitizer in build-asan/ and runs
#                      them there; opt-in, as it about doubles the build time
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sanitize=${TARVENGA_SANITIZE:-0}
werror=0
extras=0
if [ "${CI:-}" = true ]; then werror=1; fi
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        --werror) werror=1 ;;
        --extras) extras=1 ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
options=()
if [ "$werror" = 1 ]; then options+=(-DTARVENGA_WERROR=ON); fi
bench=()
if [ "$extras" = 1 ]; then bench+=(-DTARVENGA_BUILD_BENCH=ON); fi

"$top/scripts/build.sh" "${options[@]}" "${bench[@]}"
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

if [ "$extras" = 1 ]; then
    # Compile only: the fuzz targets need clang's libFuzzer; the core is built
    # again for them with the sanitizers, without the window and the tests.
    # Warnings stay warnings here: clang warns of other things than the
    # compiler the project's builds use.
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARVENGA_BUILD_FUZZ=ON -DTARVENGA_BUILD_GUI=OFF -DTARVENGA_BUILD_TESTS=OFF >/dev/null
    cmake --build "$top/build-fuzz" -j"$(nproc)" --target \
        fuzz_gedcom_import fuzz_dates fuzz_split_name fuzz_settings_file fuzz_wiki_text
fi
