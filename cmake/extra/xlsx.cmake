# The level tool writes spreadsheets with libxlsxwriter when the machine has it.
if(XLSXWRITER_FOUND)
  target_link_libraries(buzz_game PUBLIC PkgConfig::XLSXWRITER)
  target_compile_definitions(buzz_game PUBLIC BUZZ_HAVE_XLSXWRITER=1)
endif()
