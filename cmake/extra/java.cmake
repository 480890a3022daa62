# The JNI bridge's desktop tests: the Java test activity, compiled with the JDK's javac, and
# jni_tests, which starts a real JVM. Everything here needs a JDK; without one the tests are
# left out and the engine builds without its JNI backend.
set(BUZZ_ROOT ${CMAKE_CURRENT_LIST_DIR}/../..)
# Whether the top file has already wired JNI into the engine.
set(_buzz_engine_has_jni ${JNI_FOUND})

# FindJNI only knows a fixed list of JDK folders, which misses Debian's java-17-openjdk-amd64
# when default-jdk is not installed; the javac on the path knows where its JDK lives.
if(NOT (JAVA_INCLUDE_PATH AND JAVA_INCLUDE_PATH2 AND JAVA_JVM_LIBRARY))
  find_program(BUZZ_JAVAC_ON_PATH javac)
  if(BUZZ_JAVAC_ON_PATH)
    file(REAL_PATH ${BUZZ_JAVAC_ON_PATH} _buzz_javac)
    cmake_path(GET _buzz_javac PARENT_PATH _buzz_jdk)
    cmake_path(GET _buzz_jdk PARENT_PATH _buzz_jdk)
    set(JAVA_HOME ${_buzz_jdk})
    find_package(JNI QUIET)
  endif()
endif()

if(NOT (JAVA_INCLUDE_PATH AND JAVA_INCLUDE_PATH2 AND JAVA_JVM_LIBRARY))
  message(STATUS "No JDK found (install openjdk-17-jdk-headless): the JNI tests are skipped")
  return()
endif()

# The top file wires JNI into the engine only when FindJNI also found AWT, which the bridge
# never uses.
if(NOT _buzz_engine_has_jni)
  target_include_directories(buzz_engine PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
  target_compile_definitions(buzz_engine PUBLIC BUZZ_HAVE_JNI=1)
endif()

# The classes must come from the JDK whose VM runs them.
cmake_path(GET JAVA_INCLUDE_PATH PARENT_PATH _buzz_jdk_home)
find_program(BUZZ_JAVAC javac PATHS ${_buzz_jdk_home}/bin NO_DEFAULT_PATH)
if(NOT BUZZ_JAVAC)
  message(STATUS "No javac next to ${JAVA_INCLUDE_PATH}: the JNI tests are skipped")
  return()
endif()
message(STATUS "JNI tests use the JDK in ${_buzz_jdk_home}")

file(GLOB BUZZ_JAVA_TEST_SOURCES CONFIGURE_DEPENDS ${BUZZ_ROOT}/tests/java/*.java)
set(BUZZ_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java/classes)
set(BUZZ_JAVA_STAMP ${CMAKE_BINARY_DIR}/java/classes.stamp)
set(_buzz_javac_flags -encoding UTF-8 -Xlint:all)
if(BUZZ_WERROR)
  list(APPEND _buzz_javac_flags -Werror)
endif()
add_custom_command(
  OUTPUT ${BUZZ_JAVA_STAMP}
  # Start from an empty folder so a removed source leaves no class behind.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${BUZZ_JAVA_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUZZ_JAVA_CLASSES}
  COMMAND ${BUZZ_JAVAC} ${_buzz_javac_flags} -d ${BUZZ_JAVA_CLASSES} ${BUZZ_JAVA_TEST_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${BUZZ_JAVA_STAMP}
  DEPENDS ${BUZZ_JAVA_TEST_SOURCES}
  COMMENT "Compiling the Java test activity"
  VERBATIM)
add_custom_target(jni_test_classes DEPENDS ${BUZZ_JAVA_STAMP})

file(GLOB BUZZ_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${BUZZ_ROOT}/tests/java/*.cpp)
add_executable(jni_tests ${BUZZ_JNI_TEST_SOURCES})
# The game's own services are driven over JNI too, so the game library comes along.
target_link_libraries(jni_tests PRIVATE buzz_game GTest::gtest_main ${JAVA_JVM_LIBRARY})
target_compile_definitions(jni_tests PRIVATE BUZZ_JAVA_CLASSES_DIR="${BUZZ_JAVA_CLASSES}")
cmake_path(GET JAVA_JVM_LIBRARY PARENT_PATH _buzz_jvm_dir)
set_target_properties(jni_tests PROPERTIES BUILD_RPATH ${_buzz_jvm_dir})
add_dependencies(jni_tests jni_test_classes)

# The JVM relies on SIGSEGV, SIGBUS and SIGFPE internally (null checks, safepoints, division),
# so the sanitizers must leave those signals to it.
set(_buzz_jvm_asan detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1)
gtest_discover_tests(jni_tests
  TEST_PREFIX "jni."
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${_buzz_jvm_asan};LD_LIBRARY_PATH=${_buzz_jvm_dir}")
