# Runs one benchmark and checks a ratio counter it reports against a limit. Both sides of the ratio are
# measured in the same run, interleaved within every iteration, so the check holds on any machine.
# The benchmark is repeated REPETITIONS times (default 7) and the best (lowest) ratio of each benchmark
# is checked: a busy machine can only slow one side of a repetition down, never speed it up, so the best
# repetition is the one least disturbed, and one unlucky burst of load cannot fail the check.
#   cmake -DBENCH=<exe> -DFILTER=<regex> -DCOUNTER=<name> -DLIMIT=<number> [-DREPETITIONS=<n>] -P CheckRatio.cmake
cmake_policy(VERSION 3.25)
if(NOT DEFINED REPETITIONS)
  set(REPETITIONS 7)
endif()
execute_process(
  COMMAND ${BENCH} --benchmark_filter=${FILTER} --benchmark_format=json --benchmark_min_time=0.1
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
set(names "")
foreach(i RANGE ${last})
  string(JSON run_type ERROR_VARIABLE no_type GET "${out}" benchmarks ${i} run_type)
  if(NOT no_type AND NOT run_type STREQUAL "iteration")
    continue()  # the mean, median and deviation rows that repetitions add
  endif()
  string(JSON name GET "${out}" benchmarks ${i} run_name)
  string(JSON value ERROR_VARIABLE missing GET "${out}" benchmarks ${i} ${COUNTER})
  if(missing)
    message(FATAL_ERROR "${name} reports no counter ${COUNTER}")
  endif()
  string(MAKE_C_IDENTIFIER "${name}" key)
  list(APPEND all_${key} ${value})
  if(NOT DEFINED best_${key} OR value LESS best_${key})
    set(best_${key} ${value})
  endif()
  if(NOT name IN_LIST names)
    list(APPEND names ${name})
  endif()
endforeach()
foreach(name ${names})
  string(MAKE_C_IDENTIFIER "${name}" key)
  list(JOIN all_${key} ", " seen)
  message(STATUS "${name}: best ${COUNTER} = ${best_${key}} of ${seen} (limit ${LIMIT})")
  if(best_${key} GREATER ${LIMIT})
    message(FATAL_ERROR "${name}: ${COUNTER} = ${best_${key}} at best is above ${LIMIT}")
  endif()
endforeach()
