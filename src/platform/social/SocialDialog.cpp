// SocialDialog: builds the dialog's widgets on the persistent scene.
#include "platform/social/SocialDialog.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

// Anchor is a fraction of the parent's rectangle; setting both anchor corners to the same point
// pins the child there, so its size stays as given and does not follow the parent's.
GameObject* AddChild(GameObject* parent, std::string name, Vec2 anchor, Vec2 size) {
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
  t->richText = false;  // titles and links come from outside: mark-up in them is shown as written
  return t;
}

Button* AddButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor, Color color,
                  std::function<void()> onClick) {
  GameObject* o = AddChild(parent, name, anchor, {380, 130});
  o->AddComponent<Image>(color);
  auto* button = o->AddComponent<Button>();
  button->SetOnClick(std::move(onClick));
  // The caption sits on a child stretched over the button, so it follows the button's size.
  GameObject* label = SceneManager::persistentScene()->CreateObject(name + "Label", o);
  label->AddComponent<Widget>()->Stretch();
  AddLabel(label, caption, 48);
  return button;
}

}  // namespace

// Both callbacks go to the buttons unwrapped: nothing here closes the dialog on a click, which is
// left to Dismiss().
SocialDialog* SocialDialog::Create(const std::string& title, const std::string& text, const std::string& confirmCaption,
                                   std::function<void()> onConfirm, std::function<void()> onCancel) {
  GameObject* root = SceneManager::persistentScene()->CreateObject("SocialDialog");
  auto* panel = root->AddComponent<Widget>();
  // The root covers its whole parent area with a 70 % black image, which dims what lies beneath
  // the card.
  panel->Stretch();
  panel->sortOrder = kSortOrder;
  root->AddComponent<Image>(Color{0, 0, 0, 0.7f});
  auto* dialog = root->AddComponent<SocialDialog>();

  GameObject* card = AddChild(root, "SocialDialogCard", {0.5f, 0.5f}, {960, 900});
  card->AddComponent<Image>(Color{0.23f, 0.35f, 0.6f, 1});
  dialog->title_ = AddLabel(AddChild(card, "SocialDialogTitle", {0.5f, 0.85f}, {900, 120}), title, 64);
  dialog->text_ = AddLabel(AddChild(card, "SocialDialogText", {0.5f, 0.52f}, {900, 420}), text, 40);
  // The buttons' anchors lie 0.72 - 0.28 = 0.44 of the 960-wide card apart, about 422, which
  // leaves a gap of about 42 between two buttons 380 wide. Widening them or the captions' font
  // needs this checked again.
  dialog->confirm_ = AddButton(card, "SocialDialogConfirm", confirmCaption, {0.72f, 0.12f}, Color{0.3f, 0.7f, 0.35f, 1},
                               std::move(onConfirm));
  dialog->cancel_ = AddButton(card, "SocialDialogCancel", "Cancel", {0.28f, 0.12f}, Color{0.45f, 0.45f, 0.5f, 1},
                              std::move(onCancel));
  return dialog;
}

void SocialDialog::Dismiss() {
  GameObject* o = gameObject();
  // A second call, for instance from both callbacks, finds the destruction pending and does
  // nothing.
  if (!o || o->destroyPending()) return;
  // Destroy() leaves the object pending for a while, so it is hidden first.
  o->SetActive(false);
  o->Destroy();
}

}  // namespace engine
