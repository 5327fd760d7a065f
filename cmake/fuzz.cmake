# libFuzzer targets: one program per tests/fuzz/*_fuzz.cpp (configure with clang).
file(GLOB SALT_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${SALT_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt)
  # Targets may use the data tools' encoders (tools/png_encode.h) and tests/fuzz helpers.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()

# The map builder's target builds its maps through the tests' gameplay harness.
if(TARGET map_build_fuzz)
  target_sources(map_build_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gameplay_harness.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.cpp)
  target_include_directories(map_build_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(map_build_fuzz PRIVATE SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
