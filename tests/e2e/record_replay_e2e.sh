#!/usr/bin/env bash
# A line recorded with ktr --record and played back with ktr-sim --replay:
# what the user saw comes back the same.
# Usage: record_replay_e2e.sh BIN_DIR
set -euo pipefail

BIN=${1:?usage: record_replay_e2e.sh BIN_DIR}
source "$(dirname "$0")/sim_helpers.sh"

TTY="$TMP/ttyKTR"
start_sim "$TTY" --model KTR310 --firmware 3.30
PORT=(--port "$TTY")

expect_rc 0 "$KTR" reg write "${PORT[@]}" 30 DINT -- -4242
expect_rc 0 "$KTR" identify "${PORT[@]}" --record "$TMP/id.jsonl"
cp "$TMP/out" "$TMP/id.live"
expect_rc 0 "$KTR" reg read 30:DINT "${PORT[@]}" --record "$TMP/reg.jsonl"
grep -qx "30: -4242" "$TMP/out" || fail "live read: $(cat "$TMP/out")"

# Every line is a message with its number, time, direction and bytes; every
# reply names a request of its own code sent before it.
if grep -Evq '^\{"seq":[0-9]+,"t_ms":[0-9]+\.[0-9][0-9][0-9],"dir":"(out|in)","code":[0-9]+,"hex":"[0-9A-F]*"' "$TMP/id.jsonl"; then
  fail "a line is not a recorded message: $(cat "$TMP/id.jsonl")"
fi
sed -E 's/^\{"seq":([0-9]+),"t_ms":[^,]*,"dir":"([a-z]+)","code":([0-9]+),.*"answers":([0-9]+|null)\}$/\1 \2 \3 \4/; s/^\{"seq":([0-9]+),"t_ms":[^,]*,"dir":"([a-z]+)","code":([0-9]+),.*$/\1 \2 \3 -/' \
  "$TMP/id.jsonl" >"$TMP/table"
awk '$2 == "out" { sent[$1] = $3 }
     $2 == "in" && $4 != "null" && $4 != "-" { if (!($4 in sent) || sent[$4] != $3) { print "reply " $1 " answers " $4; bad = 1 } }
     END { exit bad }' "$TMP/table" || fail "a reply names no request of its code: $(cat "$TMP/table")"
[[ $(grep -c '"dir":"out"' "$TMP/id.jsonl") -ge 2 ]] || fail "too few requests recorded"

# The recordings played back on a controller of another model.
start_sim "$TMP/ttyR" --model PRX-KTR --replay "$TMP/id.jsonl"
expect_rc 0 "$KTR" identify --port "$TMP/ttyR"
diff "$TMP/id.live" "$TMP/out" >/dev/null || fail "replayed identify differs: $(cat "$TMP/out")"
start_sim "$TMP/ttyR2" --replay "$TMP/reg.jsonl"
expect_rc 0 "$KTR" reg read 30:DINT --port "$TMP/ttyR2"
grep -qx "30: -4242" "$TMP/out" || fail "replayed read: $(cat "$TMP/out")"

# A recording that is not one is refused.
echo 'not json' >"$TMP/bad.jsonl"
expect_rc 2 "$BIN/ktr-sim" --pty --replay "$TMP/bad.jsonl"
expect_rc 2 "$KTR" identify --port "$TMP/ttyR2" --record "$TMP/no-such-dir/x.jsonl"
echo "record_replay_e2e: ok"
