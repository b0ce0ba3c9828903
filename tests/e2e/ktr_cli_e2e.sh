#!/usr/bin/env bash
# The ktr command-line tool against ktr-sim on a pseudo-terminal, through the
# real serial port: search (also past a port that does not exist), identify,
# monitor, the configuration round trip through a settings file with a factory
# restore, configuration diffs, user registers of every type, and a search that finds nothing.
# Usage: ktr_cli_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: ktr_cli_e2e.sh BIN_DIR}
source "$(dirname "$0")/sim_helpers.sh"

# key_of FILE SECTION KEY: a value of a settings file.
key_of() {
  awk -v s="[$2]" -v k="$3" '
    { sub(/\r$/, "") }
    /^\[/ { in_s = ($0 == s); next }
    in_s && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }' "$1"
}

TTY="$TMP/ttyKTR"
start_sim "$TTY" --model KTR310 --firmware 3.30 --state "$TMP/state.json"
PORT=(--port "$TTY")

# --- search, identify, monitor ---
expect_rc 0 "$KTR" search --port "$TTY"
grep -qx "found: $TTY [0-9]*" "$TMP/out" || fail "search output: $(cat "$TMP/out")"
expect_rc 0 "$KTR" search --port "$TMP/no-such-port" --port "$TTY"
grep -qx "found: $TTY [0-9]*" "$TMP/out" || fail "search past a missing port: $(cat "$TMP/out")"

expect_rc 0 "$KTR" identify "${PORT[@]}"
for key in model firmware hardware version max_current_a max_freq_khz inputs outputs banks program_memory variables; do
  grep -q "^$key: " "$TMP/out" || fail "identify lacks '$key:': $(cat "$TMP/out")"
done
grep -qx "model: KTR310" "$TMP/out" || fail "wrong model: $(cat "$TMP/out")"
grep -qx "firmware: 3.30" "$TMP/out" || fail "wrong firmware: $(cat "$TMP/out")"
expect_rc 0 "$KTR" identify "${PORT[@]}" --baud 115200

expect_rc 0 "$KTR" monitor "${PORT[@]}" --count 5
[[ $(grep -c "^state: .* velocity: .* position: .* encoder: .* inputs: [01]\{9\}  outputs: [01][01]$" "$TMP/out") -eq 5 ]] ||
  fail "monitor did not print 5 status lines: $(cat "$TMP/out")"

# --- configuration round trip ---
expect_rc 0 "$KTR" config read "$TMP/a.cfg" "${PORT[@]}"
[[ "$(key_of "$TMP/a.cfg" Axis0 Vel)" == 10 ]] || fail "factory Vel is not 10 in a.cfg"
sed -i 's/^Vel=.*/Vel=123/; s/^Kp=.*/Kp=7/' "$TMP/a.cfg"
sed -i '/^\[IN3\]/,/^\[/ s/^Filter=.*/Filter=5/' "$TMP/a.cfg"
expect_rc 0 "$KTR" config write "$TMP/a.cfg" "${PORT[@]}"
expect_rc 0 "$KTR" config read "$TMP/b.cfg" "${PORT[@]}"
[[ "$(key_of "$TMP/b.cfg" Axis0 Vel)" == 123 ]] || fail "written Vel not read back: $(key_of "$TMP/b.cfg" Axis0 Vel)"
[[ "$(key_of "$TMP/b.cfg" Axis0 Kp)" == 7 ]] || fail "written Kp not read back"
[[ "$(key_of "$TMP/b.cfg" IN3 Filter)" == 5 ]] || fail "written IN4 filter not read back"
expect_rc 0 "$KTR" config factory "${PORT[@]}"
expect_rc 0 "$KTR" config read "$TMP/c.cfg" "${PORT[@]}"
[[ "$(key_of "$TMP/c.cfg" Axis0 Vel)" == 10 ]] || fail "factory restore left Vel=$(key_of "$TMP/c.cfg" Axis0 Vel)"
[[ "$(key_of "$TMP/c.cfg" Axis0 Kp)" == 1 ]] || fail "factory restore left Kp"
[[ "$(key_of "$TMP/c.cfg" IN3 Filter)" == 0 ]] || fail "factory restore left the IN4 filter"
expect_rc 2 "$KTR" config write "$TMP/missing.cfg" "${PORT[@]}"

