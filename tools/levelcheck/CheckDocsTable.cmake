# Checks that the table of all levels in docs/levels.md is what the checker prints now.
#   cmake -DLEVELCHECK=<exe> -DDOCS=<docs/levels.md> -P CheckDocsTable.cmake
execute_process(COMMAND ${LEVELCHECK} --markdown --no-replay OUTPUT_VARIABLE printed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelcheck --markdown failed (${rc})")
endif()
file(READ ${DOCS} docs)
string(FIND "${docs}" "${printed}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the table in ${DOCS} differs from what `levelcheck --markdown` prints now:\n${printed}")
endif()
message(STATUS "the table in docs/levels.md matches the checker")
