# Shared by the program tests of the authoring tools (sourced): expect and same keep the count of
# failures; the script ends with `exit $((failures > 0))`.
failures=0

# expect WHAT CODE COMMAND...: runs it, compares its exit code; stdout to out.txt, stderr to err.txt.
expect() {
  local what=$1 code=$2 status=0
  shift 2
  "$@" >out.txt 2>err.txt || status=$?
  if ((status != code)); then
    echo "FAIL $what: exit $status, expected $code; stderr: $(cat err.txt)"
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

same() {
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: got '$2', expected '$3'"; failures=$((failures + 1)); fi
}

# require_tools TOOL...: ends the test as skipped (77) when one of the tools is not installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
  done
}
