#!/usr/bin/env bash
# zmlc end to end: exit codes, console lines and the compiled file.
# Usage: zmlc_e2e.sh BIN_DIR
set -euo pipefail
bin=${1:?bin dir}
zmlc="$bin/zmlc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The retentive codes must come from the defaults, not from a user's config.
export XDG_CONFIG_HOME="$work/config"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

# A good program with CR LF line ends and a Windows-1250 comment.
printf 'MAIN:\r\n// pr\xEAdko\xB6\xE6\r\nSET LICZNIK = MEM_READ\r\nIF IN1 = 1\r\nSET OUT1 = ON\r\nENDIF\r\nJUMP MAIN\r\n' >"$work/good.prg"
set +e
out=$("$zmlc" "$work/good.prg"); rc=$?
set -e
expect_eq "$rc" 0 "exit code of a good program"
expected=$'Linia 3 : UWAGA Ustawiono zmienną : "LICZNIK"\nRozmiar programu: komendy 5/2000, zmienne 1/128, etykiety 1/128\nKompilacja zakończona SUKCESEM'
expect_eq "$out" "$expected" "console of a good program"
[ -f "$work/good.voz" ] || fail "no compiled file"
expect_eq "$(stat -c %s "$work/good.voz")" 36094 "compiled file size"
# Record 0: SET variable 0 = 5501 (0x45ABE800).
expect_eq "$(od -An -tx1 -N16 "$work/good.voz" | tr -s ' ' | sed 's/^ //')" \
  "01 fd 00 00 00 fe 00 e8 ab 45 f0 f0 00 00 00 00" "first record"
# Count 5 at offset 32000, one position at 36090.
expect_eq "$(od -An -tu2 -j32000 -N2 "$work/good.voz" | tr -d ' ')" 5 "instruction count"
expect_eq "$(od -An -tu2 -j36090 -N2 "$work/good.voz" | tr -d ' ')" 1 "position count"

# Quiet and listing.
out=$("$zmlc" --quiet --listing "$work/good.prg")
expect_eq "$(echo "$out" | wc -l)" 6 "quiet listing lines"
echo "$out" | sed -n 2p | grep -q '^ *0 *3  01 FD 00 00 00 FE 00 E8 AB 45 F0 F0 00 00 00 00  SET LICZNIK = MEM_READ$' \
  || fail "listing line: $(echo "$out" | sed -n 2p)"

# A config.ini in the user folder changes the retentive codes.
mkdir -p "$work/config/ktr-konfigurator"
printf '[Retentive]\r\nReadCode=1234\r\n' >"$work/config/ktr-konfigurator/config.ini"
out=$("$zmlc" --quiet --listing "$work/good.prg")
echo "$out" | grep -q ' 01 FD 00 00 00 FE 00 40 9A 44 ' || fail "configured read code not used"
rm -rf "$work/config"

# A program with errors: exit 1, errors with line numbers, no compiled file.
printf 'SET OUT1 = NIC\nDELAY 0,5\nKONIEC:\n' >"$work/bad.prg"
set +e
out=$("$zmlc" "$work/bad.prg"); rc=$?
set -e
expect_eq "$rc" 1 "exit code of a bad program"
expected=$'Linia 3 : BŁĄD 21 Etykieta nie może kończyć programu\nLinia 1 : BŁĄD 17 Nierozpoznana zmienna\nLinia 2 : BŁĄD 50 Użyty niewłaściwy separator dziesiętny (\',\' zamiast \'.\')\nKompilacja zakończona BŁĘDEM                                                                          '
expect_eq "$out" "$expected" "console of a bad program"
[ ! -e "$work/bad.voz" ] || fail "compiled file written after errors"

