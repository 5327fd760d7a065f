# libFuzzer targets: one program per tests/fuzz/*_fuzz.cpp (configure with clang).
file(GLOB SALT_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${SALT_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
