#include "scenes/Boot.h"

#include <memory>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialService.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Systems.h"
#include "platform/Time.h"

namespace game {

std::optional<std::string> Boot(const BootOptions& options) {
  std::optional<std::string> problem;
  // Once, before anything the game logs about them: the advert and social services it talks to are
  // stand-ins (platform/services/), so no one reading the log takes their lines for a real network's.
  engine::Log::Info("Adverts and the social network are simulated here: no advert or social network is contacted, "
                    "and nothing is sent anywhere");

  engine::InstallEngineSystems();
  engine::Random::Seed(options.seed ? *options.seed : engine::Random::SeedFromClock());

  // Before the preferences are read: a stored best is checked against its level's par.
  AssetPaths::SetLevelsDirectory(options.levelsDirectory);
  engine::PreferenceStore::Instance().SetRules(PreferenceManager::Rules());
  if (!options.dataDirectory.empty()) engine::Application::SetDataDirectory(options.dataDirectory);
  if (auto error = engine::Application::EnsureDataDirectory()) {
    engine::Log::Error(*error + "; preferences are kept in memory for this run");
    // Every save then fails, so that the player is told (SaveNotice) rather than losing the run's progress
    // unawares.
    auto unsaved = std::make_unique<engine::MemoryPreferenceBackend>();
    unsaved->SetFailing(true, "the game cannot make its save folder");
    engine::PreferenceStore::Instance().SetBackend(std::move(unsaved));
    problem = *error;
  } else {
    engine::PreferenceStore::Instance().Open(engine::Application::DataDirectory() / engine::PreferenceStore::kFileName);
    // What would be reported and the scheduled reminders live beside the preferences.
    engine::SocialService::SetAnalyticsFile(engine::Application::DataDirectory() / engine::SocialService::kAnalyticsFileName);
    engine::LocalNotifications::Open(engine::Application::DataDirectory() / engine::LocalNotifications::kFileName);
  }

  RegisterGameScenes();
  // Play runs at the game's speed from the first frame, not only after the first resume.
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  return problem;
}

}  // namespace game
