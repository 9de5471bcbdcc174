// The splash scene "Splash", the first scene at launch.
#pragma once

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* kSplashScene = "Splash";

// The title card with `Splash`, which loads the main menu at once, and the object that survives every
// scene change with the social analytics (FBAnalyticsManager) and the reminders (NotificationTest).
void BuildSplashScene(engine::Scene& scene);

}  // namespace game