# Limits: 2 instructions, the third record is refused.
printf 'END\nEND\nEND\n' >"$work/limit.prg"
set +e
out=$("$zmlc" --instructions 2 --quiet "$work/limit.prg"); rc=$?
set -e
expect_eq "$rc" 1 "exit code over the instruction limit"
expect_eq "$out" "Linia 3 : BŁĄD 11 Przekroczony rozmiar programu (2000 linii)" "instruction limit"
out=$("$zmlc" --variables 300 "$work/limit.prg" | sed -n 1p)
expect_eq "$out" "Rozmiar programu: komendy 3/2000, zmienne 0/300, etykiety 0/128" "variable limit"

# Usage and file errors: exit 2, nothing on standard output.
for args in "" "--bogus $work/good.prg" "--instructions" "--instructions x $work/good.prg" \
  "$work/good.prg $work/bad.prg" "$work/missing.prg"; do
  set +e
  # shellcheck disable=SC2086
  out=$("$zmlc" $args 2>"$work/err"); rc=$?
  set -e
  expect_eq "$rc" 2 "exit code for [$args]"
  expect_eq "$out" "" "standard output for [$args]"
  [ -s "$work/err" ] || fail "no message for [$args]"
done
# A compiled file that cannot be written: exit 2, the reason on standard
# error, no success line, and an old compiled file keeps its bytes.
# Takes write access away, also from root (the immutable flag); fails when it cannot.
unwritable() {
  chmod a-w "$1"
  if [ "$(id -u)" -eq 0 ]; then chattr +i "$1" 2>/dev/null || return 1; fi
}
writable() {
  [ -e "$1" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then chattr -i "$1" 2>/dev/null || true; fi
  chmod u+w "$1"
}
trap 'writable "$work/ro"; writable "$work/ro/p.prg"; writable "$work/w/p.voz"; rm -rf "$work"' EXIT
expect_write_error() {  # program, reason, what
  set +e
  out=$("$zmlc" "$1" 2>"$work/err"); rc=$?
  set -e
  expect_eq "$rc" 2 "exit code: $3"
  case "$out" in *SUKCESEM*) fail "success reported: $3";; esac
  grep -q "^zmlc: BŁĄD: Nie można zapisać pliku .*: $2\$" "$work/err" || fail "stderr for $3: $(cat "$work/err")"
}
mkdir -p "$work/w"
cp "$work/good.prg" "$work/w/p.prg"
mkdir "$work/w/p.voz"
expect_write_error "$work/w/p.prg" "Is a directory" "a folder in the way"
rmdir "$work/w/p.voz"
ln -s /dev/full "$work/w/p.voz"
expect_write_error "$work/w/p.prg" "No space left on device" "a full disk"
rm "$work/w/p.voz"
printf 'old' >"$work/w/p.voz"
if unwritable "$work/w/p.voz"; then
  expect_write_error "$work/w/p.prg" "\(Permission denied\|Operation not permitted\)" "a read-only old file"
  expect_eq "$(cat "$work/w/p.voz")" "old" "read-only old compiled file"
  writable "$work/w/p.voz"
else
  echo "read-only old file: skipped (no immutable flag here)"
fi
mkdir "$work/ro"
cp "$work/good.prg" "$work/ro/p.prg"
if unwritable "$work/ro"; then
  expect_write_error "$work/ro/p.prg" "\(Permission denied\|Operation not permitted\)" "a read-only folder"
  [ ! -e "$work/ro/p.voz" ] || fail "compiled file in a read-only folder"
  writable "$work/ro"
else
  echo "read-only folder: skipped (no immutable flag here)"
fi

# A source larger than any program is refused without being read whole.
for big in /dev/zero "$work/empty-lines.prg"; do
  [ "$big" == /dev/zero ] || head -c 10000000 /dev/zero | tr '\0' '\n' >"$big"
  set +e
  out=$(timeout 20 "$zmlc" "$big" 2>"$work/err"); rc=$?
  set -e
  expect_eq "$rc" 2 "exit code for $big"
  expect_eq "$out" "" "standard output for $big"
  grep -q "too large for a program" "$work/err" || fail "message for $big: $(cat "$work/err")"
done

echo "zmlc e2e: ok"
