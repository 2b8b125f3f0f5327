# The script reader and the compile pass.
zev_fuzz_target(script_reader_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/script_reader_fuzz.cpp
  LIBS zev_engine zev_script)
zev_fuzz_smoke(script_reader script_reader_fuzz script 20000 8192)
