# sheets.cmake: the contact sheet of the paint pictures, build/sheets/levels.png: every level plain and
# painted in colours its object map allows, drawn by the game's thumbnail code (tintwise-level-sheet).
# Redrawn whenever a level is baked again or the object map changes; fails the build when a level
# cannot be drawn. A target of its own beside "bake": the game does not read it, so the play command,
# which builds only the game and its resources, skips it.
if(NOT TARGET tw_bake_level OR NOT TARGET tintwise-level-sheet)
  return()
endif()

file(GLOB TW_SHEET_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/levels/level[0-9][0-9].svg)
set(TW_SHEET_LEVELS "")
foreach(svg ${TW_SHEET_SVGS})
  get_filename_component(level ${svg} NAME_WE)
  list(APPEND TW_SHEET_LEVELS ${TW_BAKE_RES}/levels/${level}.json)
endforeach()
set(TW_LEVEL_SHEET ${CMAKE_BINARY_DIR}/sheets/levels.png)
add_custom_command(OUTPUT ${TW_LEVEL_SHEET}
  COMMAND tintwise-level-sheet --res ${TW_BAKE_RES} --out ${TW_LEVEL_SHEET}
  DEPENDS tintwise-level-sheet ${TW_SHEET_LEVELS} ${TW_BAKE_RES}/assets/data/paint_object_map.json
  COMMENT "Drawing the contact sheet of the paint levels"
  VERBATIM)
add_custom_target(level_sheet ALL DEPENDS ${TW_LEVEL_SHEET})
