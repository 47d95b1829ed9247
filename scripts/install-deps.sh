#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  # a compiler cache: a second build of the same sources compiles nothing again
  ccache
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite
  libgl-dev libxkbcommon-dev
  # the tray icon's stand-in reads the window manager's stacking order
  libxcb1-dev
  libeigen3-dev libxlsxwriter-dev zlib1g-dev libdxflib-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt's own texts (file dialogs, buttons) in the languages Qt has catalogues for
  qt6-translations-l10n
  # independent readers of the workbook and drawing files the program writes (peer
  # checks of the tests)
  python3 python3-openpyxl python3-ezdxf
  # the update program's FTP tests run a loopback FTP server
  python3-pyftpdlib
  # locales: the tests build a Greek locale (decimal comma) from its sources
  locales xvfb xauth fonts-dejavu-core
  # the test command: a second build with the sanitizers under Clang, and its
  # reading of ctest's test list; the installed desktop entry's check
  clang libclang-rt-14-dev jq desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ...) or install sudo, then run this again." >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
