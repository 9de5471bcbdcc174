# Runs the minimal front end in a fresh data folder and checks what it prints: the first scene on the
# first frame, then the main menu, and the last line's count of frames, with exit status 0 and nothing
# logged as a warning or an error.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(COMMAND ${PROGRAM} ${DATA_DIR} 30 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "standard output:\n${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the minimal front end exited with ${status}:\n${err}")
endif()
if(NOT out MATCHES "^frame 1: Splash\nframe [0-9]+: MainMenu\n30 frames played; the scene is MainMenu\n$")
  message(FATAL_ERROR "the minimal front end did not open the first scene and then the main menu")
endif()
if(err MATCHES "\\[(warn|error)\\]")
  message(FATAL_ERROR "the minimal front end logged a warning or an error:\n${err}")
endif()
if(NOT IS_DIRECTORY ${DATA_DIR})
  message(FATAL_ERROR "the game did not make its data folder ${DATA_DIR}")
endif()
