// The main menu scene "MainMenu", and the rate-the-game popup that other screens reuse.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

inline constexpr const char* kMainMenuScene = "MainMenu";

// Level buttons, play, settings (sound and music switches, rate, privacy, exit with its confirmation),
// share and login, and the loading screen; `MainMenu` drives them.
void BuildMainMenuScene(engine::Scene& scene);

// The rate-the-game popup under `parent`, inactive: "Rate Us Popup" with its `RateUs` component, a
// question, "Rate Us Confirm" and "Rate Us Decline". Answers the popup's object.
engine::GameObject* AuthorRateUsPopup(engine::GameObject* parent);

}  // namespace game
