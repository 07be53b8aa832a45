#!/usr/bin/env bash
# Runs mechmorph headless on one or more scripts that share a fresh data folder, with steps between the
# runs that seed, edit or compare files. The folder is removed afterwards (kept with MM_E2E_KEEP=1).
#
#   run.sh --bin MECHMORPH STEP...
#
# Steps, done in order:
#   --args "A B"            extra arguments for every later run (for example "--seed 7")
#   --run SCRIPT            run the script; it must exit 0
#   --run-status N SCRIPT   run the script; it must exit with status N
#   --stderr-has TEXT       the last run's standard error contains TEXT
#   --save-python CODE      edit SavedGame.json: CODE changes the parsed object d, which is written back
#   --write NAME TEXT       replace a file of the data folder with TEXT
#   --empty NAME            replace a file of the data folder with an empty one
#   --keep-log NAME         keep a copy of the last run's mechmorph.log as NAME
#   --same-files A B        two kept files must be byte-identical
#   --fresh                 empty the data folder (its path stays the same)
set -euo pipefail

fail() { echo "run.sh: $*" >&2; exit 1; }

[ "${1:-}" = "--bin" ] && [ -n "${2:-}" ] || fail "usage: run.sh --bin MECHMORPH STEP..."
bin="$2"
shift 2
[ -x "$bin" ] || fail "$bin is not an executable"

work="$(mktemp -d "${TMPDIR:-/tmp}/mm-e2e-XXXXXX")"
if [ "${MM_E2E_KEEP:-0}" = "1" ]; then
  echo "run.sh: keeping $work" >&2
else
  trap 'rm -rf "$work"' EXIT
fi
data="$work/data"
mkdir -p "$data" "$work/kept"
extra=()
last_stderr="$work/stderr.txt"
: >"$last_stderr"

run() {  # run EXPECTED_STATUS SCRIPT
  local want="$1" script="$2" status=0
  echo "run.sh: mechmorph --headless --script $script --data-dir $data ${extra[*]:-}" >&2
  "$bin" --headless --script "$script" --data-dir "$data" "${extra[@]}" 2>"$last_stderr" || status=$?
  cat "$last_stderr" >&2
  [ "$status" -eq "$want" ] || fail "$script exited with status $status, expected $want"
}

while [ $# -gt 0 ]; do
  step="$1"
  shift
  case "$step" in
    --args) [ $# -ge 1 ] || fail "--args needs a value"; read -r -a extra <<<"$1"; shift ;;
    --run) [ $# -ge 1 ] || fail "--run needs a script"; run 0 "$1"; shift ;;
    --run-status) [ $# -ge 2 ] || fail "--run-status needs a status and a script"; run "$1" "$2"; shift 2 ;;
    --stderr-has)
      [ $# -ge 1 ] || fail "--stderr-has needs a text"
      grep -qF -- "$1" "$last_stderr" || fail "standard error of the last run lacks: $1"
      shift ;;
    --save-python)
      [ $# -ge 1 ] || fail "--save-python needs code"
      [ -f "$data/SavedGame.json" ] || fail "there is no SavedGame.json to edit"
      python3 - "$data/SavedGame.json" "$1" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    d = json.load(f)
exec(code, {"d": d})
with open(path, "w", encoding="utf-8") as f:
    json.dump(d, f, indent=4)
    f.write("\n")
PY
      shift ;;
    --write) [ $# -ge 2 ] || fail "--write needs a name and a text"; printf '%s' "$2" >"$data/$1"; shift 2 ;;
    --empty) [ $# -ge 1 ] || fail "--empty needs a name"; : >"$data/$1"; shift ;;
    --keep-log)
      [ $# -ge 1 ] || fail "--keep-log needs a name"
      [ -f "$data/mechmorph.log" ] || fail "the run left no mechmorph.log"
      cp "$data/mechmorph.log" "$work/kept/$1"
      shift ;;
    --same-files)
      [ $# -ge 2 ] || fail "--same-files needs two names"
      cmp "$work/kept/$1" "$work/kept/$2" >&2 || { diff "$work/kept/$1" "$work/kept/$2" | head -20 >&2; fail "$1 and $2 differ"; }
      shift 2 ;;
    --fresh) rm -rf "$data"; mkdir -p "$data" ;;
    *) fail "unknown step $step" ;;
  esac
done
echo "run.sh: all steps passed" >&2
