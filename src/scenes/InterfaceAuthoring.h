// The gameplay scene's interface around the board, apart from the rescue offers: the HUD (moves, the
// floating deduction, the countdown, pause, previous level, undo, the pulsing freeze and slow buttons
// with their glows, the solution button; the hint button joins the row from FeatureAuthoring), the level description, the tutorial overlays with their
// footprint trails, the end screens, the rate-us popup, the pause screen and the loading cover.
//
// Upright (a canvas 1080 wide) the HUD is two dark bars across the window: the top one holds pause,
// previous level, the moves with par, the countdown and the one-tap restart; the bottom one the row of
// undo, hint, freeze, slow and solution, kept together in the middle. On a landscape window (a canvas 1080
// high) the bars become two columns beside the board: the left one holds pause, restart and previous
// level, the moves and the countdown, and the swipe tutorial's words; the right one the freeze timer and
// slow badge, the hint's answer and the dead-end notice, and the five buttons in a grid, at the bottom
// where a thumb rests. The scene's OrientationLayout (HudLayout) switches between the two and tells the
// board's camera where the play area is. Panels are cards on a dim (scenes/InterfaceStyle.h). Buttons
// reach their component by operation name. Panels are created in drawing order: the HUD first, then the
// tutorial overlays (AuthorHudAndTutorials), then — after the rescue offers — the end screens, the rate-us
// popup, the pause screen and the loading cover on top (AuthorScreens).
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "scenes/OrientationLayout.h"

namespace game {
class LevelSolution;
class TutorialManager;
class UIManager;
}  // namespace game

namespace game::authoring {

// The heights of the HUD's top bar and bottom row, in canvas units; the board is framed between them.
inline constexpr float kTopBarHeight = 220.0f;
inline constexpr float kBottomBarHeight = 260.0f;

// The HUD's bottom row: five buttons kept together in the middle of the bottom edge, in this order, each
// placed by its offset from the bottom centre (anchor kBottomRowAnchor), so that on a landscape window
// the row stays one group rather than spreading to the window's edges.
enum class RowSlot { undo, hint, freeze, slow, solution };
inline constexpr engine::Vec2 kBottomRowAnchor{0.5f, 0};
inline constexpr engine::Vec2 kRowButtonSize{188, 150};
inline constexpr float kRowPitch = 204.0f;
inline constexpr float kRowRise = 130.0f;  // the row's centre above the bottom edge
inline engine::Vec2 RowSlotOffset(RowSlot slot) {
  return {(static_cast<float>(slot) - 2.0f) * kRowPitch, kRowRise};
}

// The landscape HUD's columns beside the board, canvas units wide.
inline constexpr float kSideColumn = 440.0f;
// A row button's landscape place: a grid of two in the right column, undo and hint at the bottom.
Placement RowSlotLandscape(RowSlot slot);

// The gameplay scene's layout switch (on the canvas), created with the HUD.
OrientationLayout* HudLayout(engine::GameObject* canvas);

// The HUD, the level description, the moves hint and the tutorial overlays, wired into `ui` and
// `tutorials`; `solution` is the scene's solution player.
void AuthorHudAndTutorials(engine::GameObject* canvas, UIManager* ui, TutorialManager* tutorials, LevelSolution* solution);

// The level-complete and level-failed screens, the rate-us popup, the pause screen and the loading
// cover, wired into `ui`; all hidden.
void AuthorScreens(engine::GameObject* canvas, UIManager* ui);

}  // namespace game::authoring
