# The bake step: assembles build/res from res/ (copied) and everything generated from art/.
# Each pipeline/cmake/*.cmake adds its outputs with tw_bake_output(); the "bake" target depends on all.
set(TW_BAKE_RES "${CMAKE_BINARY_DIR}/res")
set_property(GLOBAL PROPERTY TW_BAKE_OUTPUTS "")
function(tw_bake_output)
  set_property(GLOBAL APPEND PROPERTY TW_BAKE_OUTPUTS ${ARGN})
endfunction()

# Hand-written resources: copied file by file so an edit re-copies only that file.
file(GLOB_RECURSE TW_RES_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/res ${CMAKE_SOURCE_DIR}/res/*)
foreach(rel ${TW_RES_FILES})
  add_custom_command(OUTPUT ${TW_BAKE_RES}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/res/${rel} ${TW_BAKE_RES}/${rel}
    DEPENDS ${CMAKE_SOURCE_DIR}/res/${rel} VERBATIM)
  tw_bake_output(${TW_BAKE_RES}/${rel})
endforeach()

file(GLOB TW_BAKE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/pipeline/cmake/*.cmake)
foreach(part ${TW_BAKE_PARTS})
  include(${part})
endforeach()

get_property(TW_ALL_BAKE GLOBAL PROPERTY TW_BAKE_OUTPUTS)
add_custom_target(bake ALL DEPENDS ${TW_ALL_BAKE})
