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
  GameObject* card = Child(root, "SocialDialogCard", {0.5f, 0.5f}, {960, 900});
  card->AddComponent<Image>(Color{0.23f, 0.35f, 0.6f, 1});
  // Titles and links come from outside: mark-up in them is shown as written.
  dialog->title_ = Label(Child(card, "SocialDialogTitle", {0.5f, 0.85f}, {900, 120}), title, 64, false);
  dialog->text_ = Label(Child(card, "SocialDialogText", {0.5f, 0.52f}, {900, 420}), text, 40, false);
  dialog->confirm_ = widgets::CaptionButton(card, "SocialDialogConfirm", confirmCaption, {0.72f, 0.12f}, {380, 130},
                                            Color{0.3f, 0.7f, 0.35f, 1}, std::move(onConfirm), 48, {0, 0}, "Label");
  dialog->cancel_ = widgets::CaptionButton(card, "SocialDialogCancel", "Cancel", {0.28f, 0.12f}, {380, 130},
                                           Color{0.45f, 0.45f, 0.5f, 1}, std::move(onCancel), 48, {0, 0}, "Label");
  return dialog;
}

void SocialDialog::Dismiss() {
  GameObject* o = gameObject();
  if (!o || o->destroyPending()) return;
  o->SetActive(false);
  o->Destroy();
}

}  // namespace engine
