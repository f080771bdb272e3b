# Shared helpers for the project's targets.

set(GAME_WARNINGS -Wall -Wextra -Wno-unused-parameter)

add_library(game_options INTERFACE)
target_compile_options(game_options INTERFACE ${GAME_WARNINGS})
if(GAME_SANITIZE)
  target_compile_options(game_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers miss an out-of-range index that stays inside its object
  # (an element past a std::array's end read from the same struct); the
  # library's own checks catch it.
  target_compile_definitions(game_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()
if(GAME_FUZZ)
  # Instrument everything for coverage; only the fuzz targets link the driver.
  target_compile_options(game_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined)
endif()

# game_library(NAME [DEPS ...]): a static library of every source in the
# calling folder (one folder, one target).
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${name} STATIC ${_src})
  # One include root for the whole tree: an include names its folder.
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC game_options ${ARG_DEPS})
endfunction()

# game_program(NAME SOURCES ... DEPS ...): a program staged in its own folder
# below the run-tree root.
function(game_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE game_options ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GAME_STAGE_DIR}/${name}")
endfunction()

# game_test(NAME [QT] DEPS ...): one test program from every .cpp of the
# calling folder, registered test by test with CTest. With QT, the shared main
# creates a QApplication on the offscreen platform first.
function(game_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  if(NOT GAME_BUILD_TESTS)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${_src})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE game_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE game_options GTest::gtest GTest::gmock ${ARG_DEPS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    GAME_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    GAME_STAGE_DIR="${GAME_STAGE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60
    # Parameter values print as raw bytes (with addresses): name cases by index.
    NO_PRETTY_VALUES)
endfunction()

# game_fuzzer(NAME SOURCES ... DEPS ...): a libFuzzer target, built only in
# the fuzz configuration (clang).
function(game_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Lists merge by union, so a line may stand twice: the first one counts.
  if(NOT GAME_FUZZ OR TARGET ${name})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE game_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
  add_dependencies(fuzz_all ${name})
endfunction()

# game_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program; the test
# build also runs it once, briefly, so it cannot rot.
function(game_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE game_options benchmark::benchmark ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  if(GAME_BUILD_TESTS)
    add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}.smoke PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
