# The layers as the build enforces them: one static library per layer, and include guards that make a
# forbidden include fail to compile.
#
# Every library of the game is declared with morvath_layer(): the folders of src/ it is built from (and
# single classes, by path stem, where a folder's files go to two layers), and the layers it uses. Those
# uses are its link edges and also the only other layers whose headers it may include. When the whole
# build is declared, morvath_write_layer_guards() gives each layer a guard folder, first on that layer's
# include path, with one file for each header of src/ that belongs to a layer it does not use (directly
# or through the layers it uses), and, unless the layer is a GRAPHICS one, for the GL, GLES, EGL, GLFW,
# OpenAL and Emscripten entry headers. A guard file is a single #error that names the two layers, so the
# include fails at once with the reason. Allowed headers are still found through src/ itself: compile
# errors, debug information and the compile database keep the real source paths, and nothing is moved
# or linked into the build tree.
#
# It also writes layers/graph.cmake in the build tree: each layer's files, uses and allowed layers, which
# cmake/CheckLayers.cmake compares with the includes (the check also covers headers no source of the
# layer compiles, which the guards cannot see).
#
#   morvath_layer(<target> [FOLDERS <dir>...] [CLASSES <stem>...] [EXCEPT <dir-or-stem>...]
#                 [USES <layer>...] [LINKS <other library>...] [GRAPHICS])
#   morvath_layer_probe(<target> LAYER <layer> SOURCE <file>)
#   morvath_write_layer_guards()
#
# A file of src/ belongs to a layer when its stem (path without extension, e.g. core/GameManager) is
# one of CLASSES, or it lies under one of FOLDERS and neither it nor a folder above it is one of EXCEPT.
# Sources are found by globbing (CONFIGURE_DEPENDS), so a new file needs no edit here.
include_guard(GLOBAL)

