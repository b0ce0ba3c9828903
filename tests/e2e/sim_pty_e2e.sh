#!/usr/bin/env bash
# ktr-sim on a pseudo-terminal: prints its device, keeps the --link symlink
# while it runs, answers an identify frame with the chosen model, and on
# SIGTERM exits 0 and removes the link. Usage: sim_pty_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: sim_pty_e2e.sh BIN_DIR}
SIM="$BIN/ktr-sim"
WORK=$(mktemp -d)
SIM_PID=
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [[ -n "$SIM_PID" ]] && kill -0 "$SIM_PID" 2>/dev/null; then kill "$SIM_PID"; wait "$SIM_PID" || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Bad options are refused with exit code 2.
set +e
"$SIM" --pty --model KTR999 2>/dev/null; [[ $? -eq 2 ]] || fail "unknown model accepted"
"$SIM" --pty --fault noise 2>/dev/null; [[ $? -eq 2 ]] || fail "unknown fault accepted"
"$SIM" 2>/dev/null; [[ $? -eq 2 ]] || fail "missing --pty accepted"
"$SIM" --pty --fault drop=1.5 2>/dev/null; [[ $? -eq 2 ]] || fail "probability above 1 accepted"
"$SIM" --pty --seed x 2>/dev/null; [[ $? -eq 2 ]] || fail "bad seed accepted"
set -e

LINK="$WORK/ktr-link"
"$SIM" --pty --link "$LINK" --model KTR310 --firmware 3.30 --log "$WORK/log" \
  --fault delay=5,dup=1 --seed 9 >"$WORK/out" 2>"$WORK/err" &
SIM_PID=$!
for _ in $(seq 50); do [[ -s "$WORK/out" ]] && break; sleep 0.1; done
DEV=$(head -n1 "$WORK/out")
[[ "$DEV" == /dev/pts/* ]] || fail "no device path printed: '$DEV' $(cat "$WORK/err")"
[[ "$(readlink "$LINK")" == "$DEV" ]] || fail "link does not point at $DEV"

exec 3<>"$LINK"
stty -F "$LINK" raw -echo 38400
# Identify request: EA 01 00 and the two check bytes.
printf '\xea\x01\x00\x51\xa4' >&3
REPLY=$(timeout 2 dd bs=1 count=55 <&3 2>/dev/null | od -An -v -tx1 | tr -s ' \n' ' ')
exec 3>&-
[[ "$REPLY" == " ea 33 00 "* ]] || fail "unexpected reply start: $REPLY"
# Model name at message offset 9 = frame offset 11: "KTR310".
[[ "$REPLY" == *" 4b 54 52 33 31 30 00 "* ]] || fail "model KTR310 missing in: $REPLY"

# The log: one JSON object per line with the request, the reply and its
# duplicate (dup=1), each with time, direction and the bytes in hex.
for _ in $(seq 50); do [[ $(wc -l <"$WORK/log") -ge 3 ]] && break; sleep 0.1; done
grep -q '"dir":"in","hex":"ea010051a4"' "$WORK/log" || fail "request not logged: $(cat "$WORK/log")"
[[ $(grep -c '"dir":"out","hex":"ea3300' "$WORK/log") -eq 2 ]] || fail "reply and duplicate not logged: $(cat "$WORK/log")"
grep -q '"dir":"out".*"note":"delay 5 ms"' "$WORK/log" || fail "delay not noted"
grep -q '"note":"duplicate, [0-9]* ms after"' "$WORK/log" || fail "duplicate not noted"
while IFS= read -r line; do
  [[ "$line" =~ ^\{\"t_ms\":[0-9]+\.[0-9]{3},\"dir\":\"(in|out|event)\",\"hex\":\"([0-9a-f]{2})*\",\"note\":\"[^\"]*\"\}$ ]] \
    || fail "log line is not the expected JSON: $line"
done <"$WORK/log"

# SIGUSR1 pulls the cable: the link goes; again plugs it back: a new device,
# printed on a new line, with the link moved to it.
kill -USR1 "$SIM_PID"
for _ in $(seq 50); do [[ ! -e "$DEV" ]] && break; sleep 0.1; done
[[ ! -e "$DEV" ]] || fail "device $DEV still there after unplugging"
[[ ! -L "$LINK" ]] || fail "link left pointing at an unplugged device"
kill -USR1 "$SIM_PID"
for _ in $(seq 50); do [[ $(wc -l <"$WORK/out") -ge 2 ]] && break; sleep 0.1; done
DEV2=$(sed -n 2p "$WORK/out")
[[ "$DEV2" == /dev/pts/* ]] || fail "no new device path after replugging: '$DEV2'"
[[ "$(readlink "$LINK")" == "$DEV2" ]] || fail "link does not follow the replugged device"
exec 3<>"$LINK"
stty -F "$LINK" raw -echo 38400
printf '\xea\x01\x00\x51\xa4' >&3
REPLY=$(timeout 2 dd bs=1 count=55 <&3 2>/dev/null | od -An -v -tx1 | tr -s ' \n' ' ')
exec 3>&-
[[ "$REPLY" == " ea 33 00 "* ]] || fail "no reply after replugging: $REPLY"
grep -q '"dir":"event".*"note":"unplugged"' "$WORK/log" || fail "unplug not logged"

kill -TERM "$SIM_PID"
set +e
wait "$SIM_PID"; RC=$?
set -e
SIM_PID=
[[ $RC -eq 0 ]] || fail "ktr-sim exited with $RC on SIGTERM"
[[ ! -e "$LINK" && ! -L "$LINK" ]] || fail "link left behind"
echo "sim_pty_e2e: ok"
