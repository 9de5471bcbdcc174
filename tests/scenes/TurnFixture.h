// The fixture of the turn scenarios: the real gameplay scene on the small levels of tests/data/turn,
// played through the headless driver's own commands (swipes on the play area, raw touches, the arrow
// keys, `settle`, `press`), in process, with a fixed frame time and deterministic path answers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/TapdaqManager.h"
#include "chaser/DetectPlayerAndAttack.h"
#include "chaser/EnemyBehavior.h"
#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "moves/MovesController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/presentation/Animator.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "player/PlayerController.h"
#include "scenes/Boot.h"
#include "support/GameFixture.h"

namespace game {

class TurnFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/turn");
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
    // No advert fills unless a test asks for one (`ads always`) or sets the wrapper's flags itself.
    engine::AdService::SetMode(engine::AdMode::Never);
    driver_ = std::make_unique<ScriptDriver>(HeadlessOptions{}, out_);
  }

  // One driver command, as a script line.
  void Run(const std::string& line) { driver_->RunLine(line); }
  // What `print` reports now: its JSON line (the last one written, past any other line it follows).
  nlohmann::json Print() {
    out_.str("");
    Run("print");
    std::string line, last;
    std::istringstream lines(out_.str());
    while (std::getline(lines, line))
      if (!line.empty() && line[0] == '{') last = line;
    return nlohmann::json::parse(last);
  }
  void Level(int n) { Run("level " + std::to_string(n)); }
  void Swipe(const char* direction) {
    Run(std::string("swipe ") + direction);
    Run("settle");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) driver_->Frame();
  }
  // Runs frames until `seconds` of simulation time have passed.
  void Wait(double seconds) { Run("wait " + std::to_string(seconds)); }

  static PlayerController& Hero() { return *engine::FindObjectOfType<PlayerController>(); }
  static EnemyBehavior& Chaser() { return *engine::FindObjectOfType<EnemyBehavior>(true); }
  static TileManager& Board() { return *engine::FindObjectOfType<TileManager>(); }
  static MovesController& History() { return *MovesController::RegisteredInstance(); }
  static engine::GameObject& HeroObject() { return *engine::FindWithTag(Constants::TAG::player); }
  static engine::GameObject& ChaserObject() { return *engine::FindWithTag(Constants::TAG::enemy); }
  static bool Shown(const char* name) { return engine::FindObjectByName(name) != nullptr; }
  static std::string TextOf(const char* name) {
    auto* o = engine::FindObjectByName(name, true);
    return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text() : "";
  }
  static std::string AnimationOf(engine::GameObject& character) {
    auto* animator = character.GetComponent<engine::Animator>();
    return animator ? animator->currentState() : "";
  }

  // The cell whose centre lies nearest a world point, and how far from that centre the point lies.
  static engine::GridIndex CellAt(engine::Vec3 p) {
    engine::GridIndex best{0, 0};
    float bestDistance = 1e9f;
    for (const auto& column : Board().tiles)
      for (const auto& cell : column) {
        engine::Vec3 c = cell->WorldPosition();
        float d = std::hypot(c.x - p.x, c.z - p.z);
        if (d < bestDistance) best = cell->index, bestDistance = d;
      }
    return best;
  }
  static float OffCentre(engine::Vec3 p) {
    engine::Vec3 c = Board().TileAt(CellAt(p))->WorldPosition();
    return std::hypot(c.x - p.x, c.z - p.z);
  }
  static engine::GridIndex HeroCell() { return CellAt(HeroObject().position()); }
  static engine::GridIndex ChaserCell() { return CellAt(ChaserObject().position()); }
  static engine::Vec3 CentreOf(int x, int y) { return Board().TileAt({x, y})->WorldPosition(); }

  std::ostringstream out_;
  std::unique_ptr<ScriptDriver> driver_;
};

}  // namespace game
