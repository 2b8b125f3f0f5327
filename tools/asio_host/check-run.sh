#!/bin/bash
# Runs a test host (asio_host_sim, or asio_host over the Sim DLL) under Wine against the
# simulated TX880 and passes when the host's verdict is good and its report shows that the audio
# was checked and arrived intact both ways. The host's exit code judges faults only; late and
# missed periods depend on the machine's load and are printed, never judged.
#   check-run.sh BUILD_DIR NAME -- PROGRAM [ARGS...]
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
build_dir=$1 name=$2
shift 2
[[ ${1:-} == -- ]] && shift

# The program writes Windows line ends.
report=$(bash "$here/../../tests/wine/run-program.sh" "$build_dir" "$name" -- "$@" | tr -d '\r'
         exit "${PIPESTATUS[0]}")
status=$?
printf '%s\n' "$report"
if ((status != 0)); then
  echo "check-run: $(basename "$1") exited with $status" >&2
  exit 1
fi
# A simulated device is always checked: "not checked" here means the host did not recognise it.
for line in '^switches: [1-9]' '^output reached the device intact: yes' \
            '^input reached the host intact: yes' '^result: ok$'; do
  if ! grep -q -- "$line" <<<"$report"; then
    echo "check-run: no report line matching '$line'" >&2
    exit 1
  fi
done
