# The form-file readers (text and binary forms), the dump and zevform's writers.
zev_fuzz_target(form_file_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/form_file_fuzz.cpp LIBS zevform_writers)
zev_fuzz_smoke(form_file form_file_fuzz form_file 20000 4096)
