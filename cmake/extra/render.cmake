# Render and host tests read their small pictures from tests/data.
if(TARGET engine_tests)
  target_compile_definitions(engine_tests PRIVATE BUZZ_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
endif()
