# One place that finds every third-party library (all Debian packages, see scripts/bootstrap).
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(FMT REQUIRED IMPORTED_TARGET fmt)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(CLI11 REQUIRED)

# libstb ships the implementations in its shared library: define no STB_*_IMPLEMENTATION.
add_library(vantle_stb INTERFACE)
target_include_directories(vantle_stb INTERFACE /usr/include/stb)
target_link_libraries(vantle_stb INTERFACE stb)

add_library(vantle_rapidjson INTERFACE)
target_include_directories(vantle_rapidjson INTERFACE ${RapidJSON_INCLUDE_DIRS})
target_compile_definitions(vantle_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

if(VANTLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VANTLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
