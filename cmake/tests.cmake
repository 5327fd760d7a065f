# One test program per test file; its CTest label comes from its name.
#
# Every test program links salt_test_common: the one GoogleTest main and the
# helpers of tests/support, compiled once. They all reuse its precompiled
# header (tests/support/test_pch.h: GoogleTest, gmock and heavy standard
# headers), so a test file compiles only its own code; for that, every test
# program must be compiled with the same flags as salt_test_common, which is
# why the definitions below are on it and not on single tests. The test files'
# own code is assertions and calls into the game library: in an optimised build
# it is compiled without optimisation (about half the time of -O2), while the
# library under test keeps the build's level. Its debug information is line
# tables only (-g1): enough for a sanitizer's or a debugger's backtrace, and a
# fifth less build time than full debug information.
#
# Each label has a target that builds its programs, salt_tests_<label> (unit,
# gl, audio, e2e): the sanitizer stage of scripts/test builds salt_tests_unit
# and nothing else.
find_package(GTest REQUIRED)

file(GLOB_RECURSE SALT_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
file(GLOB_RECURSE SALT_TEST_HELPERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)

# Closes a window the way a window manager would, for the e2e tests; built only
# for the programs that use it.
find_package(X11 REQUIRED)
add_executable(x_close_window EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/tools/x_close_window.cpp)
target_link_libraries(x_close_window PRIVATE X11::X11)

# The whole-program helpers send keys through the X test extension and read the
# game's window with Xlib.
if(NOT TARGET X11::Xtst)
  message(FATAL_ERROR "the X test extension's library is missing (libxtst-dev)")
endif()
add_library(salt_test_common STATIC ${SALT_TEST_HELPERS})
target_link_libraries(salt_test_common PUBLIC salt GTest::gtest GTest::gmock X11::X11 X11::Xtst)
target_include_directories(salt_test_common PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
target_compile_definitions(salt_test_common PUBLIC
  SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  SALT_BINARY_DIR="${CMAKE_BINARY_DIR}"
  SALT_GAME_DIR="${SALT_GAME_DIR}"
  SALT_GAME_EXE="$<TARGET_FILE:salt-of-embers>"
  SALT_CLOSE_WINDOW_EXE="$<TARGET_FILE:x_close_window>")
target_compile_options(salt_test_common PUBLIC $<$<CONFIG:RelWithDebInfo,Release>:-O0> -g1)
target_precompile_headers(salt_test_common PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/test_pch.h)

foreach(label unit gl audio e2e)
  add_custom_target(salt_tests_${label})
endforeach()

foreach(src ${SALT_TEST_SOURCES})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${src})
  string(REGEX REPLACE "\\.cpp$" "" name ${rel})
  string(REPLACE "/" "_" name ${name})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt_test_common)
  target_precompile_headers(${name} REUSE_FROM salt_test_common)
  if(rel MATCHES "^e2e/")
    set(label e2e)
  elseif(name MATCHES "_gl_test$")
    set(label gl)
  elseif(name MATCHES "_audio_test$")
    set(label audio)
  else()
    set(label unit)
  endif()
  add_dependencies(salt_tests_${label} ${name})
  if(label STREQUAL "e2e" OR label STREQUAL "gl")
    # Each on an X server of its own, so these can run side by side (ctest -j):
    # a game takes the keys sent to the focused window of its display.
    set(command ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:${name}>)
  else()
    set(command ${name})
  endif()
  # A whole-program test runs a game in real time for up to a minute: each of
  # its cases is a test of its own (program/Case), so the long ones run side by
  # side. The cases are read from the file's TEST/TEST_F macros (a new case
  # runs cmake again).
  set(cases "")
  if(label STREQUAL "e2e")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(READ ${src} text)
    set(space "[ \t\r\n]*")
    set(word "[A-Za-z0-9_]+")
    string(REGEX MATCHALL "\nTEST(_F)?\\(${space}${word}${space},${space}${word}${space}\\)" macros "${text}")
    foreach(macro ${macros})
      string(REGEX REPLACE "[ \t\r\n]" "" macro "${macro}")
      string(REGEX REPLACE "^TEST(_F)?\\((${word}),(${word})\\)$" "\\2.\\3" case "${macro}")
      list(APPEND cases ${case})
    endforeach()
  endif()
  list(LENGTH cases case_count)
  if(case_count GREATER 1)
    set(tests "")
    foreach(case ${cases})
      string(REGEX REPLACE "^.*\\." "" short ${case})
      add_test(NAME ${name}/${short} COMMAND ${command} --gtest_filter=${case}
               WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      list(APPEND tests ${name}/${short})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS ${label} TIMEOUT 600)
  if(label STREQUAL "e2e")
    # Started first when they run side by side with the short drawing tests
    # (ctest has no times of its own on a fresh checkout).
    set_tests_properties(${tests} PROPERTIES COST 100)
  endif()
  if(label STREQUAL "audio")
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
  endif()
  if(label STREQUAL "e2e" OR label STREQUAL "gl")
    add_dependencies(${name} salt-of-embers salt_game_data x_close_window)
  endif()
endforeach()
