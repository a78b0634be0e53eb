# cmake -DSIM=idlesim -DSCRIPT=... -DDATA=... -DGOLDEN=... -P CompareGolden.cmake
# Runs the script and fails unless the printed minutes match the golden file exactly.
execute_process(COMMAND ${SIM} ${SCRIPT} --data ${DATA} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${GOLDEN} golden)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "idlesim failed (${rc}): ${err}")
endif()
if(NOT out STREQUAL golden)
  message(FATAL_ERROR "idlesim output differs from ${GOLDEN}:\n${out}")
endif()
