#!/usr/bin/env bash
# Builds the Windows SDK Тарвенга is cross-built against: ICU (with its data),
# zlib, SQLite, uchardet and Qt (Core, Gui, Widgets, PrintSupport and the
# Windows platform plugin), from Debian's own source packages, with the
# MinGW-w64 cross compilers.
#
#   scripts/build-windows-sdk.sh          builds what is missing, then prints
#                                         the SDK's folder on its last line
#   scripts/build-windows-sdk.sh --path   prints the SDK's folder only
#
# The SDK goes to ~/.cache/tarvenga-windows/<key> (TARVENGA_WINDOWS_CACHE
# moves the cache), where the key comes from the versions of the source
# packages, of the cross compiler and of this recipe: it is built once and
# rebuilt only when one of them changes. Every step leaves a mark in
# <key>/.steps when it is done, and a stopped build carries on where it
# stopped when started again. The whole output goes to
# ~/.cache/tarvenga-windows/build-<key>.log as well.
#
# It takes hours on two cores (Qt most of it); JOBS sets the parallel jobs
# (all the processors by default). Run as root or with sudo available: it
# installs packages and adds a deb-src line for Debian's main archive.
set -euo pipefail

# Raised when a change of this recipe must rebuild the SDK.
recipe=1
mingw=x86_64-w64-mingw32
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev nsis wine64 cmake ninja-build pkg-config build-essential
          dpkg-dev tcl python3 perl xz-utils zip qt6-base-dev qt6-base-dev-tools
          qt6-translations-l10n)
sources=(qt6-base icu sqlite3 zlib uchardet)

top=$(cd "$(dirname "$0")/.." && pwd)
cache=${TARVENGA_WINDOWS_CACHE:-$HOME/.cache/tarvenga-windows}
jobs=${JOBS:-$(nproc)}
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

say() { echo "[$(date -u +%H:%M:%S)] $*" >&2; }

install_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "Устанавливаются пакеты: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src line; bookworm main is the archive the
# machines use for everything else.
ensure_deb_src() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1; then return 0; fi
    if ! grep -rqsE '^\s*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        say "Добавляется строка deb-src для bookworm main"
        # The same key as Debian's own lines name: apt refuses one source
        # with two different keys.
        local signed=
        [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
            signed="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
        echo "deb-src ${signed}http://deb.debian.org/debian bookworm main" |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarvenga-deb-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
}

# "name version" of each source package apt would fetch.
source_versions() {
    local p dsc
    for p in "${sources[@]}"; do
        dsc=$(apt-get source --print-uris "$p" 2>/dev/null | grep -o "[^ /']*\.dsc" | head -n 1)
        [ -n "$dsc" ] || { echo "no source package $p" >&2; return 1; }
        dsc=$(printf '%s' "${dsc%.dsc}" | sed 's/%2[bB]/+/g; s/%3[aA]/:/g')
        echo "$p ${dsc#*_}"
    done
}

compute_key() {
    {
        source_versions
        echo "compiler $($mingw-g++-posix -dumpfullversion)"
        echo "recipe $recipe"
    } >"$cache/versions.new"
    key=sdk-$(sha256sum "$cache/versions.new" | cut -c1-12)
    sdk=$cache/$key
    work=$cache/build/$key
}

