# Build-speed settings, kept apart from the target lists: morvath_build_speed() runs once at the end of
# the top-level CMakeLists.txt, walks every target the build defines and gives each the settings below,
# so a target added or moved anywhere gets them without an edit here. CI's presets switch them on; a
# developer's `default` build leaves them off (there, rebuilding one file after an edit is what counts).
#
# MORVATH_UNITY_TESTS: the test programs (everything that links gtest or Google Benchmark) compile as
#   unity builds, MORVATH_UNITY_BATCH files to one compiler run. A test file is mostly gtest, the script
#   driver's nlohmann-json and the standard library, parsed and instantiated again for every file: in
#   one run they are done once per batch. Test files of one batch share a translation unit, so two
#   helpers of the same name in anonymous namespaces clash ("redefinition of ..."): give one of them a
#   more precise name, or list the file in MORVATH_UNITY_SKIP to compile it on its own. The game's own
#   libraries are never built this way: they compile file by file, exactly as they ship.
#
# Measured and left out: precompiled headers. For the sanitizer build they save nothing (its time
# goes to instrumented code generation, not parsing), and for the warnings gate g++ 12 loses the
# system-header mark of code read from a precompiled header, so false -Warray-bounds reports from
# inside <string> fail the -Werror build.

option(MORVATH_UNITY_TESTS "Compile the test programs as unity builds (CI)" OFF)
set(MORVATH_UNITY_BATCH 8 CACHE STRING "Test files per unity-build translation unit")
# Test files compiled on their own even in unity builds: each has a helper whose name another file of
# its program also uses (ControlsTest's `Play`, LevelParTest's `RunChecker`).
set(MORVATH_UNITY_SKIP ControlsTest.cpp LevelParTest.cpp)

# Every build-system target defined in `dir` and the folders below it, into the variable `out`.
function(_morvath_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _morvath_targets_below(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# TRUE in `out` when `target` links `library`, directly or through our own libraries.
function(_morvath_links target library out)
  set(${out} FALSE PARENT_SCOPE)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(t ${aliased})
    endif()
    if(t STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    if(links)
      foreach(l ${links})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(l STREQUAL library)
          set(${out} TRUE PARENT_SCOPE)
          return()
        endif()
        list(APPEND queue ${l})
      endforeach()
    endif()
  endwhile()
endfunction()

function(morvath_build_speed)
  if(NOT MORVATH_UNITY_TESTS)
    return()
  endif()
  _morvath_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    _morvath_links(${target} GTest::gtest has_gtest)
    _morvath_links(${target} benchmark::benchmark has_benchmark)
    if(NOT has_gtest AND NOT has_benchmark)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MORVATH_UNITY_BATCH})
    foreach(source ${sources})
      get_filename_component(name ${source} NAME)
      if(name IN_LIST MORVATH_UNITY_SKIP)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
