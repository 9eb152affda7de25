# Music bake: every score art/music/<stem>.score is rendered by our synthesiser to a WAV in the build
# folder (an intermediate, never shipped), then encoded to res/music/<stem>.ogg and <stem>.mp3.
# Each step is its own custom command, so editing one score re-renders and re-encodes only that track;
# a change to the synthesiser re-renders all. The encoders run with fixed settings and no tags that
# carry a date, so a bake of the same scores gives the same files.

add_executable(tw-music-synth ${CMAKE_SOURCE_DIR}/pipeline/music/synth_main.cpp)
# Rendering at -O0 would make a Debug bake take minutes; the synth is always built optimised.
target_compile_options(tw-music-synth PRIVATE -O2)

find_program(TW_OGGENC oggenc)
find_program(TW_LAME lame)

file(GLOB TW_MUSIC_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/music/*.score)
set(TW_MUSIC_WAV_DIR ${CMAKE_BINARY_DIR}/music-wav)
set(TW_MUSIC_FILES "")

if(NOT TW_OGGENC OR NOT TW_LAME)
  message(WARNING "music: oggenc or lame not found (Debian packages vorbis-tools, lame); "
    "the game will have no music. Run scripts/setup.sh.")
else()
  foreach(score ${TW_MUSIC_SCORES})
    get_filename_component(stem ${score} NAME_WE)
    set(wav ${TW_MUSIC_WAV_DIR}/${stem}.wav)
    set(ogg ${TW_BAKE_RES}/music/${stem}.ogg)
    set(mp3 ${TW_BAKE_RES}/music/${stem}.mp3)
    add_custom_command(OUTPUT ${wav}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_MUSIC_WAV_DIR}
      COMMAND tw-music-synth render ${score} ${wav}
      DEPENDS ${score} tw-music-synth
      COMMENT "Rendering music ${stem}" VERBATIM)
    # -s 1: a fixed stream serial; oggenc would otherwise pick a random one on every run.
    add_custom_command(OUTPUT ${ogg}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_BAKE_RES}/music
      COMMAND ${TW_OGGENC} -Q -q 3 -s 1 -o ${ogg} ${wav}
      DEPENDS ${wav}
      COMMENT "Encoding music ${stem}.ogg" VERBATIM)
    # Constant bit rate at the source's 32 kHz: every browser decodes it and seeks it exactly.
    add_custom_command(OUTPUT ${mp3}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_BAKE_RES}/music
      COMMAND ${TW_LAME} --quiet --noreplaygain --cbr -b 96 --resample 32 ${wav} ${mp3}
      DEPENDS ${wav}
      COMMENT "Encoding music ${stem}.mp3" VERBATIM)
    list(APPEND TW_MUSIC_FILES ${ogg} ${mp3})
  endforeach()
  tw_bake_output(${TW_MUSIC_FILES})
endif()

# The catalog lists what the music folder holds, so it is rewritten after any track changes. Its
# writer is one of the game's tools (src/tools), defined before the bake parts are included.
if(TARGET tintwise-scan-music AND TW_MUSIC_FILES)
  add_custom_command(OUTPUT ${TW_BAKE_RES}/music/catalog.json
    COMMAND tintwise-scan-music --res ${TW_BAKE_RES}
    DEPENDS tintwise-scan-music ${TW_MUSIC_FILES}
    COMMENT "Writing the music catalog" VERBATIM)
  tw_bake_output(${TW_BAKE_RES}/music/catalog.json)
endif()
