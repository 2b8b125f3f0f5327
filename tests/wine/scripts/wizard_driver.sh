# Driving the setup program's wizard from the keyboard on the test display, as a user would.
# Sourced after harness.sh. wizard_titles TITLE sets the captions the pages and the cancel
# question carry for a product title.

wizard_titles() {
  page_title="$1 Setup - Kestrix Wizard"
  box_title="$1 - Kestrix Wizard"
}

# To standard error: a failure inside $(wait_page ...) must still be seen.
fail() {
  echo "FAIL: $*" >&2
  zev_wine_screenshot "failed" >/dev/null || true
  exit 1
}

# The ids of the visible windows carrying exactly that title, one per line.
visible_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | sort || true
}

# Waits until one page is on screen and it is not the window OLD (empty: any); prints its id.
# The pages all carry one caption: a new id is a new page.
wait_page() {
  local old=$1 tries ids
  for ((tries = 0; tries < 300; tries++)); do
    ids=$(visible_windows "$page_title")
    if [[ $(wc -l <<<"$ids") == 1 && -n $ids && $ids != "$old" ]]; then
      echo "$ids"
      return 0
    fi
    sleep 0.1
  done
  fail "no new page after window ${old:-none} (visible: $(visible_windows "$page_title" | tr '\n' ' '))"
}

wait_box() {
  local tries
  for ((tries = 0; tries < 300; tries++)); do
    [[ -n $(visible_windows "$box_title") ]] && return 0
    sleep 0.1
  done
  fail "no cancel question"
}

# shot NAME: a screenshot once the page has painted.
shot() {
  sleep 0.5
  echo "screenshot: $(zev_wine_screenshot "$1")"
}

key() { xdotool key --clearmodifiers "$@"; }

# The time from a key press to the next page on screen, reported only: the machine is shared.
timed_next() {
  local old=$1 start new
  start=$(date +%s%N)
  key Return
  new=$(wait_page "$old")
  echo "page change after Return: $((($(date +%s%N) - start) / 1000000)) ms" >&2
  echo "$new"
}
