# The feature tree's popup menu in the real zevstub.exe, driven from the keyboard: Down moves
# to the driver's node, the context-menu key opens the menu, E picks "&Entire feature will be
# installed on local hard drive", Return presses Next. The driver, its panel and its parent are
# then selected; the locked legacy part and the documentation are not. The script turns the
# selections into its exit code; screenshots of the menu and of the tree's images are kept.
# Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
wizard_titles "TX880 Wine Test"

pages=$work/pages
mkdir -p "$pages"
cp "$ZEV_SOURCE_DIR/tests/wine/scripts/features.dfm" "$pages/features.dfm"
: >"$pages/features.dfm.zevf"

# 100, plus 1, 2, 4, 8 and 16 for each of the five components that ends up selected.
components=(Audio 'Audio\Driver' 'Audio\Driver\Panel' 'Audio\Driver\Legacy' Docs)
folder=$(
  {
    for component in "${components[@]}"; do
      command_source 'Define Component' "$component" FALSE "The $component part"
    done
    command_source 'Set Component Choice' 'Audio\Driver\Legacy' FALSE
    command_source 'Display Dialog' features RESULT TRUE "" TRUE FALSE
    command_source 'Set Variable' CODE 100 FALSE
    bit=1
    for component in "${components[@]}"; do
      command_source 'Get Component State' "$component" STATE
      command_source If STATE 0 TRUE FALSE
      command_source Mathematics '$CODE$' "$bit" 0 CODE
      command_source End
      bit=$((bit * 2))
    done
    command_source 'Terminate with Exit Code' '$CODE$'
  } | layout features
)
"$ZEV_ZEVC" check "$folder/setup.zevs"
(cd "$pages" && zip -q -X "$folder/setup.res" features.dfm features.dfm.zevf)

cd "$folder"
zev_wine_start setup.exe '/l=C:\setup.log'
cd - >/dev/null
wait_page "" >/dev/null
shot tree-before
key Down Menu
sleep 1
shot menu-open
key e
shot tree-after
key Return
status=0
wait "$ZEV_WINE_PID" || status=$?
checks=()
check "selections (100 + Audio 1 + Driver 2 + Panel 4)" 107 "$status"
((${#failures[@]} == 0))
