// music_library_test.cpp: grouping music files by stem, the encoding preference, the catalog (reading
// both row forms, surviving bad ones, writing it), key expansion and loading, over a temporary tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/sound/music_library.h"
#include "runtime/platform/files.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

using nlohmann::json;
using Track = MusicLibrary::Track;

class MusicLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { _files.emplace(dir.path()); }
    void TearDown() override {
        _files.reset();
        MusicLibrary::all_tracks(true);  // leave no tracks of this tree behind for other tests
    }
    void touch(const std::string& rel) { dir.write(rel, "x"); }
    void copy_fixture(const std::string& fixture, const std::string& rel) {
        dir.write(rel, "");
        std::filesystem::copy_file(twtest::fixture(fixture), dir.file(rel),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> paths_of(const std::vector<Track>& tracks) {
        std::vector<std::string> out;
        for (const Track& t : tracks) out.push_back(t.path);
        return out;
    }
    twtest::TempDir dir;
    std::optional<twtest::RedirectedFiles> _files;
};

TEST_F(MusicLibraryTest, FolderFilesGroupByStemAndPreferOgg) {
    touch("music/b.wav");
    touch("music/a.mp3");
    touch("music/a.ogg");
    touch("music/C.OGG");        // extension compared in lower case
    touch("music/notes.txt");   // not audio
    touch("music/sub/d.ogg");   // sub-folders are not entered
    dir.write("music/folder.ogg/x", "");  // a folder named like a track

    auto groups = MusicLibrary::list_folder();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "C");  // character-code order: upper case first
    EXPECT_EQ(groups[1].title, "a");
    EXPECT_EQ(groups[1].variants.size(), 2u);
    EXPECT_EQ(groups[2].title, "b");
    EXPECT_EQ(groups[0].variants.count("ogg"), 1u);

    const auto& tracks = MusicLibrary::all_tracks(true);
    EXPECT_EQ(paths_of(tracks), (std::vector<std::string>{"music/C.OGG", "music/a.ogg", "music/b.wav"}));
    EXPECT_EQ(tracks[1].file, "a.ogg");
    EXPECT_EQ(tracks[1].title, "a");
    EXPECT_EQ(tracks[1].uid, "");
    EXPECT_EQ(MusicLibrary::all_paths(), paths_of(tracks));
    EXPECT_EQ(MusicLibrary::preferred_exts(), (std::vector<std::string>{"ogg", "mp3", "wav"}));
}

TEST_F(MusicLibraryTest, ChoosingFollowsThePreferenceAndFillsTheTitle) {
    MusicLibrary::Group g{"song", {{"mp3", {"music/song.mp3", "song.mp3", "", ""}},
                                   {"wav", {"music/song.wav", "song.wav", "", "W"}}}};
    Track t;
    ASSERT_TRUE(MusicLibrary::choose(g, t));
    EXPECT_EQ(t.path, "music/song.mp3");
    EXPECT_EQ(t.title, "song");  // empty title takes the group's

    MusicLibrary::Group only_flac{"x", {{"flac", {"music/x.flac", "x.flac", "", "x"}}}};
    EXPECT_FALSE(MusicLibrary::choose(only_flac, t));
    EXPECT_TRUE(MusicLibrary::choose_tracks({only_flac, g}).size() == 1);
}

TEST_F(MusicLibraryTest, CatalogRowsOfBothFormsAreRead) {
    dir.write("music/catalog.json", R"({
        "generated": "2024-01-01T00:00:00",
        "tracks": [
            {"title": "meadow", "variants": {
                "mp3": {"path": "music/meadow.mp3", "file": "meadow.mp3", "uid": "", "title": "meadow"},
                "ogg": {"path": "music/meadow.ogg", "file": "meadow.ogg", "uid": "", "title": ""},
                "wav": "not an object"}},
            {"path": "music/waltz.ogg", "file": "waltz", "uid": "", "title": "Waltz"},
            {"path": "music/skip.flac", "file": "skip.flac", "title": "flac is no encoding of ours"},
            {"path": 7, "file": ["x"], "title": null},
            "a string row",
            42
        ]})");
    const auto& tracks = MusicLibrary::all_tracks(true);  // the folder holds no audio: the catalog is read
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].path, "music/meadow.ogg");
    EXPECT_EQ(tracks[0].title, "meadow");  // from the row, since the variant's is empty
    EXPECT_EQ(tracks[1].path, "music/waltz.ogg");  // "file" has no extension: "path" gives it
    EXPECT_EQ(tracks[1].title, "Waltz");

    // The scalar of a wrong type is taken as text, structured values as empty.
    auto odd = Track::from_dict(json::parse(R"({"path": 7, "file": ["x"], "title": null})"));
    EXPECT_EQ(odd, (Track{"7", "", "", ""}));
}

