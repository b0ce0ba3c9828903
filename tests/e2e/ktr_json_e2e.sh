#!/usr/bin/env bash
# ktr --json against ktr-sim: standard output holds JSON lines only, the
# result object names the command, says ok and the exit code, carries the
# command's fields, and a failure carries the reason.
# Usage: ktr_json_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: ktr_json_e2e.sh BIN_DIR}
source "$(dirname "$0")/sim_helpers.sh"

TTY="$TMP/ttyKTR"
start_sim "$TTY" --model KTR310 --firmware 3.30
PORT=(--port "$TTY")

# Every line of standard output is one JSON object.
only_json() {
  if grep -qv '^{.*}$' "$TMP/out"; then fail "non-JSON output: $(cat "$TMP/out")"; fi
}
has() { grep -q -- "$1" "$TMP/out" || fail "no $1 in: $(cat "$TMP/out")"; }
last_has() { tail -1 "$TMP/out" | grep -q -- "$1" || fail "result lacks $1: $(tail -1 "$TMP/out")"; }

expect_rc 0 "$KTR" identify --json "${PORT[@]}"
only_json
[[ $(wc -l <"$TMP/out") -eq 1 ]] || fail "identify printed more than one object"
last_has '"command":"identify"'
last_has '"ok":true'
last_has '"exit_code":0'
last_has '"model":"KTR310"'
last_has '"firmware":3.3'
last_has '"inputs":[0-9]'

expect_rc 0 "$KTR" monitor "${PORT[@]}" --count 3 --json
only_json
[[ $(grep -c '"state_code":' "$TMP/out") -eq 3 ]] || fail "monitor: not 3 items: $(cat "$TMP/out")"
last_has '"command":"monitor"'

expect_rc 0 "$KTR" reg write --json "${PORT[@]}" 20 DINT -- -70000
only_json
last_has '"ok":true'
expect_rc 0 "$KTR" reg read 20:DINT 21 --json "${PORT[@]}"
only_json
last_has '"registers":\[{"address":20,"type":"DINT","value":"-70000"},{"address":21,"type":"WORD","value":"[0-9]*"}\]'

expect_rc 0 "$KTR" config read "$TMP/a.cfg" --json "${PORT[@]}"
only_json
last_has "\"file\":\"$TMP/a.cfg\""

printf 'L:\r\nSET OUT1 = ON\r\nJUMP L\r\n' >"$TMP/p.prg"
expect_rc 0 "$KTR" upload "$TMP/p.prg" --json "${PORT[@]}"
only_json
last_has '"records":2'
last_has '"verified":true'
last_has '"checksum":"0x[0-9A-F]\{4\}"'
expect_rc 0 "$KTR" break 2 --program "$TMP/p.prg" --json "${PORT[@]}"
last_has '"line":2'
last_has '"record":0'
expect_rc 0 "$KTR" watch OUT1 --count 2 --json "${PORT[@]}"
only_json
[[ $(grep -c '"values":{"OUT1":' "$TMP/out") -eq 2 ]] || fail "watch items: $(cat "$TMP/out")"

# Failures: the reason rides in the object; standard error keeps the text.
expect_rc 1 "$KTR" identify --json --port "$TMP/no-such-port"
only_json
last_has '"ok":false'
last_has '"exit_code":1'
last_has '"error":"ktr: cannot open serial port'
grep -q "cannot open serial port" "$TMP/err" || fail "stderr lost the reason"
expect_rc 2 "$KTR" --json reg write 20 BYTE 1 "${PORT[@]}"
only_json
last_has '"command":"reg"'
last_has '"error":"ktr: bad register type BYTE'
expect_rc 2 "$KTR" --json --bogus x
only_json
last_has '"error":"ktr: unknown option --bogus"'

# Without --json nothing changes.
expect_rc 0 "$KTR" identify "${PORT[@]}"
grep -qx "model: KTR310" "$TMP/out" || fail "text output changed: $(cat "$TMP/out")"
echo "ktr --json e2e: ok"
