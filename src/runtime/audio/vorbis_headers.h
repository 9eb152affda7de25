// vorbis_headers.h: checks of the three Vorbis header packets of an Ogg file before stb_vorbis reads
// them (runtime internal). stb_vorbis trusts what the headers claim; these refuse what it cannot take
// safely, so a damaged or hostile file is reported and never decoded.
#pragma once
#include <string>

namespace rt {

// Checks the identification, comment and setup headers (the setup's codebooks) of bytes whose Ogg pages
// are all intact, and that every page belongs to one logical stream. Empty when sound, else why not.
std::string check_vorbis_headers(const std::string& bytes);

}  // namespace rt
