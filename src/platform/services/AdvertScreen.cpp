// AdvertScreen: builds the advert's widgets and keeps its countdown text.
#include "platform/services/AdvertScreen.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetBuilder.h"

namespace engine {

// Builds the full-screen advert as widgets on one new root object and hands back the component
// that holds pointers to them. Both callbacks are only stored in the buttons; what a press does is
// up to the caller, who also feeds the countdown through SetTimeLeft and ends with Dismiss.
AdvertScreen* AdvertScreen::Create(std::string_view kindName, float length, std::function<void()> onClose,
                                   std::function<void()> onClick) {
  GameObject* root = SceneManager::persistentScene()->CreateObject("AdvertScreen");
  auto* panelWidget = root->AddComponent<Widget>();
  panelWidget->Stretch();
  panelWidget->sortOrder = kSortOrder;
  root->AddComponent<Image>(Color{0.05f, 0.05f, 0.08f, 1.0f});
  auto* screen = root->AddComponent<AdvertScreen>();
  screen->panel_ = root->AddComponent<Button>();
  screen->panel_->SetOnClick(std::move(onClick));

  using widgets::Child;
  using widgets::Label;
  screen->title_ = Label(Child(root, "AdvertTitle", {0.5f, 0.8f}, {900, 140}), "Advertisement", 96, false);
  screen->kind_ = Label(Child(root, "AdvertKind", {0.5f, 0.68f}, {900, 100}), std::string(kindName), 64, false);
  screen->countdown_ = Label(Child(root, "AdvertCountdown", {0.5f, 0.45f}, {400, 240}), "", 160, false);
  // In the top right corner, as adverts put it, and as large as any tap target of the game.
  screen->close_ = widgets::CaptionButton(root, "AdvertClose", "Close", {1, 1}, {240, 140}, Color{0.3f, 0.3f, 0.35f, 1.0f},
                                          std::move(onClose), 48, {-150, -100}, "Label");

  // Needs countdown_ set above; it replaces the empty label, so the first frame already shows the
  // full length.
  screen->SetTimeLeft(length);
  return screen;
}

void AdvertScreen::SetTimeLeft(float seconds) {
  if (!countdown_) return;
  // The small subtraction absorbs float error: 2.00005 shows 2 rather than 3, while 2.4 still
  // shows 3.
  int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-4f)) : 0;
  countdown_->SetText(std::to_string(whole));
}

void AdvertScreen::Dismiss() {
  GameObject* o = gameObject();
  // A repeated call ends here, as the object is already on its way out.
  if (!o || o->destroyPending()) return;
  o->SetActive(false);
  o->Destroy();
}

}  // namespace engine
