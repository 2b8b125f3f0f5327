# Test-side libraries shared by the native tests, the fuzzers' seed programs and the benchmarks,
# so that none of those needs another's build. Excluded from "all": built as far as used.
find_package(ZLIB REQUIRED)

# The test-side ZIP writer (tests/native/zevlib/zip_writer.cpp).
add_library(zevtest_zip_writer STATIC EXCLUDE_FROM_ALL
  ${PROJECT_SOURCE_DIR}/tests/native/zevlib/zip_writer.cpp)
target_include_directories(zevtest_zip_writer PUBLIC ${PROJECT_SOURCE_DIR}/tests/native/zevlib)
target_link_libraries(zevtest_zip_writer PUBLIC ZLIB::ZLIB zev_gcrypt)
zev_warnings(zevtest_zip_writer)
