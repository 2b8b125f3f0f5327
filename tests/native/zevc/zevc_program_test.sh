#!/usr/bin/env bash
# zevc as a program: compile, decompile and check through files and standard streams, the
# "file:line: message" reports and the exit codes (0 done, 1 check failed, 2 bad input).
#   zevc_program_test.sh ZEVC WORK_FOLDER
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevc=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

cat >good.zevs <<'SOURCE'
[package]
title: Program Test

Label
  label: Start

GoTo Label
  label: start
SOURCE
expect "compile" 0 "$zevc" compile good.zevs -o good.script
same "compiled names" "$(head -c 19 good.script | tr -d '\r')" $'Label\nGoTo Label'
expect "decompile" 0 "$zevc" decompile good.script -o back.zevs
expect "compile the decompiled source" 0 "$zevc" compile back.zevs -o back.script
expect "same bytes" 0 cmp good.script back.script
expect "standard streams" 0 bash -c "'$zevc' compile - -o - <good.zevs >piped.script"
expect "same bytes through pipes" 0 cmp good.script piped.script
expect "check passes" 0 "$zevc" check good.zevs

sed 's/label: start/label: Finish/' good.zevs >bad.zevs
expect "check fails" 1 "$zevc" check bad.zevs
same "check message" "$(cat err.txt)" "bad.zevs:7: LABEL undefined: Finish"

printf 'Label\n  label: A\n  label: B\n' >broken.zevs
expect "bad source" 2 "$zevc" compile broken.zevs -o broken.script
same "source message" "$(cat err.txt)" "broken.zevs:3: parameter 1 is given twice (also on line 2)"
same "nothing written for bad source" "$(ls broken.script* 2>/dev/null)" ""
expect "bad source in check" 2 "$zevc" check broken.zevs

expect "missing file" 2 "$zevc" compile missing.zevs -o out.script
same "missing file message" "$(cat err.txt)" "missing.zevs: cannot be read"
expect "no output named" 2 "$zevc" compile good.zevs
expect "unknown command" 2 "$zevc" build good.zevs -o x
expect "help" 0 "$zevc" --help

((failures == 0)) && echo "all zevc program checks passed"
exit $((failures > 0))
