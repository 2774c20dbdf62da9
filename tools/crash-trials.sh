#!/usr/bin/env bash
# Kills the game (kill -9) at random moments while it saves, N times, and checks after each kill
# that the next start reads what is on disk: no error logged, and the level number the saves
# hold is the last one the game confirmed, or the one it was saving when it died.
#   tools/crash-trials.sh N [EXECUTABLE]     (default build/holdfast)
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:?usage: tools/crash-trials.sh N [EXECUTABLE]}"
exe="${2:-build/holdfast}"
work="$(mktemp -d "${TMPDIR:-/tmp}/holdfast-crash-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"

# One driver session; the answers are in $work/answers.
run() {
  "$exe" --headless --driver --data-dir "$data" <"$work/commands" >"$work/answers" 2>/dev/null
}
playCounter() {
  sed -n 's/.*"value":\([0-9-]*\)}$/\1/p' "$work/answers" | head -n1
}

# Buys and level wins, each a save of the grid or the manager file. A "frames" answer after a
# win means that win's save is done.
cycle='{"cmd":"call","path":"Shop","component":"EconomyManager","op":"Buy","arg":0}
{"cmd":"frames","n":3}
{"cmd":"call","path":"LevelManager","component":"LevelManager","op":"GotoNextScene"}
{"cmd":"frames","n":75}'
{
  for _ in $(seq 1 40); do echo "$cycle"; done
} >"$work/burst"

confirmed=1
for trial in $(seq 1 "$trials"); do
  # Start on what is on disk and read it back.
  printf '%s\n' '{"cmd":"frames","n":3}' '{"cmd":"get","path":"GameManager","component":"GameManager","field":"playCounter"}' \
    '{"cmd":"log"}' '{"cmd":"quit"}' >"$work/commands"
  run
  counter="$(playCounter)"
  if grep -q '"level":"error"' "$work/answers"; then
    echo "trial $trial: the start after a kill logged an error:" >&2
    grep -o '"level":"error","n":[0-9]*,"text":"[^"]*"' "$work/answers" >&2 || cat "$work/answers" >&2
    exit 1
  fi
  if [[ -z "$counter" || "$counter" -lt "$confirmed" || "$counter" -gt $((confirmed + 1)) ]]; then
    echo "trial $trial: level number ${counter:-none} on disk; $confirmed was confirmed" >&2
    exit 1
  fi
  confirmed="$counter"

  # A burst of saves, killed part way.
  cp "$work/burst" "$work/commands"
  "$exe" --headless --driver --data-dir "$data" <"$work/commands" >"$work/answers" 2>/dev/null &
  game=$!
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  # Each win whose frames were answered raised the level number and saved it.
  wins="$(grep -c '"frame"' "$work/answers" || true)"
  confirmed=$((confirmed + wins / 2))
done
echo "crash trials: $trials kills, every start read the last confirmed state (level $confirmed)"
