#!/usr/bin/env bash
# A compiled program held by ktr-sim from power-on runs on its own: zmlc
# compiles it, ktr-sim --program --start-mode 1 starts it, and ktr monitor sees
# the output it switched on and the motion it commanded. A blocked motor with
# encoder control shows the position error. Usage: sim_program_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: sim_program_e2e.sh BIN_DIR}
WORK=$(mktemp -d)
SIM_PID=
cleanup() {
  if [[ -n "$SIM_PID" ]] && kill -0 "$SIM_PID" 2>/dev/null; then kill "$SIM_PID"; wait "$SIM_PID" || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

serve() {
  "$BIN/ktr-sim" --pty --link "$WORK/tty" "$@" >"$WORK/sim.out" 2>"$WORK/sim.err" &
  SIM_PID=$!
  for _ in $(seq 50); do [[ -L "$WORK/tty" ]] && return 0; sleep 0.1; done
  fail "ktr-sim did not serve: $(cat "$WORK/sim.err")"
}
unserve() {
  kill "$SIM_PID"
  wait "$SIM_PID" || true
  SIM_PID=
}

set +e
"$BIN/ktr-sim" --pty --program "$WORK/none.voz" 2>/dev/null; [[ $? -eq 2 ]] || fail "missing program file accepted"
"$BIN/ktr-sim" --pty --start-mode 3 2>/dev/null; [[ $? -eq 2 ]] || fail "start mode 3 accepted"
set -e

printf 'SET OUT2 = 1\nSET ACC = 100000\nVABS 500\nWAIT IN9 = 1\n' >"$WORK/run.prg"
"$BIN/zmlc" --quiet "$WORK/run.prg" || fail "zmlc failed"
serve --program "$WORK/run.voz" --start-mode 1
timeout 20 "$BIN/ktr" monitor --port "$WORK/tty" --count 3 >"$WORK/mon" || fail "monitor failed: $(cat "$WORK/mon")"
grep -q "state: Tryb predkosci  velocity: 500.00" "$WORK/mon" || fail "program motion not seen: $(cat "$WORK/mon")"
grep -q "outputs: 01$" "$WORK/mon" || fail "OUT2 not switched on by the program: $(cat "$WORK/mon")"
unserve

# Without a start mode the program is only held: nothing moves.
serve --program "$WORK/run.voz"
timeout 20 "$BIN/ktr" monitor --port "$WORK/tty" --count 2 >"$WORK/mon" || fail "monitor failed"
grep -q "velocity: 0.00" "$WORK/mon" || fail "held program ran without a start: $(cat "$WORK/mon")"
grep -q "outputs: 00$" "$WORK/mon" || fail "held program switched an output: $(cat "$WORK/mon")"
unserve

# A blocked motor, encoder position control and a stall reaction: the program
# sets them up in the drive and ends in the position error state.
printf 'SET ACC = 100000\nPABS 5000\nWAIT IN9 = 1\n' >"$WORK/stall.prg"
"$BIN/zmlc" --quiet "$WORK/stall.prg" || fail "zmlc failed"
serve --program "$WORK/stall.voz" --start-mode 1 --motor-blocked
CFG="$WORK/stall.cfg"
timeout 20 "$BIN/ktr" config read "$CFG" --port "$WORK/tty" >/dev/null || fail "config read failed"
sed -i -e 's/^PosCtrlMode=.*/PosCtrlMode=1/' -e 's/^ErrCtrlMode=.*/ErrCtrlMode=1/' "$CFG"
timeout 20 "$BIN/ktr" config write "$CFG" --port "$WORK/tty" >/dev/null || fail "config write failed"
timeout 20 "$BIN/ktr" monitor --port "$WORK/tty" --count 4 >"$WORK/mon" || fail "monitor failed"
grep -q "state: Błąd pozycji" "$WORK/mon" || fail "no position error with a blocked motor: $(cat "$WORK/mon")"
unserve

# An overloaded drive reports it and refuses the program's motion.
serve --program "$WORK/run.voz" --start-mode 1 --overload
timeout 20 "$BIN/ktr" monitor --port "$WORK/tty" --count 2 >"$WORK/mon" || fail "monitor failed"
grep -q "state: Przeciążenie  velocity: 0.00" "$WORK/mon" || fail "no overload shown: $(cat "$WORK/mon")"
echo "sim program e2e: ok"
