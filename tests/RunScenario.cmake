# Runs one scenario script from a fresh data directory, so every run starts as a first launch.
# -DPROGRAM=... (the program, or a list: a program and its first arguments) -DSCRIPT=... -DDATA_DIR=...
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND ${PROGRAM} --headless --script "${SCRIPT}" --data-dir "${DATA_DIR}" --trace -
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${result}")
endif()
