/*
 * Lets the keyboard walk and press the buttons on screen. Update reads the keys and moves focus_,
 * and LateUpdate places a frame round the focused button. Nothing about the screen is cached:
 * candidates are searched for when needed, and focused() tests the held button again each time, so
 * a closed or covered panel drops out by itself. used_ keeps the frame hidden until a navigation
 * key has been used.
 */
#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "player/PlayerController.h"

namespace game {

namespace {

using engine::Input;
using engine::Key;
using engine::Rect;
using engine::Vec2;

constexpr float kFramePad = 16;
// A button at least this much of the canvas is a backing (a tap-to-close overlay), not a choice.
constexpr float kBackingShare = 0.8f;

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A button without a widget gives an empty rectangle at the origin.
Rect RectOf(const engine::Button* b) {
  const auto* w = b->gameObject()->GetComponent<engine::Widget>();
  return w ? w->ScreenRect() : Rect{};
}

}  // namespace

// A button counts as reachable if a pointer press at its centre would land on it. Being active is
// not enough: one lying under another panel, fully transparent or not pressable gives null, so the
// keyboard can press only what a finger could.
engine::Button* ReachableButton(const engine::GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return nullptr;
  auto* button = obj->GetComponent<engine::Button>();
  auto* widget = obj->GetComponent<engine::Widget>();
  if (!button || !widget || !button->pressable() || widget->EffectiveOpacity() <= 0) return nullptr;
  return engine::UiHitTest(Centre(widget->ScreenRect())) == button ? button : nullptr;
}

void FocusNavigator::Start() {
  // Without a canvas frame_ stays null; the keys still work, and LateUpdate has nothing to draw.
  if (!canvas) return;
  // The frame: a rounded ring round a rectangle placed from the canvas's bottom-left corner, drawn last.
  engine::GameObject* frame = engine::CreateObject("Focus Frame", canvas.Get());
  auto* w = frame->AddComponent<engine::Widget>();
  // Anchors and pivot at zero let LateUpdate use a button's screen rectangle directly as offset
  // and size.
  w->anchorMin = w->anchorMax = {0, 0};
  w->pivot = {0, 0};
  w->sortOrder = 90;
  auto* ring = frame->AddComponent<engine::Image>(engine::Color{1.0f, 0.85f, 0.2f, 1}, "panelRing");
  ring->border = 40;
  // The frame lies over the focused button. As a pointer target it could take the hit test at that
  // button's centre and make the button look unreachable.
  ring->pointerTarget = false;
  frame->SetActive(false);
  frame_ = frame;
}

bool FocusNavigator::PlayAreaReachable() const {
  if (!playArea || !playArea->activeInHierarchy()) return false;
  const Vec2 centre = engine::CurrentCanvasExtent() * 0.5f;
  // The middle of the canvas stands for the whole play area: a panel that takes the pointer there
  // means the player is not steering the hero.
  return engine::UiPointerTargetAt(centre) == playArea.Get();
}

std::vector<engine::Button*> FocusNavigator::Candidates() const {
  std::vector<engine::Button*> out;
  const Vec2 extent = engine::CurrentCanvasExtent();
  const float canvasArea = extent.x * extent.y;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
    if (!ReachableButton(b->gameObject())) continue;
    const Rect r = RectOf(b);
    // On a canvas of 1000 by 2000, a button covering 1,600,000 square units or more is left out.
    if (r.width * r.height >= kBackingShare * canvasArea) continue;
    out.push_back(b);
  }
  // Reading order: higher rows first (y up), then from the left; rows are 40 canvas units tall.
  std::stable_sort(out.begin(), out.end(), [](engine::Button* a, engine::Button* b) {
    const Vec2 ca = Centre(RectOf(a)), cb = Centre(RectOf(b));
    if (std::fabs(ca.y - cb.y) > 40) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

engine::Button* FocusNavigator::MainButton() const {
  // The order of mainButtons is the priority: the first name with a reachable button wins.
  for (const std::string& name : mainButtons)
    if (engine::Button* b = ReachableButton(engine::FindObjectByName(name))) return b;
  return nullptr;
}

engine::Button* FocusNavigator::focused() const {
  engine::Button* b = focus_.Get();
  return b && ReachableButton(b->gameObject()) ? b : nullptr;
}

bool FocusNavigator::frameShown() const { return frame_ && frame_->activeSelf(); }

void FocusNavigator::Move(int dx, int dy) {
  const std::vector<engine::Button*> all = Candidates();
  if (all.empty()) return;
  engine::Button* from = focused();
  // With no focus yet, any direction picks the first button in reading order. Enter's Move(0, 0)
  // relies on this.
  if (!from) {
    focus_ = all.front();
    return;
  }
  const Vec2 c = Centre(RectOf(from));
  engine::Button* best = nullptr;
  float bestScore = 0;
  for (engine::Button* b : all) {
    if (b == from) continue;
    const Vec2 p = Centre(RectOf(b));
    // The distance along the arrow and, below, the distance off to its side. Going right from
    // (100, 100), a button at (300, 100) scores 200 + 0, and one at (250, 150) scores 150 + 2 * 50
    // = 250, so the first is taken.
    const float along = (p.x - c.x) * static_cast<float>(dx) + (p.y - c.y) * static_cast<float>(dy);
    // Drops buttons behind the focus or level with it; if none remains, the focus stays where it
    // is.
    if (along <= 1) continue;
    const float across = std::fabs((p.x - c.x) * static_cast<float>(dy) - (p.y - c.y) * static_cast<float>(dx));
    // Straight ahead beats a little nearer but off to the side.
    const float score = along + 2 * across;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  if (best) focus_ = best;
}

void FocusNavigator::Next() {
  const std::vector<engine::Button*> all = Candidates();
  if (all.empty()) return;
  engine::Button* from = focused();
  auto it = std::find(all.begin(), all.end(), from);
  // A lost focus is not found in the list, so it starts from the front, just as the last button
  // wraps round to it.
  focus_ = (it == all.end() || std::next(it) == all.end()) ? all.front() : *std::next(it);
}

void FocusNavigator::Update() {
  // Only a frame with key news needs to know what is on screen; the hero reads his keys after this.
  bool news = focus_.Get() != nullptr;
  // Held and released keys count as well as pressed ones, so the hero's keyboardControl is also
  // refreshed while a key stays down. A held focus counts too, because its panel may close without
  // any key.
  for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Tab, Key::Enter, Key::Escape})
    news = news || Input::GetKeyDown(k) || Input::GetKeyUp(k) || Input::GetKey(k);
  if (!news) return;
  const bool playing = PlayAreaReachable();
  // Behind a panel the arrows walk the panel, never the hero.
  if (hero) hero->keyboardControl = playing || !playArea;

  if (focus_ && !focused()) {
    // Its panel closed: the focus moves to what is on screen now.
    focus_ = nullptr;
    // The focus is handed on only to a player who has used the keys, and only while a panel is up;
    // otherwise it is simply dropped.
    if (used_ && !playing) {
      const auto all = Candidates();
      if (engine::Button* main = MainButton()) focus_ = main;
      else if (!all.empty()) focus_ = all.front();
    }
  }

  struct Arrow {
    Key key;
    int dx, dy;
  };
  static const Arrow kArrows[] = {{Key::UpArrow, 0, 1}, {Key::DownArrow, 0, -1}, {Key::LeftArrow, -1, 0}, {Key::RightArrow, 1, 0}};
  // While the play area is reachable the arrows belong to the hero and do not move the focus.
  if (!playing) {
    for (const Arrow& a : kArrows)
      if (Input::GetKeyDown(a.key)) {
        used_ = true;
        Move(a.dx, a.dy);
      }
  }
  if (Input::GetKeyDown(Key::Tab)) {
    used_ = true;
    Next();
  }
  if (Input::GetKeyDown(Key::Enter)) {
    used_ = true;
    // Enter tries the focused button, then the main one, and failing both puts the focus on the
    // first candidate without pressing it.
    if (engine::Button* b = focused()) {
      b->Press();
    } else if (engine::Button* main = MainButton()) {
      main->Press();
    } else if (!playing) {
      Move(0, 0);
    }
  }
  if (Input::GetKeyDown(Key::Escape)) {
    for (const std::string& name : backButtons)
      if (engine::Button* b = ReachableButton(engine::FindObjectByName(name))) {
        b->Press();
        // One press per key: the button may change the screen, and going on could press a second
        // button that has just appeared.
        break;
      }
  }
}

void FocusNavigator::LateUpdate() {
  if (!frame_) return;
  engine::Button* b = used_ ? focused() : nullptr;
  if (!b) {
    if (frame_->activeSelf()) frame_->SetActive(false);
    return;
  }
  const Rect r = RectOf(b);
  auto* w = frame_->GetComponent<engine::Widget>();
  // The padding goes on all four sides: a button at x 100 and 200 wide gets a frame at x 84, 232
  // wide.
  w->offset = {r.x - kFramePad, r.y - kFramePad};
  w->size = {r.width + 2 * kFramePad, r.height + 2 * kFramePad};
  if (!frame_->activeSelf()) frame_->SetActive(true);
}

}  // namespace game
