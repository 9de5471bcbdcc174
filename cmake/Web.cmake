# The browser build (Emscripten, WebGL 2): settings that differ from the native build.
#
# Included from the top level when the Emscripten toolchain is in use (the `web` preset). The page
# needs no tests, benchmarks or desktop libraries; the header-only libraries are offered through an
# imported target over just their own headers, because find_package cannot see the host's packages under
# Emscripten and putting /usr/include itself on the path would let the host's C headers shadow
# Emscripten's. Exceptions are compiled in (-fwasm-exceptions): the level loader and the driver report
# errors through them. Threads stay off (path-finding falls back to its immediate mode), so the page
# needs no cross-origin isolation.
set(MORVATH_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(MORVATH_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(MORVATH_DESKTOP OFF CACHE BOOL "" FORCE)
set(MORVATH_FUZZ OFF CACHE BOOL "" FORCE)

set(MORVATH_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MORVATH_WEB_INCLUDE})
foreach(header nlohmann stb)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run tools/setup/install-packages")
  endif()
  file(CREATE_LINK /usr/include/${header} ${MORVATH_WEB_INCLUDE}/${header} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MORVATH_WEB_INCLUDE})
set(MORVATH_STB_INCLUDE_DIR ${MORVATH_WEB_INCLUDE}/stb)

# Code generation, chosen per library by measurement (bench/web-speed.mjs times the shipped driver
# against the native one; tools/web/size-report.mjs weighs the download). The code that runs every
# frame and every search (MORVATH_WEB_FAST: library targets, or folders or files of src/ for part of
# one) is compiled with MORVATH_WEB_FAST_OPT; everything else (menus, text, services, the driver's
# commands, the renderer's set-up) for size. Both keep inlining on: emcc turns -Os and -Oz into
# -fno-inline-functions, which leaves even the standard library's one-line helpers as calls (a
# vector's push_back, lower_bound over the components: most of the time of an -Oz build) and, with
# the whole program optimised again at link time, makes the module larger as well as slower.
# MORVATH_WEB_LTO says which code is optimised again as one program at link time: `none`, `size` (only
# the size-compiled code) or `all`; the functions keep their own size or speed setting through it.
# MORVATH_WEB_LINK_OPT is the level of the link itself (Binaryen's passes over the whole module).
# Measured on the script of bench/web-speed.mjs (its ratio to native on a quiet machine, the processor
# time ratio beside it) and the brotli'd module:
#   everything -Oz, whole-program LTO (the old build)                   9.5x  10.4x   299 KB
#   everything -O2, no LTO                                              2.0x   2.8x   389 KB
#   -Oz with inlining, LTO                                              2.8x   3.5x   289 KB
#     + bulk memory (memcpy one instruction, not a byte loop)           2.4x   3.0x   289 KB
#     + the frame loop and the registry at -Os with inlining            2.0x   2.6x   291 KB
#     + the physics too                                                 1.7x   2.4x   294 KB
#     + the rules model too                                             1.7x   2.3x   296 KB
#   the shipped three at -O2 instead                                    1.5x   2.2x   297 KB
# The designed interface (button faces, icons, cards, the font at seven sizes) took the whole first
# download (tools/web/size-report.mjs) past 350 KB brotli, so the physics went back to size, the first of
# the steps back; measured then, on a busy machine, against the module with the physics speed-compiled:
#   the frame loop and the registry at -Os (shipped)                    2.2x   3.1x   -3.0 KB
#     the registry alone                                                2.5x   3.5x   -4.3 KB
# When the game grows past the budget again, the rows above are the next steps back. (Taking the standard
# streams out of the page's code gave 21.9 KB brotli back at no cost in speed: README, "In the browser".)
# The page and the WebAssembly headless driver are linked alike (morvath_web_shipped_code), so the
# driver times what ships.
set(MORVATH_WEB_FAST "platform/Engine.cpp;platform/ComponentRegistry.cpp" CACHE STRING
    "Libraries (targets), folders or source files of src/ compiled for speed in the browser build")
set(MORVATH_WEB_FAST_OPT "-Os" CACHE STRING "Optimisation flags of the speed-compiled code")
set(MORVATH_WEB_SIZE_OPT "-Oz;-finline-functions" CACHE STRING "Optimisation flags of the size-compiled code")
set(MORVATH_WEB_LTO "all" CACHE STRING "Link-time optimisation: none, size or all")
set_property(CACHE MORVATH_WEB_LTO PROPERTY STRINGS none size all)
set(MORVATH_WEB_LINK_OPT "-Oz" CACHE STRING "Optimisation level of the link (Binaryen's whole-module passes)")
if(NOT MORVATH_WEB_LTO MATCHES "^(none|size|all)$")
  message(FATAL_ERROR "MORVATH_WEB_LTO is \"${MORVATH_WEB_LTO}\": none, size or all")
endif()

