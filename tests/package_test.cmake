# Makes the Debian package of this build, unpacks it into a scratch root and starts the installed game
# headless to its first frames with no resource option, so it must find its resources where it was
# installed. Also checks the menu entry and the icon are in the package.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/user)
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT}/deb --config ${BUILD}/CPackConfig.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc})\n${out}\n${err}")
endif()
file(GLOB debs ${OUT}/deb/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one .deb, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -x ${debs} ${OUT}/root RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not unpack the package: ${err}")
endif()
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
if(NOT depends MATCHES "libsdl2")
  message(FATAL_ERROR "the package does not depend on SDL2: '${depends}'")
endif()
foreach(f usr/bin/tintwise usr/lib/tintwise/tintwise usr/lib/tintwise/res/assets/layout/start_scene.json
          usr/share/applications/tintwise.desktop usr/share/icons/hicolor/256x256/apps/tintwise.png)
  if(NOT EXISTS ${OUT}/root/${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()
execute_process(
  COMMAND ${OUT}/root/usr/bin/tintwise --headless --frames 30 --user-dir ${OUT}/user --capture ${OUT}/first.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/first.png)
  message(FATAL_ERROR "the installed game did not start (${rc})\n${out}\n${err}")
endif()
if(err MATCHES "ERROR|not found|missing")
  message(FATAL_ERROR "the installed game reported problems:\n${err}")
endif()