TEST_F(MusicLibraryTest, BadCatalogsGiveNoTracks) {
    const char* bad[] = {
        "", "not json at all", "[1, 2, 3]", "\"tracks\"", R"({"tracks": {"a": 1}})", R"({"tracks": "x"})",
        R"({"generated": "now"})", "{\"tracks\": [", "\xff\xfe\x00garbage",
    };
    for (const char* text : bad) {
        dir.write("music/catalog.json", text);
        EXPECT_TRUE(MusicLibrary::all_tracks(true).empty()) << text;
    }
    std::filesystem::remove(dir.file("music/catalog.json"));
    EXPECT_TRUE(MusicLibrary::all_tracks(true).empty());
    std::filesystem::remove_all(dir.file("music"));
    EXPECT_TRUE(MusicLibrary::all_tracks(true).empty());
}

TEST_F(MusicLibraryTest, TracksAreCachedUntilForced) {
    touch("music/one.ogg");
    EXPECT_EQ(MusicLibrary::all_tracks(true).size(), 1u);
    touch("music/two.ogg");
    EXPECT_EQ(MusicLibrary::all_tracks().size(), 1u);
    EXPECT_EQ(MusicLibrary::all_tracks(true).size(), 2u);
}

TEST_F(MusicLibraryTest, SummaryListsTitlesOrFileNames) {
    dir.write("music/catalog.json", R"({"tracks": [
        {"path": "music/a.ogg", "file": "a.ogg", "uid": "", "title": "Alpha"},
        {"path": "music/b.ogg", "file": "b.ogg", "uid": "", "title": ""}]})");
    MusicLibrary::all_tracks(true);
    // The second row's title is empty and its group's title comes from it: the file name stands in.
    EXPECT_EQ(MusicLibrary::summary().dump(), R"({"count":2,"titles":["Alpha","b.ogg"]})");
}

TEST_F(MusicLibraryTest, KeysExpandToTheirOtherForm) {
    dir.write("music/catalog.json", R"({"tracks": [
        {"path": "music/a.ogg", "file": "a.ogg", "uid": "uid://a1", "title": "a"},
        {"path": "music/b.ogg", "file": "b.ogg", "uid": "", "title": "b"}]})");
    MusicLibrary::all_tracks(true);
    EXPECT_EQ(MusicLibrary::all_paths(), (std::vector<std::string>{"uid://a1", "music/b.ogg"}));
    struct Case { std::string key; std::vector<std::string> keys; };
    const Case cases[] = {
        {"uid://a1", {"uid://a1", "music/a.ogg"}},
        {"music/a.ogg", {"music/a.ogg", "uid://a1"}},
        {"music/b.ogg", {"music/b.ogg"}},  // no uid to add
        {"music/zzz.ogg", {"music/zzz.ogg"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MusicLibrary::expand_keys(c.key), c.keys) << c.key;
}

TEST_F(MusicLibraryTest, StreamsLoadByKeyAndMissingOrCorruptFilesGiveNone) {
    copy_fixture("audio/tone_mono_44100.ogg", "music/tone.ogg");
    dir.write("music/broken.ogg", "OggS but not really");
    EXPECT_TRUE(MusicLibrary::load_stream("music/tone.ogg"));
    for (const char* key : {"", "music/missing.ogg", "music/broken.ogg", "../outside.ogg", "music"})
        EXPECT_FALSE(MusicLibrary::load_stream(key)) << key;
}

TEST_F(MusicLibraryTest, AUidKeyThatIsNoFileLoadsThroughItsPath) {
    // The catalog names a uid and a file outside the music folder, so the (empty) folder listing
    // leaves the catalog in charge.
    copy_fixture("audio/tone_mono_44100.ogg", "tracks/tone.ogg");
    dir.write("music/catalog.json", R"({"tracks": [
        {"path": "tracks/tone.ogg", "file": "tone.ogg", "uid": "uid://tone", "title": "tone"}]})");
    ASSERT_EQ(MusicLibrary::all_paths(true), (std::vector<std::string>{"uid://tone"}));
    EXPECT_TRUE(MusicLibrary::load_stream("uid://tone"));
    EXPECT_FALSE(MusicLibrary::load_stream("uid://other"));
}

