// stb_web.cpp: the stb implementations for the browser build. Debian ships stb's implementations as
// libstb.so for the desktop, but only its headers reach the WebAssembly tool chain, so the browser
// build compiles them here; the desktop build keeps linking Debian's library (this file is empty there).
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_FOPEN_WARNING
#include <stb_image.h>
#include <stb_image_write.h>
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#endif
