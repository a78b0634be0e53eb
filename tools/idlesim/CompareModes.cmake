# cmake -DSIM=idlesim -DSCRIPT=... -DDATA=... -DWORK=dir -P CompareModes.cmake
# Runs the script stepping the model only and in full; fails unless both print the same minutes
# and leave the same save file, byte for byte.
file(MAKE_DIRECTORY ${WORK})
foreach(mode model full)
  set(flag)
  if(mode STREQUAL "full")
    set(flag --full)
  endif()
  execute_process(COMMAND ${SIM} ${SCRIPT} --data ${DATA} ${flag} --save ${WORK}/${mode}.data
                  OUTPUT_VARIABLE out_${mode} ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "idlesim (${mode}) failed (${rc}): ${err}")
  endif()
endforeach()
if(NOT out_model STREQUAL out_full)
  message(FATAL_ERROR "the model-only run printed\n${out_model}\nthe full run printed\n${out_full}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/model.data ${WORK}/full.data RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the model-only and the full run left different saves (${WORK})")
endif()
