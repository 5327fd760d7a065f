# One test program per test file; its CTest label comes from its name.
find_package(GTest REQUIRED)

add_library(salt_test_support INTERFACE)
target_link_libraries(salt_test_support INTERFACE salt GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(salt_test_support INTERFACE
  SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  SALT_BINARY_DIR="${CMAKE_BINARY_DIR}"
  SALT_GAME_DIR="${SALT_GAME_DIR}"
  SALT_GAME_EXE="$<TARGET_FILE:salt-of-embers>")
target_include_directories(salt_test_support INTERFACE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})

file(GLOB_RECURSE SALT_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
file(GLOB_RECURSE SALT_TEST_HELPERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
if(SALT_TEST_HELPERS)
  add_library(salt_test_helpers STATIC ${SALT_TEST_HELPERS})
  target_link_libraries(salt_test_helpers PUBLIC salt GTest::gtest GTest::gmock)
  target_include_directories(salt_test_helpers PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  # The gameplay harness finds the fixture world under the source tree.
  target_compile_definitions(salt_test_helpers PRIVATE SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(salt_test_support INTERFACE salt_test_helpers)
endif()

foreach(src ${SALT_TEST_SOURCES})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${src})
  string(REGEX REPLACE "\\.cpp$" "" name ${rel})
  string(REPLACE "/" "_" name ${name})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt_test_support)
  if(rel MATCHES "^e2e/")
    set(label e2e)
  elseif(name MATCHES "_gl_test$")
    set(label gl)
  elseif(name MATCHES "_audio_test$")
    set(label audio)
  else()
    set(label unit)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
  if(label STREQUAL "audio")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")
  endif()
  if(label STREQUAL "e2e" OR label STREQUAL "gl")
    add_dependencies(${name} salt-of-embers salt_game_data x_close_window)
  endif()
endforeach()

# Closes a window the way a window manager would, for the e2e tests.
find_package(X11 REQUIRED)
add_executable(x_close_window ${PROJECT_SOURCE_DIR}/tests/tools/x_close_window.cpp)
target_link_libraries(x_close_window PRIVATE X11::X11)
target_compile_definitions(salt_test_support INTERFACE
  SALT_CLOSE_WINDOW_EXE="$<TARGET_FILE:x_close_window>")
