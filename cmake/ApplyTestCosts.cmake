# Run by ctest after the test cases of a directory are discovered: gives each case named in
# tests/test_costs.txt its measured seconds as COST, so that on a tree with no timing data of
# its own ctest still starts the longest cases first. Names not present are ignored.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tests/test_costs.txt" velm_cost_lines REGEX "^[^#].* [0-9.]+$")
foreach(velm_cost_line IN LISTS velm_cost_lines)
  string(REGEX MATCH "^(.*) ([0-9.]+)$" velm_cost_match "${velm_cost_line}")
  set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES COST ${CMAKE_MATCH_2})
endforeach()
