#!/usr/bin/env bash
# Installs what is missing, builds, prepares a program folder (default
# ~/Tarvenga) with an empty database, the help document and the sample tree,
# and starts the window program there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-"$HOME/Tarvenga"}
"$top/scripts/build.sh"
mkdir -p "$folder"
cd "$folder"
[ -f Gedcom.mdb ] || "$top/build/tarvenga-cli" init
[ -f "$top/build/Tavrelin.rtf" ] && cp -f "$top/build/Tavrelin.rtf" .
cp -n "$top/tests/data/sample/semya.ged" . 2>/dev/null || true
echo "Папка программы: $folder" >&2
exec "$top/build/tarvenga"
