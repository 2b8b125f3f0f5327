# Sample layouts with a script appended to the real stub, and runs of them. The caller sets
# work (a folder for the layouts, holding the sample layout in "$work/sample") and log (the
# Linux path of C:\setup.log), usually with start_sample_work. Scripts are zevc source (docs/script-source.md), compiled by the
# host-built zevc in ZEV_ZEVC.

# start_sample_work: a fresh work folder with the sample layout in it; sets work and log.
start_sample_work() {
  work=$ZEV_ARTIFACTS_DIR/work
  rm -rf "$work"
  mkdir -p "$work"
  bash "$ZEV_SOURCE_DIR/tools/make-sample-setup.sh" "$ZEV_BUILD_DIR" "$work/sample"
  log=$WINEPREFIX/drive_c/setup.log
}

# The package paragraph of every test script. SCRIPT_REVISION, when set, replaces the revision
# code (a newer package over an installed one).
package_source() {
  local revision='{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}'
  [[ -n ${SCRIPT_REVISION:-} ]] && revision=$SCRIPT_REVISION
  printf '%s\n' '[package]' 'product-code: {7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}' \
    'title: TX880 Wine Test' "revision-code: $revision" 'company: Corvane' 'version: 1.0' \
    'media-mode: 1' 'language-dialog: FALSE' 'default-language: English' \
    'component: VORN-PREDEF-COMPONENT' '  size: 0'
}

# command_source NAME PARAMETER...: one command paragraph, its parameters by position.
command_source() {
  printf '\n%s\n' "$1"
  shift
  local position=1 parameter
  for parameter; do
    printf '  %d: %s\n' "$position" "$parameter"
    position=$((position + 1))
  done
}

# layout NAME: the sample layout with the commands from standard input (source paragraphs)
# compiled and appended to the stub; answers the folder.
layout() {
  rm -rf "$work/$1"
  cp -a "$work/sample" "$work/$1"
  { package_source; echo; cat; } >"$work/$1/setup.zevs"
  "$ZEV_ZEVC" compile "$work/$1/setup.zevs" -o "$work/$1/script.txt"
  cat "$ZEV_BIN_ZEVSTUB" "$work/$1/script.txt" >"$work/$1/setup.exe"
  echo "$work/$1"
}

# run_setup FOLDER ARGS...: the full exit code (wine's own status keeps only its low 8 bits, so
# the code is read through cmd's ERRORLEVEL). The setup log is also kept beside the layout.
run_setup() {
  local folder=$1
  shift
  rm -f "$log"
  printf '@echo off\r\nsetup.exe %%*\r\necho exit=%%ERRORLEVEL%%\r\n' >"$folder/run.bat"
  (cd "$folder" && zev_wine_run cmd /c run.bat '/l=C:\setup.log' "$@") | tr -d '\r' | sed -n 's/^exit=//p'
  cp "$log" "$folder/setup.log" 2>/dev/null || true
}

# reg_text KEY NAME [/reg:32|/reg:64]: a string value of the prefix's registry, empty when missing.
reg_text() { wine reg query "$1" /v "$2" "${@:3}" | tr -d '\r' | sed -n 's/^ *[^ ].*REG_SZ *//p'; }

# outcome_exit_source: the commands that end the script with 10 + the outcome of "Apply Changes"
# in RESULT (COMPLETE 1, REBOOT 2, CANCEL 3, ERROR 4; 19 for anything else).
outcome_exit_source() {
  command_source 'Set Variable' CODE 19
  local outcome n=1
  for outcome in COMPLETE REBOOT CANCEL ERROR; do
    command_source If RESULT 0 "$outcome" FALSE
    command_source 'Set Variable' CODE "1$n"
    command_source End
    n=$((n + 1))
  done
  command_source 'Terminate with Exit Code' '$CODE$'
}

# Checks a script makes of itself, reported through its exit code: the array checks holds
# "VARIABLE EXPECTED TEXT" items, and the script sets CODE to 4096 first (so that its code cannot
# be mistaken for the compile pass's 314). check_code_source prints the commands that add one bit
# per wrong answer and end with CODE; checks_failed CODE prints the wrong ones.
check_code_source() {
  local check bit=1
  for check in "${checks[@]}"; do
    command_source If "${check%% *}" 0 "${check#* }" TRUE
    command_source Mathematics '$CODE$' "$bit" 0 CODE
    command_source End
    bit=$((bit * 2))
  done
  command_source 'Terminate with Exit Code' '$CODE$'
}
# code_checks_held CODE [WHAT]: reports the script's own checks from its exit code, recording a
# failure (fail) for a wrong one.
code_checks_held() {
  local code=$1 what=${2:+$2: }
  if [[ $code == 4096 ]]; then
    echo "ok   ${what}every answer as expected"
    return 0
  fi
  fail "${what}exit code '$code'"
  checks_failed "$code"
  return 1
}
checks_failed() {
  local code=$1 check bit=1
  [[ $code =~ ^[0-9]+$ ]] && ((code >= 4096)) || { echo "     the run did not end at its checks"; return; }
  for check in "${checks[@]}"; do
    (((code - 4096) & bit)) && echo "     wrong: ${check%% *}, expected '${check#* }'"
    bit=$((bit * 2))
  done
}

# Checks that go on after a failure: fail WHAT records it, check WHAT EXPECTED ACTUAL compares;
# the script ends with a test of failures.
failures=()
fail() {
  echo "FAIL $1"
  failures+=("$1")
}
check() {
  if [[ $3 == "$2" ]]; then echo "ok   $1: $3"; else fail "$1: got '$3', expected '$2'"; fi
}

# linux_path WINDOWS_PATH: the same file in the prefix's drive C.
linux_path() {
  local path=${1#C:\\}
  echo "$WINEPREFIX/drive_c/${path//\\//}"
}
