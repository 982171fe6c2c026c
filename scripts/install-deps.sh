#!/usr/bin/env bash
# Installs the Debian 12 packages Tiltlink needs to build, test and run its demo.
# Does nothing when everything is already there. poppler-utils: the certificate test reads the
# PDF's text with pdftotext; qpdf checks its structure. The station record is kept with Qt SQL
# (SQLite by default, PostgreSQL for many stations); the PostgreSQL tests start a server of
# their own from the postgresql package. qt6-tools-dev and qt6-l10n-tools compile the
# translations (lrelease); qt6-translations-l10n gives Qt's own dialogs their Chinese buttons.
# The Debian package (scripts/package.sh and its test): dpkg-dev (dpkg-shlibdeps for the
# Depends line), librsvg2-bin (the PNG icons), file and bc (the test reads icon sizes and times
# its steps), and the checkers lintian, desktop-file-utils and appstream.
set -euo pipefail
packages=(build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libeigen3-dev libgtest-dev googletest
  xvfb xauth x11-apps fonts-wqy-microhei
  poppler-utils qpdf
  libqt6sql6-sqlite libqt6sql6-psql postgresql
  dpkg-dev librsvg2-bin file bc lintian desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
