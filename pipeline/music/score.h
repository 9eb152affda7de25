// score.h: the music score format (documented in art/music/README.md) and its parser. A score
// names instruments, defines patterns of parts (notes with durations, in beats) and lists the
// patterns in playing order. Parsing never throws: the first fault is returned with its line.
#pragma once
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace twm {

// Turns score text into a Score: instruments, patterns of timed notes and the order in which the
// patterns play. A Parser reads the text line by line; outside a pattern a line fills score
// settings, inside one it appends notes to a part of the pattern being built. Closing the pattern
// stretches its parts to a common length and moves it into the score. Names become vector indices
// as soon as they are read, so an instrument must come before the notes that use it and a pattern
// before the song line that plays it. The first fault is stored with its line number, stops the
// parse and discards the partly filled score.
enum class Voice { pad, pluck, marimba, bell, musicbox, bass, keys, flute, kit };

// Drum sounds of the kit voice; stored in NoteEvent::pitch.
enum Drum { DRUM_KICK = 1, DRUM_SHAKER = 2, DRUM_RIM = 3 };

// The settings table in instrument_line accepts no negative attack, release or decay, so a
// negative value here can only be the default and is free to mean "use the voice's own".
struct Instrument {
    std::string name;
    Voice voice = Voice::pad;
    double volume = 0.7;   // linear gain
    double pan = 0.0;      // -1 left .. 1 right
    double reverb = 0.25;  // send to the reverb
    double bright = 0.5;   // 0 dark .. 1 bright; each voice reads it its own way
    double attack = -1;    // seconds; negative = the voice's own
    double release = -1;   // seconds; negative = the voice's own
    double decay = -1;     // seconds to fade by 60 dB for plucked and struck voices; negative = own
    double human = 0.004;  // timing looseness in seconds (seeded, never random per run)
    int octave = 0;        // added to every note of the instrument
};

// One sounding note (or drum hit) in beats from the start of its pattern.
struct NoteEvent {
    double beat = 0;
    double length = 1;
    int pitch = 60;  // MIDI note number, or a Drum for the kit
    // A score writes @1 to @127, stored divided by 127, so @127 becomes 1.0.
    double velocity = 0.8;
};

// A pattern holds one Part per instrument. While parsing, length is also the write position: the
// next note starts there. After finish_pattern it equals the pattern's length.
struct Part {
    int instrument = 0;
    double length = 0;  // beats
    std::vector<NoteEvent> notes;
};

struct Pattern {
    std::string name;
    double length = 0;  // beats: the longest part; shorter parts repeat to fill it
    std::vector<Part> parts;
};

// Links between the vectors are indices, not pointers, so a copied Score stays consistent by
// itself. The defaults hold wherever the text has no matching directive.
struct Score {
    std::string title;
    std::string key;
    double tempo = 90;       // quarter notes per minute
    int meter_num = 4, meter_den = 4;
    double swing = 0.5;      // where the off-beat eighth falls inside a beat (0.5 = straight)
    double tail = 3.0;       // seconds after the last beat, for the last notes to ring and fade
    unsigned long long seed = 1;
    double room = 0.6, damp = 0.45, wet = 0.22, width = 0.9;  // reverb
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    // Repeats are already expanded: "A*3" stores the index of A three times.
    std::vector<int> song;  // pattern indices in playing order

    // Converts the meter to quarter notes: 3/4 gives 3 beats, and 6/8 gives 6 * 4 / 8 = 3 as well.
    double bar_beats() const { return meter_num * 4.0 / meter_den; }
    // Straight beats, before swing. Repeated patterns count once per entry in song.
    double song_beats() const {
        double b = 0;
        for (int p : song) b += patterns[p].length;
        return b;
    }
};

// On failure only line and message carry information; score is then a default one.
struct ParseResult {
    bool ok = false;
    int line = 0;  // of the first fault, 1-based
    std::string message;
    Score score;
};

namespace detail {

// The cast to unsigned char matters: tolower has undefined behaviour for negative char values,
// which bytes above 127 become where char is signed.
inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Splits at any whitespace, including the '\r' that a CRLF file leaves at the end of a line. A
// blank line gives an empty vector.
inline std::vector<std::string> split_ws(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Whole-text number parse; false on trailing junk or non-finite values.
inline bool parse_number(const std::string& s, double& out) {
    // Without this test an empty text would pass as 0: strtod would stop at once, right on the
    // terminating zero.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Reads through a double, so "4.0" and "1e2" count as whole numbers too. The 1e15 limit stays
// below 2^53, up to which a double holds whole numbers exactly.
inline bool parse_int(const std::string& s, long& out) {
    double d;
    if (!parse_number(s, d) || d != std::floor(d) || std::fabs(d) > 1e15) return false;
    out = long(d);
    return true;
}

// Duration text in beats (quarter notes): w h q e s t (triplet eighth), each optionally dotted, or a
// plain positive number such as 1.5 or 3/2.
inline bool parse_duration(const std::string& s, double& out) {
    if (s.empty()) return false;
    static const std::map<char, double> letters = {
        {'w', 4.0}, {'h', 2.0}, {'q', 1.0}, {'e', 0.5}, {'s', 0.25}, {'t', 1.0 / 3.0}};
    // The first character picks the form: after a note letter only dots may follow, so "q3" is
    // refused rather than tried as a number.
    auto it = letters.find(s[0]);
    if (it != letters.end()) {
        double v = it->second;
        size_t i = 1;
        double add = v / 2;
        // Each dot adds half of the previous addition: "q." is 1 + 0.5 = 1.5 and "q.." is 1.75.
        // The sum cannot exceed twice the letter's value, so this branch does without the upper
        // limit of 64.
        while (i < s.size() && s[i] == '.') { v += add; add /= 2; ++i; }
        if (i != s.size()) return false;
        out = v;
        return true;
    }
    size_t slash = s.find('/');
    if (slash != std::string::npos) {
        double a, b;
        // Refusing b <= 0 rules out a division by zero; a zero or negative numerator is caught by
        // the range test at the end.
        if (!parse_number(s.substr(0, slash), a) || !parse_number(s.substr(slash + 1), b) || b <= 0)
            return false;
        out = a / b;
    } else if (!parse_number(s, out)) {
        return false;
    }
    return out > 0 && out <= 64;
}

// Pitch text such as c4, f#3, bb2, e##5 into a MIDI number (c4 = 60).
inline bool parse_pitch(const std::string& s, int& out) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.size() < 2) return false;
    char l = s[0];
    if (l < 'a' || l > 'g') return false;
    int semis = base[l - 'a'];
    size_t i = 1;
    // Starts behind the note letter, so a leading b is not taken for a flat. Accidentals may cross
    // the octave: "cb4" is 60 - 1 = 59.
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) { semis += s[i] == '#' ? 1 : -1; ++i; }
    if (i >= s.size()) return false;
    long oct;
    if (!parse_int(s.substr(i), oct) || oct < 0 || oct > 8) return false;
    out = int((oct + 1) * 12 + semis);
    return true;
}

// Returns 0 for an unknown name, which is free for this because the Drum values start at 1.
inline int parse_drum(const std::string& s) {
    if (s == "k" || s == "kick") return DRUM_KICK;
    if (s == "sh" || s == "shaker") return DRUM_SHAKER;
    if (s == "rim") return DRUM_RIM;
    return 0;
}

// Matches exact lower-case names, since instrument lines are not lowered first. v stays untouched
// when the name is unknown.
inline bool parse_voice(const std::string& s, Voice& v) {
    static const std::map<std::string, Voice> names = {
        {"pad", Voice::pad},   {"pluck", Voice::pluck}, {"marimba", Voice::marimba},
        {"bell", Voice::bell}, {"musicbox", Voice::musicbox}, {"bass", Voice::bass},
        {"keys", Voice::keys}, {"flute", Voice::flute}, {"kit", Voice::kit}};
    auto it = names.find(s);
    if (it == names.end()) return false;
    v = it->second;
    return true;
}

// Rounds to three decimals so sums of triplets read well in messages: a third prints as 0.333.
// Also prints the limits of settings that are not beats.
inline std::string fmt_beats(double b) {
    std::ostringstream o;
    o << std::round(b * 1000) / 1000;
    return o.str();
}

// Good for one text: run moves the result out and does not reset the state, so a second text needs
// a new Parser.
class Parser {
public:
    ParseResult run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line_no = 0;
        while (std::getline(in, raw)) {
            ++line_no;
            _line = line_no;
            size_t hash = raw.find('#');
            // '#' inside a pitch (f#4) is a sharp, not a comment: a comment starts at a '#' that
            // opens a word.
            while (hash != std::string::npos && hash > 0 && !std::isspace((unsigned char)raw[hash - 1]))
                hash = raw.find('#', hash + 1);
            // The line is kept whole beside its words because titles keep their inner spacing and
            // pattern lines are split at the colon.
            std::string text_line = hash == std::string::npos ? raw : raw.substr(0, hash);
            auto words = split_ws(text_line);
            // Blank and comment-only lines are skipped after being counted, so reported line
            // numbers match the file.
            if (words.empty()) continue;
            if (!handle_line(text_line, words)) return fail();
        }
        // Faults found after the loop concern the whole text and are reported at its last line.
        _line = line_no;
        if (_in_pattern) {
            error("pattern '" + _pattern.name + "' has no 'end'");
            return fail();
        }
        // Entries get into song only through a successful pattern lookup, so passing this test
        // also means that at least one pattern exists.
        if (_res.score.song.empty()) {
            error("the score has no 'song' line");
            return fail();
        }
        _res.ok = true;
        // A member is not moved implicitly on return; without std::move the whole score would be
        // copied.
        return std::move(_res);
    }

private:
    ParseResult _res;
    int _line = 0;
    bool _in_pattern = false;
    // The pattern being built. find_pattern cannot see it until finish_pattern moves it into the
    // score.
    Pattern _pattern;
    // Keyed by instrument index. The value is an index rather than a pointer because adding a part
    // may reallocate the vector.
    std::map<int, size_t> _part_of_instrument;  // index into _pattern.parts
    // Holds indices into the part's notes and lasts from line to line, so a '~' may open a line
    // and extend the last chord of the line before. It is cleared for each new pattern, so a tie
    // cannot cross into the next one.
    std::map<int, std::vector<size_t>> _last_chord;  // per part: notes a '~' extends

    // Returns false whatever happens, so a caller can record a fault and give up in one statement.
    // A message already stored is kept.
    bool error(const std::string& msg) {
        if (_res.message.empty()) { _res.message = msg; _res.line = _line; }
        return false;
    }
    // Builds a new result instead of returning _res, so a half-filled score does not reach the
    // caller.
    ParseResult fail() {
        ParseResult r;
        r.line = _res.line;
        r.message = _res.message;
        return r;
    }

    // Returns -1 when the name is unknown. Indices stay valid for the rest of the parse, as
    // instruments are only ever appended.
    int find_instrument(const std::string& name) const {
        const auto& v = _res.score.instruments;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].name == name) return int(i);
        return -1;
    }
    int find_pattern(const std::string& name) const {
        const auto& v = _res.score.patterns;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].name == name) return int(i);
        return -1;
    }

    // The value reaches the score field before its range is tested; that has no effect outside,
    // since a failure makes run drop the score.
    bool number_arg(const std::vector<std::string>& w, double lo, double hi, double& out) {
        if (w.size() != 2) return error("'" + w[0] + "' takes one number");
        if (!parse_number(w[1], out)) return error("'" + w[1] + "' is not a number");
        if (out < lo || out > hi)
            return error("'" + w[0] + "' must lie between " + fmt_beats(lo) + " and " + fmt_beats(hi));
        return true;
    }

    bool handle_line(const std::string& line, const std::vector<std::string>& w) {
        // Within a pattern a lone "end" is the one directive recognised; every other line must be
        // a part line, so tempo or meter cannot change there.
        if (_in_pattern) {
            if (w[0] == "end" && w.size() == 1) return finish_pattern();
            return part_line(line);
        }
        Score& s = _res.score;
        const std::string& d = w[0];
        if (d == "title" || d == "key") {
            // The text is cut from the raw line, not rebuilt from words, to keep inner spaces. If
            // nothing follows the directive, both erase calls see npos and leave an empty string.
            std::string rest = line.substr(line.find(d) + d.size());
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            (d == "title" ? s.title : s.key) = rest;
            return true;
        }
        if (d == "tempo") return number_arg(w, 30, 240, s.tempo);
        if (d == "swing") return number_arg(w, 0.5, 0.75, s.swing);
        if (d == "tail") return number_arg(w, 0, 20, s.tail);
        if (d == "seed") {
            long v;
            if (w.size() != 2 || !parse_int(w[1], v) || v < 0) return error("'seed' takes a whole number");
            s.seed = (unsigned long long)v;
            return true;
        }
        if (d == "meter") {
            // A wrong word count is mapped to npos so that one message covers all malformed
            // meters.
            size_t slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
            long n, m;
            if (slash == std::string::npos || !parse_int(w[1].substr(0, slash), n) ||
                !parse_int(w[1].substr(slash + 1), m) || n < 1 || n > 16 || (m != 2 && m != 4 && m != 8))
                return error("'meter' takes a time signature such as 4/4, 3/4 or 6/8");
            // Bars are checked while their line is read, so a meter applies to the patterns that
            // come after it.
            s.meter_num = int(n);
            s.meter_den = int(m);
            return true;
        }
        if (d == "reverb") return reverb_line(w);
        if (d == "instrument") return instrument_line(w);
        if (d == "pattern") {
            if (w.size() != 2) return error("'pattern' takes one name");
            if (find_pattern(w[1]) >= 0) return error("pattern '" + w[1] + "' is defined twice");
            _in_pattern = true;
            // A fresh object is needed because finish_pattern moved the previous one away. Both
            // maps hold indices into the old pattern's parts and notes and must be emptied along
            // with it.
            _pattern = Pattern{};
            _pattern.name = w[1];
            _part_of_instrument.clear();
            _last_chord.clear();
            return true;
        }
        if (d == "song") return song_line(w);
        if (d == "end") return error("'end' outside a pattern");
        return error("unknown directive '" + d + "'");
    }

    bool reverb_line(const std::vector<std::string>& w) {
        Score& s = _res.score;
        for (size_t i = 1; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            double v;
            if (eq == std::string::npos || !parse_number(w[i].substr(eq + 1), v))
                return error("reverb settings are written key=value, not '" + w[i] + "'");
            std::string k = w[i].substr(0, eq);
            // Selects the field by key; a null target marks an unknown key and must be ruled out
            // before the write below.
            double* target = k == "room" ? &s.room : k == "damp" ? &s.damp : k == "wet" ? &s.wet
                           : k == "width" ? &s.width : nullptr;
            if (!target) return error("unknown reverb setting '" + k + "'");
            if (v < 0 || v > 1) return error("reverb '" + k + "' must lie between 0 and 1");
            *target = v;
        }
        return true;
    }

    bool instrument_line(const std::vector<std::string>& w) {
        if (w.size() < 3) return error("'instrument' takes a name, a voice and settings");
        if (find_instrument(w[1]) >= 0) return error("instrument '" + w[1] + "' is defined twice");
        // Filled locally and appended once every setting has passed.
        Instrument ins;
        ins.name = w[1];
        if (!parse_voice(w[2], ins.voice)) return error("unknown voice '" + w[2] + "'");
        for (size_t i = 3; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            double v;
            if (eq == std::string::npos || !parse_number(w[i].substr(eq + 1), v))
                return error("instrument settings are written key=value, not '" + w[i] + "'");
            std::string k = w[i].substr(0, eq);
            struct Range { double* field; double lo, hi; };
            // The table holds pointers to double, so the octave passes through this variable and
            // is converted to int after the whole-number test.
            double oct = 0;
            std::map<std::string, Range> fields = {
                {"vol", {&ins.volume, 0, 2}},      {"pan", {&ins.pan, -1, 1}},
                {"rev", {&ins.reverb, 0, 1}},      {"bright", {&ins.bright, 0, 1}},
                {"attack", {&ins.attack, 0, 4}},   {"release", {&ins.release, 0, 8}},
                {"decay", {&ins.decay, 0.02, 20}}, {"human", {&ins.human, 0, 0.03}},
                {"oct", {&oct, -3, 3}}};
            auto it = fields.find(k);
            if (it == fields.end()) return error("unknown instrument setting '" + k + "'");
            if (v < it->second.lo || v > it->second.hi)
                return error("'" + k + "' must lie between " + fmt_beats(it->second.lo) + " and " +
                             fmt_beats(it->second.hi));
            *it->second.field = v;
            if (k == "oct") {
                if (v != std::floor(v)) return error("'oct' takes a whole number");
                ins.octave = int(v);
            }
        }
        _res.score.instruments.push_back(ins);
        return true;
    }

    // Appends, so several song lines join into one running order.
    bool song_line(const std::vector<std::string>& w) {
        for (size_t i = 1; i < w.size(); ++i) {
            std::string name = w[i];
            long times = 1;
            size_t star = name.find('*');
            if (star != std::string::npos) {
                // For "A*3" the text behind the star gives times = 3 and the name shrinks to "A";
                // without a star the pattern is played once.
                if (!parse_int(name.substr(star + 1), times) || times < 1 || times > 64)
                    return error("'" + w[i] + "': a repeat is written NAME*COUNT");
                name = name.substr(0, star);
            }
            int p = find_pattern(name);
            if (p < 0) return error("song names unknown pattern '" + name + "'");
            for (long t = 0; t < times; ++t) _res.score.song.push_back(p);
        }
        if (w.size() < 2) return error("'song' lists pattern names");
        return true;
    }

    // One line "name: tokens" inside a pattern; several lines of one part continue it.
    bool part_line(const std::string& line) {
        // The first colon ends the instrument name; later ones belong to durations, as in "lead:
        // c4:q".
        size_t colon = line.find(':');
        std::string head = colon == std::string::npos ? "" : line.substr(0, colon);
        auto hw = split_ws(head);
        // A missing colon leaves the head empty and is refused here too, so colon is a valid
        // position from this point on.
        if (hw.size() != 1) return error("a pattern line is written 'instrument: notes'");
        int ins = find_instrument(hw[0]);
        if (ins < 0) return error("unknown instrument '" + hw[0] + "'");
        auto it = _part_of_instrument.find(ins);
        if (it == _part_of_instrument.end()) {
            Part p;
            p.instrument = ins;
            _pattern.parts.push_back(p);
            it = _part_of_instrument.emplace(ins, _pattern.parts.size() - 1).first;
        }
        // This reference stays valid for the rest of the call because no further part is added to
        // the pattern.
        Part& part = _pattern.parts[it->second];
        const bool kit = _res.score.instruments[ins].voice == Voice::kit;
        auto& chord = _last_chord[ins];

        // Durations and velocity are sticky within a part line; each line starts afresh at a
        // quarter note and velocity 80 so lines read on their own.
        double dur = 1.0, vel = 0.8;
        // Every accepted line ends on a complete bar, so the part's current length is a bar line
        // and the bar count can start afresh.
        double bar_start = part.length;
        int bar_no = 1;
        // Compares the beats since bar_start with the meter. An empty bar is allowed just at the
        // end of the line, so a closing '|' is optional, while a leading or doubled one is an
        // error. The tolerance absorbs rounding, for example in sums of triplet eighths.
        auto close_bar = [&](bool at_line_end) {
            double len = part.length - bar_start;
            if (at_line_end && len == 0) return true;
            if (std::fabs(len - _res.score.bar_beats()) > 1e-6)
                return error("bar " + std::to_string(bar_no) + " of '" + hw[0] + "' lasts " +
                             fmt_beats(len) + " beats; a bar of " + std::to_string(_res.score.meter_num) +
                             "/" + std::to_string(_res.score.meter_den) + " lasts " +
                             fmt_beats(_res.score.bar_beats()));
            bar_start = part.length;
            ++bar_no;
            return true;
        };
        // Notes, drums and durations are lowered and so ignore case, unlike instrument names;
        // tok_raw keeps the written form for messages.
        for (const auto& tok_raw : split_ws(line.substr(colon + 1))) {
            std::string tok = lower(tok_raw);
            if (tok == "|") {
                if (!close_bar(false)) return false;
                continue;
            }
            if (tok[0] == '@') {
                double v;
                if (!parse_number(tok.substr(1), v) || v < 1 || v > 127)
                    return error("velocity '" + tok_raw + "' must be @1 to @127");
                vel = v / 127.0;
                continue;
            }
            std::string body = tok;
            size_t c = tok.find(':');
            if (c != std::string::npos) {
                body = tok.substr(0, c);
                // Writes into dur itself, which makes the duration stick: in "c4:e d4 e4:q" the
                // notes last 0.5, 0.5 and 1 beat.
                if (!parse_duration(tok.substr(c + 1), dur))
                    return error("bad duration in '" + tok_raw + "'");
            }
            if (body.empty()) return error("'" + tok_raw + "' has no note");
            if (body == "r") {
                // A rest adds no event; time moves on below, and the emptied chord makes a '~'
                // right after it an error.
                chord.clear();
            } else if (body == "~") {
                if (chord.empty()) return error("'~' continues a note, but none sounds here");
                // Lengthens every note of the last chord: "c4:h ~:q" gives one note of 2 + 1 = 3
                // beats. The chord is kept, so several '~' can follow one another.
                for (size_t idx : chord) part.notes[idx].length += dur;
            } else {
                chord.clear();
                std::stringstream ss(body);
                std::string one;
                // "c4+e4+g4" becomes three events with the same beat, length and velocity.
                while (std::getline(ss, one, '+')) {
                    NoteEvent ev;
                    ev.beat = part.length;
                    ev.length = dur;
                    ev.velocity = vel;
                    if (kit) {
                        ev.pitch = parse_drum(one);
                        if (!ev.pitch) return error("unknown drum '" + one + "' (kick k, shaker sh, rim)");
                    } else if (!parse_pitch(one, ev.pitch)) {
                        return error("bad pitch '" + one + "' (write it like c4, f#3 or bb2)");
                    }
                    // Must come before the push_back: the size at this moment is the index the new
                    // note is about to get.
                    chord.push_back(part.notes.size());
                    part.notes.push_back(ev);
                }
            }
            // Advances once per token, after all notes of a chord have taken the old position as
            // their start.
            part.length += dur;
        }
        return close_bar(true);
    }

    // Closes the pattern: the longest part sets its length and shorter ones are repeated to fill
    // it. Each must fit a whole number of times: 4 beats fill 16, but 3 beats do not fill 8.
    bool finish_pattern() {
        _in_pattern = false;
        if (_pattern.parts.empty()) return error("pattern '" + _pattern.name + "' has no parts");
        double len = 0;
        for (const auto& p : _pattern.parts) len = std::max(len, p.length);
        for (auto& p : _pattern.parts) {
            double reps = len / p.length;
            // A part line without notes leaves a length of 0; this test comes first, so the
            // quotient above is not used in that case.
            if (p.length <= 0 || std::fabs(reps - std::round(reps)) > 1e-6)
                return error("part '" + _res.score.instruments[p.instrument].name + "' of pattern '" +
                             _pattern.name + "' lasts " + fmt_beats(p.length) +
                             " beats, which does not fill the pattern's " + fmt_beats(len) + " evenly");
            // Repeat a short part (a one-bar groove) across the whole pattern.
            size_t n = p.notes.size();
            // A 4-beat part in a 16-beat pattern has reps = 4 and gets copies shifted by 4, 8 and
            // 12 beats. n was fixed beforehand because the vector grows during the loop.
            for (int k = 1; k < int(std::round(reps)); ++k)
                for (size_t i = 0; i < n; ++i) {
                    // Copied by value, since push_back may reallocate the vector being read.
                    NoteEvent e = p.notes[i];
                    e.beat += k * p.length;
                    p.notes.push_back(e);
                }
            // Set after the copying, which still needs the part's own length for the shifts.
            p.length = len;
        }
        _pattern.length = len;
        // The position in this vector is the index that song entries store, so patterns must keep
        // the order in which they were defined.
        _res.score.patterns.push_back(std::move(_pattern));
        return true;
    }
};

}  // namespace detail

// Parses score text; on failure ok is false and line/message name the first fault.
inline ParseResult parse_score(const std::string& text) { return detail::Parser().run(text); }

}  // namespace twm
