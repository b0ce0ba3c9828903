# Shared by the end-to-end scripts that drive ktr against ktr-sim; sourced
# after BIN is set. Gives KTR, SIM, a scratch folder TMP removed on exit with
# every simulator started here, fail, start_sim and expect_rc.
KTR="$BIN/ktr"
SIM="$BIN/ktr-sim"
TMP=$(mktemp -d)
SIM_PIDS=()
cleanup() {
  for pid in "${SIM_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  done
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_sim LINK [ktr-sim options...]: serves a virtual controller at LINK.
start_sim() {
  local link=$1
  shift
  "$SIM" --pty --link "$link" "$@" >"$link.out" 2>"$link.err" &
  SIM_PIDS+=($!)
  for _ in $(seq 50); do [[ -L "$link" ]] && return 0; sleep 0.1; done
  fail "ktr-sim did not serve $link: $(cat "$link.err")"
}

# expect_rc CODE CMD...: runs CMD with stdout in $TMP/out and stderr in
# $TMP/err, and checks its exit code.
expect_rc() {
  local want=$1
  shift
  set +e
  "$@" >"$TMP/out" 2>"$TMP/err"
  local rc=$?
  set -e
  [[ $rc -eq $want ]] || fail "'$*' exited $rc, expected $want; out: $(cat "$TMP/out") err: $(cat "$TMP/err")"
}
