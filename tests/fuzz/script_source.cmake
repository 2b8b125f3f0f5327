# zevc's source reader, writer and decompiler (with the compile pass its check runs), built into
# the target itself so that they carry the coverage. zev_fuzz_script_sources: script.cmake.
zev_fuzz_target(script_source_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/script_source_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/decompile.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/parameter_names.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/source_check.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/source_reader.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/source_values.cpp
  ${PROJECT_SOURCE_DIR}/tools/zevc/source_writer.cpp
  ${PROJECT_SOURCE_DIR}/setup/engine/expression.cpp
  ${zev_fuzz_script_sources} ${zev_fuzz_engine_text_sources})
zev_fuzz_smoke(script_source script_source_fuzz script_source 20000 4096)
