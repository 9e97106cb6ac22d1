# Shared build helpers: compiler flags, ccache, and one-line declarations for
# libraries, test binaries, benchmarks and fuzz targets.

set(VELM_SOURCE_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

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
# The sanitizer build is the test build (tools/deps/test-build.sh), compiled by clang: it
# compiles the suite in about half gcc's time at -O0 with these sanitizers. float-cast-overflow,
# which clang's "undefined" holds, is named so that a sanitizer build by gcc, whose "undefined"
# leaves it out, checks it as well: values read from files reach such casts.
# Line tables (-g1) are all a report needs to name each frame's function, file and line; full
# debug information made every object and link about half as dear again. It stays at -O0
# throughout: -O1 nearly doubled the compile time of a test file and shortened no scripted run,
# whose time goes to the software rasteriser, the kernel and the C library, and it hides reads of
# a temporary after its end from the address sanitizer (tests/README.md). lld, where installed,
# links the test binaries in about half the time of the default linker.
if(VELM_SANITIZE)
  add_compile_options(-g1 -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer-ignore.txt)
  endif()
  find_program(VELM_LLD ld.lld)
  if(VELM_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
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

# The address sanitizer's settings for the tests and scripted runs, which their entries carry
# (export_test_env in tools/deps/test-build.sh exports the same for runs by hand). The leak
# checker runs at every exit. Its own tracking of the thread-local blocks of loaded libraries is
# off: with this glibc it records no block at all, except that a block which happens to start 16
# bytes into a page is taken for an older glibc's layout, whose "header" (in truth the
# allocator's chunk header) yields a range at a tiny address that crashes the checker ("Tracer
# caught signal 11") after a passing run. Such blocks are still checked, as
# allocations reachable from each thread's descriptor.
set(VELM_TEST_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0")

# Every test that draws runs on the software GL driver, which otherwise starts one rasteriser
# thread per core in each process; ctest runs as many processes as cores, so a pool each only
# crowds them (two threads each drew the scripted runs a little faster than one, with 8 jobs).
set(VELM_TEST_GL_ENV "LP_NUM_THREADS=set:2")

# The measured seconds of the longest tests (tests/test_costs.txt, "NAME SECONDS" a line): ctest
# starts the tests of highest COST first, and a fresh tree has no timing data of its own.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tests/test_costs.txt" VELM_TEST_COST_LINES
  REGEX "^[^#].* [0-9.]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/../tests/test_costs.txt")

# velm_test_cost(TEST): TEST gets its COST from the table, if it is named there.
function(velm_test_cost test)
  foreach(line IN LISTS VELM_TEST_COST_LINES)
    if(line MATCHES "^(.*) ([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL test)
      set_tests_properties(${test} PROPERTIES COST ${CMAKE_MATCH_2})
      return()
    endif()
  endforeach()
endfunction()

# The runner of every test binary's entries (cmake/run_test_binary.py says what it judges), on the
# system's Python: a version manager's shim would add its own start-up to every entry.
find_program(VELM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VELM_PYTHON3 python3)
set(VELM_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run_test_binary.py")
set(VELM_ENTRY_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run_entry.py")

# The runners count an entry's time-out in CPU time as well as on the clock (run_entry.py's
# TimeLimit): a loaded host slows an entry without failing it, up to SLOWEST times its time-out
# on the clock, and a hang is stopped and named. ctest's own time-out of each entry stays above
# that, by VELM_TEST_RUNNER_MARGIN, so that the runner, not ctest, names what was running.
file(STRINGS "${VELM_ENTRY_RUNNER}" VELM_TEST_SLOWEST REGEX "^SLOWEST = [0-9]+$")
string(REGEX REPLACE "^SLOWEST = " "" VELM_TEST_SLOWEST "${VELM_TEST_SLOWEST}")
set(VELM_TEST_RUNNER_MARGIN 180)
# The time-out of an entry that sets none, as test.sh gives ctest (--timeout 300).
set(VELM_ENTRY_DEFAULT_TIMEOUT 300)

# velm_add_entry(NAME name COMMAND program [args...] [WORKING_DIRECTORY dir] [NO_LEAK_CHECK])
# add_test for an entry that is no test binary (a scripted run, a window test, a Python test, a
# program's own run): its command runs through cmake/run_entry.py, in a session of its own,
# and a process it started still running when the command has ended fails the entry, named and
# ended, as does a command that runs past its time-out (its TIMEOUT, which the runner counts as
# above); otherwise the command's exit status (a skip's 77 included) or signal stands. Its output
# reaches ctest as it is, so that PASS_ and FAIL_REGULAR_EXPRESSION still read it (an entry
# judged by its output alone takes VELM_ENTRY_LEFT_REGEX as a FAIL_REGULAR_EXPRESSION too). A
# program given as its target's name runs as add_test would run it. The leak checker is on
# whatever the caller's environment says, unless NO_LEAK_CHECK. The runner leaves the entry's
# result in entries/NAME.result.json, which test.sh's summary reads.
set(VELM_ENTRY_LEFT_REGEX "\\[ (LEFT     |TIMEOUT  )\\] pid [0-9]+ \\(")
function(velm_add_entry)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  list(POP_FRONT ARG_COMMAND program)
  if(TARGET "${program}")
    get_target_property(type "${program}" TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(program "$<TARGET_FILE:${program}>")
    endif()
  endif()
  set(where)
  if(ARG_WORKING_DIRECTORY)
    set(where WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
  endif()
  set(leaks)
  if(ARG_NO_LEAK_CHECK)
    set(leaks --no-leak-check)
  endif()
  add_test(NAME ${ARG_NAME}
    COMMAND "${VELM_PYTHON3}" "${VELM_ENTRY_RUNNER}" --name ${ARG_NAME}
      --result "${CMAKE_BINARY_DIR}/entries/${ARG_NAME}.result.json" ${leaks} -- "${program}" ${ARG_COMMAND}
    ${where})
  # Its TIMEOUT is set after this call, where it is declared: it is read at the end of the
  # directory.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velm_entry_timeout [==[${ARG_NAME}]==])")
endfunction()

# The entry's TIMEOUT (or the default) goes to the runner, and ctest's own becomes SLOWEST times
# it, with the margin.
function(velm_entry_timeout name)
  get_test_property(${name} TIMEOUT limit)
  if(NOT limit)
    set(limit ${VELM_ENTRY_DEFAULT_TIMEOUT})
  endif()
  math(EXPR ctest_timeout "${limit} * ${VELM_TEST_SLOWEST} + ${VELM_TEST_RUNNER_MARGIN}")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VELM_ENTRY_TIMEOUT=${limit}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_timeout})
endfunction()

# What every entry of a test binary runs with, whole or one case: the sources, the sanitizers'
# settings and the headless GL driver, so that a plain `ctest` runs them as test.sh does. Prepended
# to what the caller's environment holds, whose own options come later and so win.
set(VELM_TEST_ENTRY_ENV "VELM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
set(VELM_TEST_ENTRY_ENV_MODIFICATION ${VELM_TEST_GL_ENV} "EGL_PLATFORM=set:surfaceless"
  "ASAN_OPTIONS=string_prepend:${VELM_TEST_ASAN_OPTIONS}:"
  "LSAN_OPTIONS=string_prepend:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:"
  "UBSAN_OPTIONS=string_prepend:print_stacktrace=1:halt_on_error=1:")
# Each whole run has this many seconds (both runs, should it run twice), counted as above; ctest's
# own time-out stays above SLOWEST times it and above the runner's wait for a stopped binary's
# stacks, so that the runner, not ctest, names what was running.
set(VELM_TEST_WHOLE_TIMEOUT 1200)

# velm_test(NAME LABELS label... DIRS dir... [ONLY regex...] [EXCLUDE regex...] [DEPS lib...]
#           [TIMEOUT seconds])
# One GoogleTest binary per group of tests. The binary run whole, as one process, is the entry
# whole.NAME, with the binary's labels and `whole`, its output in the build tree's whole/NAME.log.
# With VELM_TEST_CASES=1 in ctest's environment each test case is also an entry of its own
# (labels the binary's and `case`), found when ctest runs (not by running every sanitizer binary
# at link time). Both run through cmake/run_test_binary.py, which stops a case that runs past
# TIMEOUT seconds (default 300). ONLY keeps the files matching one of its patterns, EXCLUDE drops
# those matching one of its patterns, so that one test folder can feed several binaries.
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
  # Every binary answers the runner's request for its threads' stacks (tests/support/HangStacks.cpp).
  if(NOT TARGET velm_hang_stacks)
    add_library(velm_hang_stacks OBJECT "${VELM_SOURCE_CMAKE_DIR}/../tests/support/HangStacks.cpp")
    target_link_libraries(velm_hang_stacks PRIVATE velm_flags)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velm_hang_stacks GTest::gtest GTest::gmock GTest::gtest_main)
  # A binary whose cases run whole battles gives each case longer than the default.
  set(case_timeout 300)
  if(ARG_TIMEOUT)
    set(case_timeout ${ARG_TIMEOUT})
  endif()

  # The binary run whole.
  add_test(NAME whole.${name}
    COMMAND "${VELM_PYTHON3}" "${VELM_TEST_RUNNER}" run --log "${CMAKE_BINARY_DIR}/whole/${name}.log"
      --result "${CMAKE_BINARY_DIR}/whole/${name}.result.json" --case-timeout ${case_timeout}
      --whole-timeout ${VELM_TEST_WHOLE_TIMEOUT} -- $<TARGET_FILE:${name}>)
  math(EXPR whole_timeout "${VELM_TEST_WHOLE_TIMEOUT} * ${VELM_TEST_SLOWEST} + ${VELM_TEST_RUNNER_MARGIN}")
  set_tests_properties(whole.${name} PROPERTIES LABELS "${ARG_LABELS};whole" TIMEOUT ${whole_timeout}
    ENVIRONMENT "${VELM_TEST_ENTRY_ENV}" ENVIRONMENT_MODIFICATION "${VELM_TEST_ENTRY_ENV_MODIFICATION}")
  velm_test_cost(whole.${name})

  # Its cases, one entry each, exist only when ctest runs with VELM_TEST_CASES=1: by default each
  # binary runs whole (above), one process for all its cases, which costs a fraction of a process
  # per case under the sanitizers. The runner lists the cases (again only when the binary is newer
  # than the list) and writes the entries, with the properties of the whole run, labels `case`
  # for `whole` (a case skipped by GTEST_SKIP is a skipped entry).
  math(EXPR case_ctest_timeout "(${case_timeout} + 120) * ${VELM_TEST_SLOWEST} + ${VELM_TEST_RUNNER_MARGIN}")
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_case_properties.txt")
  file(CONFIGURE OUTPUT "${properties}" CONTENT
    "LABELS [==[${ARG_LABELS};case]==] TIMEOUT ${case_ctest_timeout} SKIP_RETURN_CODE 77 ENVIRONMENT [==[${VELM_TEST_ENTRY_ENV}]==] ENVIRONMENT_MODIFICATION [==[${VELM_TEST_ENTRY_ENV_MODIFICATION}]==]\n")
  set(cases "${CMAKE_CURRENT_BINARY_DIR}/${name}_cases_list.cmake")
  math(EXPR case_whole_timeout "${case_timeout} + 120")
  set(gate "${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake")
  file(GENERATE OUTPUT "${gate}" CONTENT "if(\"\$ENV{VELM_TEST_CASES}\" STREQUAL \"1\")
  if(EXISTS \"$<TARGET_FILE:${name}>\")
    if(NOT EXISTS \"${cases}\" OR NOT \"${cases}\" IS_NEWER_THAN \"$<TARGET_FILE:${name}>\" OR
       NOT \"${cases}\" IS_NEWER_THAN \"${properties}\" OR NOT \"${cases}\" IS_NEWER_THAN \"${VELM_TEST_RUNNER}\")
      execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env \"ASAN_OPTIONS=${VELM_TEST_ASAN_OPTIONS}\"
          \"LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp\" EGL_PLATFORM=surfaceless
          \"${VELM_PYTHON3}\" \"${VELM_TEST_RUNNER}\" discover --binary \"$<TARGET_FILE:${name}>\"
          --out \"${cases}\" --properties \"${properties}\" --log-dir \"${CMAKE_BINARY_DIR}/cases\"
          --case-timeout ${case_timeout} --whole-timeout ${case_whole_timeout}
        RESULT_VARIABLE listed)
      if(NOT listed EQUAL 0)
        file(REMOVE \"${cases}\")
      endif()
    endif()
    if(EXISTS \"${cases}\")
      include(\"${cases}\")
    else()
      add_test(${name}_CASES_NOT_LISTED ${name}_CASES_NOT_LISTED)
    endif()
  else()
    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  endif()
endif()
")
  # The discovered cases get their costs after the last binary of the directory is listed.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(APPEND includes "${gate}")
  set(costs "${VELM_SOURCE_CMAKE_DIR}/ApplyTestCosts.cmake")
  list(REMOVE_ITEM includes "${costs}")
  list(APPEND includes "${costs}")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES "${includes}")
endfunction()

# velm_fuzz(NAME SOURCE file DEPS lib...)
# A libFuzzer binary (the test build, without libFuzzer, runs the targets' seeds through one
# program of its own: fuzz/CMakeLists.txt).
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
