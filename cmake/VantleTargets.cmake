# Shared target helpers: warnings, include root, tests.
include_guard(GLOBAL)

add_library(vantle_warnings INTERFACE)
target_compile_options(vantle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O2/-O3 (GCC bug 105329).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<BOOL:${VANTLE_WERROR}>:-Werror>)

# Every target includes from the repository root ("engine/core/Object.h") and from the
# generated header folder; layering is enforced by what a target links, not by paths.
function(vantle_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vantle_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# Sanitizer builds run several times slower; their presets scale every explicit time limit.
set(VANTLE_TEST_TIMEOUT_SCALE 1 CACHE STRING "Multiplies each test's explicit time limit")

# TEST may run SECONDS on the dev build (times VANTLE_TEST_TIMEOUT_SCALE).
function(vantle_test_timeout test seconds)
  math(EXPR limit "${seconds} * ${VANTLE_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
endfunction()

# One gtest binary; each test case runs in its own process through CTest. NO_SANITIZER takes a
# gtest filter of cases that cannot run under the sanitizers; they carry the label "no-sanitizer",
# which the sanitizer test presets leave out (say why next to each filter).
function(vantle_test name)
  cmake_parse_arguments(ARG "" "NO_SANITIZER" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main vantle_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_options(${name} PRIVATE -rdynamic)
  set(environment ENVIRONMENT "VANTLE_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(NOT ARG_NO_SANITIZER)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${environment})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_NO_SANITIZER}" PROPERTIES ${environment})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_NO_SANITIZER}"
    PROPERTIES ${environment} LABELS no-sanitizer)
endfunction()
