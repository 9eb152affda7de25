# Start-up checks of the real program: a broken install says which file and ends with an error, a second
# copy on a user folder that another process holds says the game is already open, and neither changes
# anything in the user folder. The lock is held by util-linux's flock around the second copy.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/user ${OUT}/empty_res)
set(prefs "[prefs]\nLngI=4\nPaintDataColors1=\"1,2,3\"\n")
file(WRITE ${OUT}/user/tintwise.cfg "${prefs}")

# Runs the game on RES_DIR (with `prefix` before it) and expects it to fail naming `expect`.
function(expect_refusal what res_dir expect)
  execute_process(COMMAND ${ARGN} ${GAME} --headless --frames 30 --res ${res_dir} --user-dir ${OUT}/user
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: the game started\n${err}")
  endif()
  string(FIND "${err}" "${expect}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${what}: the message does not say \"${expect}\":\n${err}")
  endif()
  file(GLOB left RELATIVE ${OUT}/user ${OUT}/user/*)
  list(REMOVE_ITEM left tintwise.lock)
  file(READ ${OUT}/user/tintwise.cfg now)
  if(NOT left STREQUAL "tintwise.cfg" OR NOT now STREQUAL "${prefs}")
    message(FATAL_ERROR "${what}: the user folder changed (${left})")
  endif()
endfunction()

expect_refusal("empty resource folder" ${OUT}/empty_res "assets/layout/start_scene.json is missing or unreadable")

file(COPY ${RES}/assets DESTINATION ${OUT}/res)
file(WRITE ${OUT}/res/assets/layout/start_scene.json "[{\"name\": \"Root\", ")
expect_refusal("damaged start_scene.json" ${OUT}/res "assets/layout/start_scene.json is not valid JSON")

expect_refusal("second copy" ${RES} "Tintwise is already open" flock ${OUT}/user/tintwise.lock)

# With the other copy gone the game starts on the same folder (the lock file left behind does not count).
execute_process(COMMAND ${GAME} --headless --frames 30 --res ${RES} --user-dir ${OUT}/user
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game did not start after the other copy ended (${rc})\n${err}")
endif()
