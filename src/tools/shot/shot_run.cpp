// shot_run.cpp: taking the shots frame by frame.
#include "tools/shot/shot_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_save.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/draw/image.h"
#include "runtime/platform/app.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/text/text.h"
#include "screens/paint/select_level.h"
#include "services/loc/languages.h"
#include "services/services.h"
#include "tools/shot/shot_actions.h"
#include "tools/shot/shot_variants.h"

namespace tw {

// The storage switches as the run found them; a test process goes on with its own values afterwards.
struct ShotRun::Saved {
    // The initialisers copy the six statics when the constructor makes this object, before start()
    // or set_switches() changes them. The destructor writes the same six back, so a new switch
    // needs a line in both places.
    std::map<int, std::vector<int>> preview_colors = PaintSave::preview_colors;
    bool paint_ignore = PaintSave::ignore_prefs;
    bool paint_suppress = PaintSave::suppress_persist;
    bool session_ignore = MathSession::ignore_prefs;
    bool session_suppress = MathSession::suppress_persist;
    bool results_suppress = MathResults::suppress_persist;
};

namespace {

// The screen name Screens.go_to takes for a screen file; empty when the file is not in the screen map.
std::string screen_name_of(const std::string& file) {
    // The first entry with this file wins. open() takes an empty result as a missing screen and
    // skips the shot.
    for (const ScreenEntry& e : SCREEN_MAP)
        if (e.file == file) return std::string(e.name);
    return {};
}

}  // namespace

std::vector<int> ShotRun::preview_level_colors() {
    std::vector<int> colors(std::begin(PREVIEW_COLORS), std::end(PREVIEW_COLORS));
    std::optional<PaintLevelFile> file = PaintLevel::load(1);
    // Without the level file there are no elements to check against, so the six colours go out as
    // they are.
    if (!file) return colors;
    // One colour per element, so the loop can index by element. Eight elements give 1 3 5 2 6 4 1
    // 1, four give 1 3 5 2.
    colors.resize(file->elements.size(), PREVIEW_COLORS[0]);
    for (size_t i = 0; i < file->elements.size(); ++i) {
        const PaintLevelEntry& e = file->elements[i];
        std::vector<int> allowed = PaintObjectMap::allowed_colors(1, e.index, e.color_variant);
        // A colour the object may not have gives way to the first in its list: a 3 where 2 and 4
        // are allowed becomes 2.
        if (std::find(allowed.begin(), allowed.end(), colors[i]) == allowed.end()) colors[i] = allowed.front();
    }
    return colors;
}

ShotRun::ShotRun(std::vector<std::string> tokens, ShotRunOptions options)
    : rt::Node("ShotRun"), _tokens(std::move(tokens)), _options(std::move(options)), _saved(std::make_unique<Saved>()) {
    // The default tokens pass through the same parsing in open_next() as tokens given by the
    // caller.
    if (_tokens.empty()) _tokens = default_shot_tokens();
}

ShotRun::~ShotRun() {
    PaintSave::preview_colors = _saved->preview_colors;
    PaintSave::ignore_prefs = _saved->paint_ignore;
    PaintSave::suppress_persist = _saved->paint_suppress;
    MathSession::ignore_prefs = _saved->session_ignore;
    MathSession::suppress_persist = _saved->session_suppress;
    MathResults::suppress_persist = _saved->results_suppress;
}

std::string ShotRun::output_dir() {
    // The error_code form of absolute() reports failure without throwing; the joined path is then
    // returned as it stands.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(rt::files::user_dir()) / ShotLimits::OUTPUT_DIR;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    return (ec ? dir : abs.lexically_normal()).string();
}

void ShotRun::say(const std::string& line) const {
    if (_options.print) {
        _options.print(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so a reader on a pipe sees each shot as it is written and not in one
    // block at exit.
    std::fflush(stdout);
}

void ShotRun::enter_tree() {
    rt::Node::enter_tree();
    // A node that enters the tree again must not start twice: start() would then read the language
    // of the last shot as the one the run began with.
    if (!_started) start();
}

void ShotRun::start() {
    _started = true;
    if (!rt::files::make_user_dir(ShotLimits::OUTPUT_DIR)) rt::warn("shot: cannot create " + output_dir());
    // Menu choices set for the shots stay in memory: no save reaches the preferences file, the one at
    // the end of the run included.
    if (Prefs* prefs = svc::prefs()) prefs->hold_saves(true);
    MathSession::suppress_persist = true;
    MathResults::suppress_persist = true;
    PaintSave::suppress_persist = true;
    // Read before any shot sets its own language. open() goes back to it for tokens without one,
    // so "paint" after "paint:de" is not left in German.
    if (GameData* data = svc::data()) _start_language = data->language_index;
}

void ShotRun::process(float) {
    if (_done) return;
    // One call either opens a shot or counts a frame of the open one. For the default frame 110,
    // the opening call leaves the count at 0, the fourth call after it runs the action and the
    // 111th takes the capture.
    if (!_spec) {
        open_next();
        return;
    }
    ++_frame;
    // The capture is taken in the frame after the capture frame was drawn, so it shows that frame.
    if (_frame == _spec->frame + 1) {
        capture();
        return;
    }
    // The capture test above comes first and returns, so a shot has its action run only when its
    // capture frame is 4 or later. With "@3" the capture falls on count 4 and the action is passed
    // over.
    if (_frame == ShotLimits::PLAY_FRAME) {
        Screens* screens = svc::screens();
        // The screen is looked up at this moment, not kept from open(). With none on view, or one
        // of another type, the cast gives null and run_shot_action does nothing.
        auto* screen = screens ? dynamic_cast<TkScreen*>(screens->current()) : nullptr;
        if (rt::SceneTree* t = tree()) run_shot_action(*_spec, screen, *t);
    }
}

void ShotRun::open_next() {
    // A refused token or a missing screen costs a warning, and the loop tries the next one in the
    // same frame. It returns after the first shot that opens; running out of tokens ends the run.
    while (_next < _tokens.size()) {
        const std::string& token = _tokens[_next++];
        std::string why;
        std::optional<ShotSpec> spec = parse_shot_token(token, &why);
        if (!spec) {
            rt::warn("shot: refused \"" + token + "\": " + why);
            continue;
        }
        if (open(*spec)) {
            _spec = std::move(spec);
            _frame = 0;
            return;
        }
    }
    finish();
}

// Runs before go_to, so the switches are in place however early the new screen reads them. The
// flags are set anew and the preview colours cleared for each shot, so these carry nothing over
// from the shot before.
void ShotRun::set_switches(const ShotSpec& spec) {
    const std::string file = shot_screen_file(spec);
    PaintSave::preview_colors.clear();
    PaintSave::suppress_persist = true;
    PaintSave::ignore_prefs = file == "paint" && !spec.resume;
    MathSession::suppress_persist = true;
    MathSession::ignore_prefs = true;
    MathResults::suppress_persist = true;
    // The key is the level number. It has to stay 1, the level preview_level_colors() reads and
    // the one open() makes current for a resume shot.
    if (file == "select_level" || spec.resume) PaintSave::preview_colors[1] = preview_level_colors();
    // The strip starts at level 1 whatever position the player left it at (held in memory only).
    if (file == "select_level")
        if (Prefs* prefs = svc::prefs()) prefs->set_float(SelectLevel::PREF_SCROLL, 0.0);
}

bool ShotRun::open(const ShotSpec& spec) {
    Screens* screens = svc::screens();
    const std::string file = shot_screen_file(spec);
    const std::string name = screen_name_of(file);
    // has_screen is asked by file and go_to by name, so both must be known. The test comes before
    // any change, so a skipped shot leaves language and switches alone.
    if (!screens || name.empty() || !screens->has_screen(file)) {
        rt::warn("shot: missing " + file);
        return false;
    }
    if (GameData* data = svc::data()) {
        int index = spec.language_index >= 0 ? spec.language_index : _start_language;
        data->language_index = index;
        // Text shaping follows the interface language (CJK forms, right-to-left runs).
        if (index >= 0 && index < (int)LANGS.size()) rt::set_text_language(std::string(LANGS[(size_t)index].code));
        if (spec.resume) data->current_level = 1;
    }
    set_switches(spec);
    // Looked up by base, so "math_game" and "math_game_played" share one variant. It must be
    // applied before go_to for the screen to open with it.
    if (const ShotVariant* v = find_shot_variant(spec.base)) apply_shot_variant(*v, svc::prefs());
    screens->go_to(name);
    return true;
}

void ShotRun::capture() {
    // Copied because the reset on the next line destroys the original. After the reset current()
    // is null, also inside the inspect callback, and the next process() call opens another shot.
    const ShotSpec spec = *_spec;
    _spec.reset();
    if (_options.inspect) {
        Screens* screens = svc::screens();
        _options.inspect(spec, screens ? dynamic_cast<TkScreen*>(screens->current()) : nullptr);
    } else {
        write_capture(spec);
    }
    // The screen goes after this frame, like any screen switch; the next shot opens in the next frame.
    if (rt::SceneTree* t = tree())
        t->call_deferred([] {
            // The lambda holds no pointer to this node and asks for the screens again, so it does
            // not depend on either still being there when it runs.
            if (Screens* s = svc::screens()) s->clear();
        });
}

void ShotRun::write_capture(const ShotSpec& spec) {
    rt::App* app = rt::App::current();
    // Without an app the image is empty, then so is the PNG, and the shot ends in the warning
    // below.
    rt::Image img = app ? app->capture_frame() : rt::Image();
    std::string png = img.empty() ? std::string() : rt::encode_png(img);
    std::string path = std::string(ShotLimits::OUTPUT_DIR) + "/" + spec.name + ".png";
    // The name is tested before the write because it becomes part of a path. A shot that fails
    // here is left out of written(), and the run goes on.
    if (png.empty() || !is_safe_shot_name(spec.name) || !rt::files::write_user(path, png)) {
        rt::warn("shot: could not write " + path);
    } else {
        _written.push_back(spec.name);
        say("shot: " + spec.name + " (" + std::to_string(img.width) + "x" + std::to_string(img.height) + ")");
    }
}

void ShotRun::finish() {
    // Set before the callback, so done() is already true inside on_done, and later process() calls
    // return at once.
    _done = true;
    say("shots written to " + output_dir());
    if (_options.on_done) _options.on_done();
}

}  // namespace tw
