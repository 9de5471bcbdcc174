// SocialDialog: builds the dialog's widgets on the persistent scene.
#include "platform/services/SocialDialog.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetBuilder.h"

namespace engine {

SocialDialog* SocialDialog::Create(const std::string& title, const std::string& text, const std::string& confirmCaption,
                                   std::function<void()> onConfirm, std::function<void()> onCancel) {
  GameObject* root = SceneManager::persistentScene()->CreateObject("SocialDialog");
  auto* panel = root->AddComponent<Widget>();
  panel->Stretch();
  panel->sortOrder = kSortOrder;
  root->AddComponent<Image>(Color{0, 0, 0, 0.7f});
  auto* dialog = root->AddComponent<SocialDialog>();

  using widgets::Child;
  using widgets::Label;
  // A card in the game's look: a rounded face, its rim and a soft shadow.
  GameObject* card = Child(root, "SocialDialogCard", {0.5f, 0.5f}, {900, 940});
  auto* face = card->AddComponent<Image>(Color{0.1f, 0.12f, 0.23f, 1}, "panel");
  face->border = 60;
  face->shadow = 40;
  GameObject* rim = Child(card, "SocialDialogRim", {0.5f, 0.5f}, {0, 0});
  rim->GetComponent<Widget>()->Stretch();
  auto* line = rim->AddComponent<Image>(Color{0.33f, 0.4f, 0.7f, 1}, "panelRing");
  line->border = 60;
  line->pointerTarget = false;
  // Titles and links come from outside: mark-up in them is shown as written. A link longer than the card
  // is broken inside it.
  dialog->title_ = Label(Child(card, "SocialDialogTitle", {0.5f, 1}, {800, 120}, {0, -100}), title, 64, false);
  dialog->title_->color = Color{1.0f, 0.8f, 0.32f, 1};  // on the card 10 : 1
  dialog->text_ = Label(Child(card, "SocialDialogText", {0.5f, 0.5f}, {780, 480}, {0, 40}), text, 40, false);
  // Confirm in amber with dark words (11 : 1), cancel in slate with white ones (13 : 1).
  dialog->confirm_ = widgets::CaptionButton(card, "SocialDialogConfirm", confirmCaption, {0.5f, 0}, {360, 140},
                                            Color{1.0f, 0.76f, 0.2f, 1}, std::move(onConfirm), 48, {190, 120}, "Label");
  dialog->cancel_ = widgets::CaptionButton(card, "SocialDialogCancel", "Cancel", {0.5f, 0}, {360, 140},
                                           Color{0.2f, 0.22f, 0.3f, 1}, std::move(onCancel), 48, {-190, 120}, "Label");
  for (Button* b : {dialog->confirm_, dialog->cancel_}) {
    auto* image = b->gameObject()->GetComponent<Image>();
    image->sprite = "panel";
    image->border = 34;
    image->depth = 12;
  }
  if (GameObject* label = dialog->confirm_->gameObject()->Child(0))
    if (auto* t = label->GetComponent<Text>()) t->color = Color{0.07f, 0.06f, 0.14f, 1};
  return dialog;
}

void SocialDialog::Dismiss() {
  GameObject* o = gameObject();
  if (!o || o->destroyPending()) return;
  o->SetActive(false);
  o->Destroy();
}

}  // namespace engine
