# The engine state file an installed product keeps (text form, rewrite, component table).
zev_fuzz_target(state_file_fuzz state_file_fuzz.cpp LIBS zev_engine)
zev_fuzz_smoke(state_file state_file_fuzz state_file 20000 4096)
