#!/usr/bin/env bash
# no_simulation.sh NM BINARY... [--simulated BINARY...]: fails when a shipped binary defines or
# refers to anything of the simulated device: its namespace, its sources or its kernel-table
# entries in the symbols, and, because shipped DLLs are stripped, the texts only the simulated
# device carries and the Sim DLL's private export (TX880SimulatedDevice). Binaries after
# --simulated must be found carrying it, which shows that the check sees through stripping.
set -euo pipefail
nm=$1
shift
# Texts of the simulated device (KsAsioDriver/sim) and the export of the Sim DLL
# (KsAsioDriver/com/sim_device_export.h); a stripped binary still carries them.
sim_texts='simulated kernel-streaming system|the simulated device cannot|TX880SimulatedDevice'

# What a binary carries of the simulation, one finding per line.
findings() {
  "$nm" -C -A "$1" 2>/dev/null |
    grep -E 'tx880::sim|Sim[A-Z][A-Za-z]*(System|Filter|Pin)|sim_(ks|kernel|streams|pins|properties|setupapi)' || true
  strings -a "$1" | grep -E "$sim_texts" || true
}

status=0
expect=none
for binary in "$@"; do
  if [[ $binary == --simulated ]]; then expect=some; continue; fi
  [[ -f $binary ]] || { echo "FAIL missing $binary"; exit 1; }
  found=$(findings "$binary")
  if [[ $expect == none && -n $found ]]; then
    echo "FAIL $binary carries the simulated device:"
    head -20 <<<"$found"
    status=1
  elif [[ $expect == some && -z $found ]]; then
    echo "FAIL $binary carries the simulated device, yet the check finds nothing of it"
    status=1
  else
    echo "ok   $(basename "$binary"): $([[ $expect == none ]] && echo no simulated device || echo simulated device found)"
  fi
done
exit $status
