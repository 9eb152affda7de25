// music_catalog_fuzz.cpp: the music catalog, read and narrowed to one encoding per track.
#include "core/sound/music_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::put_res(tw::MusicLibrary::CATALOG_PATH, twfuzz::bytes_of(data, size));
    auto tracks = tw::MusicLibrary::choose_tracks(tw::MusicLibrary::read_catalog_groups());
    for (const auto& track : tracks) (void)tw::MusicLibrary::expand_keys(track.load_key());
    (void)tw::MusicLibrary::read_catalog();
    return 0;
}
