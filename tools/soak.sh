#!/usr/bin/env bash
# A long run through the driver: buying, merging, level wins, restarts and plain level loads,
# a few thousand frames in all. Fails when the game logs an error or its resident memory grows
# between the first and the last quarter of the run.
#   tools/soak.sh [EXECUTABLE] [ROUNDS]     (default build/holdfast, 1000 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/holdfast}"
rounds="${2:-1000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/holdfast-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Under AddressSanitizer freed memory waits in a quarantine; a small one keeps the measure honest.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4:malloc_context_size=5"

coproc GAME { exec "$exe" --headless --driver --data-dir "$work" 2>/dev/null; }
send() {
  echo "$1" >&"${GAME[1]}"
  IFS= read -r -u "${GAME[0]}" answer || { echo "soak: the game stopped at: $1" >&2; exit 1; }
}
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status"; }

buy='{"cmd":"call","path":"Shop","component":"EconomyManager","op":"Buy","arg":0}'
send '{"cmd":"frames","n":3}'
first=0
for round in $(seq 1 "$rounds"); do
  send "$buy"
  send "$buy"
  send '{"cmd":"frames","n":2}'
  case $((round % 4)) in
    0) send '{"cmd":"call","path":"LevelManager","component":"LevelManager","op":"GotoNextScene"}'
       send '{"cmd":"frames","n":70}' ;;
    1) send '{"cmd":"call","path":"LevelManager","component":"LevelManager","op":"RestartScene"}'
       send '{"cmd":"frames","n":2}' ;;
    *) send '{"cmd":"load","name":"Level01"}'
       send '{"cmd":"frames","n":2}' ;;
  esac
  if ((round == rounds / 4)); then first="$(rss)"; fi
done
last="$(rss)"
send '{"cmd":"log"}'
errors="$(grep -o '"level":"error","n":[0-9]*,"text":"[^"]*"' <<<"$answer" || true)"
send '{"cmd":"quit"}'
wait "$GAME_PID" 2>/dev/null || true
if [[ -n "$errors" ]]; then
  echo "soak: errors logged:" >&2
  echo "$errors" | head -20 >&2
  exit 1
fi
# A few hundred kilobytes of allocator slack, no more: a leak of a few kilobytes per level load
# is well past it by the end.
if ((last - first > 2048)); then
  echo "soak: resident memory grew from ${first} kB to ${last} kB" >&2
  exit 1
fi
echo "soak: $rounds rounds, no error, resident memory ${first} kB then ${last} kB"
