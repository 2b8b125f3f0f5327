# The demo TX880 package through its wizard under Wine as Windows XP, from the keyboard, every
# page photographed: installed and then removed through the pages the uninstall shortcut
# brings, each checked against the package's table. Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
# The wizard driver's fail ends the test (with a screenshot) at the first thing that is wrong.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"
log=$WINEPREFIX/drive_c/setup.log
zev_wine_set_version setup.exe winxp
source "$ZEV_SOURCE_DIR/tests/wine/scripts/tx880_table.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/tx880_wizard_steps.sh"
rm -f "$ZEV_ARTIFACTS_DIR"/*.png

install_through_wizard "$ZEV_BUILD_DIR/package/TX880-demo"
remove_through_wizard
echo "pages: ${pages[*]}"
