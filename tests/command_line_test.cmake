# Runs every program we ship the way a new user tries a command line: --help and --version answer on
# standard output with exit code 0; an unknown option and a bad value say what was wrong and print the
# usage on standard error with exit code 2. None of them may open a window (the video driver is X11
# with no display, so a window would fail with another code) or write a file: the runs point their
# home, user and output folders into a scratch folder, which must hold no file afterwards.
# BIN is the build folder holding the programs.
set(scratch ${OUT})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/home ${scratch}/xdg ${scratch}/res)
set(out ${scratch}/out)
set(env ${CMAKE_COMMAND} -E env HOME=${scratch}/home XDG_DATA_HOME=${scratch}/xdg XDG_CONFIG_HOME=${scratch}/xdg
    --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TINTWISE_DEV=0)
set(failures "")

# One run: the program, the exit code wanted, a pattern standard output must match and one standard
# error must match ("^$" for nothing), then the arguments.
function(expect program code out_pattern err_pattern)
  execute_process(COMMAND ${env} ${BIN}/${program} ${ARGN} WORKING_DIRECTORY ${scratch}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(what "${program} ${ARGN}")
  set(bad "")
  if(NOT rc STREQUAL "${code}")
    string(APPEND bad "  exit code ${rc}, wanted ${code}\n")
  endif()
  if(NOT stdout MATCHES "${out_pattern}")
    string(APPEND bad "  standard output does not match '${out_pattern}':\n${stdout}\n")
  endif()
  if(NOT stderr MATCHES "${err_pattern}")
    string(APPEND bad "  standard error does not match '${err_pattern}':\n${stderr}\n")
  endif()
  if(bad)
    set(failures "${failures}${what}\n${bad}" PARENT_SCOPE)
  endif()
endfunction()

# A refused command line: nothing on standard output; the message, then the program's usage, on error.
function(expect_refused program message)
  expect(${program} 2 "^$" "^${program}: ${message}[^\n]*\n\nusage: ${program} .*\noptions:\n.*--help" ${ARGN})
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(programs tintwise tintwise-shot tintwise-gallery tintwise-demo tintwise-level-preview tintwise-level-sheet
    tintwise-scan-music)
foreach(p ${programs})
  expect(${p} 0 "^usage: ${p} [^\n]*\n.*\noptions:\n(  --[^\n]+\n)*  --help +show this text and exit\n" "^$" --help)
  # --help wins over anything else on the line, a bad value included.
  expect(${p} 0 "^usage: ${p} " "^$" --size 0x0 --out ${out}/x --help)
  expect(${p} 0 "^${p} [0-9]+\\.[0-9]+\\.[0-9]+ \\(Tintwise\\)\n$" "^$" --version)
  expect_refused(${p} "unknown option '--bogus'" --bogus)
endforeach()

# Bad values, each aimed where the program would write if it took the line.
expect_refused(tintwise "--size wants WxH with each side from 1 to 8192, got '16384x16384'"
  --windowed --size 16384x16384 --user-dir ${out}/user)
expect_refused(tintwise "--size wants WxH" --size=800 --user-dir ${out}/user)
expect_refused(tintwise "--frames wants a whole number" --headless --frames ten --user-dir ${out}/user)
expect_refused(tintwise "option --capture needs a value" --headless --user-dir ${out}/user --capture)
expect_refused(tintwise "--res wants a folder, '${scratch}/nowhere' is not one" --res ${scratch}/nowhere)
expect_refused(tintwise "--soak needs a whole-number seed, not 'x'" --headless --soak x --user-dir ${out}/user)
expect_refused(tintwise "unexpected argument 'paint'" --headless paint --user-dir ${out}/user)
expect_refused(tintwise "--seed needs a whole number from 0 to 18446744073709551615, not .-1." --headless --seed -1 --user-dir ${out}/user)
expect_refused(tintwise-shot "shot 'start_scene:xx' refused: not one of the game's languages"
  --headless --user-dir ${out}/shot paint start_scene:xx)
expect_refused(tintwise-shot "shot 'paint/../x' refused" --headless --user-dir ${out}/shot paint/../x)
expect_refused(tintwise-shot "--size wants WxH" --headless --user-dir ${out}/shot --size 9000x600)
expect_refused(tintwise-gallery "--out DIR is required" --res ${scratch}/res)
expect_refused(tintwise-gallery "--res wants a folder" --out ${out}/gallery --res ${scratch}/nowhere)
expect_refused(tintwise-demo "--frames wants a whole number" --headless --frames 0 --capture ${out}/demo.png)
expect_refused(tintwise-demo "unexpected argument 'x'" --headless --capture ${out}/demo.png x)
expect_refused(tintwise-level-preview "LEVEL wants a whole number from 1 to 20, got '21'" --out ${out}/preview 1 21)
expect_refused(tintwise-level-preview "no LEVEL given" --out ${out}/preview)
expect_refused(tintwise-level-sheet "--seed wants a whole number" --out ${out}/sheet.png --seed x)
expect_refused(tintwise-level-sheet "--out FILE.png is required" --seed 3)
expect_refused(tintwise-scan-music "unexpected argument 'extra'" --res ${scratch}/res extra)
expect_refused(tintwise-scan-music "--res wants a folder" --res ${scratch}/nowhere)

# Nothing was written: no file anywhere in the scratch folder, no output folder, no user folder.
file(GLOB_RECURSE written ${scratch}/*)
if(written)
  string(REPLACE ";" "\n  " written "${written}")
  string(APPEND failures "files were written:\n  ${written}\n")
endif()
file(GLOB made LIST_DIRECTORIES true ${scratch}/xdg/* ${scratch}/home/* ${scratch}/res/*)
if(made OR EXISTS ${out})
  string(APPEND failures "folders were made: ${made} ${out}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
