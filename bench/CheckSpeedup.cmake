# Runs one benchmark several times and checks that the best repetition's counter reaches a floor. Both
# sides of the speed-up are measured in the same run, interleaved, so the check holds on any machine;
# taking the best repetition keeps a busy machine from failing it by chance.
#   cmake -DBENCH=<exe> -DFILTER=<regex> -DCOUNTER=<name> -DMIN=<number> [-DREPETITIONS=<n>] -P CheckSpeedup.cmake
if(NOT REPETITIONS)
  set(REPETITIONS 3)
endif()
execute_process(
  COMMAND ${BENCH} --benchmark_filter=${FILTER} --benchmark_format=json --benchmark_min_time=0.3
          --benchmark_repetitions=${REPETITIONS}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "benchmark ${FILTER} failed to run (${rc})")
endif()
string(JSON count LENGTH "${out}" benchmarks)
if(count EQUAL 0)
  message(FATAL_ERROR "benchmark ${FILTER} matched nothing")
endif()
math(EXPR last "${count} - 1")
set(best "")
foreach(i RANGE ${last})
  string(JSON kind GET "${out}" benchmarks ${i} run_type)
  if(NOT kind STREQUAL "iteration")
    continue()
  endif()
  string(JSON value ERROR_VARIABLE missing GET "${out}" benchmarks ${i} ${COUNTER})
  if(missing)
    string(JSON name GET "${out}" benchmarks ${i} name)
    message(FATAL_ERROR "${name} reports no counter ${COUNTER}")
  endif()
  message(STATUS "${FILTER}: ${COUNTER} = ${value}")
  if(best STREQUAL "" OR value GREATER best)
    set(best ${value})
  endif()
endforeach()
message(STATUS "${FILTER}: best ${COUNTER} = ${best} (floor ${MIN})")
if(best LESS ${MIN})
  message(FATAL_ERROR "${FILTER}: best ${COUNTER} = ${best} is below ${MIN}")
endif()
