# levels.cmake: bakes the paint pictures art/levels/levelNN.svg (format in art/levels/README.md) into
#   assets/levels/levelNN_base.png, assets/levels/levelNN_eK.png (each with a _thumb.png copy) and
#   levels/levelNN.json.
# Each layer also gets a copy at the thumbnail's size (_thumb.png), shrunk by the game's own image code
# (compiled into the baker), so a thumbnail drawn from the copies matches one drawn from the layers.
# One command per picture, depending on its SVG and the baker, so editing one picture re-bakes only that
# level. The baker fails the build when a picture breaks what the paint screen relies on.
if(NOT TW_RSVG_CONVERT)
  find_program(TW_RSVG_CONVERT rsvg-convert)
endif()
if(NOT TW_RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): the paint levels are not baked")
  return()
endif()

add_executable(tw_bake_level ${CMAKE_SOURCE_DIR}/pipeline/levels/bake_level.cpp
  ${CMAKE_SOURCE_DIR}/pipeline/levels/region_rules.cpp
  ${CMAKE_SOURCE_DIR}/src/runtime/draw/image.cpp ${CMAKE_SOURCE_DIR}/src/runtime/platform/log.cpp)
target_include_directories(tw_bake_level PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tw_bake_level PRIVATE PkgConfig::STB nlohmann_json::nlohmann_json)

file(GLOB TW_LEVEL_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/levels/level[0-9][0-9].svg)
foreach(svg ${TW_LEVEL_SVGS})
  get_filename_component(level ${svg} NAME_WE)
  set(json ${TW_BAKE_RES}/levels/${level}.json)
  add_custom_command(OUTPUT ${json} ${TW_BAKE_RES}/assets/levels/${level}_base.png
    COMMAND $<TARGET_FILE:tw_bake_level> ${TW_RSVG_CONVERT} ${svg} ${TW_BAKE_RES} ${CMAKE_BINARY_DIR}/level_work
    DEPENDS ${svg} tw_bake_level
    COMMENT "Baking paint ${level}"
    VERBATIM)
  tw_bake_output(${json})
endforeach()
