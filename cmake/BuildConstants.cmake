# Build identity, written into one generated header (vantle/BuildConstants.h).
include_guard(GLOBAL)
set(VANTLE_PROJECT_ID "vantle" CACHE STRING "Project code name")
set(VANTLE_GAME_TOKEN "b41d09" CACHE STRING "Game token: six lower-case hex characters")
set(VANTLE_CLIENT_INPACK_VERSION "1.34.0" CACHE STRING "Content version shipped in the package")
set(VANTLE_BUILD_TIME "Tue, 12 Dec 2023 12:59:36 GMT" CACHE STRING "Build time stamp, RFC 1123")
option(VANTLE_TEST_MODE_DEFAULT "IS_TEST_MODE before --test-mode is considered" OFF)

if(NOT VANTLE_GAME_TOKEN MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "VANTLE_GAME_TOKEN must be six lower-case hexadecimal characters")
endif()
if(VANTLE_TEST_MODE_DEFAULT)
  set(VANTLE_TEST_MODE_DEFAULT_CXX true)
else()
  set(VANTLE_TEST_MODE_DEFAULT_CXX false)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConstants.h.in
  ${PROJECT_BINARY_DIR}/generated/vantle/BuildConstants.h @ONLY)
