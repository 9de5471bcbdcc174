/*
 * Picks the tutorial step from the cell where the hero rests. Start records the first step's words
 * and the start and marker cells; LateUpdate waits for a living hero at rest with no swipe
 * pending, compares his cell with those two, and hands the matching step to Show.
 */
#include "ui/SwipeTutorialGuide.h"

#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "core/TileManager.h"
#include "moves/MovesController.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "ui/TutorialManager.h"

namespace game {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void SwipeTutorialGuide::Start() {
  if (firstStepText) firstWords_ = firstStepText->text();
  if (!board) return;
  if (const MovesController* moves = MovesController::RegisteredInstance(); moves && !moves->playerPos.empty())
    start_ = board->CellUnder(moves->playerPos.front());
  if (engine::GameObject* marker = engine::FindWithTag(Constants::TAG::SwipeTutorialChange))
    marker_ = board->CellUnder(marker->position());
}

bool SwipeTutorialGuide::Running() const {
  const TutorialManager* t = tutorials.Get();
  return t && PreferenceManager::GetSwipeTutorialStatus() == 0 && (Shown(t->tutorialUI1) || Shown(t->tutorialUI2));
}

void SwipeTutorialGuide::LateUpdate() {
  using engine::Input;
  using engine::Key;
  // Read before the early returns, so a key pressed while the tutorial is not running still
  // counts.
  for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Z, Key::Backspace})
    keysUsed_ = keysUsed_ || Input::GetKeyDown(k);
  if (!hero || !board || !start_ || !Running()) return;
  const PlayerController& h = *hero;
  if (h.isMove || !h.isAlive || h.swipePending()) return;
  const auto cell = board->CellUnder(h.gameObject()->position());
  // Acting only on a new cell leaves the tutorial's own changes to the panels alone while the hero
  // stays put.
  if (!cell || cell == lastRest_) return;
  lastRest_ = cell;
  Show(cell == start_ ? Step::first : cell == marker_ ? Step::second : Step::offTheLine);
}

void SwipeTutorialGuide::Show(Step step) {
  step_ = step;
  // Not checked for null here: LateUpdate calls this only after Running() has found the manager.
  TutorialManager* t = tutorials.Get();
  t->EnableTutorial1(step != Step::second);
  t->EnableTutorial2(step == Step::second);
  const bool off = step == Step::offTheLine;
  if (firstStepText) firstStepText->SetText(off ? (keysUsed_ ? kOffTheLineKeys : kOffTheLine) : firstWords_);
  if (firstStepFootprints) firstStepFootprints->SetActive(!off);
}

}  // namespace game
