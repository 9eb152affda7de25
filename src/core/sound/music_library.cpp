// music_library.cpp: grouping music files by stem, the catalog format (reading and writing), and
// loading a track by its key. Every failure gives an empty result; the audio service logs what follows.
#include "core/sound/music_library.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "runtime/platform/system.h"

namespace tw {

using nlohmann::json;
using nlohmann::ordered_json;

// The endings list_folder accepts, in lower case and without a dot, as extension_of returns them.
// The order means nothing here; preferred_exts decides which variant is taken. An ending added
// here must be added there too, or choose never picks it.
const std::array<std::string, 3> MusicLibrary::AUDIO_EXT = {"mp3", "ogg", "wav"};
// Shared by the whole class. all_tracks and write_catalog fill it; summary and expand_keys read it
// as it stands without scanning, so before the first scan they find no tracks.
std::vector<MusicLibrary::Track> MusicLibrary::_tracks;
// Kept apart from _tracks being empty, so that a library without music is not scanned again on
// every call.
bool MusicLibrary::_scanned = false;

namespace {

// The cast matters: std::tolower is undefined for negative values, which bytes above 127 become
// where char is signed.
std::string lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Extension after the last dot of the last path component, lower case; empty when there is none.
std::string extension_of(const std::string& name) {
    // A dot before the last slash belongs to a folder: "a.b/song" has no extension, while
    // "a/Song.MP3" gives "mp3".
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lower(name.substr(dot + 1));
}

// A scalar JSON value as text; strings as they are, objects, arrays and null as empty.
std::string as_text(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null() || it->is_structured()) return "";
    if (it->is_string()) return it->get<std::string>();
    // Numbers and booleans come out as JSON writes them: a title of 7 reads as "7".
    return it->dump();
}

std::string utc_stamp() {
    std::time_t now = (std::time_t)rt::sys::unix_time();
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace

// ordered_json keeps the fields in this order in the file. from_dict reads the same four names, so
// the two must change together.
ordered_json MusicLibrary::Track::to_dict() const {
    ordered_json d = ordered_json::object();
    d["path"] = path;
    d["file"] = file;
    d["uid"] = uid;
    d["title"] = title;
    return d;
}

// Empty when the track has neither uid nor path; all_paths leaves such tracks out.
std::string MusicLibrary::Track::load_key() const { return uid.empty() ? path : uid; }

// A row that is no object gives an empty track, and a missing field an empty string, so a damaged
// catalog row does not throw.
MusicLibrary::Track MusicLibrary::Track::from_dict(const json& row) {
    Track t;
    if (!row.is_object()) return t;
    t.path = as_text(row, "path");
    t.file = as_text(row, "file");
    t.uid = as_text(row, "uid");
    t.title = as_text(row, "title");
    if (t.uid.empty() && !t.path.empty()) t.uid = resource_uid(t.path);
    return t;
}

std::string MusicLibrary::resource_uid(const std::string& path) {
    // The runtime addresses resources by path only; there is no identifier to look up.
    return "";
}

// The order in which choose tries a group's variants: a track present as both mp3 and ogg plays as
// mp3 on the web and as ogg elsewhere.
std::vector<std::string> MusicLibrary::preferred_exts() {
    if (rt::sys::is_web()) return {"mp3", "ogg", "wav"};
    return {"ogg", "mp3", "wav"};
}

// Files that share a stem become variants of one group: "Song.ogg" and "Song.mp3" give a single
// "Song". Stems keep their case, so "song.wav" would be a group of its own.
std::vector<MusicLibrary::Group> MusicLibrary::list_folder() {
    std::map<std::string, Group> by_stem;  // std::map: stems in ascending character-code order
    auto dir = rt::files::confine(rt::files::res_root(), MUSIC_DIR);
    if (!dir) return {};
    for (const std::string& name : rt::files::list_res(MUSIC_DIR)) {
        std::error_code ec;
        // With an error code the check does not throw; an entry that cannot be examined counts as
        // no folder and goes on to the extension test.
        if (std::filesystem::is_directory(*dir + "/" + name, ec)) continue;  // sub-folders are not entered
        const std::string ext = extension_of(name);
        if (std::find(AUDIO_EXT.begin(), AUDIO_EXT.end(), ext) == AUDIO_EXT.end()) continue;
        const std::string stem = name.substr(0, name.rfind('.'));
        Track t;
        t.file = name;
        t.path = std::string(MUSIC_DIR) + "/" + name;
        t.uid = resource_uid(t.path);
        t.title = stem;
        Group& g = by_stem[stem];
        g.title = stem;
        // The key is in lower case, so of "a.mp3" and "a.MP3" the one listed later stays.
        g.variants[ext] = t;
    }
    std::vector<Group> groups;
    for (auto& [stem, g] : by_stem) groups.push_back(std::move(g));
    return groups;
}

// Accepts both row forms write_catalog produces: with a "variants" object, or flat with the
// track's fields in the row itself. A missing, unreadable or malformed catalog gives an empty
// list.
std::vector<MusicLibrary::Group> MusicLibrary::read_catalog_groups() {
    if (!rt::files::res_exists(CATALOG_PATH)) return {};
    auto text = rt::files::read_res(CATALOG_PATH);
    if (!text) return {};
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested on the next
    // line.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {};
    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array()) return {};
    std::vector<Group> groups;
    for (const json& row : *tracks) {
        if (!row.is_object()) continue;
        Group g;
        auto variants = row.find("variants");
        if (variants != row.end() && variants->is_object()) {
            // Keys are taken as written, so "MP3" would not be matched by choose, which looks for
            // lower-case names.
            for (auto it = variants->begin(); it != variants->end(); ++it)
                if (it.value().is_object()) g.variants[it.key()] = Track::from_dict(it.value());
            g.title = as_text(row, "title");
        } else {
            // A flat row becomes a group with one variant, its extension taken from the file name
            // or else from the path. With neither, the key is empty and choose skips the group.
            Track t = Track::from_dict(row);
            std::string ext = extension_of(t.file);
            if (ext.empty()) ext = extension_of(t.path);
            g.variants[ext] = t;
            g.title = t.title;
        }
        groups.push_back(std::move(g));
    }
    return groups;
}

// Takes the first variant in preferred order and lends it the group's title if it has none. On
// false, `out` is left untouched.
bool MusicLibrary::choose(const Group& group, Track& out) {
    for (const std::string& ext : preferred_exts()) {
        auto it = group.variants.find(ext);
        if (it == group.variants.end()) continue;
        out = it->second;
        if (out.title.empty() && !group.title.empty()) out.title = group.title;
        return true;
    }
    return false;
}

// Keeps the groups' order and drops those without a variant of a known extension.
std::vector<MusicLibrary::Track> MusicLibrary::choose_tracks(const std::vector<Group>& groups) {
    std::vector<Track> tracks;
    for (const Group& g : groups) {
        Track t;
        if (choose(g, t)) tracks.push_back(std::move(t));
    }
    return tracks;
}

std::vector<MusicLibrary::Track> MusicLibrary::read_catalog() { return choose_tracks(read_catalog_groups()); }

// The web build trusts the catalog first and lists the folder only if that yields nothing;
// elsewhere it is the other way round. The result refers to _tracks itself, so a later forced scan
// or write_catalog changes what the caller holds.
const std::vector<MusicLibrary::Track>& MusicLibrary::all_tracks(bool force) {
    if (_scanned && !force) return _tracks;
    if (rt::sys::is_web()) {
        _tracks = read_catalog();
        if (_tracks.empty()) _tracks = choose_tracks(list_folder());
    } else {
        _tracks = choose_tracks(list_folder());
        if (_tracks.empty()) _tracks = read_catalog();
    }
    _scanned = true;
    return _tracks;
}

std::vector<std::string> MusicLibrary::all_paths(bool force) {
    std::vector<std::string> keys;
    for (const Track& t : all_tracks(force)) {
        std::string k = t.load_key();
        if (!k.empty()) keys.push_back(std::move(k));
    }
    return keys;
}

// Counts what the last scan left in _tracks. A track without a title is listed by its file name.
ordered_json MusicLibrary::summary() {
    ordered_json titles = ordered_json::array();
    for (const Track& t : _tracks) titles.push_back(t.title.empty() ? t.file : t.title);
    ordered_json s = ordered_json::object();
    s["count"] = _tracks.size();
    s["titles"] = titles;
    return s;
}

// The key itself comes first, followed by the other name of the first track that matches: with uid
// "u1" and path "m/a.ogg", either one gives both. An unknown key is returned alone, so a path can
// be loaded even before a scan.
std::vector<std::string> MusicLibrary::expand_keys(const std::string& key) {
    std::vector<std::string> keys;
    if (key.empty()) return keys;
    keys.push_back(key);
    for (const Track& t : _tracks) {
        if (t.uid == key && !t.path.empty() && t.path != key) {
            keys.push_back(t.path);
            break;
        }
        if (t.path == key && !t.uid.empty() && t.uid != key) {
            keys.push_back(t.uid);
            break;
        }
    }
    return keys;
}

// Tries each name in turn; one that exists but cannot be loaded does not end the search. Null when
// none works.
std::shared_ptr<rt::AudioStream> MusicLibrary::load_stream(const std::string& key) {
    for (const std::string& k : expand_keys(key)) {
        // A uid that is no path of the tree is simply not found; res_exists also refuses unsafe paths.
        if (k.empty() || !rt::files::res_exists(k)) continue;
        if (auto stream = rt::load_audio_res(k)) return stream;
    }
    return nullptr;
}

// Scans the folder afresh, replaces the cached tracks and writes them out. The returned summary
// describes the tracks even if writing failed; only `written`, which may be null, tells about
// that.
ordered_json MusicLibrary::write_catalog(bool* written) {
    const std::vector<Group> groups = list_folder();
    // With no music files in the folder, the existing catalog is read before it is overwritten, so
    // its tracks carry over.
    _tracks = groups.empty() ? read_catalog() : choose_tracks(groups);
    _scanned = true;

    ordered_json doc = ordered_json::object();
    doc["generated"] = utc_stamp();
    doc["tracks"] = ordered_json::array();
    if (!groups.empty()) {
        for (const Group& g : groups) {
            ordered_json row = ordered_json::object();
            Track chosen;
            // The chosen variant's fields go straight into the row, then the group's title and all
            // variants are added. read_catalog_groups uses the variants when they are there, so
            // the choice is made anew by the platform that reads the catalog.
            if (choose(g, chosen)) row = chosen.to_dict();
            row["title"] = g.title;
            ordered_json variants = ordered_json::object();
            for (const auto& [ext, t] : g.variants) variants[ext] = t.to_dict();
            row["variants"] = variants;
            doc["tracks"].push_back(std::move(row));
        }
    } else {
        // Tracks that came from the old catalog are written flat, each with its chosen variant
        // only.
        for (const Track& t : _tracks) doc["tracks"].push_back(t.to_dict());
    }

    bool ok = false;
    if (auto target = rt::files::confine(rt::files::res_root(), CATALOG_PATH)) {
        std::error_code ec;
        // Its error is not examined here: if the folder cannot be made, the write below fails and
        // `ok` reports it.
        std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), ec);
        // File names may hold bytes that are no UTF-8: they are written as U+FFFD instead of failing.
        ok = rt::files::write_file_atomic(*target, doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n");
    }
    if (written) *written = ok;
    return summary();
}

}  // namespace tw
