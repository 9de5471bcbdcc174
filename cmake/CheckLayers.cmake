# The layer rule, checked on the sources: dependencies point down only.
#   platform/  includes no game, scene, renderer or front-end header;
#   game code (core, player, chaser, moves, powerups, ui, gameplay, menu, ads, social) includes no scene,
#              renderer or front-end header;
#   scenes/    includes no renderer or front-end header;
#   GL, GLES, EGL, GLFW, OpenAL and Emscripten headers appear only in render/ and frontends/;
#   a header of src/ is named from src/ ("core/Tile.h"), never by "../" or from the including file's
#   folder, because that is the spelling the build's include guards see.
# With -DGRAPH=<build>/layers/graph.cmake (written by cmake/Layers.cmake) it also holds the includes to
# the libraries the build declares: a file of a library includes only headers of that library and of
# the libraries it uses, directly or through others, and every use a library declares has at least one
# include behind it. The compile refuses a forbidden include already; this also covers the headers that
# no source of their library compiles, and results a compiler cache kept from before a use was removed.
# Every offending line is listed as file:line; the check fails when there is any.
#   cmake -DSOURCE_DIR=<repo>/src [-DGRAPH=<build>/layers/graph.cmake] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<the src folder>")
endif()
set(game_dirs core daily player chaser moves powerups ui gameplay menu ads social)
string(JOIN "|" game_alt ${game_dirs})
# layer:forbidden-include-regex
set(rules "platform:(${game_alt}|scenes|render|frontends)/" "scenes:(render|frontends)/")
foreach(dir ${game_dirs})
  list(APPEND rules "${dir}:(scenes|render|frontends)/")
endforeach()
set(graphics_and_sound "(GL|GLES[0-9]*|EGL|GLFW|AL|emscripten)[/.]|emscripten\\.h")

if(GRAPH)
  include(${GRAPH})
  foreach(library ${MORVATH_LAYERS})
    foreach(file ${layer_${library}_files})
      set(owner_of_${file} ${library})
    endforeach()
    set(used_by_${library})
  endforeach()
endif()

set(found 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" layer "${source}")
  get_filename_component(folder "${source}" DIRECTORY)
  set(library "${owner_of_${source}}")
  set(number 0)
  file(STRINGS ${SOURCE_DIR}/${source} all_lines)
  foreach(line ${all_lines})
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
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
    if(target MATCHES "(^|/)\\.\\./" OR (quote STREQUAL "\"" AND NOT target MATCHES "/" AND EXISTS ${SOURCE_DIR}/${folder}/${target}))
      message(STATUS "${source}:${number}: name \"${target}\" from src/ (as \"dir/File.h\"), not from the including file's folder")
      math(EXPR found "${found} + 1")
    endif()
    # The declared libraries: the include's owner must be one this file's library may use.
    if(GRAPH AND library AND EXISTS ${SOURCE_DIR}/${target})
      set(owner "${owner_of_${target}}")
      if(NOT owner)
        message(STATUS "${source}:${number}: ${library} includes \"${target}\", which belongs to no library it uses")
        math(EXPR found "${found} + 1")
      elseif(NOT owner IN_LIST layer_${library}_allowed)
        message(STATUS "${source}:${number}: ${library} includes \"${target}\" of ${owner}, which it does not use")
        math(EXPR found "${found} + 1")
      elseif(NOT owner IN_LIST used_by_${library})
        list(APPEND used_by_${library} ${owner})
      endif()
    endif()
  endforeach()
endforeach()

set(unused 0)
if(GRAPH)
  foreach(library ${MORVATH_LAYERS})
    foreach(used ${layer_${library}_uses})
      if(NOT used IN_LIST used_by_${library})
        message(STATUS "${library} declares that it uses ${used} but includes none of its headers")
        math(EXPR unused "${unused} + 1")
      endif()
    endforeach()
  endforeach()
endif()
if(found GREATER 0 OR unused GREATER 0)
  message(FATAL_ERROR "${found} include(s) break the layer rule, ${unused} declared use(s) are not used (see docs/architecture.md)")
endif()
message(STATUS "layer rule holds for ${SOURCE_DIR}")
