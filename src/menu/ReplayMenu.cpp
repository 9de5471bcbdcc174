/*
 * Turns pasted text into either a running replay or one message on the notice panel. Decoding
 * gives an error or a replay, and a replay then passes the level number, level load, board
 * fingerprint and refusal checks in that order, because the later ones need a loaded level. The
 * first failure fills `problem` and drops to the shared ending, which logs it, shows it and
 * returns it. Success leaves early with an empty text.
 */
#include "menu/ReplayMenu.h"

#include <variant>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "core/ReplayCheck.h"
#include "core/ReplayCode.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "ui/ReplayPlayer.h"

namespace game {

ReplayMenu::ReplayMenu() {
  RegisterMethod("WatchReplay", [this] { WatchReplay(); });
  RegisterMethod("CloseNotice", [this] { CloseNotice(); });
}

void ReplayMenu::WatchReplay() { Watch(engine::Application::PasteText()); }

std::string ReplayMenu::Watch(std::string_view code) {
  auto decoded = ReplayCode::Decode(code);
  std::string problem;
  if (auto* error = std::get_if<ReplayError>(&decoded)) {
    problem = error->message;
  } else {
    const Replay& replay = std::get<Replay>(decoded);
    // A number above TOTAL_LEVELS is not handed to the loader; an empty result takes its place.
    LevelLoadResult level = replay.level <= Constants::TOTAL_LEVELS
                                ? LevelAsset::Load(AssetPaths::LevelsDirectory(), replay.level)
                                : LevelLoadResult{};
    if (replay.level > Constants::TOTAL_LEVELS || (!level && level.error.line == 0 && level.error.reason.empty())) {
      problem = "This replay is for level " + std::to_string(replay.level) + ", which this game does not have.";
    } else if (!level) {
      problem = "Level " + std::to_string(replay.level) + " cannot be loaded, so its replay cannot be watched: " +
                level.error.Message();
    } else if (ReplayCode::BoardFingerprint(*level.level) != replay.board) {
      problem = "This replay was made on another board for level " + std::to_string(replay.level) +
                ": the level has changed since, so the replay would not play the same.";
    } else if (std::optional<std::string> refusal = ReplayCheck::Refusal(*level.level, replay)) {
      problem = *refusal;
    } else {
      // The code as it reads back (the pasted text may hold anything).
      engine::Log::Info("watching the replay " + ReplayCode::Encode(replay).value_or("?"));
      // The session and the level number are set before the load is requested, so both are in
      // place when the gameplay scene starts.
      ReplaySession::Watch(replay);
      Constants::CURRENT_LEVEL = replay.level;
      if (loadingScreen) loadingScreen->SetActive(true);
      engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
      return "";
    }
  }
  engine::Log::Info("replay not watched: " + problem);
  if (noticeText) noticeText->SetText(problem);
  if (notice) notice->SetActive(true);
  return problem;
}

void ReplayMenu::CloseNotice() {
  if (notice) notice->SetActive(false);
}

}  // namespace game
