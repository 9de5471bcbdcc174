# The layer rule, checked on the sources: dependencies point down only.
#   platform/  includes no game, scene, renderer or front-end header;
#   game code (core, player, chaser, moves, powerups, ui, menu, ads, social) includes no scene, renderer
#              or front-end header;
#   scenes/    includes no renderer or front-end header;
#   GL, GLES, EGL, GLFW, OpenAL and Emscripten headers appear only in render/ and frontends/.
# Every offending line is listed as file:line: include; the check fails when there is any.
#   cmake -DSOURCE_DIR=<repo>/src -P CheckLayers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<the src folder>")
endif()
set(game_dirs core player chaser moves powerups ui menu ads social)
string(JOIN "|" game_alt ${game_dirs})
# layer:forbidden-include-regex
set(rules "platform:(${game_alt}|scenes|render|frontends)/" "scenes:(render|frontends)/")
foreach(dir ${game_dirs})
  list(APPEND rules "${dir}:(scenes|render|frontends)/")
endforeach()
set(graphics_and_sound "(GL|GLES[0-9]*|EGL|GLFW|AL|emscripten)[/.]|emscripten\\.h")
set(found 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" layer "${source}")
  set(number 0)
  file(STRINGS ${SOURCE_DIR}/${source} all_lines)
  foreach(line ${all_lines})
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    foreach(rule ${rules})
      string(REGEX MATCH "^[^:]+" rule_layer "${rule}")
      string(REGEX REPLACE "^[^:]+:" "" forbidden "${rule}")
      if(layer STREQUAL rule_layer AND target MATCHES "^${forbidden}")
        message(STATUS "${source}:${number}: ${layer}/ must not include \"${target}\"")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
    if(NOT layer MATCHES "^(render|frontends)$" AND target MATCHES "^(${graphics_and_sound})")
      message(STATUS "${source}:${number}: only render/ and frontends/ may include <${target}>")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) break the layer rule (see docs/architecture.md)")
endif()
message(STATUS "layer rule holds for ${SOURCE_DIR}")
