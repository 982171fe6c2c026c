#!/bin/sh
# The language each edition starts in, seen in its help (which needs no display): Chinese by
# default, English with --lang en, the setting ui/language or an English locale; --lang wins over
# the setting; a value that names no language is refused with exit code 2 before any window.
# tiltlink-records makes the same choice for its help and messages.
# Usage: language-choice-test.sh <tiltlink> <tiltlink-factory> <tiltlink-records>
set -u
fail=0
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

zh='界面语言'
en='Interface language'
# expect <program> <zh|en> <description> <env assignments and arguments...>
expect() {
  prog=$1 want=$2 what=$3
  shift 3
  out=$(env "$@" 2>&1)
  case $want in
    zh) pattern=$zh ;;
    en) pattern=$en ;;
  esac
  if ! printf '%s\n' "$out" | grep -q -- "$pattern"; then
    echo "FAIL $(basename "$prog"), $what: expected the $want help, got:"
    printf '%s\n' "$out" | grep -- '--lang' || printf '%s\n' "$out" | head -5
    fail=1
  fi
}

for p in "$1" "$2"; do
  rm -f "$config/tiltlink/tiltlink.conf"
  expect "$p" zh "C locale" "$p" --help
  expect "$p" en "--lang en" "$p" --lang en --help
  expect "$p" en "--lang=en" "$p" --lang=en --help
  expect "$p" en "English locale" LANG=en_US.UTF-8 "$p" --help
  expect "$p" en "English LC_ALL" LC_ALL=en_GB.UTF-8 "$p" --help
  expect "$p" zh "German locale" LANG=de_DE.UTF-8 "$p" --help
  expect "$p" zh "--lang zh on an English locale" LANG=en_US.UTF-8 "$p" --lang zh --help
  mkdir -p "$config/tiltlink"
  printf '[ui]\nlanguage=en\n' > "$config/tiltlink/tiltlink.conf"
  expect "$p" en "setting en" "$p" --help
  expect "$p" zh "--lang zh over setting en" "$p" --lang zh --help
  printf '[ui]\nlanguage=zh\n' > "$config/tiltlink/tiltlink.conf"
  expect "$p" zh "setting zh on an English locale" LANG=en_US.UTF-8 "$p" --help
  rm -f "$config/tiltlink/tiltlink.conf"

  for v in fr '' english; do
    err=$(QT_QPA_PLATFORM=offscreen "$p" --lang "$v" 2>&1 >/dev/null)
    rc=$?
    if [ $rc -ne 2 ]; then
      echo "FAIL $(basename "$p"): --lang '$v' gave exit $rc, not 2"
      fail=1
    elif ! printf '%s\n' "$err" | grep -q -- "--lang 的值 '$v' 无效"; then
      echo "FAIL $(basename "$p"): --lang '$v' refused without the Chinese reason: $err"
      fail=1
    fi
  done
  # The reason in English when English was chosen by the setting.
  printf '[ui]\nlanguage=en\n' > "$config/tiltlink/tiltlink.conf"
  err=$(QT_QPA_PLATFORM=offscreen "$p" --lang fr 2>&1 >/dev/null)
  printf '%s\n' "$err" | grep -q "is not valid" ||
    { echo "FAIL $(basename "$p"): refused --lang not in English after setting en: $err"; fail=1; }
  rm -f "$config/tiltlink/tiltlink.conf"
done

# tiltlink-records: its help and its usage errors follow --lang and the locale as the program's
# do, and a word that names no language is a usage error (exit 2).
records=$3
rm -f "$config/tiltlink/tiltlink.conf"
zh='站点记录' en='Command line for the station record'
expect "$records" zh "C locale" "$records" --help
expect "$records" en "--lang en" "$records" --lang en --help
expect "$records" en "--lang=en after --help" "$records" --help --lang=en
expect "$records" en "English locale" LANG=en_US.UTF-8 "$records" --help
expect "$records" zh "--lang zh on an English locale" LANG=en_US.UTF-8 "$records" --lang zh --help
mkdir -p "$config/tiltlink"
printf '[ui]\nlanguage=en\n' > "$config/tiltlink/tiltlink.conf"
expect "$records" en "setting en" "$records" --help
rm -f "$config/tiltlink/tiltlink.conf"
zh='缺少命令' en='Missing command'
expect "$records" zh "no command" "$records"
expect "$records" en "no command, --lang en" "$records" --lang en
err=$("$records" --lang fr verify 2>&1 >/dev/null)
rc=$?
if [ $rc -ne 2 ] || ! printf '%s\n' "$err" | grep -q -- "--lang 的值 'fr' 无效"; then
  echo "FAIL tiltlink-records: --lang fr gave exit $rc: $err"
  fail=1
fi
exit $fail
