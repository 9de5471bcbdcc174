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

void OpenPreferenceFile(const std::optional<std::string>& folderProblem) {
  if (!folderProblem) {
    engine::PreferenceStore::Instance().Open(engine::Application::DataDirectory() / engine::PreferenceStore::kFileName);
    return;
  }
  engine::Log::Error(*folderProblem + "; preferences are kept in memory for this run");
  auto unsaved = std::make_unique<engine::MemoryPreferenceBackend>();
  unsaved->SetFailing(true, "the game cannot make its save folder");
  engine::PreferenceStore::Instance().SetBackend(std::move(unsaved));
}

std::optional<std::string> Boot(const BootOptions& options, PreferencesOpener openPreferences) {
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
  std::optional<std::string> problem = engine::Application::EnsureDataDirectory();
  if (openPreferences) openPreferences(problem);
  else engine::PreferenceStore::Instance().OpenInMemory();
  if (!problem) {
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
