# Benchmark: a silent installation by the setup program (start-up, script, package edits and the
# transaction through Apply Changes) against msiexec /qn installing the same package with the
# same properties, in the same prefix, rounds taken in turn. Reports the medians and their
# ratio; the verdict is never the timing (the machine is shared). Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

rounds=${ZEV_BENCH_ROUNDS:-3}
product='{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}'
work=$ZEV_ARTIFACTS_DIR/work
log=$WINEPREFIX/drive_c/setup.log
rm -rf "$work"
mkdir -p "$work/files/data" "$work/support"
sources=licence.txt
printf 'licence text\r\n' >"$work/files/licence.txt"
for i in $(seq -w 1 400); do
  head -c 4096 /dev/urandom >"$work/files/data/file$i.bin"
  sources+="|data/file$i.bin"
done
: >"$work/support/empty.txt"
{
  package_source
  printf '\nInstall Files\n  header: 0000000A\n  1: %s\n  target-folder: $TARGETDIR$\n' "$sources"
  command_source 'Apply Changes' '' RESULT TRUE FALSE
} >"$work/setup.zevs"
"$ZEV_ZEVPACK" "$work/setup.zevs" --support "$work/support" --files "$work/files" \
  --stub "$ZEV_BIN_ZEVSTUB" --lib "$ZEV_BUILD_DIR/zevlib/zev.lib" -o "$work/package"

program_files=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir /reg:32)
target="$program_files\\TX880 Wine Test\\"
msi=$(zev_wine_path "$work/package/setup.msi")

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Removes the product between rounds (not timed), whatever installed it.
clean() {
  zev_wine_run msiexec /x "$product" /qn >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TX880 Wine Test' /f >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX/drive_c/ProgramData/{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}"
}
installed() {
  local folder="$WINEPREFIX/drive_c/${target#C:\\}"
  folder=${folder//\\//}
  [[ -f $folder/licence.txt && $(ls "$folder" | wc -l) == 401 ]]
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

setup_times=() msiexec_times=()
for ((round = 1; round <= rounds; round++)); do
  clean
  start=$(now_ms)
  (cd "$work/package" && zev_wine_run setup.exe /s) || { echo "setup.exe failed in round $round"; exit 1; }
  setup_times+=($(($(now_ms) - start)))
  installed || { echo "setup.exe installed nothing in round $round"; exit 1; }
  clean
  start=$(now_ms)
  zev_wine_run msiexec /i "$msi" /qn ALLUSERS=1 A0000000A=TRUE "P0000000A_1=$target" ||
    { echo "msiexec failed in round $round"; exit 1; }
  msiexec_times+=($(($(now_ms) - start)))
  installed || { echo "msiexec installed nothing in round $round"; exit 1; }
done
clean
setup_median=$(printf '%s\n' "${setup_times[@]}" | median)
msiexec_median=$(printf '%s\n' "${msiexec_times[@]}" | median)
echo "silent installation of 401 files, $rounds rounds each"
echo "  setup.exe /s:   ${setup_times[*]} ms (median $setup_median)"
echo "  msiexec /qn:    ${msiexec_times[*]} ms (median $msiexec_median)"
awk -v a="$setup_median" -v b="$msiexec_median" 'BEGIN {printf "  ratio setup/msiexec: %.2f (aim: at most 1.20)\n", a / b}'
