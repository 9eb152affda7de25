// prefs.h: the preferences store: typed values under text keys, kept in memory and written as a whole
// to "tintwise.cfg" in the user data directory when something changed and a caller asks for a save.
// A value keeps its type (whole, real, text) across a restart; the file format is in prefs_format.h.
#pragma once
#include <cstdint>
#include <string>

#include "services/prefs/prefs_format.h"

namespace tw {

class GameLog;

class Prefs {
public:
    static constexpr const char* FILE_NAME = "tintwise.cfg";

    // Reads the file from the user data directory; missing or unreadable gives an empty store.
    // A file that is there but cannot be read (no permission, a folder in its place) is left alone for
    // the whole run: nothing is saved over it, and the log says why once.
    explicit Prefs(GameLog* log = nullptr, std::string file = FILE_NAME);
    ~Prefs();  // saves what changed
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool has_key(const std::string& key) const;
    // A value stored under another type is converted: a real cuts toward zero, a number becomes its
    // decimal text, a text that reads as a number becomes that number (else the fallback).
    int64_t get_int(const std::string& key, int64_t fallback = 0) const;
    double get_float(const std::string& key, double fallback = 0.0) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;

    // Setters mark the store changed even when the value is the same; int, string and erase log the write.
    void set_int(const std::string& key, int64_t value);
    void set_float(const std::string& key, double value);
    void set_string(const std::string& key, const std::string& value);
    void erase(const std::string& key);

    // Writes the whole store when changed. A failed write keeps the changed flag, so the next save
    // tries again instead of losing the change. A file that was damaged at start (read, but with
    // lines that did not parse) is never written over: the first save moves it aside to
    // "tintwise.cfg.damaged-<date>" (the newest few are kept) and logs that once; while it cannot be
    // moved, nothing is written. Merging it back instead would undo this run's erasures and let records
    // appended by index overwrite old ones. A file that could not be read is never touched.
    // True when the file holds the store afterwards.
    bool save();
    // While held, save() writes nothing and answers false; changes live in memory only. The screenshot
    // tool sets menu choices for its shots and must leave the player's file as it found it.
    void hold_saves(bool on) { _held = on; }
    bool saves_held() const { return _held; }

    bool is_changed() const { return _changed; }
    const PrefMap& values() const { return _values; }
    const std::string& file() const { return _file; }

    static constexpr const char* DAMAGED_MARK = ".damaged-";
    static constexpr int DAMAGED_KEPT = 3;  // copies of damaged files kept beside the store

    // Why the file found at start must be moved aside before a save ("damaged"), or empty when the
    // file is the store's own.
    const std::string& damage() const { return _damage; }
    // Why the file found at start could not be read (the system's reason), or empty when it was read
    // or missing. While set, save() writes nothing.
    const std::string& unreadable() const { return _unreadable; }

private:
    bool move_damaged_aside();
    void drop_old_damaged_copies();

    GameLog* _log;
    std::string _file;
    PrefMap _values;
    bool _changed = false;
    std::string _damage;
    std::string _unreadable;
    bool _aside_failure_logged = false;
    bool _held = false;  // hold_saves: nothing reaches the file
};

}  // namespace tw