set(MORVATH_LAYER_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(MORVATH_LAYER_GUARDS ${CMAKE_BINARY_DIR}/layers/guards)

# The entry headers of the graphics and sound libraries; only GRAPHICS layers may include them.
# (cmake/CheckLayers.cmake checks the whole families by name; these are what a stray include names.)
set(MORVATH_GRAPHICS_HEADERS
  GL/gl.h GL/glext.h GL/glx.h GLES2/gl2.h GLES2/gl2ext.h GLES3/gl3.h GLES3/gl31.h GLES3/gl32.h
  EGL/egl.h EGL/eglext.h GLFW/glfw3.h GLFW/glfw3native.h AL/al.h AL/alc.h AL/alext.h AL/efx.h
  emscripten.h emscripten/emscripten.h emscripten/html5.h)

# Whether the src/-relative path `file` belongs to `layer`; the answer goes to `out`.
function(_morvath_layer_claims layer file out)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${file}")
  get_property(classes GLOBAL PROPERTY MORVATH_LAYER_${layer}_CLASSES)
  if(stem IN_LIST classes)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  get_property(excepts GLOBAL PROPERTY MORVATH_LAYER_${layer}_EXCEPT)
  foreach(except ${excepts})
    if(stem STREQUAL except OR file MATCHES "^${except}/")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  get_property(folders GLOBAL PROPERTY MORVATH_LAYER_${layer}_FOLDERS)
  foreach(folder ${folders})
    if(file MATCHES "^${folder}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(morvath_layer target)
  cmake_parse_arguments(L "GRAPHICS" "" "FOLDERS;CLASSES;EXCEPT;USES;LINKS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MORVATH_LAYERS ${target})
  foreach(key FOLDERS CLASSES EXCEPT USES)
    set_property(GLOBAL PROPERTY MORVATH_LAYER_${target}_${key} ${L_${key}})
  endforeach()
  set_property(GLOBAL PROPERTY MORVATH_LAYER_${target}_GRAPHICS ${L_GRAPHICS})

  set(globs)
  foreach(folder ${L_FOLDERS})
    list(APPEND globs ${MORVATH_LAYER_SOURCE_ROOT}/${folder}/*.cpp)
  endforeach()
  foreach(stem ${L_CLASSES})
    list(APPEND globs ${MORVATH_LAYER_SOURCE_ROOT}/${stem}.cpp)
  endforeach()
  file(GLOB_RECURSE candidates CONFIGURE_DEPENDS RELATIVE ${MORVATH_LAYER_SOURCE_ROOT} ${globs})
  set(sources)
  foreach(file ${candidates})
    _morvath_layer_claims(${target} ${file} mine)
    if(mine)
      list(APPEND sources ${MORVATH_LAYER_SOURCE_ROOT}/${file})
    endif()
  endforeach()
  list(SORT sources)
  if(NOT sources)
    message(FATAL_ERROR "morvath_layer(${target}): no sources in ${L_FOLDERS} ${L_CLASSES}")
  endif()

  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${L_USES} ${L_LINKS})
  # The guard folder comes before src/, so a forbidden header is found there first.
  target_include_directories(${target} BEFORE PRIVATE ${MORVATH_LAYER_GUARDS}/${target})
  # A static library needs nothing of the libraries it uses to be built, only to be linked: its objects
  # compile as soon as the build starts, in parallel with the layers below (as one big library did).
  set_target_properties(${target} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
  morvath_warnings(${target})
endfunction()

# A target that compiles `SOURCE` as a source of `LAYER` is compiled (the same include path, guard
# folder first), outside `all`: the layer tests build it and expect the guards to refuse it.
function(morvath_layer_probe target)
  cmake_parse_arguments(P "" "LAYER;SOURCE" "" ${ARGN})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${P_SOURCE})
  target_link_libraries(${target} PRIVATE ${P_LAYER})
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${P_LAYER},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${P_LAYER},COMPILE_DEFINITIONS>)
  set_target_properties(${target} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
endfunction()

# The layers `layer` may include: itself and everything it uses, directly or through other layers.
function(_morvath_layer_allowed layer out)
  set(allowed ${layer})
  set(queue ${layer})
  while(queue)
    list(POP_FRONT queue current)
    get_property(uses GLOBAL PROPERTY MORVATH_LAYER_${current}_USES)
    foreach(used ${uses})
      if(NOT used IN_LIST allowed)
        list(APPEND allowed ${used})
        list(APPEND queue ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

# Writes every layer's guard folder (only the files that changed; stale guards are removed) and
# layers/graph.cmake. Called once, when every layer of the build is declared.
function(morvath_write_layer_guards)
  get_property(layers GLOBAL PROPERTY MORVATH_LAYERS)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${MORVATH_LAYER_SOURCE_ROOT}
       ${MORVATH_LAYER_SOURCE_ROOT}/*.h ${MORVATH_LAYER_SOURCE_ROOT}/*.hpp ${MORVATH_LAYER_SOURCE_ROOT}/*.cpp)
  list(SORT files)
  # Who owns each file; a file two layers claim is a mistake in the declarations.
  set(headers)
  foreach(layer ${layers})
    set(files_${layer})
  endforeach()
  foreach(file ${files})
    set(owner "")
    foreach(layer ${layers})
      _morvath_layer_claims(${layer} ${file} mine)
      if(mine)
        if(owner)
          message(FATAL_ERROR "src/${file} belongs to both ${owner} and ${layer}: give it to one (EXCEPT or CLASSES)")
        endif()
        set(owner ${layer})
      endif()
    endforeach()
    if(owner)
      list(APPEND files_${owner} ${file})
    endif()
    if(file MATCHES "\\.(h|hpp)$")
      list(APPEND headers ${file})
      set(owner_of_${file} "${owner}")
    endif()
  endforeach()

  set(graph "# Written by cmake/Layers.cmake: the declared layers, read by cmake/CheckLayers.cmake.\n")
  string(APPEND graph "set(MORVATH_LAYERS ${layers})\n")
  foreach(layer ${layers})
    _morvath_layer_allowed(${layer} allowed)
    get_property(uses GLOBAL PROPERTY MORVATH_LAYER_${layer}_USES)
    get_property(graphics GLOBAL PROPERTY MORVATH_LAYER_${layer}_GRAPHICS)
    string(APPEND graph "set(layer_${layer}_uses ${uses})\nset(layer_${layer}_allowed ${allowed})\n"
                        "set(layer_${layer}_graphics ${graphics})\nset(layer_${layer}_files ${files_${layer}})\n")

    set(folder ${MORVATH_LAYER_GUARDS}/${layer})
    set(wanted)
    foreach(header ${headers})
      set(owner "${owner_of_${header}}")
      if(owner IN_LIST allowed)
        continue()
      endif()
      if(owner)
        set(reason "${header} belongs to ${owner}, which ${layer} does not use")
      else()
        set(reason "${header} belongs to no library that ${layer} uses")
      endif()
      list(APPEND wanted ${header})
      file(CONFIGURE OUTPUT ${folder}/${header} @ONLY CONTENT
"// Include guard written by cmake/Layers.cmake.
#error \"layer rule: ${reason}; dependencies point down only (docs/architecture.md, Layers; the uses are declared in src/CMakeLists.txt)\"
")
    endforeach()
    if(NOT graphics)
      foreach(header ${MORVATH_GRAPHICS_HEADERS})
        list(APPEND wanted ${header})
        file(CONFIGURE OUTPUT ${folder}/${header} @ONLY CONTENT
"// Include guard written by cmake/Layers.cmake.
#error \"layer rule: only the renderer and the front ends may include <${header}>, not ${layer} (docs/architecture.md, Layers)\"
")
      endforeach()
    endif()
    # A guard left from an earlier configuration (a header moved, a use added) must not stop a good include.
    file(GLOB_RECURSE present RELATIVE ${folder} ${folder}/*)
    foreach(old ${present})
      if(NOT old IN_LIST wanted)
        file(REMOVE ${folder}/${old})
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers/graph.cmake CONTENT "${graph}" @ONLY)
endfunction()
