// screen_registry.cpp: one register_screen call per screen, keyed by its screen file ("start_scene").
#include "screens/screen_registry.h"

#include <memory>

#include "screens/math/math_game.h"
#include "screens/math/math_select_difficulty.h"
#include "screens/math/math_select_number.h"
#include "screens/math/math_statistic.h"
#include "screens/paint/paint_screen.h"
#include "screens/paint/select_difficulty.h"
#include "screens/paint/select_level.h"
#include "screens/start/start_scene.h"
#include "screens/three/math_three_game.h"
#include "screens/three/math_three_select_number.h"
#include "services/navigation/screens.h"

namespace tw {

// Ties each screen's string key to a factory and hands the pairs to the navigation service. The
// lambdas capture nothing and build their screen only when called, so registering costs no screen
// construction, and each call returns a fresh object owned by whoever receives the unique_ptr.
// Keys mostly follow the class name in snake case, but PaintScreen goes under "paint". A new
// screen needs its header included above and a line here.
void register_screens(Screens& screens) {
    screens.register_screen("start_scene", [] { return std::make_unique<StartScene>(); });
    screens.register_screen("math_select_difficulty", [] { return std::make_unique<MathSelectDifficulty>(); });
    screens.register_screen("math_select_number", [] { return std::make_unique<MathSelectNumber>(); });
    screens.register_screen("math_game", [] { return std::make_unique<MathGame>(); });
    screens.register_screen("math_statistic", [] { return std::make_unique<MathStatistic>(); });
    screens.register_screen("select_difficulty", [] { return std::make_unique<SelectDifficulty>(); });
    screens.register_screen("select_level", [] { return std::make_unique<SelectLevel>(); });
    screens.register_screen("paint", [] { return std::make_unique<PaintScreen>(); });
    screens.register_screen("math_three_select_number", [] { return std::make_unique<MathThreeSelectNumber>(); });
    screens.register_screen("math_three_game", [] { return std::make_unique<MathThreeGame>(); });
}

}  // namespace tw
