# The compiled script's part table, lists and builder, and the compile pass; script_source.cmake
# (included after this file) builds them in too.
set(zev_fuzz_script_sources
  ${PROJECT_SOURCE_DIR}/setup/engine/compile_script.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/compiler_variables.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/parameter_lists.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/script_builder.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/script_lists.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/script_parts.cpp
  ${PROJECT_SOURCE_DIR}/setup/script/script_reader.cpp)

# The script reader and compile pass, built into the target itself so that they carry the
# coverage.
zev_fuzz_target(script_reader_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/script_reader_fuzz.cpp
  ${zev_fuzz_script_sources} ${zev_fuzz_engine_text_sources})
zev_fuzz_smoke(script_reader script_reader_fuzz script 20000 8192)
