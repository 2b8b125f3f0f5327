# A wizard page built by the real window system, drawn under Xvfb: both sheets of its page
# control are kept as screenshots, and the header, the default button and the sheets' controls
# must have been painted. Run by run-script.sh.

program=$ZEV_BIN_WIN32_PLATFORM_TESTS
work=$ZEV_ARTIFACTS_DIR/work
rm -rf "$work"
mkdir -p "$work"

zev_wine_start "$program" --show-wizard-page "$(zev_wine_path "$work")" >"$work/out.txt" 2>&1
wait_for() {
  local i
  for ((i = 0; i < 150; i++)); do
    grep -q "^$1" "$work/out.txt" && return 0
    grep -q '^error' "$work/out.txt" && break
    sleep 0.2
  done
  cat "$work/out.txt"
  return 1
}

wait_for 'ready components'
zev_wine_wait_window "TX880 Driver Setup" 10
sleep 1  # the loop paints what was mapped
components=$(zev_wine_screenshot wizard-components)
touch "$work/options"
wait_for 'ready options'
sleep 1
options=$(zev_wine_screenshot wizard-options)
touch "$work/stop"
wait "$ZEV_WINE_PID"

colours() { /usr/bin/convert "$1" -crop "$2" +repage -format %k info:; }
pixel() { /usr/bin/convert "$1" -format "%[pixel:p{$2}]" info:; }
# The form's client area starts at (150,100) plus its frame; regions are taken well inside the
# controls so that the frame's size does not matter.
header=$(pixel "$components" 500,140)
title=$(colours "$components" 300x14+170+125)
sheet=$(colours "$components" 200x180+170+200)
options_sheet=$(colours "$options" 200x180+170+200)
echo "header $header, title colours $title, sheet colours $sheet / $options_sheet"
[[ $header == "srgb(255,255,255)" || $header == "white" ]] || { echo "header not white"; exit 1; }
((title >= 2)) || { echo "title not painted"; exit 1; }
((sheet >= 4)) || { echo "components sheet not painted"; exit 1; }
[[ $(compare -metric AE "$components" "$options" null: 2>&1) != 0 ]] || { echo "the sheets look alike"; exit 1; }
((options_sheet >= 4)) || { echo "options sheet not painted"; exit 1; }
