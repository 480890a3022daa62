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

# One test per level, so the levels are played side by side; each plays its solution and a
# useless line over 20 seeds. The level count is the table's largest level number, as the game
# counts it, so a level without a solution fails instead of being skipped.
set(BUZZ_LEVEL_TABLES battleData_dog battleData_dog_bee battleData_dog_had)
foreach(pack 0 1 2)
  list(GET BUZZ_LEVEL_TABLES ${pack} table)
  set(table_file ${BUZZ_DATA_DIR}/Data/Json/${table}.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table_file})
  file(READ ${table_file} table_json)
  string(JSON rows LENGTH "${table_json}" dataTable)
  set(levels 0)
  if(rows GREATER 0)
    math(EXPR last "${rows} - 1")
    foreach(i RANGE ${last})
      string(JSON check GET "${table_json}" dataTable ${i} check)
      if(check MATCHES "^[0-9]+$" AND check GREATER levels)
        set(levels ${check})
      endif()
    endforeach()
  endif()
  if(levels GREATER 0)
    foreach(level RANGE 1 ${levels})
      add_test(NAME levels_verify_${pack}_${level}
        COMMAND buzzline-levels verify --pack ${pack} --level ${level} --data ${BUZZ_DATA_DIR})
      set_tests_properties(levels_verify_${pack}_${level} PROPERTIES
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 900)
    endforeach()
  endif()
endforeach()
