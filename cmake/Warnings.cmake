# morvath_warnings(target): the warning set every target of ours compiles with.
function(morvath_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  if(MORVATH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
