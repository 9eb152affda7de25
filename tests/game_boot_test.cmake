# Boots a program of the game (the game itself, or a tool such as the runtime's check scene) headless on
# the baked resources, lets its first screen settle, and checks that it ended cleanly and wrote its
# capture. Run by CTest in both builds, so the sanitizers see a real start.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/user)
execute_process(
  COMMAND ${GAME} --headless --frames 90 --res ${RES} --user-dir ${OUT}/user --capture ${OUT}/start.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} ended with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${OUT}/start.png)
  message(FATAL_ERROR "${GAME} wrote no capture\n${err}")
endif()
# The PNG header's width and height (big-endian, bytes 16 to 23) are the default window's 1024 x 768.
file(READ ${OUT}/start.png dims OFFSET 16 LIMIT 8 HEX)
if(NOT dims STREQUAL "0000040000000300")
  message(FATAL_ERROR "the capture is not a 1024 x 768 picture (header ${dims})")
endif()
file(SIZE ${OUT}/start.png size)
if(size LESS 10000)
  message(FATAL_ERROR "the capture is suspiciously small (${size} bytes)")
endif()
if(err MATCHES "ERROR")
  message(FATAL_ERROR "${GAME} reported errors:\n${err}")
endif()
