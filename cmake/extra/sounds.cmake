# The program that synthesises the clips in data/sounds. The game never runs it: the files it
# writes are committed, so run it (`buzzline-sounds [folder]`) only after changing a sound.
add_executable(buzzline-sounds
  ${CMAKE_SOURCE_DIR}/tools/sounds/make_sounds.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/songs.cpp)
target_link_libraries(buzzline-sounds PRIVATE buzz_engine)
