# Windows Installer's messages: the box decisions, the action texts and the progress fields.
zev_fuzz_target(installer_messages_fuzz installer_messages_fuzz.cpp LIBS zev_install)
zev_fuzz_smoke(installer_messages installer_messages_fuzz installer_messages 20000 1024)
