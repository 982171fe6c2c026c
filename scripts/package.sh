#!/usr/bin/env bash
# Builds the Debian package tiltlink_<version>_amd64.deb from a Release build.
#   scripts/package.sh [--out DIR] [BUILD_DIR]
# BUILD_DIR (default build-package/ at the top of the checkout) is configured as a Release
# build when it holds none yet; a folder configured otherwise (Debug, sanitizers) is refused,
# since the package must hold what users run. Only the installed programs are built, not the
# tests. The package is written to DIR (default: the top of the checkout) and its path printed.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$top"
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "package.sh: unknown option $1" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done
[ -n "$build" ] || build="$top/build-package"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

for tool in cmake cpack dpkg-deb dpkg-shlibdeps rsvg-convert gzip; do
  command -v "$tool" >/dev/null || {
    echo "package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

cache="$build/CMakeCache.txt"
if [ -f "$cache" ]; then
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$cache" || {
    echo "package.sh: $build is not a Release build" >&2; exit 1; }
  if grep -q '^TILTLINK_SANITIZE:BOOL=ON$' "$cache" || grep -q '^TILTLINK_FUZZ:BOOL=ON$' "$cache"; then
    echo "package.sh: $build is a sanitizer or fuzzing build" >&2; exit 1
  fi
else
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  # cpack then installs what is built and does not build every test first.
  cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >&2
fi
# The build's own output goes to stderr: stdout is only the package's path.
cmake --build "$build" -j4 --target tiltlink_package_inputs >&2

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")"
[ -n "$version" ] || { echo "package.sh: no project version in $cache" >&2; exit 1; }
deb="tiltlink_${version}_amd64.deb"
staging="$build/package-out"
rm -rf "$staging"
(cd "$build" && cpack -G DEB -B "$staging" >/dev/null 2>&1) || {
  echo "package.sh: cpack failed; its log: $staging/_CPack_Packages/Linux/DEB/*.log" >&2; exit 1; }
[ -f "$staging/$deb" ] || { echo "package.sh: cpack made no $deb" >&2; ls "$staging" >&2; exit 1; }
mv -f "$staging/$deb" "$out/$deb"
echo "$out/$deb"