# The unpacked source tree of package $1 (fetched once into the cache).
source_dir() {
    local p=$1 version dir
    version=$(grep "^$p " "$sdk/versions.txt" | cut -d' ' -f2)
    dir=$cache/src/$p-$version
    if [ ! -f "$dir/.unpacked" ]; then
        say "Загружается исходный пакет $p $version"
        rm -rf "$dir"
        mkdir -p "$cache/src/$p.get"
        (cd "$cache/src/$p.get" && rm -rf ./* && apt-get source -q "$p" >&2)
        local unpacked
        unpacked=$(find "$cache/src/$p.get" -mindepth 1 -maxdepth 1 -type d | head -n 1)
        mv "$unpacked" "$dir"
        rm -rf "$cache/src/$p.get"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

done_step() { [ -f "$sdk/.steps/$1" ]; }
mark_step() { mkdir -p "$sdk/.steps"; touch "$sdk/.steps/$1"; }

# Steps run one after another; each is skipped once marked done.
run_step() {
    local name=$1
    if done_step "$name"; then say "$name: готово раньше"; return 0; fi
    say "$name: начало"
    local start=$SECONDS
    "step_$name"
    mark_step "$name"
    say "$name: готово за $(( (SECONDS - start) / 60 )) мин"
}

# Debian's zlib source lacks the win32 folder its makefiles and resource
# need: the library is compiled here directly, as zlib1.dll (every function
# exported, as the linker does without a list).
step_zlib() {
    local src f objects=()
    src=$(source_dir zlib)
    rm -rf "$work/zlib" && mkdir -p "$work/zlib" "$sdk/bin" "$sdk/lib/pkgconfig" "$sdk/include"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
             inftrees trees uncompr zutil; do
        $mingw-gcc-posix -O2 -c "$src/$f.c" -o "$work/zlib/$f.o"
        objects+=("$work/zlib/$f.o")
    done
    $mingw-gcc-posix -shared -o "$sdk/bin/zlib1.dll" "${objects[@]}" -Wl,--out-implib,"$sdk/lib/libz.dll.a"
    cp "$src/zlib.h" "$src/zconf.h" "$sdk/include/"
    local version
    version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
    cat >"$sdk/lib/pkgconfig/zlib.pc" <<EOF
prefix=$sdk
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $version
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

# SQLite's amalgamation is generated on the build machine (it needs tclsh),
# then compiled into a DLL with the options of Debian's own build
# (debian/rules), so that the program behaves as with the Linux library.
step_sqlite() {
    local src
    src=$(source_dir sqlite3)
    mkdir -p "$work/sqlite-native"
    if [ ! -f "$work/sqlite-native/sqlite3.c" ]; then
        (cd "$work/sqlite-native" && "$src/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c)
    fi
    mkdir -p "$sdk/bin" "$sdk/lib/pkgconfig" "$sdk/include"
    $mingw-gcc-posix -O2 -shared -o "$sdk/bin/libsqlite3-0.dll" "$work/sqlite-native/sqlite3.c" \
        -Wl,--out-implib,"$sdk/lib/libsqlite3.dll.a" \
        -DSQLITE_API='__declspec(dllexport)' -O2 -fno-strict-aliasing \
        -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5 \
        -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY \
        -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW \
        -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 \
        -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 \
        -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK \
        -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
        -DSQLITE_ENABLE_MATH_FUNCTIONS
    cp "$work/sqlite-native/sqlite3.h" "$src/src/sqlite3ext.h" "$sdk/include/" 2>/dev/null ||
        cp "$work/sqlite-native/sqlite3.h" "$sdk/include/"
    local version
    version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$sdk/include/sqlite3.h")
    cat >"$sdk/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$sdk
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

step_uchardet() {
    local src
    src=$(source_dir uchardet)
    cmake -S "$src" -B "$work/uchardet" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdk" \
        -DBUILD_BINARY=OFF -DBUILD_STATIC=OFF -DBUILD_SHARED_LIBS=ON
    cmake --build "$work/uchardet" -j"$jobs"
    cmake --install "$work/uchardet"
}

step_qt_configure() {
    local src
    src=$(source_dir qt6-base)
    # Qt's own copies of libpng, harfbuzz, freetype and pcre2; zlib is the
    # SDK's. The host's Qt 6 of the same version gives moc, rcc and uic.
    cmake -S "$src" -B "$work/qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64.cmake" \
        -DTARVENGA_WINDOWS_SDK="$sdk" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdk" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
        -DINPUT_opengl=no -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_system_zlib=ON -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF
}

step_qt() {
    cmake --build "$work/qt" -j"$jobs"
    cmake --install "$work/qt"
}

# ICU's tools run on the build machine while its data is made, so a native
# build comes first and the cross build borrows its tools.
step_icu_native() {
    local src
    src=$(source_dir icu)
    mkdir -p "$work/icu-native"
    [ -f "$work/icu-native/Makefile" ] ||
        (cd "$work/icu-native" && "$src/source/configure" --disable-tests --disable-samples >/dev/null)
    make -C "$work/icu-native" -j"$jobs"
}

step_icu() {
    local src
    src=$(source_dir icu)
    mkdir -p "$work/icu"
    [ -f "$work/icu/Makefile" ] ||
        (cd "$work/icu" && CC=$mingw-gcc-posix CXX=$mingw-g++-posix \
            "$src/source/configure" --host=$mingw --with-cross-build="$work/icu-native" \
            --prefix="$sdk" --disable-tests --disable-samples --disable-extras >/dev/null)
    make -C "$work/icu" -j"$jobs"
    make -C "$work/icu" install
}

main() {
    local print_only=0
    [ "${1:-}" = --path ] && print_only=1
    mkdir -p "$cache"
    if [ "$print_only" = 1 ]; then
        compute_key
        echo "$sdk"
        return 0
    fi
    # One build at a time: a second start waits for nothing and says so.
    exec 9>"$cache/.lock"
    if ! flock -n 9; then
        say "Сборка SDK уже идёт (журнал: $cache/build-*.log)"
        return 1
    fi
    install_packages
    ensure_deb_src
    compute_key
    mkdir -p "$sdk" "$work"
    exec > >(tee -a "$cache/build-$key.log") 2>&1
    if [ -f "$sdk/.complete" ]; then echo "$sdk"; return 0; fi
    mv "$cache/versions.new" "$sdk/versions.txt"
    say "SDK $sdk ($jobs заданий), версии:"; sed 's/^/    /' "$sdk/versions.txt" >&2
    # A copy of the toolchain file, so that the build trees in the cache do
    # not depend on the checkout they were started from.
    # Copied only when changed: a newer copy makes Qt's build configure again.
    cmp -s "$top/cmake/mingw-w64.cmake" "$work/mingw-w64.cmake" ||
        cp "$top/cmake/mingw-w64.cmake" "$work/mingw-w64.cmake"
    local start=$SECONDS
    run_step zlib
    run_step sqlite
    run_step uchardet
    run_step qt_configure
    run_step qt
    run_step icu_native
    run_step icu
    touch "$sdk/.complete"
    ln -sfn "$key" "$cache/current"
    say "SDK готов за $(( (SECONDS - start) / 60 )) мин: $sdk"
    echo "$sdk"
}

# Everything is read before it runs, so the file may change under a running build.
main "$@"; exit $?