TEST_F(MusicLibraryTest, WrittenCatalogReadsBackWithVariants) {
    touch("music/b.mp3");
    touch("music/a.mp3");
    touch("music/a.ogg");
    bool written = false;
    auto summary = MusicLibrary::write_catalog(&written);
    ASSERT_TRUE(written);
    EXPECT_EQ(summary.dump(), R"({"count":2,"titles":["a","b"]})");

    const std::string text = dir.read("music/catalog.json");
    EXPECT_NE(text.find("\n\t\"tracks\": [\n\t\t{\n\t\t\t\"path\""), std::string::npos) << text;
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc.begin().key(), "generated");
    EXPECT_EQ(doc["generated"].get<std::string>().size(), 19u);  // YYYY-MM-DDTHH:MM:SS
    EXPECT_EQ(doc["generated"].get<std::string>()[10], 'T');
    const auto& row = doc["tracks"][0];
    std::vector<std::string> keys;
    for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "file", "uid", "title", "variants"}));
    EXPECT_EQ(row["path"], "music/a.ogg");
    EXPECT_EQ(row["variants"]["mp3"]["file"], "a.mp3");
    EXPECT_EQ(doc["tracks"][1]["path"], "music/b.mp3");

    // Without the audio files the catalog alone gives the same tracks, and a rewrite keeps them as flat rows.
    for (const char* f : {"music/a.mp3", "music/a.ogg", "music/b.mp3"}) std::filesystem::remove(dir.file(f));
    const auto before = MusicLibrary::read_catalog();
    EXPECT_EQ(paths_of(before), (std::vector<std::string>{"music/a.ogg", "music/b.mp3"}));
    MusicLibrary::write_catalog(&written);
    EXPECT_TRUE(written);
    auto flat = json::parse(dir.read("music/catalog.json"));
    EXPECT_FALSE(flat["tracks"][0].contains("variants"));
    EXPECT_EQ(MusicLibrary::read_catalog(), before);
}

TEST_F(MusicLibraryTest, AFileNameThatIsNoValidUtf8IsWrittenWithAReplacement) {
    touch("music/caf\xe9.ogg");  // a Latin-1 name, as an older tool may leave it
    touch("music/b.ogg");
    bool written = false;
    nlohmann::ordered_json summary;
    ASSERT_NO_THROW(summary = MusicLibrary::write_catalog(&written));
    EXPECT_TRUE(written);
    EXPECT_EQ(summary["count"], 2);
    auto doc = json::parse(dir.read("music/catalog.json"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["tracks"][1]["file"], "caf\xef\xbf\xbd.ogg");  // U+FFFD stands for the byte
}

TEST_F(MusicLibraryTest, WritingIntoAnUnwritableTreeReportsIt) {
    touch("music/a.ogg");
    dir.write("music/catalog.json/blocker", "");  // the catalog's name is taken by a folder
    bool written = true;
    auto summary = MusicLibrary::write_catalog(&written);
    EXPECT_FALSE(written);
    EXPECT_EQ(summary["count"], 1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The baked resource tree: the game's own music, grouped and chosen as the game will.
TEST(MusicLibraryGameTree, HoldsAtLeastSixTracksAndChoosesNoWav) {
    std::optional<twtest::RedirectedFiles> files(std::in_place, twtest::res_dir());
    const auto& tracks = MusicLibrary::all_tracks(true);
    EXPECT_GE(tracks.size(), 6u);
    for (const auto& t : tracks) {
        EXPECT_NE(t.path.substr(t.path.size() - 4), ".wav") << t.path;
        EXPECT_TRUE(rt::files::res_exists(t.path)) << t.path;
    }
    // The catalog written by the bake step names the same tracks.
    EXPECT_EQ(MusicLibrary::read_catalog(), tracks);
    files.reset();
    MusicLibrary::all_tracks(true);
}

}  // namespace
}  // namespace tw
