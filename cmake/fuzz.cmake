# libFuzzer targets: one program per tests/fuzz/*_fuzz.cpp (configure with clang).
# A target's dictionary, when it has one, is tests/fuzz/<name>.dict.
file(GLOB SALT_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${SALT_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt)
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

set(SALT_FUZZ_PLAY_TARGETS map_build_fuzz level_keys_fuzz save_slot_fuzz rules_data_fuzz
  world_text_fuzz)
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
