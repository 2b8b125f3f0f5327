# zevc's source reader, writer and decompiler, with the compile pass its check runs.
zev_fuzz_target(script_source_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/script_source_fuzz.cpp
  LIBS zevc_source)
zev_fuzz_smoke(script_source script_source_fuzz script_source 20000 4096)
