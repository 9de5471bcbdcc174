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

# Smallest code: -Oz everywhere, no debug names in the output, and the whole program optimised at link
# time (-flto: 16.5 KB less of the brotli'd download, a twentieth of it; measured from cold on 5 cores, the
# web build takes 10.6 CPU-minutes instead of 8.1, most of the difference in the page's own link).
add_compile_options(-fwasm-exceptions -Oz -flto)
# The experimental coroutine header is what this libc++ has (platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -Oz -flto)

# The linker's JavaScript optimiser needs node modules that Debian installs under /usr/share/nodejs.
if(NOT DEFINED ENV{NODE_PATH})
  message(WARNING "NODE_PATH is not set: the linker's JavaScript optimiser may not find its modules (the web preset sets it)")
endif()

# Programs that also run under node (the headless driver, the level checker): the real file system,
# a loader that works in node. Nobody downloads them, so they link at -O1: their link-time code
# generation does far less, and Binaryen's size rounds are skipped (a third of their link time).
function(morvath_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -O1)
endfunction()
