// AdvertScreen: builds the advert's widgets and keeps its countdown text.
#include "platform/ads/AdvertScreen.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

// A child widget anchored at (ax, ay) of the panel, `size` canvas units.
GameObject* AddChild(GameObject* parent, std::string name, Vec2 anchor, Vec2 size) {
  // Goes into the persistent scene, so a scene load while the advert is up does not delete its
  // widgets.
  GameObject* o = SceneManager::persistentScene()->CreateObject(std::move(name), parent);
  auto* w = o->AddComponent<Widget>();
  w->anchorMin = anchor;
  w->anchorMax = anchor;
  w->size = size;
  return o;
}

Text* AddLabel(GameObject* o, std::string text, int fontSize) {
  auto* t = o->AddComponent<Text>(std::move(text));
  t->fontSize = fontSize;
  t->richText = false;
  return t;
}

}  // namespace

// The persistent scene owns the returned screen, so the caller must not delete it. Neither button
// takes the advert down by itself: each only runs its callback, and the screen stays until Dismiss
// is called.
AdvertScreen* AdvertScreen::Create(std::string_view kindName, float length, std::function<void()> onClose,
                                   std::function<void()> onClick) {
  GameObject* root = SceneManager::persistentScene()->CreateObject("AdvertScreen");
  auto* panelWidget = root->AddComponent<Widget>();
  panelWidget->Stretch();
  panelWidget->sortOrder = kSortOrder;
  root->AddComponent<Image>(Color{0.05f, 0.05f, 0.08f, 1.0f});
  auto* screen = root->AddComponent<AdvertScreen>();
  // This button sits on the root, whose widget is stretched, so onClick belongs to the whole
  // panel, while onClose belongs to the small close button created below.
  screen->panel_ = root->AddComponent<Button>();
  screen->panel_->SetOnClick(std::move(onClick));

  screen->title_ = AddLabel(AddChild(root, "AdvertTitle", {0.5f, 0.8f}, {900, 140}), "Advertisement", 96);
  screen->kind_ = AddLabel(AddChild(root, "AdvertKind", {0.5f, 0.68f}, {900, 100}), std::string(kindName), 64);
  screen->countdown_ = AddLabel(AddChild(root, "AdvertCountdown", {0.5f, 0.45f}, {400, 240}), "", 160);

  GameObject* close = AddChild(root, "AdvertClose", {0.88f, 0.94f}, {200, 110});
  close->AddComponent<Image>(Color{0.3f, 0.3f, 0.35f, 1.0f});
  screen->close_ = close->AddComponent<Button>();
  screen->close_->SetOnClick(std::move(onClose));
  GameObject* label = SceneManager::persistentScene()->CreateObject("AdvertCloseLabel", close);
  label->AddComponent<Widget>()->Stretch();
  AddLabel(label, "Close", 48);

  // Has to follow the creation of the countdown label, because SetTimeLeft returns early without
  // one and the text would stay empty.
  screen->SetTimeLeft(length);
  return screen;
}

void AdvertScreen::SetTimeLeft(float seconds) {
  if (!countdown_) return;
  // Rounds up, so 4.2 shows 5 and 0 appears only once the time is practically over. The small
  // subtraction absorbs float error: 3.00005 shows 3, not 4.
  int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-4f)) : 0;
  countdown_->SetText(std::to_string(whole));
}

void AdvertScreen::Dismiss() {
  GameObject* o = gameObject();
  if (!o || o->destroyPending()) return;
  // Destroy deletes the object only at the end of the frame, so deactivating it first takes the
  // advert out of play at once.
  o->SetActive(false);
  o->Destroy();
}

}  // namespace engine
