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

// Brings the game up. Answers nullopt on success, else a message saying what is wrong (for example a
// data directory that cannot be created); the game can still run then, with preferences in memory.
std::optional<std::string> Boot(const BootOptions& options);

// Registers every authored scene with the scene manager (Boot does it; tests call it directly).
void RegisterGameScenes();

// The first scene the game shows.
inline constexpr const char* kFirstScene = "Splash";

}  // namespace game
