#!/usr/bin/env bash
# A program's whole road through the ktr tool against ktr-sim on a
# pseudo-terminal: compiled, uploaded (read back and compared), a breakpoint
# set, started and paused there, a variable watched, one step, the variable
# watched to its new value, stopped, downloaded and compared with the
# compiled file; then an upload over a line that drops and splits replies.
# Usage: program_transfer_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: program_transfer_e2e.sh BIN_DIR}
ZMLC="$BIN/zmlc"
source "$(dirname "$0")/sim_helpers.sh"

TTY="$TMP/ttyKTR"
start_sim "$TTY"
PORT=(--port "$TTY")
PRG="$TMP/prog.prg"
printf 'SET A = 0\r\nSET A = A + 7\r\nSET A = A + 35\r\nSET B = A\r\nDELAY 60\r\nEND\r\n' >"$PRG"

# --- compile, upload with read-back ---
expect_rc 0 "$ZMLC" --quiet "$PRG"
[[ -f "$TMP/prog.voz" ]] || fail "zmlc wrote no prog.voz"
expect_rc 0 "$KTR" upload "$PRG" "${PORT[@]}"
grep -qx "6/6...OK" "$TMP/out" || fail "upload counter: $(cat "$TMP/out")"
grep -qx " >> Weryfikacja programu:" "$TMP/out" || fail "no read-back: $(cat "$TMP/out")"
grep -qx "====== Programowanie zakonczone ======" "$TMP/out" || fail "upload: $(cat "$TMP/out")"

# --- breakpoint on line 3, start: paused before it with A = 7 ---
expect_rc 0 "$KTR" break 3 --program "$PRG" "${PORT[@]}"
grep -qx "breakpoint: line 3 record 2" "$TMP/out" || fail "break: $(cat "$TMP/out")"
expect_rc 0 "$KTR" run --program "$PRG" "${PORT[@]}"
grep -q "^checksum: 0x" "$TMP/out" || fail "run: $(cat "$TMP/out")"
if grep -q "różni się" "$TMP/err"; then fail "the controller's program differs after the upload"; fi
paused=""
for _ in $(seq 20); do
  expect_rc 0 "$KTR" watch A B --program "$PRG" --count 1 --decimals 3 "${PORT[@]}"
  if grep -q "state: Program wstrzymany  record: 2  line: 3  A=7.000  B=0.000" "$TMP/out"; then paused=1; break; fi
  sleep 0.1
done
[[ -n "$paused" ]] || fail "not paused at the breakpoint with A=7: $(cat "$TMP/out")"

# --- one step: line 3 runs, A = 42 ---
expect_rc 0 "$KTR" step --program "$PRG" "${PORT[@]}"
grep -q "state: Program wstrzymany  record: 3  line: 4" "$TMP/out" || fail "step: $(cat "$TMP/out")"
expect_rc 0 "$KTR" watch A NIEMA POS --program "$PRG" --count 2 --decimals 3 "${PORT[@]}"
[[ $(wc -l <"$TMP/out") -eq 2 ]] || fail "watch --count 2 printed: $(cat "$TMP/out")"
grep -q "A=42.000  NIEMA=—  POS=" "$TMP/out" || fail "watch after the step: $(cat "$TMP/out")"
grep -q "NIEMA is neither a register nor a variable" "$TMP/err" || fail "no word about NIEMA: $(cat "$TMP/err")"

# --- stop, clear the breakpoint ---
expect_rc 0 "$KTR" stop "${PORT[@]}"
grep -q "state: Program wyłączony" "$TMP/out" || fail "stop: $(cat "$TMP/out")"
expect_rc 0 "$KTR" break --clear "${PORT[@]}"

# --- download and compare with the compiled file ---
expect_rc 0 "$KTR" download "$TMP/down.voz" "${PORT[@]}"
grep -q "Program odczytany ze sterownika (rozmiar: 6 linii" "$TMP/out" || fail "download: $(cat "$TMP/out")"
[[ $(stat -c %s "$TMP/down.voz") -eq 32004 ]] || fail "downloaded file is not 32004 bytes"
cmp -n 32004 "$TMP/prog.voz" "$TMP/down.voz" || fail "downloaded program differs from the compiled one"

# --- the downloaded file uploads again; a file that cannot be written is said ---
expect_rc 0 "$KTR" upload "$TMP/down.voz" --no-verify "${PORT[@]}"
expect_rc 2 "$KTR" download "$TMP/no/such/dir.voz" "${PORT[@]}"
grep -q "Nie można zapisać pliku" "$TMP/err" || fail "unwritable file: $(cat "$TMP/err")"

# --- usage errors ---
expect_rc 2 "$KTR" upload "$TMP/prog.txt" "${PORT[@]}"
expect_rc 2 "$KTR" break 3 "${PORT[@]}"
printf 'ENDIF 1\r\n' >"$TMP/bad.prg"
expect_rc 2 "$KTR" upload "$TMP/bad.prg" "${PORT[@]}"

# --- a mean line: lost, late, cut and doubled replies ---
TTY2="$TMP/ttyMEAN"
start_sim "$TTY2" --fault drop=0.05 --fault split=0.2 --fault dup=0.2 --fault delay=10 --fault seed=3
for i in 1 2 3; do
  set +e
  "$KTR" upload "$PRG" --port "$TTY2" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  set -e
  if [[ $rc -eq 0 ]]; then
    grep -qx "====== Programowanie zakonczone ======" "$TMP/out" || fail "success without the closing line"
    break
  fi
  # A failure must say why.
  [[ -s "$TMP/err" ]] || fail "upload failed without a reason"
done
[[ $rc -eq 0 ]] || fail "three uploads over the mean line failed: $(cat "$TMP/err")"
expect_rc 0 "$KTR" download "$TMP/mean.voz" --port "$TTY2"
cmp -n 32004 "$TMP/prog.voz" "$TMP/mean.voz" || fail "program over the mean line differs"
echo "program transfer e2e: ok"
