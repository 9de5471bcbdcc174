#include "ui/PlayAdvisor.h"

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "core/LevelModelScene.h"
#include "core/LevelSpawner.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace game {

std::string ScreenDirectionName(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::forward: return "up";
    case SwipeDirection::backward: return "down";
    case SwipeDirection::left: return "left";
    case SwipeDirection::right: return "right";
  }
  return "up";
}

PlayAdvisor* PlayAdvisor::Find() { return engine::FindObjectOfType<PlayAdvisor>(); }

void PlayAdvisor::Start() {
  if (!spawner || !spawner->level()) return;
  base_ = std::make_unique<Variant>();
  base_->level = *spawner->level();
  base_->model = std::make_unique<LevelModel>(base_->level, ModelSettings{});
  if (!spawner->levelData.par) {
    const SearchResult r = ShortestWin(*base_->model, base_->model->Start());
    if (r.won) {
      spawner->levelData.par = static_cast<int>(r.solution.size());
      engine::Log::Info("level " + std::to_string(Constants::CURRENT_LEVEL) + " has no par in its file; worked out: " +
                        std::to_string(*spawner->levelData.par));
    }
  }
}

const LevelModel* PlayAdvisor::ModelWithStep(int step) {
  if (!base_) return nullptr;
  // Waits count here: the hint may say "swipe into the wall beside you".
  auto& v = variants_[step];
  if (!v) {
    v = std::make_unique<Variant>();
    v->level = base_->level;
    v->level.data.enemyMoveStep = step;
    v->model = std::make_unique<LevelModel>(v->level, ModelSettings{false, true});
  }
  return v->model.get();
}

const LevelModel* PlayAdvisor::ModelNow() {
  const auto* chaser = engine::FindObjectOfType<EnemyBehavior>(true);
  const bool frozen = chaser && chaser->enemyType == EnemyBehavior::EnemyType::STATIC;
  return ModelWithStep(frozen ? 0 : Constants::ENEMY_MOVE_STEP);
}

std::optional<PlayState> PlayAdvisor::Now() const {
  if (!base_) return std::nullopt;
  return CurrentPlayState(*base_->model);
}

PlayAdvisor::Advice PlayAdvisor::Hint() {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now) return {};
  const int step = model->level().data.enemyMoveStep;
  const auto key = std::make_pair(step, now->Key() ^ (static_cast<uint64_t>(now->movesLeft) * 0x9E3779B97F4A7C15ull));
  if (auto it = advice_.find(key); it != advice_.end()) return it->second;
  Advice a;
  const SearchResult r = ShortestWin(*model, *now);
  if (r.won && !r.solution.empty()) {
    a.verdict = Verdict::win;
    a.swipe = r.solution.front();
    a.swipesToWin = static_cast<int>(r.solution.size());
  } else {
    // Undo gives no move back: a win from the start must fit in the moves now left.
    PlayState start = base_->model->Start();
    start.movesLeft = now->movesLeft;
    a.verdict = now->movesLeft > 0 && ShortestWin(*model, start).won ? Verdict::undoHelps : Verdict::restartOnly;
  }
  advice_[key] = a;
  return a;
}

std::optional<TurnResult> PlayAdvisor::Preview(SwipeDirection direction) {
  const LevelModel* model = ModelNow();
  std::optional<PlayState> now = Now();
  if (!model || !now || now->movesLeft <= 0 || now->lastStop == static_cast<int>(direction)) return std::nullopt;
  return model->Swipe(*now, direction);
}

}  // namespace game
