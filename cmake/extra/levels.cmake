# The level tool: checks the stored solutions, renders the hint pictures, converts the tables.
add_library(buzz_levels_core STATIC
  ${CMAKE_SOURCE_DIR}/app/levels/levels_report.cpp
  ${CMAKE_SOURCE_DIR}/app/levels/levels_lines.cpp
  ${CMAKE_SOURCE_DIR}/app/levels/levels_tables.cpp)
target_link_libraries(buzz_levels_core PUBLIC buzz_game)

add_executable(buzzline-levels
  ${CMAKE_SOURCE_DIR}/app/levels/levels_main.cpp
  ${CMAKE_SOURCE_DIR}/app/levels/levels_attempt.cpp
  ${CMAKE_SOURCE_DIR}/app/script.cpp)
target_link_libraries(buzzline-levels PRIVATE buzz_levels_core)

if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE buzz_levels_core)
endif()

# Every level of a pack is played over 20 seeds; one test per pack so the packs run side by side.
foreach(pack 0 1 2)
  add_test(NAME levels_verify_pack${pack}
    COMMAND buzzline-levels verify --pack ${pack} --data ${BUZZ_DATA_DIR})
  set_tests_properties(levels_verify_pack${pack} PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 3000)
endforeach()
