# Helpers shared by every folder of the build.

# Our own code is built with warnings on; third-party headers are system includes and stay quiet.
function(kestrava_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# kestrava_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of one subsystem folder; its headers are included as "folder/header.h" from src/.
# It includes only what it names in its libraries and what lies below it (src/CMakeLists.txt).
function(kestrava_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  kestrava_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY KESTRAVA_LAYERED_TARGETS ${name})
endfunction()

# kestrava_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable per area. Its main (tests/support) starts a QApplication on the
# offscreen platform, so widget tests run without a display. Each test case is its own CTest test.
function(kestrava_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrava_testsupport ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  kestrava_warnings(${name})
  # Tests compare shown versions with the project's own, never with a version written out.
  target_compile_definitions(${name} PRIVATE KESTRAVA_VERSION="${PROJECT_VERSION}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTRAVA_BIN_DIR=${KESTRAVA_BIN_DIR};KESTRAVA_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()
