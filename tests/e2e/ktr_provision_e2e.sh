#!/usr/bin/env bash
# ktr provision against several ktr-sim controllers on pseudo-terminals: four
# set up right (configuration, program and start mode read back from each
# afterwards, the report's rows checked), then a run where one controller is
# silent and one loses a tenth of its replies: the silent one is reported
# failed, the lossy one either failed or holding exactly what was asked, and
# the others right. A controller whose upload fails is left with its program
# start switched off. Bad inputs stop the run before any controller is touched.
# Usage: ktr_provision_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: ktr_provision_e2e.sh BIN_DIR}
source "$(dirname "$0")/sim_helpers.sh"

# row PORT: the report row of PORT (the whole line).
row() { grep "^$1," "$TMP/report.csv" || true; }
field() { cut -d, -f"$2" <<<"$1"; }

# holds PORT: the controller at PORT holds the settings file (with start mode
# 1 instead of the file's 0) and the program.
holds() {
  local port=$1
  expect_rc 1 "$KTR" config diff "$TMP/machine.cfg" --port "$port"
  [[ "$(cat "$TMP/out")" == "VOZ_PROGRAM.Activate: 0 -> 1" ]] ||
    fail "$port holds other settings: $(cat "$TMP/out")"
  expect_rc 0 "$KTR" download "$TMP/back.voz" --json --port "$port"
  grep -q "\"checksum\":\"$CHECKSUM\"" "$TMP/out" || fail "$port holds another program: $(cat "$TMP/out")"
}

# The machine's settings: the factory's with a few changes, and a program of
# some length so that the upload takes a while.
start_sim "$TMP/ttyRef" --model KTR310
expect_rc 0 "$KTR" config read "$TMP/factory.cfg" --port "$TMP/ttyRef"
cp "$TMP/factory.cfg" "$TMP/machine.cfg"
sed -i 's/^Vel=.*/Vel=123/; s/^Kp=.*/Kp=7/; s/^Baud=.*/Baud=19200/; s/^Activate=.*/Activate=0/' "$TMP/machine.cfg"
sed -i '/^\[IN3\]/,/^\[/ s/^Filter=.*/Filter=5/' "$TMP/machine.cfg"
{
  printf 'START:\r\n'
  for i in $(seq 1 60); do printf 'SET OUT1 = ON\r\nDELAY %d\r\nSET OUT1 = OFF\r\n' "$i"; done
  printf 'JUMP START\r\n'
} >"$TMP/robot.prg"
# The program's checksum as a plain upload gives it, and its compiled block as
# a download gives it (for a run from a .voz).
expect_rc 0 "$KTR" upload "$TMP/robot.prg" --json --port "$TMP/ttyRef"
CHECKSUM=$(grep -o '"checksum":"0x[0-9A-F]*"' "$TMP/out" | cut -d'"' -f4)
[[ -n "$CHECKSUM" ]] || fail "no checksum of the program: $(cat "$TMP/out")"
expect_rc 0 "$KTR" download "$TMP/robot.voz" --port "$TMP/ttyRef"

# --- four controllers, named by a pattern the shell does not expand, each recorded ---
for n in 1 2 3 4; do start_sim "$TMP/ttyP$n" --model KTR310 --firmware 3.30; done
expect_rc 0 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --start-mode 1 \
  --report "$TMP/report.csv" --record "$TMP/line.jsonl" "$TMP/ttyP?"
[[ ! -e "$TMP/line.jsonl" ]] || fail "a recording of no port: $TMP/line.jsonl"
for n in 1 2 3 4; do
  # The port's own messages: its program upload went out and was answered.
  grep -q '"dir":"out","code":188' "$TMP/line.ttyP$n.jsonl" || fail "no upload in the recording of ttyP$n"
  grep -q '"dir":"in","code":188,.*"answers":[0-9]' "$TMP/line.ttyP$n.jsonl" ||
    fail "no answered upload in the recording of ttyP$n"
done
for n in 1 2 3 4; do
  grep -qx "$TMP/ttyP$n: ok  KTR310 .*  checksum $CHECKSUM  [0-9.]* s" "$TMP/out" ||
    fail "no ok line for ttyP$n: $(cat "$TMP/out")"
done
grep -qx "provisioned 4 of 4" "$TMP/out" || fail "summary: $(cat "$TMP/out")"
[[ "$(head -1 "$TMP/report.csv")" == "port,model,firmware,version,checksum,result,seconds" ]] ||
  fail "report header: $(head -1 "$TMP/report.csv")"
[[ $(wc -l <"$TMP/report.csv") -eq 5 ]] || fail "report rows: $(cat "$TMP/report.csv")"
for n in 1 2 3 4; do
  r=$(row "$TMP/ttyP$n")
  [[ "$r" =~ ^"$TMP/ttyP$n",KTR310,3.30,[^,]*,"$CHECKSUM",ok,[0-9]+\.[0-9][0-9]$ ]] || fail "report row: '$r'"
  holds "$TMP/ttyP$n"
done

# --- one silent controller, one that drops 10 % of its replies ---
for n in 1 2 3 4; do expect_rc 0 "$KTR" config factory --port "$TMP/ttyP$n"; done
start_sim "$TMP/ttySilent" --fault no-reply
start_sim "$TMP/ttyLossy" --model KTR310 --firmware 3.30 --fault drop=0.1 --seed 7
# A mean line that loses nothing: replies twice, cut apart, followed by a stray frame.
start_sim "$TMP/ttyMean" --model KTR310 --firmware 3.30 --fault dup=0.2 --fault split=0.05 --fault stray=0.1 --seed 1
expect_rc 1 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.voz" --start-mode 1 \
  --report "$TMP/report.csv" "$TMP/ttyP1" "$TMP/ttySilent" "$TMP/ttyLossy" "$TMP/ttyP2" "$TMP/ttyMean" --json
