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
    // tries again instead of losing the change. When the file existed but could not be read at start
    // (held by another program for a moment), each save first reads it again and keeps its entries
    // under this run's writes, so a passing read failure never wipes the stored progress.
    // True when the file holds the store afterwards.
    bool save();

    bool is_changed() const { return _changed; }
    const PrefMap& values() const { return _values; }
    const std::string& file() const { return _file; }

private:
    void recover_unread();

    GameLog* _log;
    std::string _file;
    PrefMap _values;
    bool _changed = false;
    bool _unread = false;  // the file existed at start but could not be read
};

}  // namespace tw
