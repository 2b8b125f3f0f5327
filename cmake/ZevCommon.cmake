# Settings shared by every target of the project.

# zev_warnings(target): warnings as errors on our own code.
function(zev_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  # GCC 12 reports overlapping memcpy inside std::string operator+ at -O2 and above
  # (a known false positive of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(ZEV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZEV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZEV_FUZZ needs clang (use the \"fuzz\" preset)")
  endif()
  # Every object carries libFuzzer's coverage and the sanitizers; only the fuzz targets link the
  # fuzzer's own main (-fsanitize=fuzzer).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Reproducible archives: no timestamps, owners or modes in the members (ar D, ranlib -D).
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

if(WIN32)
  # Reproducible binaries: two builds of one commit give the same bytes wherever the tree and
  # the build folder lie. -ffile-prefix-map covers __FILE__ (-fmacro-prefix-map) and debug
  # info (-fdebug-prefix-map); the linker writes no time into the PE header, the export
  # directory or the resource directory (--no-insert-timestamp). The PE checksum the linker
  # sets is computed from the bytes alone.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  add_link_options(-Wl,--no-insert-timestamp)
  # Windows binaries carry their runtime: nothing but system DLLs and zev.lib beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Stripped: the setup program and zev.lib carry payloads after their last section, and a
  # symbol table there would read as an appended script or language file.
  add_link_options(-s)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

# A GoogleTest built from the Debian sources, for cross builds where no packaged one exists.
macro(zev_use_source_googletest)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
endmacro()
