# Runs one benchmark and checks a ratio counter it reports against a limit. Both sides of the ratio are
# measured in the same run, so the check holds on any machine.
#   cmake -DBENCH=<exe> -DFILTER=<regex> -DCOUNTER=<name> -DLIMIT=<number> -P CheckRatio.cmake
execute_process(
  COMMAND ${BENCH} --benchmark_filter=${FILTER} --benchmark_format=json --benchmark_min_time=0.2
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "benchmark ${FILTER} failed to run (${rc})")
endif()
string(JSON count LENGTH "${out}" benchmarks)
if(count EQUAL 0)
  message(FATAL_ERROR "benchmark ${FILTER} matched nothing")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${out}" benchmarks ${i} name)
  string(JSON value ERROR_VARIABLE missing GET "${out}" benchmarks ${i} ${COUNTER})
  if(missing)
    message(FATAL_ERROR "${name} reports no counter ${COUNTER}")
  endif()
  message(STATUS "${name}: ${COUNTER} = ${value} (limit ${LIMIT})")
  if(value GREATER ${LIMIT})
    message(FATAL_ERROR "${name}: ${COUNTER} = ${value} is above ${LIMIT}")
  endif()
endforeach()
