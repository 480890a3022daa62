# The battle frame benchmark (built when Google Benchmark is on the machine).
if(benchmark_FOUND)
  add_executable(battle_bench ${CMAKE_SOURCE_DIR}/bench/battle_bench.cpp
    ${CMAKE_SOURCE_DIR}/app/script.cpp)
  target_link_libraries(battle_bench PRIVATE buzz_game benchmark::benchmark)
endif()
