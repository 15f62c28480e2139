#!/usr/bin/env bash
# Installs the Debian packages Тарвенга needs, only when something is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libsqlite3-dev
          libuchardet-dev libicu-dev zlib1g-dev libgtest-dev googletest pandoc xdg-utils fonts-liberation
          fonts-dejavu-core qt6-translations-l10n unzip poppler-utils qpdf libreoffice-writer-nogui)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Устанавливаются пакеты: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
