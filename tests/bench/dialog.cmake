# Loading and preparing a large wizard page against reading the dialog file's bytes.
add_executable(dialog_bench dialog_bench.cpp)
target_link_libraries(dialog_bench PRIVATE zev_wizard zev_sim benchmark::benchmark
  benchmark::benchmark_main)
target_include_directories(dialog_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/native)
zev_warnings(dialog_bench)
