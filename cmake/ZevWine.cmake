# Windows test programs and scripts run under Wine (tests/wine/harness.sh). Every such test
# carries the label "wine", those given an Xvfb display "display" as well, plus the labels the
# caller adds (LABELS driver for the ASIO driver's tests).
zev_use_source_googletest()

# _zev_wine_run_settings(display timeout labels...): sets display (the harness switch), timeout
# (300 s unless given) and labels ("wine", "display" when it has one, then the others) in the
# caller.
function(_zev_wine_run_settings display timeout)
  set(labels wine)
  set(switch)
  if(display)
    set(switch --display)
    list(APPEND labels display)
  endif()
  list(APPEND labels ${ARGN})
  if(NOT timeout)
    set(timeout 300)
  endif()
  set(display "${switch}" PARENT_SCOPE)
  set(timeout "${timeout}" PARENT_SCOPE)
  set(labels "${labels}" PARENT_SCOPE)
endfunction()

# zev_wine_gtest(name sources... [DISPLAY] [OWN_MAIN] [TIMEOUT seconds] [LIBS libs...]
#                [LABELS labels...])
#   DISPLAY   the program gets its own Xvfb (anything that creates windows needs one)
#   OWN_MAIN  the sources bring main(); otherwise gtest_main is linked
# Per-case results land in build/<preset>/artifacts/<name>/results.xml.
function(zev_wine_gtest name)
  cmake_parse_arguments(arg "DISPLAY;OWN_MAIN" "TIMEOUT" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  if(arg_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${arg_LIBS} gmock gtest)
  else()
    target_link_libraries(${name} PRIVATE ${arg_LIBS} gmock gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  zev_warnings(${name})

  _zev_wine_run_settings("${arg_DISPLAY}" "${arg_TIMEOUT}" ${arg_LABELS})
  # Wine maps / to drive Z: in every new prefix.
  string(REPLACE "/" "\\" xml "Z:${CMAKE_BINARY_DIR}/artifacts/${name}/results.xml")
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/run-program.sh ${CMAKE_BINARY_DIR} ${name}
            ${display} -- $<TARGET_FILE:${name}> --gtest_output=xml:${xml})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
endfunction()

# zev_wine_script_test(name script [DISPLAY] [TIMEOUT seconds] [BINARIES targets...]
#                      [LABELS labels...])
# Runs the bash script (relative to the calling folder) with the harness functions loaded, in
# its own copy of the pristine prefix, with errexit on. Its environment has ZEV_BUILD_DIR,
# ZEV_ARTIFACTS_DIR (screenshots go there), WINEPREFIX, DISPLAY with DISPLAY, and
# ZEV_BIN_<TARGET> (upper case, e.g. ZEV_BIN_ZEVSTUB) with the Linux path of each listed
# Windows binary; ZEV_ZEVC and ZEV_ZEVPACK with the host-built zevc and zevpack.
function(zev_wine_script_test name script)
  cmake_parse_arguments(arg "DISPLAY" "TIMEOUT" "BINARIES;LABELS" ${ARGN})
  set(environment "ZEV_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "ZEV_ZEVC=${ZEV_HOST_ZEVC}"
    "ZEV_ZEVPACK=${ZEV_HOST_ZEVPACK}")
  foreach(target IN LISTS arg_BINARIES)
    string(MAKE_C_IDENTIFIER "${target}" variable)
    string(TOUPPER "${variable}" variable)
    list(APPEND environment "ZEV_BIN_${variable}=$<TARGET_FILE:${target}>")
  endforeach()

  _zev_wine_run_settings("${arg_DISPLAY}" "${arg_TIMEOUT}" ${arg_LABELS})
  cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/run-script.sh ${CMAKE_BINARY_DIR} ${name}
            ${display} -- ${script})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
    ENVIRONMENT "${environment}")
endfunction()
