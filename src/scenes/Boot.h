// Start-up shared by every front end: where the game keeps its data, the preference store, the random
// seed, the engine's systems, the scenes, and the speed play runs at; and one log line saying that the
// advert and social services are simulated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

struct BootOptions {
  std::filesystem::path dataDirectory;    // empty: the user's data directory
  std::filesystem::path levelsDirectory;  // empty: the shipped levels
  std::optional<uint32_t> seed;           // empty: seeded from the clock
};

// Opens the preference store once Boot has settled the data folder; `folderProblem` is empty, or why the
// folder cannot be made.
using PreferencesOpener = void (*)(const std::optional<std::string>& folderProblem);

// The store of the desktop, the driver and the tests: preferences.json in the data folder. When the
// folder cannot be made, a store in memory whose every save fails, so that the player is told
// (SaveNotice) rather than losing the run's progress unawares.
void OpenPreferenceFile(const std::optional<std::string>& folderProblem);

// Brings the game up, its preferences opened by `openPreferences` (null: kept in memory). Answers nullopt
// on success, else a message saying what is wrong (for example a data directory that cannot be created);
// the game can still run then, with preferences in memory.
std::optional<std::string> Boot(const BootOptions& options, PreferencesOpener openPreferences = OpenPreferenceFile);

// Registers every authored scene with the scene manager (Boot does it; tests call it directly).
void RegisterGameScenes();

// The first scene the game shows.
inline constexpr const char* kFirstScene = "Splash";

}  // namespace game
