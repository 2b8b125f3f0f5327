# The plug-ins' parameter texts and the device maker's libraries' inputs: "Call DLL Function"
# (with the variables it expands from), "(Un)Install MSI Setup", SetupAPI's hardware-id lists
# and InstallDev's arguments.
zev_fuzz_target(plugin_dll_call_fuzz plugin_dll_call_fuzz.cpp LIBS zev_plugins_core)
zev_fuzz_smoke(plugin_dll_call plugin_dll_call_fuzz plugin_dll_call 20000 1024)
zev_fuzz_target(plugin_msi_setup_fuzz plugin_msi_setup_fuzz.cpp LIBS zev_plugins_core)
zev_fuzz_smoke(plugin_msi_setup plugin_msi_setup_fuzz plugin_msi_setup 20000 1024)
zev_fuzz_target(hardware_ids_fuzz hardware_ids_fuzz.cpp LIBS zev_plugins_core)
zev_fuzz_smoke(hardware_ids hardware_ids_fuzz hardware_ids 20000 512)
zev_fuzz_target(install_dev_fuzz install_dev_fuzz.cpp LIBS zev_plugins_core)
zev_fuzz_smoke(install_dev install_dev_fuzz install_dev 20000 512)
