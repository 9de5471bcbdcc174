// The hint from a position with the chaser frozen or slowed and potions on the board: a player who makes
// each hinted swipe at once (at the fixed step the hint was given for) wins in exactly the swipes the
// first hint claimed, each later hint claiming one fewer. The boards are level 35's as pinned in tests/data/pinned (par 21, far longer than the
// chaser-free line), so a freeze or a potion shortens the win, and a freeze that runs out within the
// line makes it depend on when it runs out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/TurnFixture.h"
#include "ui/PlayAdvisor.h"

namespace game {
namespace {

using nlohmann::json;

class HintFollow : public TurnFixture {
 protected:
  // One fixed step a frame (1/150 s at the game's speed, 3), so that `settle` ends at the very step the
  // turn is over and the next swipe is made there, as the hint's line takes it.
  void SetUp() override {
    TurnFixture::SetUp();
    HeadlessOptions options;
    options.frameDt = 1.0 / 150;
    driver_ = std::make_unique<ScriptDriver>(options, out_);
  }
};

TEST_F(HintFollow, WithAFreezeASlowOrPotionsTheHintedLineWinsInTheSwipesItClaimed) {
  AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/pinned");
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    Run(std::string("pref set ") + flag + " 1");
  const int chance = Constants::POWERUPS_CHANCE;
  Constants::POWERUPS_CHANCE = -1;  // the spawner lays no potion of its own
  struct Case {
    std::vector<std::string> setup;
    bool thaws;   // the freeze runs out within the line
    bool potion;  // the line runs over a potion (the step falls or a freeze begins)
  };
  const Case cases[] = {
      {{"powerup freeze"}, false, false},
      {{"powerup freeze", "wait 28.5"}, true, false},  // 1.5 s left
      {{"powerup freeze", "wait 29"}, true, false},    // 1 s left: a longer line than with 1.5 s
      {{"powerup freeze", "wait 29.3"}, true, false},
      {{"powerup slow", "pickup freeze 1 5"}, false, false},
      {{"pickup freeze 1 5", "pickup slow 3 6"}, false, true},
  };
  std::vector<int> claims;
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& line : c.setup) name += line + "; ";
    SCOPED_TRACE(name);
    Level(35);
    for (const std::string& line : c.setup) Run(line);
    json s = Print();
    ASSERT_EQ(s["hintVerdict"], "win");
    const int claimed = s["hintSwipes"].get<int>();
    claims.push_back(claimed);
    EXPECT_LT(claimed, s["attempt"]["par"].get<int>()) << "the line makes use of the freeze, the slow or a potion";
    const bool frozenAtFirst = s["powerUps"]["chaserFrozen"].get<bool>();
    const double stepAtFirst = s["constants"]["ENEMY_MOVE_STEP"].get<double>();
    bool thawed = false, potion = false;
    int swipes = 0;
    while (s["hint"].is_string()) {
      ASSERT_EQ(s["hintSwipes"].get<int>(), claimed - swipes) << "after " << swipes << " swipes";
      const std::string key = s["hint"].get<std::string>();
      const double movesBefore = s["constants"]["PLAYER_MOVES"].get<double>();
      const bool frozenBefore = s["powerUps"]["chaserFrozen"].get<bool>();
      Run("swipe " + key + " at " + std::to_string(s["attempt"]["step"].get<int>()));
      Run("settle");
      s = Print();
      ASSERT_EQ(s["constants"]["PLAYER_MOVES"].get<double>(), movesBefore - 1) << "the hinted swipe is a counted one";
      ++swipes;
      thawed = thawed || (frozenBefore && !s["powerUps"]["chaserFrozen"].get<bool>());
      potion = potion || s["constants"]["ENEMY_MOVE_STEP"].get<double>() < stepAtFirst ||
               (!frozenBefore && s["powerUps"]["chaserFrozen"].get<bool>());
      ASSERT_LE(swipes, claimed);
    }
    EXPECT_EQ(swipes, claimed);
    EXPECT_TRUE(s["attempt"]["won"].get<bool>()) << s.dump();
    if (c.thaws) {
      EXPECT_TRUE(frozenAtFirst && thawed) << "the freeze runs out within the line";
    }
    if (c.potion) {
      EXPECT_TRUE(potion) << "the line runs over a potion";
    }
  }
  Constants::POWERUPS_CHANCE = chance;
  // How long the freeze has left decides the line.
  EXPECT_NE(claims[1], claims[2]);
}

// In a dead end with a freeze running down, the dead-end notice is worked out once for the rest, not
// again each frame as the freeze's clock moves (the position is the same until the freeze ends).
TEST_F(HintFollow, AFreezeRunningDownAtRestDoesNotSearchAgainEachFrame) {
  AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    Run(std::string("pref set ") + flag + " 1");
  Level(4);
  for (const char* key : {"right", "left", "right", "left"}) {  // back at the start with 2 moves: no win
    Run(std::string("key down ") + key);
    Run(std::string("key up ") + key);
    Run("settle");
  }
  Run("powerup freeze");
  Frames(5);
  const PlayAdvisor* advisor = PlayAdvisor::Find();
  ASSERT_NE(advisor, nullptr);
  EXPECT_TRUE(Shown("Dead End Notice"));
  const long searches = advisor->searches();
  EXPECT_GT(searches, 0);
  Frames(60);
  EXPECT_EQ(advisor->searches(), searches);
  EXPECT_TRUE(Shown("Dead End Notice"));
}

}  // namespace
}  // namespace game
