# Shared build helpers: compiler flags, ccache, and one-line declarations for
# libraries, test binaries, benchmarks and fuzz targets.

find_program(VELM_CCACHE ccache)
if(VELM_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${VELM_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${VELM_CCACHE}")
endif()

add_library(velm_flags INTERFACE)
target_compile_options(velm_flags INTERFACE -Wall -Wextra -Wno-unused-parameter
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>)
if(VELM_WERROR)
  target_compile_options(velm_flags INTERFACE -Werror)
endif()
target_include_directories(velm_flags INTERFACE "${CMAKE_SOURCE_DIR}")

# Optimised builds give every function its own section, so that the program's link can place
# the code its start-up runs in one run of pages (app/startup-order.txt).
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)

if(VELM_SANITIZE AND VELM_TSAN)
  message(FATAL_ERROR "VELM_SANITIZE and VELM_TSAN cannot be combined")
endif()
# GCC leaves float-to-int overflow out of "undefined"; values read from files reach such casts.
if(VELM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(VELM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# velm_library(NAME DIRS dir... [EXCLUDE regex...] [DEPS lib...])
# Every .cpp under the given directories (recursively) is one static library.
function(velm_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND sources ${found})
  endforeach()
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC velm_flags ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE velm_flags ${ARG_DEPS})
  endif()
endfunction()

# velm_test(NAME LABELS label... DIRS dir... [ONLY regex...] [EXCLUDE regex...] [DEPS lib...])
# One GoogleTest binary per group of tests; each test case becomes a ctest entry. ONLY keeps
# the files matching one of its patterns, EXCLUDE drops those matching one of its patterns, so
# that one test folder can feed several binaries.
function(velm_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;DIRS;ONLY;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_ONLY)
    set(kept)
    foreach(rx IN LISTS ARG_ONLY)
      set(matching ${sources})
      list(FILTER matching INCLUDE REGEX "${rx}")
      list(APPEND kept ${matching})
    endforeach()
    list(REMOVE_DUPLICATES kept)
    set(sources ${kept})
  endif()
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A binary whose cases run whole battles may give them longer than the default.
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "VELM_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${timeout}
    DISCOVERY_TIMEOUT 120)
endfunction()

# velm_fuzz(NAME SOURCE file DEPS lib...)
function(velm_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
