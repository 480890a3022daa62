# The interface benchmark (built when Google Benchmark is on the machine).
if(benchmark_FOUND)
  add_executable(ui_bench ${CMAKE_SOURCE_DIR}/bench/ui_bench.cpp)
  target_link_libraries(ui_bench PRIVATE buzz_engine benchmark::benchmark)
endif()
