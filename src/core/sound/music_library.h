// music_library.h: which music tracks the game has, and loading them. A track may exist in several
// encodings (mp3, ogg, wav) sharing one file stem; the library groups the files of the "music" folder by
// stem and picks one encoding per track (mp3 in the browser, ogg elsewhere). Outside a folder listing it
// falls back to "music/catalog.json", which the catalog writer (tintwise-scan-music) produces at build
// time. Resource identifiers ("uid") are kept in the catalog format but our runtime has none: they are
// always empty when written, and honoured when a catalog carries them.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/audio/mixer.h"

namespace tw {

class MusicLibrary {
public:
    static constexpr const char* MUSIC_DIR = "music";
    static constexpr const char* CATALOG_PATH = "music/catalog.json";
    static const std::array<std::string, 3> AUDIO_EXT;

    // One file of one track.
    struct Track {
        std::string path;   // resource-tree path: "music/<file>"
        std::string file;   // file name with extension
        std::string uid;    // resource identifier, or empty
        std::string title;  // display title; the stem for a listed file
        // Exactly "path", "file", "uid", "title", in that order.
        nlohmann::ordered_json to_dict() const;
        // uid when set, else path.
        std::string load_key() const;
        // Reads the four keys as texts (missing or non-scalar ones empty).
        static Track from_dict(const nlohmann::json& row);
        bool operator==(const Track&) const = default;
    };

    // One track in all its encodings: lower-case extension -> file.
    struct Group {
        std::string title;
        std::map<std::string, Track> variants;
    };

    // The chosen tracks, filled on first use (or with force) and kept for the run.
    static const std::vector<Track>& all_tracks(bool force = false);
    // Load keys of all_tracks(force), skipping empty ones.
    static std::vector<std::string> all_paths(bool force = false);
    // {"count": n, "titles": [title, or file name when the title is empty, ...]} of the current list.
    static nlohmann::ordered_json summary();
    // The decoded stream of a load key (trying its other form too), or null.
    static std::shared_ptr<rt::AudioStream> load_stream(const std::string& key);
    // The key itself, then its other form (path for a uid, uid for a path) when a track knows it.
    static std::vector<std::string> expand_keys(const std::string& key);
    // Resource identifier of a path: always empty on this runtime.
    static std::string resource_uid(const std::string& path);
    // Rescans the folder, writes the catalog into the resource tree and returns summary(). `written`
    // (optional) tells whether the file was written.
    static nlohmann::ordered_json write_catalog(bool* written = nullptr);
    // Encoding preference: mp3, ogg, wav in the browser; ogg, mp3, wav elsewhere.
    static std::vector<std::string> preferred_exts();

    // Steps of the above, public for the catalog writer and tests.
    static std::vector<Group> list_folder();
    static std::vector<Group> read_catalog_groups();
    static std::vector<Track> choose_tracks(const std::vector<Group>& groups);
    // The preferred variant of a group, with the group's title when its own is empty; false when none.
    static bool choose(const Group& group, Track& out);
    static std::vector<Track> read_catalog();

private:
    static std::vector<Track> _tracks;
    static bool _scanned;
};

}  // namespace tw
