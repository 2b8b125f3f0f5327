# zevpack's planner: script source to the setup database's plan, WiX source and edits.
zev_fuzz_target(zevpack_plan_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/zevpack_plan_fuzz.cpp
  LIBS zevpack_core)
zev_fuzz_smoke(zevpack_plan zevpack_plan_fuzz zevpack_plan 20000 4096)
