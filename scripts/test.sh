#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   --werror           compiler warnings are errors (TARVENGA_WERROR);
#   (or CI=true)       .ci/run passes it
#   --extras           also compiles the benchmarks (in build/) and the fuzz
#                      targets (with --sanitize: in build-asan/, as file
#                      replayers) so that they cannot rot; neither is run
#                      beyond one replay of the test data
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
    # would see in the core, and cost the most to build. -O1 and line tables
    # only: the sanitizers' reports keep their file and line, the build is
    # quicker. With --extras the fuzz targets are built here too (compiled by
    # the project's compiler they replay files instead of fuzzing).
    fuzz=()
    targets=(tarvenga_core_tests tarvenga-cli)
    if [ "$extras" = 1 ]; then fuzz+=(-DTARVENGA_BUILD_FUZZ=ON); targets+=(fuzz_targets); fi
    cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DTARVENGA_SANITIZE=ON -DTARVENGA_BUILD_GUI=OFF "${fuzz[@]}" "${options[@]}" >/dev/null
    cmake --build "$top/build-asan" -j"$(nproc)" --target "${targets[@]}"
    cd "$top/build-asan"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$(nproc)" --timeout 600
elif [ "$extras" = 1 ]; then
    # The fuzz targets under libFuzzer want clang (not installed by default:
    # apt-get install clang libclang-rt-dev); without it they are built as
    # file replayers with the project's compiler.
    if command -v clang++ >/dev/null; then
        CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTARVENGA_BUILD_FUZZ=ON -DTARVENGA_BUILD_GUI=OFF -DTARVENGA_BUILD_TESTS=OFF >/dev/null
    else
        cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTARVENGA_BUILD_FUZZ=ON -DTARVENGA_BUILD_GUI=OFF -DTARVENGA_BUILD_TESTS=OFF >/dev/null
    fi
    cmake --build "$top/build-fuzz" -j"$(nproc)" --target fuzz_targets
fi
