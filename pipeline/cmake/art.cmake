# art.cmake: bakes the hand-drawn SVG pictures of art/ into PNGs of the resource tree with rsvg-convert.
#   art/ui/*.svg, art/backgrounds/*.svg -> assets/DataResource/Content/<name>.png (sprites of layouts)
#   art/fx/*.svg                        -> assets/fx/<name>.png (particle textures)
# The PNG takes the SVG's own width and height in pixels, so the canvas size is set in the source.
# One command per picture, depending on its SVG, so editing one picture re-bakes only that one.
find_program(TW_RSVG_CONVERT rsvg-convert)
if(NOT TW_RSVG_CONVERT)
  # A missing tool must not stop the rest of the build; the game warns about each missing texture.
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): the UI pictures are not baked")
  return()
endif()

# Bakes every SVG of one source folder into one folder of the resource tree.
function(tw_bake_svg_folder src_dir out_dir)
  file(GLOB svgs CONFIGURE_DEPENDS ${src_dir}/*.svg)
  foreach(svg ${svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(png ${out_dir}/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${TW_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Baking ${name}.png"
      VERBATIM)
    tw_bake_output(${png})
  endforeach()
endfunction()

tw_bake_svg_folder(${CMAKE_SOURCE_DIR}/art/ui ${TW_BAKE_RES}/assets/DataResource/Content)
tw_bake_svg_folder(${CMAKE_SOURCE_DIR}/art/backgrounds ${TW_BAKE_RES}/assets/DataResource/Content)
tw_bake_svg_folder(${CMAKE_SOURCE_DIR}/art/fx ${TW_BAKE_RES}/assets/fx)
