# libFuzzer targets: one program per tests/fuzz/*_fuzz.cpp (configure with clang).
# A target's dictionary, when it has one, is tests/fuzz/<name>.dict.
file(GLOB SALT_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${SALT_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  if(NOT name STREQUAL "map_build_fuzz")
    target_link_libraries(${name} PRIVATE salt)
  endif()
  # Targets may use the data tools' encoders (tools/png_encode.h), tests/fuzz
  # helpers and the tests' support (tests/support/), which finds the sources.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_compile_definitions(${name} PRIVATE SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()

# The targets that play run the "Gameplay" frame through the tests' gameplay
# harness; the settings target runs the start frames as the headless game
# tests do. Each links only the support it uses, compiled once.
add_library(salt_fuzz_support OBJECT ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.cpp)
add_library(salt_fuzz_play OBJECT ${PROJECT_SOURCE_DIR}/tests/support/gameplay_harness.cpp)
add_library(salt_fuzz_headless OBJECT ${PROJECT_SOURCE_DIR}/tests/support/headless_game.cpp)
foreach(lib salt_fuzz_support salt_fuzz_play salt_fuzz_headless)
  target_link_libraries(${lib} PRIVATE salt)
  target_include_directories(${lib} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${lib} PRIVATE SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endforeach()

set(SALT_FUZZ_PLAY_TARGETS level_keys_fuzz save_slot_fuzz rules_data_fuzz world_text_fuzz)
foreach(name ${SALT_FUZZ_PLAY_TARGETS})
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE salt_fuzz_play salt_fuzz_support)
  endif()
endforeach()
if(TARGET settings_fuzz)
  target_link_libraries(settings_fuzz PRIVATE salt_fuzz_headless salt_fuzz_support)
  # The game's font, as the build copies it into the game folder (game_data.cmake).
  target_compile_definitions(settings_fuzz PRIVATE SALT_MONO_FONT="${SALT_MONO_FONT}")
endif()

# The level builder's target measures coverage only in the files its map steers
# (tests/fuzz/map_build_fuzz_coverage.txt, used through a copy named by its
# digest, as the ignore list is). It links a library of its own: the same
# sources under the same sanitizers, with coverage hooks only in those files,
# and compiles the harness it plays through in itself (the support objects
# above would link the other library as well).
if(TARGET map_build_fuzz)
  set(salt_allowlist ${PROJECT_SOURCE_DIR}/tests/fuzz/map_build_fuzz_coverage.txt)
  file(MD5 ${salt_allowlist} salt_allowlist_md5)
  set(salt_allowlist_copy ${CMAKE_BINARY_DIR}/map_build_fuzz_coverage_${salt_allowlist_md5}.txt)
  configure_file(${salt_allowlist} ${salt_allowlist_copy} COPYONLY)
  add_library(salt_map_build STATIC ${SALT_SOURCES})
  target_compile_options(salt_map_build PRIVATE
    -fsanitize-coverage-allowlist=${salt_allowlist_copy})
  target_include_directories(salt_map_build PUBLIC ${PROJECT_SOURCE_DIR}/src)
  get_target_property(salt_dependencies salt INTERFACE_LINK_LIBRARIES)
  target_link_libraries(salt_map_build PUBLIC ${salt_dependencies})
  target_sources(map_build_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gameplay_harness.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.cpp)
  target_link_libraries(map_build_fuzz PRIVATE salt_map_build)
endif()
