// vorbis_headers.h: checks of the three Vorbis header packets of an Ogg file before stb_vorbis reads
// them (runtime internal). stb_vorbis trusts what the headers claim; these refuse what it cannot take
// safely, so a damaged or hostile file is reported and never decoded.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// Checks the identification, comment and setup headers of bytes whose Ogg pages are all intact, and
// that every page belongs to one logical stream. Empty when sound, else why not.
std::string check_vorbis_headers(const std::string& bytes);
// Checks the codebooks of one setup header packet (starting with its packet type 5 and "vorbis").
// Empty when sound, else why not.
std::string check_vorbis_setup(std::string_view packet);

}  // namespace rt
