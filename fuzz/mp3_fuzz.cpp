// mp3_fuzz.cpp: MP3 bytes through the game's decoder, then played a little.
#include "audio_fuzz.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::play_stream(rt::load_mp3(twfuzz::bytes_of(data, size), "fuzz.mp3"));
    return 0;
}
