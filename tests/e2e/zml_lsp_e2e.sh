#!/usr/bin/env bash
# zml-lsp end to end: a session over standard input and output as an editor
# holds one, messages framed with Content-Length.
# Usage: zml_lsp_e2e.sh BIN_DIR
set -euo pipefail
export LC_ALL=C
bin=${1:?bin dir}
lsp="$bin/zml-lsp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

fail() { echo "FAIL: $*" >&2; exit 1; }
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }

session() {
  frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"locale":"en","capabilities":{}}}'
  frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
  frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///r.prg","languageId":"zml","version":1,"text":"L:\nSET A = NIC\nJUMP L"}}}'
  frame '{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///r.prg"},"position":{"line":2,"character":1}}}'
  frame 'not json'
  frame '{"jsonrpc":"2.0","id":3,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
}

set +e
session | "$lsp" >"$work/out"
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "exit status after shutdown and exit: $rc"
out=$(tr -d '\r' <"$work/out")
grep -q '"id":1,.*"hoverProvider":true' <<<"$out" || fail "no initialize result: $out"
grep -q '"message":"ERROR 17 Unknown variable"' <<<"$out" || fail "no English diagnostic: $out"
grep -q '"range":{"end":{"character":11,"line":1},"start":{"character":0,"line":1}}' <<<"$out" ||
  fail "diagnostic not on line 2: $out"
grep -q '"id":2,.*JUMP' <<<"$out" || fail "no hover for JUMP: $out"
grep -q '"code":-32700' <<<"$out" || fail "no parse error for a broken message: $out"
grep -q '"id":3,"jsonrpc":"2.0","result":null' <<<"$out" || fail "no shutdown result: $out"
# Every answer is framed with its exact length.
check_frames() {
  local rest=$1 len body
  while [ -n "$rest" ]; do
    [[ "$rest" =~ ^Content-Length:\ ([0-9]+)$'\n\n' ]] || fail "bad frame header: ${rest:0:40}"
    len=${BASH_REMATCH[1]}
    rest=${rest:${#BASH_REMATCH[0]}}
    body=${rest:0:$len}
    [ "${body: -1}" == "}" ] || fail "frame length does not end a JSON object: $body"
    rest=${rest:$len}
  done
}
check_frames "$out"

# Without shutdown the server ends with status 1; a garbled header ends it too.
set +e
frame '{"jsonrpc":"2.0","method":"exit"}' | "$lsp" >/dev/null; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "exit without shutdown: $rc"
set +e
printf 'Content-Length: zz\r\n\r\n{}' | "$lsp" >/dev/null 2>"$work/err"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "garbled header: $rc"
grep -q "Content-Length" "$work/err" || fail "garbled header not explained"
echo "zml-lsp e2e: ok"
