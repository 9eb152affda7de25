/* stb_impl.c: the implementations of the stb decoders the game uses (PNG read and write, Ogg Vorbis),
   compiled from Debian's stb headers inside the fuzz build, so they carry the sanitizers and the
   fuzzer's coverage hooks like the game's own code. The game itself links Debian's libstb. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_vorbis.h>
