// shot_run.h: the screenshot tool's run. A node at the tree root that takes the shots one after the
// other: for each it sets the language and the storage switches, opens the screen, counts frames, runs
// the shot's action at the play frame and writes the capture to "shots" in the user data directory.
// Nothing the screens do reaches the player's data: paint and math storage are suppressed and the
// preferences keep every change in memory only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/scene/node.h"
#include "tools/shot/shot_token.h"

namespace rt { class App; }

namespace tw {

class TkScreen;

struct ShotRunOptions {
    // Where the printed lines go (default: standard output).
    std::function<void(const std::string&)> print;
    // Called once after the closing line (the tool quits there).
    std::function<void()> on_done;
    // When set, called at each shot's capture frame with the shot and the screen on view, in place of
    // drawing and writing the capture: a check of the laid-out screens needs no pixels.
    std::function<void(const ShotSpec&, TkScreen*)> inspect;
};

class ShotRun : public rt::Node {
public:
    // Level 1's colours for the level tile and the resume panel: for each element the colour of
    // PREVIEW_COLORS at its place when its object may have it, else the first colour it may have, so
    // the shot shows a picture the game could paint.
    static constexpr int PREVIEW_COLORS[] = {1, 3, 5, 2, 6, 4};
    static std::vector<int> preview_level_colors();

    ShotRun(std::vector<std::string> tokens, ShotRunOptions options = {});
    ~ShotRun() override;  // puts the storage switches back as they were

    bool done() const { return _done; }
    // Names of the images written, in order.
    const std::vector<std::string>& written() const { return _written; }
    // The absolute path of the output directory.
    static std::string output_dir();
    // The spec of the shot on screen now, or null between shots.
    const ShotSpec* current() const { return _spec ? &*_spec : nullptr; }
    // Frames the current shot's screen has lived.
    int frame() const { return _frame; }

protected:
    void enter_tree() override;
    void process(float dt) override;

private:
    void start();
    void open_next();
    bool open(const ShotSpec& spec);
    void set_switches(const ShotSpec& spec);
    void capture();
    // Draws the frame and writes it as the shot's PNG, printing its line.
    void write_capture(const ShotSpec& spec);
    void finish();
    void say(const std::string& line) const;

    std::vector<std::string> _tokens;
    ShotRunOptions _options;
    size_t _next = 0;
    std::optional<ShotSpec> _spec;
    int _frame = 0;
    int _start_language = 0;
    bool _started = false;
    bool _done = false;
    std::vector<std::string> _written;
    struct Saved;
    std::unique_ptr<Saved> _saved;
};

}  // namespace tw
