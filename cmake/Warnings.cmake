# morvath_warnings(target): the warning set every target of ours compiles with.
function(morvath_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC's narrower shadowing warning; clang (Emscripten, the fuzzers) has no such option.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(MORVATH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
