# make_corpus.cmake: fills one seed corpus folder (OUT) with the resource-tree files matching GLOBS below
# RES, plus the hand-written seeds in SEEDS (small texts for readers whose input is not a shipped file),
# plus with PNG_SIZES (a list of WxH) generated PNGs: every kind at the first size, a few at the others
# (make_png_seeds.py).
file(MAKE_DIRECTORY ${OUT})
foreach(pattern ${GLOBS})
  file(GLOB files ${RES}/${pattern})
  foreach(f ${files})
    file(COPY ${f} DESTINATION ${OUT})
  endforeach()
endforeach()
if(EXISTS ${SEEDS})
  file(GLOB files ${SEEDS}/*)
  foreach(f ${files})
    file(COPY ${f} DESTINATION ${OUT})
  endforeach()
endif()
if(PNG_SIZES)
  execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/make_png_seeds.py ${OUT} ${PNG_SIZES} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make_png_seeds.py failed")
  endif()
endif()
