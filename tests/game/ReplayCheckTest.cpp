// The replay check: events that cannot happen in play — extra moves with moves left, a revive with no
// trap or catch before it, a freeze or slow while their buttons were hidden — refuse a code before it
// is watched, and events that can happen never do, on the pinned copies of levels 20 and 27.
#include "core/ReplayCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "core/LevelAsset.h"
#include "core/ReplayCode.h"

namespace game {
namespace {

using K = ReplayEventKind;

ParsedLevel Pinned(int n) {
  LevelLoadResult r = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/pinned", n);
  EXPECT_TRUE(r) << r.error.Message();
  return *r.level;
}

// `count` swipes one step apart from `from`, alternating up and down (the check reads only their number).
std::vector<ReplayEvent> Swipes(int count, uint32_t from) {
  std::vector<ReplayEvent> out;
  for (int i = 0; i < count; ++i)
    out.push_back({i % 2 ? K::swipeBackward : K::swipeForward, from + static_cast<uint32_t>(i) * 60});
  return out;
}

std::vector<ReplayEvent> operator+(std::vector<ReplayEvent> a, const std::vector<ReplayEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReplayCheckTest, EventsThatCannotHappenInPlayAreRefusedAndOthersAreNot) {
  // Level 27: a budget of 18, two power-up points (its spawner lays potions); level 20: 15, and two too.
  struct Case {
    const char* what;
    int level;
    std::vector<ReplayEvent> events;
    const char* refusal;  // a part of the message, or nullptr when the events are possible
  };
  const Case cases[] = {
      {"extra moves at once", 27, {{K::extraMoves, 0}}, "it adds extra moves while 18 are left (event 1)"},
      {"extra moves with one left", 27, Swipes(17, 100) + std::vector<ReplayEvent>{{K::extraMoves, 2000}},
       "it adds extra moves while 1 is left (event 18)"},
      {"extra moves once the moves are spent", 27, Swipes(18, 100) + std::vector<ReplayEvent>{{K::extraMoves, 2000}},
       nullptr},
      // 18 × 30 % = 5 extra moves: a sixth swipe after them has none left.
      {"the extra moves' swipes", 27, Swipes(18, 100) + std::vector<ReplayEvent>{{K::extraMoves, 2000}} + Swipes(5, 2100),
       nullptr},
      {"a swipe past the extra moves", 27,
       Swipes(18, 100) + std::vector<ReplayEvent>{{K::extraMoves, 2000}} + Swipes(6, 2100),
       "it swipes with no moves left (event 25)"},
      {"a second round of extra moves", 20,
       Swipes(15, 100) + std::vector<ReplayEvent>{{K::extraMoves, 2000}} + Swipes(4, 2100) +
           std::vector<ReplayEvent>{{K::extraMoves, 3000}},
       nullptr},  // 15 × 30 % = 4, then 19 × 30 % = 5
      {"a revive at once", 20, {{K::revive, 0}}, "it revives the hero with no trap or catch before (event 1)"},
      {"a revive after a swipe", 20, Swipes(1, 100) + std::vector<ReplayEvent>{{K::revive, 600}}, nullptr},
      {"two revives with no swipe between", 20,
       Swipes(1, 100) + std::vector<ReplayEvent>{{K::revive, 600}, {K::revive, 700}},
       "it revives the hero with no trap or catch before (event 3)"},
      // The revive's two moves count: 15 swipes, a revive, 2 more, then the moves are spent.
      {"extra moves after a revive's moves", 20,
       Swipes(15, 100) + std::vector<ReplayEvent>{{K::revive, 1200}} + Swipes(2, 1300) +
           std::vector<ReplayEvent>{{K::extraMoves, 2000}},
       nullptr},
      {"extra moves before a revive's moves are spent", 20,
       Swipes(15, 100) + std::vector<ReplayEvent>{{K::revive, 1200}} + Swipes(1, 1300) +
           std::vector<ReplayEvent>{{K::extraMoves, 2000}},
       "it adds extra moves while 1 is left"},
      {"two slows at once",
       27,
       {{K::slow, 0}, {K::slow, 0}},
       "it uses a slow while the FREEZE and SLOW buttons were hidden (event 2)"},
      {"a freeze and a slow at once", 20, {{K::freeze, 10}, {K::slow, 20}}, "it uses a slow while the FREEZE"},
      {"a slow after the freeze ran out", 20, {{K::freeze, 10}, {K::slow, 10 + 1500}}, nullptr},
      {"a slow just before the freeze ran out", 20, {{K::freeze, 10}, {K::slow, 10 + 1499}}, "it uses a slow"},
      // After a slow only a freeze's end brings the buttons back; on a level with potions one may have
      // from 35 s on, so a second slow then is left to the game to judge.
      {"a second slow once a potion's freeze may have run out", 27, {{K::slow, 0}, {K::slow, 1750}}, nullptr},
      {"a second slow before any potion's freeze can have run out", 27, {{K::slow, 0}, {K::slow, 1749}}, "it uses a slow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedLevel level = Pinned(c.level);
    const Replay replay{c.level, ReplayCode::BoardFingerprint(level), 1, c.events, true};
    const std::optional<std::string> refusal = ReplayCheck::Refusal(level, replay);
    if (!c.refusal) {
      EXPECT_FALSE(refusal.has_value()) << *refusal;
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    EXPECT_EQ(refusal->rfind("This replay cannot be watched: ", 0), 0u) << *refusal;
  }
}

TEST(ReplayCheckTest, OnALevelWithoutPotionsOnlyAFreezesEndBringsTheButtonsBack) {
  // Level 1 has no power-up points: its spawner lays nothing.
  LevelLoadResult r = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 1);
  ASSERT_TRUE(r);
  ASSERT_LT(r.level->ElementsOf(CellKind::powerUpPoint).size(), 2u);
  const Replay lateSlow{1, ReplayCode::BoardFingerprint(*r.level), 1, {{K::slow, 0}, {K::slow, 100000}}, true};
  ASSERT_TRUE(ReplayCheck::Refusal(*r.level, lateSlow).has_value());
  const Replay afterFreeze{1, ReplayCode::BoardFingerprint(*r.level), 1, {{K::slow, 0}, {K::freeze, 100}}, true};
  EXPECT_TRUE(ReplayCheck::Refusal(*r.level, afterFreeze).has_value()) << "the slow's buttons stay hidden";
}

// The forged codes kept in tests/data/pinned/forged-codes.txt are refused, each for its reason.
TEST(ReplayCheckTest, ThePinnedForgedCodesAreRefused) {
  std::ifstream in(MORVATH_TEST_DATA_DIR "/pinned/forged-codes.txt");
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t bar = line.find(" | ");
    ASSERT_NE(bar, std::string::npos) << line;
    const std::string code = line.substr(0, bar), why = line.substr(bar + 3);
    auto decoded = ReplayCode::Decode(code);
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << code;
    const Replay& replay = std::get<Replay>(decoded);
    const ParsedLevel level = Pinned(replay.level);
    ASSERT_EQ(ReplayCode::BoardFingerprint(level), replay.board) << code << ": made on the pinned board";
    const std::optional<std::string> refusal = ReplayCheck::Refusal(level, replay);
    ASSERT_TRUE(refusal.has_value()) << code;
    EXPECT_NE(refusal->find(why), std::string::npos) << *refusal;
    ++checked;
  }
  EXPECT_GE(checked, 1);
}

TEST(ReplayCheckTest, TheExtraMovesFollowTheGamesFormula) {
  for (const auto& [budget, amount] :
       {std::pair{10.0f, 3}, std::pair{15.0f, 4}, std::pair{7.0f, 2}, std::pair{3.0f, 1}, std::pair{13.0f, 3}})
    EXPECT_EQ(ExtraMovesFor(budget, 30), amount) << budget;
}

}  // namespace
}  // namespace game
