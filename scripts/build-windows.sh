#!/usr/bin/env bash
# Cross-builds Тарвенга for 64-bit Windows on Debian and packs it:
#   build-windows/Тарвенга-<version>-win64/      the portable folder
#   build-windows/Тарвенга-<version>-win64.zip   the same as a zip
# The Windows SDK (Qt, ICU, SQLite, zlib, uchardet from Debian's sources) is
# built first by scripts/build-windows-sdk.sh when it is not in its cache yet:
# hours the first time, nothing afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mingw=x86_64-w64-mingw32
build=$top/build-windows
jobs=${JOBS:-$(nproc)}

"$top/scripts/build-windows-sdk.sh"
sdk=$("$top/scripts/build-windows-sdk.sh" --path)
[ -f "$sdk/.complete" ] || { echo "the Windows SDK is not complete: $sdk" >&2; exit 1; }

version=$(sed -n 's/^project(Tarvenga VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name="Тарвенга-$version-win64"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DTARVENGA_WINDOWS_SDK="$sdk" -DCMAKE_BUILD_TYPE=Release -DTARVENGA_BUILD_TESTS=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$build" -j"$jobs"

folder=$build/$name
rm -rf "$folder" "$build/$name.zip"
mkdir -p "$folder/plugins/platforms" "$folder/plugins/styles" "$folder/plugins/imageformats" \
         "$folder/translations"
cp "$build/tarvenga.exe" "$build/tarvenga-cli.exe" "$folder/"
# The window's platform (and the offscreen one the command-line tool lays out
# its PDF on), the native look, the icons' formats.
cp "$sdk/plugins/platforms/qwindows.dll" "$folder/plugins/platforms/"
[ -f "$sdk/plugins/platforms/qoffscreen.dll" ] && cp "$sdk/plugins/platforms/qoffscreen.dll" "$folder/plugins/platforms/"
cp "$sdk"/plugins/styles/*.dll "$folder/plugins/styles/" 2>/dev/null || true
cp "$sdk"/plugins/imageformats/*.dll "$folder/plugins/imageformats/" 2>/dev/null || true
# Qt's own Russian texts (dialog buttons, the file dialogs); the same files
# as on Linux, they do not depend on the system.
cp /usr/share/qt6/translations/qtbase_ru.qm "$folder/translations/"
# Qt finds its plugins and translations beside the program, not under the
# folder it was built into.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$folder/qt.conf"

# Every DLL the programs and plugins load, followed through the DLLs
# themselves; the system's own (KERNEL32.dll...) are not in these folders.
dll_folders=("$sdk/bin" "$sdk/lib" /usr/lib/gcc/$mingw/*-posix /usr/$mingw/lib)
copy_dlls() {
    local file=$1 dll dir
    for dll in $($mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -f "$folder/$dll" ] && continue
        for dir in "${dll_folders[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$folder/"
                copy_dlls "$folder/$dll"
                break
            fi
        done
    done
}
while IFS= read -r -d '' f; do copy_dlls "$f"; done < <(find "$folder" -name '*.exe' -print0 -o -name '*.dll' -print0)

# The help and the example tree, as the Linux package has them.
[ -f "$build/Tavrelin.rtf" ] && cp "$build/Tavrelin.rtf" "$folder/"
cp "$top/tests/data/sample/semya.ged" "$folder/"

(cd "$build" && zip -qr "$name.zip" "$name")
echo "$build/$name.zip"