# --- configuration diff: files and controllers, one line per key ---
expect_rc 1 "$KTR" config diff "$TMP/a.cfg" "$TMP/c.cfg"
expected=$'Axis0.Vel: 123 -> 10\nAxis0.Kp: 7 -> 1\nIN3.Filter: 5 -> 0'
[[ "$(cat "$TMP/out")" == "$expected" ]] || fail "diff of two files: $(cat "$TMP/out")"
expect_rc 0 "$KTR" config diff "$TMP/c.cfg" "${PORT[@]}"
[[ ! -s "$TMP/out" ]] || fail "equal configurations printed: $(cat "$TMP/out")"
expect_rc 1 "$KTR" config diff "$TMP/a.cfg" "${PORT[@]}"
[[ "$(cat "$TMP/out")" == "$expected" ]] || fail "diff of a file and the controller: $(cat "$TMP/out")"
expect_rc 2 "$KTR" config diff "$TMP/missing.cfg" "${PORT[@]}"
expect_rc 2 "$KTR" config diff "$TMP/a.cfg" --port "$TMP/no-such-port"
expect_rc 2 "$KTR" config diff "$TMP/a.cfg"

# --- user registers, every type ---
while read -r addr type value shown; do
  expect_rc 0 "$KTR" reg write "$addr" "$type" "$value" "${PORT[@]}"
  expect_rc 0 "$KTR" reg read "$addr:$type" "${PORT[@]}" --decimals 2
  grep -qx "$addr: $shown" "$TMP/out" || fail "register $addr $type: expected '$shown', got '$(cat "$TMP/out")'"
done <<'EOF'
20 WORD 65535 65535
22 INT -1234 -1234
24 DINT -2000000000 -2000000000
26 REAL 3.25 3.25
28 real -0,5 -0.50
EOF
# Several registers in one call, one line each in the order asked.
expect_rc 0 "$KTR" reg read 20 22:INT 24:DINT 20:INT "${PORT[@]}"
[[ "$(cat "$TMP/out")" == $'20: 65535\n22: -1234\n24: -2000000000\n20: -1' ]] || fail "reg read lines: $(cat "$TMP/out")"
# What the controller holds, as ktr-sim tells it on SIGUSR2: the words written.
kill -USR2 "${SIM_PIDS[0]}"
for _ in $(seq 50); do [[ -s "$TMP/state.json" ]] && break; sleep 0.1; done
words=$(grep -o '"words":\[[0-9,]*\]' "$TMP/state.json" | tr -dc '0-9,')
IFS=, read -r -a word <<<"$words"
[[ "${word[20]}" == 65535 && "${word[22]}" == $((65536 - 1234)) ]] ||
  fail "ktr-sim --state: words 20, 22 are '${word[20]}', '${word[22]}': $(cat "$TMP/state.json")"
grep -q '"line":{[^}]*"requests":[1-9]' "$TMP/state.json" || fail "ktr-sim --state without requests: $(cat "$TMP/state.json")"
# A value outside its type is refused before anything is sent.
expect_rc 2 "$KTR" reg write 20 WORD 70000 "${PORT[@]}"
expect_rc 2 "$KTR" reg write 20 QWORD 1 "${PORT[@]}"

# --- a retentive save right after connecting: answered once, executed once ---
for _ in 1 2 3; do
  expect_rc 0 "$KTR" reg retentive save "${PORT[@]}"
  sleep 1.1
done

# --- a line whose replies come late: every request is sent again before its
# reply arrives, so most replies come twice ---
LATE="$TMP/ttyLate"
start_sim "$LATE" --fault delay=120
sed -i 's/^Vel=.*/Vel=321/; s/^Kp=.*/Kp=9/' "$TMP/a.cfg"
sed -i '/^\[AIN0\]/,/^\[/ s/^HiVal=.*/HiVal=7/' "$TMP/a.cfg"
sed -i '/^\[IN3\]/,/^\[/ s/^Filter=.*/Filter=4/' "$TMP/a.cfg"
expect_rc 0 "$KTR" config write "$TMP/a.cfg" --port "$LATE"
expect_rc 0 "$KTR" config read "$TMP/e.cfg" --port "$LATE"
[[ "$(key_of "$TMP/e.cfg" Axis0 Vel)" == 321 ]] || fail "late line: Vel=$(key_of "$TMP/e.cfg" Axis0 Vel)"
[[ "$(key_of "$TMP/e.cfg" Axis0 Kp)" == 9 ]] || fail "late line: Kp not written"
[[ "$(key_of "$TMP/e.cfg" IN3 Filter)" == 4 ]] || fail "late line: the I/O blocks were not written"
[[ "$(key_of "$TMP/e.cfg" AIN0 HiVal)" == 7 ]] || fail "late line: the analog block was not written"

# --- nothing answers ---
DEAD="$TMP/ttyDead"
start_sim "$DEAD" --fault no-reply
expect_rc 1 "$KTR" search --port "$DEAD"
grep -qx "Nie znaleziono urządzenia" "$TMP/out" || fail "search of a silent controller: $(cat "$TMP/out")"
expect_rc 1 "$KTR" identify --port "$DEAD"
expect_rc 1 "$KTR" config read "$TMP/d.cfg" --port "$DEAD"
[[ ! -e "$TMP/d.cfg" ]] || fail "config read wrote a file without a controller"
expect_rc 1 "$KTR" identify --port "$TMP/no-such-port"

echo "ktr_cli_e2e: ok"
