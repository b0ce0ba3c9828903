#!/usr/bin/env bash
# Resident memory of the workbench: starts ktr-konfigurator under xvfb-run
# (or Qt's offscreen platform when Xvfb is missing) with a private config.ini
# that chooses the serial link, waits until its memory settles and prints
# VmRSS and VmHWM from /proc. Connecting the workbench to a port that is not
# in the system's list (the pseudo-terminal of ktr-sim) is done in its
# connection window, so the figure is that of the started, unconnected
# workbench with every window created. For comparison it also prints the
# resident memory of `ktr monitor` connected to ktr-sim: the same link core,
# without windows.
#
# Usage: bench/measure_rss.sh [BIN_DIR]   (default: build/bin)
set -euo pipefail

BIN=${1:-build/bin}
WB="$BIN/ktr-konfigurator"
SIM="$BIN/ktr-sim"
KTR="$BIN/ktr"
[[ -x "$WB" ]] || { echo "no workbench at $WB" >&2; exit 2; }

TMP=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$TMP"
}
trap cleanup EXIT

rss_of() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
hwm_of() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# Waits until the process's resident memory stops growing (three samples
# 0.5 s apart within 1 % of each other, not before 2 s), at most 15 s.
settle() {
  local pid=$1 last=0 now steady=0 n=0
  for _ in $(seq 30); do
    sleep 0.5
    n=$((n + 1))
    kill -0 "$pid" 2>/dev/null || return 1
    now=$(rss_of "$pid")
    if ((last > 0 && now * 100 <= last * 101 && now * 100 >= last * 99)); then
      steady=$((steady + 1))
    else
      steady=0
    fi
    last=$now
    ((steady >= 2 && n >= 4)) && return 0
  done
  return 0
}

# The workbench's config.ini in a private folder, so the user's stays untouched.
export XDG_CONFIG_HOME="$TMP/config"
mkdir -p "$XDG_CONFIG_HOME/ktr-konfigurator"
printf '[Communication]\r\nSerialEnable=1\r\n' >"$XDG_CONFIG_HOME/ktr-konfigurator/config.ini"

if command -v xvfb-run >/dev/null; then
  PLATFORM=xvfb
  xvfb-run -a sh -c 'echo $$ >"$0"; exec "$1"' "$TMP/wb.pid" "$WB" >"$TMP/wb.log" 2>&1 &
else
  PLATFORM=offscreen
  QT_QPA_PLATFORM=offscreen sh -c 'echo $$ >"$0"; exec "$1"' "$TMP/wb.pid" "$WB" >"$TMP/wb.log" 2>&1 &
fi
PIDS+=($!)
for _ in $(seq 50); do [[ -s "$TMP/wb.pid" ]] && break; sleep 0.1; done
WB_PID=$(cat "$TMP/wb.pid")
PIDS+=("$WB_PID")
settle "$WB_PID" || { echo "the workbench ended: $(cat "$TMP/wb.log")" >&2; exit 1; }
echo "platform: $PLATFORM"
echo "workbench_rss_kb: $(rss_of "$WB_PID")"
echo "workbench_hwm_kb: $(hwm_of "$WB_PID")"
echo "workbench_connected: no (a pseudo-terminal is chosen in the connection window)"

if [[ -x "$SIM" && -x "$KTR" ]]; then
  "$SIM" --pty --link "$TMP/tty" >"$TMP/sim.out" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 50); do [[ -L "$TMP/tty" ]] && break; sleep 0.1; done
  "$KTR" monitor --port "$TMP/tty" >"$TMP/monitor.out" 2>&1 &
  MON_PID=$!
  PIDS+=("$MON_PID")
  settle "$MON_PID" || { echo "ktr monitor ended: $(tail -n 3 "$TMP/monitor.out")" >&2; exit 1; }
  grep -q '^state: ' "$TMP/monitor.out" || { echo "ktr monitor is not connected" >&2; exit 1; }
  echo "ktr_monitor_connected_rss_kb: $(rss_of "$MON_PID")"
fi
