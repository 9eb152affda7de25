# The game in a real window under a virtual X server with no window manager: a window of 800 x 500 and
# full screen on a 1280 x 800 screen each draw the start screen over the whole of their size, not into
# a corner of the first size (the renderer's viewport follows the output). Skipped without Xvfb.
# GAME is the game, RES its resources, OUT a scratch folder, PYTHON a Python 3 that reads the captures.
find_program(XVFB Xvfb)
if(NOT XVFB OR NOT PYTHON)
  message(STATUS "SKIPPED: no Xvfb or Python here")
  return()
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

# A display number of its own, so parallel runs and a developer's own server are left alone.
string(RANDOM LENGTH 3 ALPHABET 123456789 number)
set(display ":${number}")
# Started through sh so the server runs beside this script; its pid comes back for the end.
execute_process(COMMAND sh -c "${XVFB} ${display} -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & echo $!"
  OUTPUT_VARIABLE xvfb_pid OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(i RANGE 50)
  if(EXISTS /tmp/.X11-unix/X${number})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()

set(failures "")
# In the sanitizer build the leak check stays off here: D-Bus and the GL driver's modules (unloaded by
# then, so no suppression can name them) leave a few blocks behind at every real window's end. The
# game's own leaks are checked by the headless starts.
set(leak_check ASAN_OPTIONS=detect_leaks=0)
# One run: the arguments, the capture's file and the size it must have.
function(capture name width height)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY=${display} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TINTWISE_DEV=0 ${leak_check}
            ${GAME} ${ARGN} --frames 30 --res ${RES} --user-dir ${OUT}/user_${name} --capture ${OUT}/${name}.png
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failures "${failures}${name}: the game ended with ${rc}\n${err}\n" PARENT_SCOPE)
    return()
  endif()
  # The corners of the capture hold the meadow's sky and grass, never black or the clear colour
  # (#1b1f2a) the frame starts from: a frame drawn into a corner of the first size leaves the far ones so.
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/png_corners.py ${OUT}/${name}.png
    RESULT_VARIABLE rc OUTPUT_VARIABLE corners ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    set(failures "${failures}${name}: the capture could not be read: ${err}\n" PARENT_SCOPE)
  elseif(NOT corners MATCHES "^${width}x${height} ")
    set(failures "${failures}${name}: capture is ${corners}, wanted ${width}x${height}\n" PARENT_SCOPE)
  elseif(corners MATCHES "1b1f2a|000000")
    set(failures "${failures}${name}: a corner is left in the clear colour: ${corners}\n" PARENT_SCOPE)
  endif()
endfunction()

capture(window 800 500 --windowed --size 800x500)
capture(fullscreen 1280 800)
execute_process(COMMAND kill ${xvfb_pid})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
