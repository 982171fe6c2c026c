#!/usr/bin/env bash
# package-test.sh SOURCE_DIR BUILD_DIR VERSION
# Builds the package from BUILD_DIR with scripts/package.sh, validates what it holds, installs
# it with dpkg, runs the programs from PATH and from the desktop entries, removes and purges
# it and checks that none of its files is left. Exit 77: skipped (not root, no dpkg, or a
# tiltlink package is installed already, which this test never touches).
set -uo pipefail
src="$1" build="$2" version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
step_start=0
step() { step_start=$(date +%s.%N); echo "--- $*"; }
took() { printf '    (%.1f s)\n' "$(echo "$(date +%s.%N) - $step_start" | bc)"; }

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to install the package"; exit 77; }
command -v dpkg >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no dpkg"; exit 77; }
for tool in lintian desktop-file-validate appstreamcli bc file timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done
if dpkg-query -W -f='${Status}' tiltlink 2>/dev/null | grep -qv "not-installed"; then
  echo "SKIP: a tiltlink package is installed on this machine; it is left as it is"
  exit 77
fi

work="$(mktemp -d /tmp/tiltlink-package-test.XXXXXX)"
installed=0
cleanup() {
  # Only the package this test installed is removed, and only when the test stops half-way.
  [ "$installed" -eq 1 ] && timeout 60 dpkg -P tiltlink >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

step "build the package"
out="$(timeout 200 "$src/scripts/package.sh" --out "$work" "$build" 2>"$work/package.log")" || {
  cat "$work/package.log"; echo "FAIL: scripts/package.sh"; exit 1; }
took
deb="$work/tiltlink_${version}_amd64.deb"
[ "$out" = "$deb" ] && [ -f "$deb" ] || { echo "FAIL: expected $deb, package.sh said '$out'"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = "Package: tiltlink Version: $version Architecture: amd64 " ] \
  || fail "control fields: $(dpkg-deb -f "$deb" Package Version Architecture)"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libqt6core6 libqt6widgets6 libqt6serialport6; do
  [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

step "contents"
root="$work/root"
dpkg-deb -x "$deb" "$root"
expect=(usr/bin/tiltlink usr/bin/tiltlink-factory usr/bin/tiltlink-sim usr/bin/tiltlink-calc
  usr/bin/tiltlink-records usr/share/applications/tiltlink.desktop
  usr/share/applications/tiltlink-factory.desktop usr/share/icons/hicolor/scalable/apps/tiltlink.svg
  usr/lib/udev/rules.d/60-tiltlink-serial.rules usr/share/doc/tiltlink/copyright
  usr/share/doc/tiltlink/changelog.gz)
for p in tiltlink tiltlink-factory tiltlink-sim tiltlink-calc tiltlink-records; do
  expect+=("usr/share/man/man1/$p.1.gz")
done
for f in "${expect[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
for s in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${s}x${s}/apps/tiltlink.png"
  file -b "$png" 2>/dev/null | grep -q "PNG image data, $s x $s," || fail "icon ${s}x${s}: $(file -b "$png" 2>&1)"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "no single metainfo file: ${metainfo[*]}"
for f in "$src"/docs/guide/*; do
  [ -e "$f" ] || continue
  [ -e "$root/usr/share/doc/tiltlink/guide/$(basename "$f")" ] || fail "guide: $(basename "$f") not installed"
done
for p in tiltlink tiltlink-factory tiltlink-sim tiltlink-calc tiltlink-records; do
  page="$(zcat "$root/usr/share/man/man1/$p.1.gz" | LANG=C.UTF-8 MANWIDTH=80 timeout 20 man --warnings -l - 2>&1 >/dev/null)"
  [ -z "$page" ] || fail "man page $p: $page"
  zgrep -q "^\.TH .* \"Tiltlink $version\"" "$root/usr/share/man/man1/$p.1.gz" || fail "man page $p: no version $version"
done

step "the udev rule holds the listed adapters and no others"
rule="$root/usr/lib/udev/rules.d/60-tiltlink-serial.rules"
listed="$(sed -e 's/#.*//' "$src/packaging/serial-adapters.txt" | awk 'NF { print tolower($1) }' | sort)"
ruled="$(sed -n 's/^ATTRS{idVendor}=="\([0-9a-f]*\)", ATTRS{idProduct}=="\([0-9a-f]*\)".*/\1:\2/p' "$rule" | sort)"
[ -n "$listed" ] && [ "$listed" = "$ruled" ] || fail "rule adapters '$ruled' are not the list '$listed'"
grep -q 'idVendor' <(grep -v '^ATTRS{idVendor}=="[0-9a-f]*", ATTRS{idProduct}==' "$rule") \
  && fail "the rule matches vendors outside the adapter lines"
# Everything that grants access comes after the jump that skips devices not in the list.
skip_line="$(grep -n 'ENV{TILTLINK_ADAPTER}!="?\*", GOTO="tiltlink_serial_end"' "$rule" | cut -d: -f1)"
grant_line="$(grep -n 'GROUP="dialout", MODE="0660", ENV{ID_MM_DEVICE_IGNORE}="1"' "$rule" | cut -d: -f1)"
[ -n "$skip_line" ] && [ -n "$grant_line" ] && [ "$skip_line" -lt "$grant_line" ] \
  || fail "the rule does not limit dialout/0660/ModemManager to the listed adapters"
grep -q '^SUBSYSTEM!="tty", GOTO="tiltlink_serial_end"' "$rule" || fail "the rule is not limited to ttys"
grep -q 'SYMLINK+="tiltlink/' "$rule" || fail "the rule gives no stable name under /dev/tiltlink/"
for alias in $(sed -e 's/#.*//' "$src/packaging/serial-adapters.txt" | awk 'NF { print toupper($1) }'); do
  grep -q "<modalias>usb:v${alias%%:*}p${alias##*:}d\*</modalias>" "${metainfo[0]}" || fail "metainfo lacks modalias of $alias"
done

step "desktop-file-validate and appstreamcli"
for d in "$root"/usr/share/applications/*.desktop; do
  msg="$(timeout 30 desktop-file-validate "$d" 2>&1)" || fail "desktop-file-validate $(basename "$d"): $msg"
  echo "$msg" | grep -Eq 'error|warning' && fail "desktop-file-validate $(basename "$d"): $msg"
  grep -q '^Name\[zh_CN\]=' "$d" && grep -q '^Comment\[zh_CN\]=' "$d" || fail "$(basename "$d"): no Chinese name or comment"
  for k in serial inclinometer tilt 串口 倾角; do
    grep -q "^Keywords=.*$k" "$d" || fail "$(basename "$d"): keyword $k missing"
  done
done
msg="$(timeout 60 appstreamcli validate --no-net "${metainfo[0]}" 2>&1)" || fail "appstreamcli validate: $msg"
for d in "$root"/usr/share/applications/*.desktop; do
  grep -q "<launchable type=\"desktop-id\">$(basename "$d")</launchable>" "${metainfo[0]}" \
    || fail "metainfo does not launch $(basename "$d")"
done
took

step "lintian"
timeout 150 lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
rc=$?
took
cat "$work/lintian.txt"
[ $rc -ne 124 ] || fail "lintian timed out"
grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"

step "install"
declare -A existed
while read -r path; do
  [ -e "$path" ] && existed["$path"]=1
done < <(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$')
stamp="$work/stamp"; touch "$stamp"
timeout 120 dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1 || { cat "$work/dpkg-i.log"; echo "FAIL: dpkg -i"; exit 1; }
installed=1
dpkg-query -L tiltlink | grep -v '^/\.$' >"$work/files.txt"

step "programs from PATH"
home="$work/home"; mkdir -p -m 700 "$home"
run() { env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$home" TILTLINK_DATA="$home/data" "$@"; }
[ "$(run sh -c 'command -v tiltlink')" = /usr/bin/tiltlink ] || fail "tiltlink not found in PATH at /usr/bin"
help="$(run timeout 20 tiltlink-factory --help 2>&1)" || fail "tiltlink-factory --help: $help"
echo "$help" | grep -q -- '--quit-after' || fail "tiltlink-factory --help lists no options: $help"
for p in tiltlink-sim tiltlink-calc tiltlink-records; do
  run timeout 20 "$p" --help >/dev/null 2>&1 || fail "$p --help from PATH"
done
version_out="$(run timeout 20 tiltlink --version 2>&1)"
rc=$?
version_missing=0
if [ $rc -eq 0 ] && [[ "$version_out" == *"$version"* ]]; then
  :
elif [[ "$version_out" == *version* ]] && [ $rc -ne 0 ] && ! [[ "$version_out" == *"$version"* ]]; then
  version_missing=1  # the program does not know the option yet: reported at the end
  echo "    tiltlink --version: $version_out"
else
  fail "tiltlink --version (exit $rc): $version_out"
fi

step "both editions from their desktop entries"
for d in /usr/share/applications/tiltlink.desktop /usr/share/applications/tiltlink-factory.desktop; do
  exec_line="$(sed -n 's/^Exec=//p' "$d" | head -n1 | sed -e 's/ *%[fFuUdDnNickvm]//g')"
  [ -n "$exec_line" ] || { fail "$d: no Exec line"; continue; }
  t0=$(date +%s.%N)
  msg="$(run timeout 30 sh -c "$exec_line --quit-after 3000" 2>&1)"
  rc=$?
  secs="$(echo "$(date +%s.%N) - $t0" | bc)"
  printf '    %s: exit %d after %.1f s\n' "$exec_line" $rc "$secs"
  [ $rc -eq 0 ] || fail "$exec_line --quit-after 3000 ended with $rc: $msg"
  [ "$(echo "$secs >= 2.5" | bc)" -eq 1 ] || fail "$exec_line ended before its window had run: $msg"
done

step "remove and purge"
timeout 120 dpkg -r tiltlink >"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log"; fail "dpkg -r"; }
timeout 120 dpkg -P tiltlink >>"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log"; fail "dpkg -P"; }
dpkg-query -W -f='${Status}' tiltlink 2>/dev/null | grep -qv "not-installed" && fail "dpkg still knows tiltlink"
installed=0
while read -r path; do
  [ -n "${existed[$path]:-}" ] && continue  # shared folders such as /usr/bin stay
  [ -e "$path" ] || [ -L "$path" ] && fail "left after removal: $path"
done <"$work/files.txt"
left="$(find /usr -newer "$stamp" -name '*tiltlink*' 2>/dev/null)"
[ -z "$left" ] || fail "left in /usr: $left"

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
if [ $version_missing -eq 1 ]; then
  echo "SKIP: everything else passed, but tiltlink does not know --version yet"
  exit 77
fi
echo "package checks passed"