# The build type's own flags (MinSizeRel: -Os) would come first on every command line; emcc remembers a
# size level once it has seen one, whatever -O follows, so they are left out and ours decide alone.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-DNDEBUG" CACHE STRING "Set by cmake/Web.cmake" FORCE)
set(CMAKE_C_FLAGS_MINSIZEREL "-DNDEBUG" CACHE STRING "Set by cmake/Web.cmake" FORCE)
# WebAssembly features beyond the first version that the code may use. Wasm exceptions (Chrome 95,
# Firefox 100, Safari 15.2) already set the oldest browser that runs the game; every feature listed here
# is older than that in all three.
set(MORVATH_WEB_WASM_FEATURES "bulk-memory;nontrapping-fptoint" CACHE STRING "WebAssembly features to compile for (e.g. bulk-memory)")
set(MORVATH_WEB_FEATURE_FLAGS)
foreach(feature ${MORVATH_WEB_WASM_FEATURES})
  list(APPEND MORVATH_WEB_FEATURE_FLAGS -m${feature})
endforeach()
add_compile_options(-fwasm-exceptions ${MORVATH_WEB_FEATURE_FLAGS} ${MORVATH_WEB_SIZE_OPT})
add_link_options(-fwasm-exceptions ${MORVATH_WEB_FEATURE_FLAGS} ${MORVATH_WEB_LINK_OPT})
if(NOT MORVATH_WEB_LTO STREQUAL "none")
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

# Called once every library is declared (src/frontends/web/CMakeLists.txt): the speed flags for
# MORVATH_WEB_FAST, after the size flags on the same command line, so they win.
function(morvath_web_code_generation)
  # emcc turns -Os and -Oz into -fno-inline-functions, which a later -O2 does not undo: without the
  # explicit -finline-functions even the standard library's one-line helpers stay calls.
  set(fast_flags ${MORVATH_WEB_FAST_OPT} -finline-functions)
  if(MORVATH_WEB_LTO STREQUAL "size")
    list(APPEND fast_flags -fno-lto)
  endif()
  foreach(entry ${MORVATH_WEB_FAST})
    if(TARGET ${entry})
      target_compile_options(${entry} PRIVATE ${fast_flags})
      continue()
    endif()
    if(entry MATCHES "[.]cpp$" AND EXISTS ${PROJECT_SOURCE_DIR}/src/${entry})
      set(sources ${PROJECT_SOURCE_DIR}/src/${entry})
    elseif(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${entry})
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${entry}/*.cpp)
    else()
      message(FATAL_ERROR "MORVATH_WEB_FAST: ${entry} is neither a library target nor a folder or source file of src/")
    endif()
    get_property(layers GLOBAL PROPERTY MORVATH_LAYERS)
    set(owners)
    foreach(layer ${layers})
      if(TARGET ${layer})
        get_target_property(layer_sources ${layer} SOURCES)
        foreach(source ${sources})
          if(source IN_LIST layer_sources)
            list(APPEND owners ${layer})
            break()
          endif()
        endforeach()
      endif()
    endforeach()
    if(NOT owners)
      message(FATAL_ERROR "MORVATH_WEB_FAST: no library builds src/${entry}")
    endif()
    set_source_files_properties(${sources} TARGET_DIRECTORY ${owners} PROPERTIES COMPILE_OPTIONS "${fast_flags}")
  endforeach()
endfunction()

# What the page and the WebAssembly headless driver share: the allocator, no longjmp, memory that grows,
# and one more round of Binaryen's size optimisations after Emscripten's last step over the module (its
# own passes run before it trims imports and exports, which leaves a few KB that this round then finds).
# The round's features are exactly what the compiler targets: wasm exceptions, sign extension, mutable
# globals.
find_program(MORVATH_WASM_OPT wasm-opt REQUIRED)
set(MORVATH_WEB_POST_OPT "-Oz" CACHE STRING "The last Binaryen round over the shipped module (empty: none)")
function(morvath_web_shipped_code target)
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sSUPPORT_LONGJMP=0)
  if(MORVATH_WEB_POST_OPT)
    set(features)
    foreach(feature ${MORVATH_WEB_WASM_FEATURES})
      # Binaryen spells one feature out in full.
      string(REPLACE "nontrapping-fptoint" "nontrapping-float-to-int" feature ${feature})
      list(APPEND features --enable-${feature})
    endforeach()
    set(wasm $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${MORVATH_WASM_OPT} ${wasm} --mvp-features --enable-exception-handling --enable-sign-ext
              --enable-mutable-globals ${features} ${MORVATH_WEB_POST_OPT} --low-memory-unused --zero-filled-memory -o ${wasm}
      COMMENT "Optimising the WebAssembly module of ${target} once more")
  endif()
endfunction()

# The linker's JavaScript optimiser needs node modules that Debian installs under /usr/share/nodejs.
if(NOT DEFINED ENV{NODE_PATH})
  message(WARNING "NODE_PATH is not set: the linker's JavaScript optimiser may not find its modules (the web preset sets it)")
endif()

# Programs that also run under node: the real file system and a loader that works in node. The level
# checker is a test tool that nobody downloads, so it links at -O1 (its link does far less, and Binaryen's
# size rounds are skipped); the headless driver is linked as the page is (morvath_web_shipped_code).
#   morvath_web_node_program(<target> [QUICK_LINK])
function(morvath_web_node_program target)
  cmake_parse_arguments(N "QUICK_LINK" "" "" ${ARGN})
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  if(N_QUICK_LINK)
    target_link_options(${target} PRIVATE -O1)
  endif()
endfunction()
