# Benchmarks: one program per bench/*_bench.cpp, linked with Google Benchmark.
find_package(benchmark REQUIRED)
file(GLOB SALT_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
foreach(src ${SALT_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    SALT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SALT_GAME_DIR="${SALT_GAME_DIR}")
endforeach()

# The picture preload benchmark compares with libspng, which the game itself
# does not use.
if(TARGET image_preload_bench)
  pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
  target_link_libraries(image_preload_bench PRIVATE PkgConfig::SPNG)
endif()

# The start-up benchmark launches the real program and reads its window.
if(TARGET startup_bench)
  find_package(X11 REQUIRED)
  target_link_libraries(startup_bench PRIVATE X11::X11)
  target_compile_definitions(startup_bench PRIVATE SALT_GAME_EXE="$<TARGET_FILE:salt-of-embers>")
  add_dependencies(startup_bench salt-of-embers salt_game_data)
endif()

# The processor-share benchmark runs the real program with the whole-program
# tests' helpers (launch in a portable copy, keys, screen probes).
if(TARGET program_cpu_bench)
  target_sources(program_cpu_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/support/running_game.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/game_copy.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/temp_dir.cpp)
  target_include_directories(program_cpu_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests
                             ${PROJECT_SOURCE_DIR})
  target_link_libraries(program_cpu_bench PRIVATE X11::X11 X11::Xtst)
  target_compile_definitions(program_cpu_bench PRIVATE
    SALT_GAME_EXE="$<TARGET_FILE:salt-of-embers>"
    SALT_CLOSE_WINDOW_EXE="$<TARGET_FILE:x_close_window>")
  add_dependencies(program_cpu_bench salt-of-embers salt_game_data x_close_window)
endif()
