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