[[ $(wc -l <"$TMP/out") -eq 1 ]] || fail "--json printed more than one object: $(cat "$TMP/out")"
grep -q '"command":"provision"' "$TMP/out" || fail "JSON result: $(cat "$TMP/out")"
grep -q "\"port\":\"$TMP/ttySilent\",\"result\":\"Nie znaleziono urządzenia\"" "$TMP/out" ||
  fail "the silent controller in JSON: $(cat "$TMP/out")"
[[ $(wc -l <"$TMP/report.csv") -eq 6 ]] || fail "report rows: $(cat "$TMP/report.csv")"
r=$(row "$TMP/ttySilent")
[[ "$(field "$r" 6)" == "Nie znaleziono urządzenia" && -z "$(field "$r" 2)" ]] || fail "silent row: '$r'"
for port in "$TMP/ttyP1" "$TMP/ttyP2" "$TMP/ttyMean"; do
  r=$(row "$port")
  [[ "$(field "$r" 6)" == ok && "$(field "$r" 5)" == "$CHECKSUM" ]] || fail "row of a good controller: '$r'"
  holds "$port"
done
# The lossy one may come through on retries; then it holds what was asked.
r=$(row "$TMP/ttyLossy")
[[ -n "$r" ]] || fail "no row for the lossy controller"
if [[ "$(field "$r" 6)" == ok ]]; then
  holds "$TMP/ttyLossy"
else
  [[ -n "$(field "$r" 6)" ]] || fail "a failed row without a reason: '$r'"
fi

# --- an upload the controller cannot take: the settings are written, but the
# program start stays off instead of the file's "at power-on" ---
sed 's/^Activate=.*/Activate=1/' "$TMP/machine.cfg" >"$TMP/autostart.cfg"
start_sim "$TMP/ttyOld" --model KTR310 --firmware 2.50 --start-mode 1
expect_rc 1 "$KTR" provision --config "$TMP/autostart.cfg" --program "$TMP/robot.prg" \
  --report "$TMP/report.csv" "$TMP/ttyOld"
grep -q "^$TMP/ttyOld: FAILED: " "$TMP/out" || fail "old firmware: $(cat "$TMP/out")"
[[ "$(field "$(row "$TMP/ttyOld")" 6)" != ok ]] || fail "old firmware reported ok"
expect_rc 1 "$KTR" config diff "$TMP/autostart.cfg" --port "$TMP/ttyOld"
[[ "$(cat "$TMP/out")" == "VOZ_PROGRAM.Activate: 1 -> 0" ]] || fail "old firmware holds: $(cat "$TMP/out")"

# --- bad inputs: nothing touched, exit 2 ---
start_sim "$TMP/ttyUntouched" --model KTR310
printf 'ENDIF 1\r\n' >"$TMP/bad.prg"
expect_rc 2 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/bad.prg" --report "$TMP/r2.csv" "$TMP/ttyUntouched"
expect_rc 2 "$KTR" provision --config "$TMP/missing.cfg" --program "$TMP/robot.prg" --report "$TMP/r2.csv" "$TMP/ttyUntouched"
expect_rc 2 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --report "$TMP/no/such/dir/r.csv" "$TMP/ttyUntouched"
expect_rc 2 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --report "$TMP/r2.csv"
expect_rc 2 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --start-mode 3 --report "$TMP/r2.csv" "$TMP/ttyUntouched"
[[ ! -e "$TMP/r2.csv" ]] || fail "a refused run wrote a report"
expect_rc 0 "$KTR" config diff "$TMP/factory.cfg" --port "$TMP/ttyUntouched"
expect_rc 1 "$KTR" download "$TMP/untouched.voz" --port "$TMP/ttyUntouched"
grep -q "Brak programu w pamięci sterownika" "$TMP/err" || fail "a refused run left a program: $(cat "$TMP/err")"

# --- the same device under two names is provisioned once ---
ln -s "$(readlink "$TMP/ttyP3")" "$TMP/alias"
expect_rc 0 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --start-mode 1 \
  --report "$TMP/report.csv" "$TMP/ttyP3" "$TMP/alias"
grep -q "is the same device as $TMP/ttyP3" "$TMP/err" || fail "no word of the duplicate: $(cat "$TMP/err")"
[[ $(wc -l <"$TMP/report.csv") -eq 2 ]] || fail "a device provisioned twice: $(cat "$TMP/report.csv")"

# --- a port whose name holds a comma stays one field of its row ---
ln -s "$(readlink "$TMP/ttyP4")" "$TMP/tty,4"
expect_rc 0 "$KTR" provision --config "$TMP/machine.cfg" --program "$TMP/robot.prg" --start-mode 1 \
  --report "$TMP/report.csv" "$TMP/tty,4"
[[ "$(tail -1 "$TMP/report.csv")" =~ ^\""$TMP/tty,4"\",KTR310,3.30,[^,]*,"$CHECKSUM",ok, ]] ||
  fail "quoted row: $(tail -1 "$TMP/report.csv")"

echo "ktr_provision_e2e: ok"
