// shot_actions.h: what the screenshot tool does to a screen at its play frame, so the capture shows a
// state a child reaches by playing: an answered example, a half-painted or finished picture, a button
// held down, the start screen's settings or language panel open.
#pragma once

namespace rt { class SceneTree; }

namespace tw {

class MathGame;
class PaintScreen;
class StartScene;
class TkButton;
class TkScreen;
struct ShotSpec;

// Runs the action the shot's marker (or its start panel) asks for on the live screen; screens the action
// does not apply to are left alone.
void run_shot_action(const ShotSpec& spec, TkScreen* screen, rt::SceneTree& tree);

// Drags the button carrying the answer onto the point where the game lands dropped buttons, lets go
// and presses OK (also when no button carries it). Nothing without a row of number buttons.
void answer_math_example(MathGame& game, rt::SceneTree& tree);

// Fills the first two elements right, paints a third of the third one's samples without judging, and
// draws one open stroke across the picture.
void paint_some(PaintScreen& paint);

// Fills every element that is not busy with its own colour; the last fill finishes the picture.
void paint_all(PaintScreen& paint);

// Holds down the first enabled button in tree order that is not a blocker; returns it (or null).
TkButton* hold_first_button(TkScreen& screen);

// Opens the settings panel, and the language panel over it when asked.
void open_start_panels(StartScene& start, bool languages);

}  // namespace tw
