# The TX880 package's wizard driven from the keyboard under Wine as a user goes through it, each
# page photographed: the installation (welcome, licence accepted, folders, the device page, the
# ready page, progress, finish) and the removal the uninstall shortcut starts (maintenance, the
# ready page, progress, finish), each checked against the package's table. Sourced after
# harness.sh, setup_runs.sh, wizard_driver.sh (whose fail ends the run) and tx880_table.sh, with
# zev_wine_begin done and setup.exe set to Windows XP; the page names gathered in `pages`.
wizard_titles "Corvane TX880 Drivers"
pages=()

# page NAME KEYS...: waits for the next page, keeps a screenshot, then presses the keys.
page=""
page() {
  local name=$1
  shift
  page=$(wait_page "$page")
  shot "$name"
  pages+=("$name")
  key "$@"
}

# progress_and_finish PROGRESS FINISH: the progress page, caught as soon as it shows, then the
# finish page. A short run may be over before the progress page could be caught: the page that
# stays is then the finish page.
progress_and_finish() {
  local shown
  shown=$(wait_page "$page")
  zev_wine_screenshot "$1" >/dev/null
  sleep 1.5
  if [[ $(visible_windows "$page_title") == "$shown" ]]; then
    rm -f "$ZEV_ARTIFACTS_DIR/$1.png"
    echo "the progress page came and went before it could be caught"
    page=$shown
    shot "$2"
    pages+=("$2")
    key Return
    return
  fi
  echo "screenshot: $ZEV_ARTIFACTS_DIR/$1.png"
  pages+=("$1")
  page=$shown
  page "$2" Return
}

# install_through_wizard PACKAGE_FOLDER: the installation, Windows XP's pages.
install_through_wizard() {
  local status=0 here=$PWD
  page=""
  # The setup is started from its own folder, as a user starts it (and wait needs it to be
  # this shell's child).
  cd "$1" || fail "no package at $1"
  zev_wine_start setup.exe '/l=C:\setup.log'
  cd "$here" || exit 1
  page 1-welcome Return
  page 2-licence alt+a Return
  page 3-startmenu Return
  page 4-device Return
  page 5-ready Return
  progress_and_finish 6-progress 7-finish
  wait "$ZEV_WINE_PID" || status=$?
  echo "setup exit code: $status"
  ((status == 0)) || fail "the setup ended with $status"
  installed "installed" xp
}

# remove_through_wizard: the removal as the uninstall shortcut starts it.
remove_through_wizard() {
  local status=0
  page=""
  zev_wine_start "$(linux_path "$cache\\setup.exe")" REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE '/l=C:\setup.log'
  page 8-maintenance Return
  page 9-ready-to-remove Return
  progress_and_finish 10-progress 11-finish
  wait "$ZEV_WINE_PID" || status=$?
  echo "removal exit code: $status"
  ((status == 0)) || fail "the removal ended with $status"
  installed "removed" none
}
