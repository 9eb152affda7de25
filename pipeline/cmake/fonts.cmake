# Fonts of the baked tree (assets/fonts): the scalable fonts cut down to the characters the game's texts
# use, and the bitmap fonts "game_font_50" / "game_font_bold_50" rendered from Nunito by our own baker.
# Every output depends only on the locale files, the font sources and the pipeline's own scripts.

set(TW_FONT_OUT ${TW_BAKE_RES}/assets/fonts)
set(TW_FONT_WORK ${CMAKE_BINARY_DIR}/fonts)
set(TW_NUNITO_DIR ${CMAKE_SOURCE_DIR}/.tools/npm/node_modules/@expo-google-fonts/nunito CACHE PATH
  "Folder of the npm package @expo-google-fonts/nunito (scripts/setup.sh installs it)")
set(TW_NOTO_DIR /usr/share/fonts/truetype/noto CACHE PATH "Debian's fonts-noto-core folder")
set(TW_NOTO_CJK /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc CACHE FILEPATH "Debian's Noto Sans CJK collection")
# Debian's fontTools belong to the system Python, which need not be the first python3 on PATH.
set(TW_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter that has fontTools")

file(MAKE_DIRECTORY ${TW_FONT_OUT} ${TW_FONT_WORK})

# The characters to keep: one list for the scalable fonts, one for the bitmap fonts.
file(GLOB TW_LOCALE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/assets/locale/*.json)
set(TW_CHARS_ALL ${TW_FONT_WORK}/chars_all.txt)
set(TW_CHARS_BITMAP ${TW_FONT_WORK}/chars_bitmap.txt)
add_custom_command(OUTPUT ${TW_CHARS_ALL} ${TW_CHARS_BITMAP}
  COMMAND ${TW_FONTTOOLS_PYTHON} ${CMAKE_SOURCE_DIR}/pipeline/fonts/collect_chars.py
          ${CMAKE_SOURCE_DIR}/res/assets/locale ${TW_CHARS_ALL} ${TW_CHARS_BITMAP}
  DEPENDS ${CMAKE_SOURCE_DIR}/pipeline/fonts/collect_chars.py ${TW_LOCALE_FILES}
  COMMENT "Collecting the characters of the locale texts" VERBATIM)

# Subsets one font file (or one face of a collection) to the game's characters. Layout features are
# all kept: Arabic joining, Thai mark placement and the regional (locl) forms of the CJK faces need them.
function(tw_subset_font source output)
  if(NOT EXISTS ${source})
    message(WARNING "fonts: ${source} is missing; ${output} is not baked (run scripts/setup.sh)")
    return()
  endif()
  set(out ${TW_FONT_OUT}/${output})
  add_custom_command(OUTPUT ${out}
    COMMAND ${TW_FONTTOOLS_PYTHON} -m fontTools.subset ${source} ${ARGN}
            --text-file=${TW_CHARS_ALL} --layout-features=* --output-file=${out}
    DEPENDS ${source} ${TW_CHARS_ALL}
    COMMENT "Subsetting ${output}" VERBATIM)
  tw_bake_output(${out})
endfunction()

set(TW_NUNITO_SEMIBOLD ${TW_NUNITO_DIR}/600SemiBold/Nunito_600SemiBold.ttf)
set(TW_NUNITO_EXTRABOLD ${TW_NUNITO_DIR}/800ExtraBold/Nunito_800ExtraBold.ttf)
tw_subset_font(${TW_NUNITO_SEMIBOLD} Nunito-SemiBold.ttf)
tw_subset_font(${TW_NUNITO_EXTRABOLD} Nunito-ExtraBold.ttf)
foreach(face NotoSans-Regular NotoSans-Bold NotoSansArabic-Regular NotoSansThai-Regular
             NotoSansArmenian-Regular NotoSansGeorgian-Regular)
  tw_subset_font(${TW_NOTO_DIR}/${face}.ttf ${face}.ttf)
endforeach()
# Faces of the CJK collection: 0 is the Japanese one (it also carries the Chinese forms through locl),
# 1 the Korean one.
tw_subset_font(${TW_NOTO_CJK} NotoSansCJK-Regular.ttf --font-number=0)
tw_subset_font(${TW_NOTO_CJK} NotoSansKR-Regular.ttf --font-number=1)

# The bitmap font baker, a build tool of ours.
add_executable(tw_bake_bitmap_font ${CMAKE_SOURCE_DIR}/pipeline/fonts/bake_bitmap_font.cpp)
target_link_libraries(tw_bake_bitmap_font PRIVATE PkgConfig::FREETYPE PkgConfig::STB nlohmann_json::nlohmann_json)

if(EXISTS ${TW_NUNITO_SEMIBOLD} AND EXISTS ${TW_NUNITO_EXTRABOLD})
  set(TW_BITMAP_OUTPUTS ${TW_FONT_OUT}/metrics.json ${TW_FONT_OUT}/game_font_50.png ${TW_FONT_OUT}/game_font_bold_50.png)
  add_custom_command(OUTPUT ${TW_BITMAP_OUTPUTS}
    COMMAND tw_bake_bitmap_font ${TW_CHARS_BITMAP} 50 ${TW_FONT_OUT}/metrics.json
            game_font_50 ${TW_NUNITO_SEMIBOLD} ${TW_FONT_OUT}/game_font_50.png
            game_font_bold_50 ${TW_NUNITO_EXTRABOLD} ${TW_FONT_OUT}/game_font_bold_50.png
    DEPENDS tw_bake_bitmap_font ${TW_CHARS_BITMAP} ${TW_NUNITO_SEMIBOLD} ${TW_NUNITO_EXTRABOLD}
    COMMENT "Baking the bitmap fonts" VERBATIM)
  tw_bake_output(${TW_BITMAP_OUTPUTS})
else()
  message(WARNING "fonts: Nunito is missing; the bitmap fonts are not baked (run scripts/setup.sh)")
endif()
