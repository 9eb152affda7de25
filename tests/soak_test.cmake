# Runs the game's random-input soak headless on the baked resources: SEED, FRAMES. It must end with
# every check held. With REPEAT set it runs a second time on a fresh user folder and the two runs must
# be the same run (equal digests of what was pressed where and which screens came).
function(run_soak out_var dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  execute_process(
    COMMAND ${GAME} --headless --soak ${SEED} --frames ${FRAMES} --res ${RES} --user-dir ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the soak (seed ${SEED}) ended with ${rc}\n${out}\n${err}")
  endif()
  string(REGEX MATCH "soak: digest [0-9a-f]+" digest "${out}")
  if(NOT digest)
    message(FATAL_ERROR "the soak printed no summary\n${out}\n${err}")
  endif()
  string(REGEX MATCH "soak: screens [^\n]*" screens "${out}")
  if(NOT screens MATCHES ",")
    message(FATAL_ERROR "the soak never left the first screen\n${out}")
  endif()
  message(STATUS "${out}")
  set(${out_var} "${digest}" PARENT_SCOPE)
endfunction()

run_soak(first ${OUT}/first)
if(REPEAT)
  run_soak(second ${OUT}/second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same seed gave two different runs: ${first} / ${second}")
  endif()
endif()
