# Builds each probe of tests/layers and compares the outcome with the table: `refused` probes must fail
# to compile with the layer guard's message (not for any other reason), `builds` probes must compile.
#   cmake -DBINARY_DIR=<build> -DCASES="<target>:refused|builds;..." -P BuildProbes.cmake
cmake_minimum_required(VERSION 3.25)
set(failures 0)
foreach(case ${CASES})
  string(REPLACE ":" ";" fields "${case}")
  list(GET fields 0 target)
  list(GET fields 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "builds" AND rc EQUAL 0)
    message(STATUS "${target}: builds, as it should")
  elseif(expected STREQUAL "refused" AND NOT rc EQUAL 0 AND out MATCHES "error: [^\n]*layer rule: ([^\"\n]*)")
    message(STATUS "${target}: refused, as it should: ${CMAKE_MATCH_1}")
  else()
    message(STATUS "${target}: expected to be ${expected}, but the build said (exit ${rc}):\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) did not end as the layer rule says")
endif()
