# web.cmake: what the browser build needs besides the desktop build's settings. SDL2, FreeType,
# HarfBuzz and libmpg123 come from the WebAssembly prefix that scripts/web_deps.sh builds (found by
# pkg-config there only); nlohmann-json and stb are Debian's header-only copies, seen through a folder of
# links so the host's C headers never shadow Emscripten's.
set(TW_HOST_HEADERS ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${TW_HOST_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${TW_HOST_HEADERS}/nlohmann SYMBOLIC)
foreach(h stb_image.h stb_image_write.h stb_vorbis.h)
  file(CREATE_LINK /usr/include/stb/${h} ${TW_HOST_HEADERS}/${h} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${TW_HOST_HEADERS})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${TW_HOST_HEADERS})

# Size first: the page's program is downloaded before the first frame. Exceptions are never caught in
# the browser build (Emscripten's default), so their tables are left out; link-time optimisation drops
# the library code the game never calls.
add_compile_options(-Oz -flto -fno-exceptions)

# Link settings of the page's program: the browser's animation loop drives frames (no Asyncify), memory
# grows as needed, the user folder lives in IndexedDB, and web/pre.js mounts it before main().
function(tw_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -Oz -flto -sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL 2.26's browser audio calls these two page functions; the list lives in a file because make
    # and the shell would each take the "$" of their names for their own.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
    "-sEXPORTED_FUNCTIONS=['_main','_tw_web_music_arrived','_tw_web_fonts_arrived']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()
