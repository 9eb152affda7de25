# fuzz_deps.cmake: the decoders of the fuzz build, instrumented. stb's implementations are compiled here
# from Debian's headers (fuzz/stb_impl.c) and libmpg123 comes from the prefix scripts/fuzz_deps.sh builds
# (TW_FUZZ_DEPS); both stand in for the system's uninstrumented libraries under the same target names.
set(TW_FUZZ_DEPS "" CACHE PATH "Prefix of the instrumented libmpg123 (scripts/fuzz_deps.sh)")
if(NOT EXISTS "${TW_FUZZ_DEPS}/lib/libmpg123.a")
  message(FATAL_ERROR "TW_FUZZ_DEPS must name the prefix scripts/fuzz_deps.sh printed")
endif()
add_library(tw_fuzz_stb STATIC ${CMAKE_SOURCE_DIR}/fuzz/stb_impl.c)
target_include_directories(tw_fuzz_stb SYSTEM PUBLIC /usr/include/stb)
# stb's own code is not ours to tidy; its warnings would bury the game's. Its sanitizer reports end the run
# like any other: the readers refuse the inputs that led to the known ones (audio's vorbis_headers.cpp).
target_compile_options(tw_fuzz_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS tw_fuzz_stb)
add_library(PkgConfig::MPG123 STATIC IMPORTED)
set_target_properties(PkgConfig::MPG123 PROPERTIES IMPORTED_LOCATION "${TW_FUZZ_DEPS}/lib/libmpg123.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TW_FUZZ_DEPS}/include" INTERFACE_LINK_LIBRARIES m)
