// shot_fixture.h: the screenshot tool's run inside the headless game: a ShotRun node at the tree root
// of a GameHarness, its printed lines collected, frames stepped until it is done or a shot reaches a
// frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "tools/shot/shot_run.h"

namespace twtest {

struct ShotHarness {
    GameHarness game;
    std::vector<std::string> printed;
    tw::ShotRun* run = nullptr;

    explicit ShotHarness(int width = 1024, int height = 768,
                         const std::function<void(tw::ServiceOptions&)>& adjust = {})
        : game(width, height, "", adjust) {}

    // `inspect`, when given, takes each shot's screen at its capture frame in place of the capture.
    void start(std::vector<std::string> tokens, std::function<void(const tw::ShotSpec&, tw::TkScreen*)> inspect = {}) {
        tw::ShotRunOptions o;
        o.print = [this](const std::string& line) { printed.push_back(line); };
        o.inspect = std::move(inspect);
        run = game.rt->root()->add<tw::ShotRun>(std::move(tokens), std::move(o));
    }
    // Steps until every shot is taken; false when the run does not end in a long while.
    bool finish(int frame_limit = 30000) {
        for (int i = 0; i < frame_limit && !run->done(); ++i) game.rt->step(1);
        return run->done();
    }
    // Steps until the shot on screen has lived `frame` frames (its action runs at frame 4).
    bool reach(int frame, int frame_limit = 2000) {
        for (int i = 0; i < frame_limit; ++i) {
            if (run->current() && run->frame() >= frame) return true;
            game.rt->step(1);
        }
        return false;
    }
    tw::TkScreen* screen() const { return game.screen(); }
    std::string user_file(const std::string& rel) const { return game.rt->user_dir().file(rel); }
};

}  // namespace twtest
