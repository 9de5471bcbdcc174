// A reload in the middle of a level, and the attempt continued at the next start, in the real game.
//
// Each case plays an attempt three times on one preference storage, as one player's device:
//  - whole, at frames of 1/hz s: its swipes at steps chosen as the turns end (some with a freeze bought
//    with an advert, or an undo, and the levels' potions falling), to its end;
//  - the same up to a step in the middle (at rest, or while the hero slides and Morvath walks), where the
//    game goes to the background (`app pause`, as a tab hidden for its reload does): the state then, and
//    the attempt kept;
//  - a fresh game at another frame rate: the splash, the menu's offer, CONTINUE; the engine runs ahead to
//    the kept step and the player takes over, on the pause screen. The state there is the state before the
//    reload, bit for bit (ExactState.h, as the frame-rate proofs compare it), and after RESUME the rest of
//    the swipes, at the same steps, give the same end and the same replay code as the whole attempt.
#include <random>
#include <string>
#include <vector>

#include "core/KeptAttempt.h"
#include "core/LevelAsset.h"
#include "core/TurnRules.h"
#include "platform/Random.h"
#include "platform/audio/AudioListener.h"
#include "scenes/ExactState.h"
#include "scenes/TurnFixture.h"
#include "ui/AttemptRecorder.h"
#include "ui/ReplayPlayer.h"

namespace game {
namespace {

struct Case {
  const char* name;
  int level;
  double hzBefore, hzAfter;
  bool midSlide;    // the reload comes while the last swipe's turn is under way
  bool withRescue;  // a freeze bought with an advert, and an undo, before the reload
  uint32_t seed;
};

// What a play gave: the state at the step it was left at (or its end), and its replay code.
struct AttemptState {
  uint32_t step = 0;
  std::string state;
  std::string code;
};

class ContinueTest : public TurnFixture, public ::testing::WithParamInterface<Case> {
 protected:
  static uint32_t KeptFingerprint(int level = 6) {
    auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", level);
    return ReplayCode::BoardFingerprint(*parsed.level);
  }
  static int MovesOf6() { return LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 6).level->data.levelMoves; }
  // A code of level 6 as it is now whose one event is the first swipe of the level's solution, at `step`.
  static std::string FirstSwipeOf6(uint32_t step) {
    const LevelLoadResult six = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 6);
    // The swipe kinds are numbered as the swipe directions are.
    const auto swipe = static_cast<ReplayEventKind>(static_cast<int>(six.level->solution.front()));
    return *ReplayCode::Encode({6, ReplayCode::BoardFingerprint(*six.level), 1, {{swipe, step}}});
  }

  void TearDown() override {
    Constants::POWERUPS_CHANCE = chance_;
    TurnFixture::TearDown();
  }

  // A fresh start of the game at frames of 1/hz s, on the device's storage, as a player who has seen every
  // one-time hint.
  void Fresh(double hz) {
    engine::Engine::Reset();
    engine::ResetUiPointers();
    Constants::ResetToInitialValues();
    Constants::POWERUPS_CHANCE = 30;  // potions fall more often than in play
    engine::PreferenceStore::Instance().SetBackend(std::make_unique<engine::MemoryPreferenceBackend>(storage_));
    engine::InstallEngineSystems();
    RegisterGameScenes();
    AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
    engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
    engine::AdService::SetMode(engine::AdMode::Never);
    for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
      engine::PreferenceStore::Instance().SetInt(flag, 1);
    engine::Random::Seed(7);
    HeadlessOptions options;
    options.frameDt = 1.0 / hz;
    driver_ = std::make_unique<ScriptDriver>(options, out_);
  }

  static const AttemptRecorder& Recorder() { return *AttemptRecorder::Find(); }
  static std::string Now() { return exact::State(Recorder().startStep()); }
  static bool Playing() { return exact::Outcome() == "playing" && Constants::PLAYER_MOVES > 0; }

  // The attempt's script, worked out on the whole play: the level's solution with random pauses, the
  // lines before the reload and after it (only swipes at steps after it, which play the same at any frame
  // rate), the step the reload comes at and the step the end is taken at.
  void Plan(const Case& c) {
    auto parsed = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", c.level);
    ASSERT_TRUE(parsed) << parsed.error.Message();
    std::vector<std::string> words;
    for (SwipeDirection d : parsed.level->solution) words.emplace_back(ScreenWordOf(d));
    ASSERT_GE(words.size(), 4u);
    std::mt19937 random(c.seed);
    auto pause = [&random] { return 20 + random() % 40 + (random() % 4 == 0 ? 200 : 0); };
    Fresh(c.hzBefore);
    Level(c.level);
    if (c.withRescue) Once("ads always");  // a rewarded advert loaded for the freeze
    const size_t reloadAfter = words.size() / 2;
    bool frozen = false;
    size_t i = 0;
    for (; i < reloadAfter; ++i) {
      Run("settle");
      ASSERT_TRUE(Playing()) << "the solution was lost at swipe " << i + 1;
      if (c.withRescue && !frozen) {
        // A freeze bought with an advert (loaded within a second), at the first rest where one is sold (not
        // where it would leave no win).
        Once("wait 1");
        Once("press Freeze Button");
        if (Shown("Rescue Offer Watch")) Once("press Rescue Offer Watch");  // the card says what the advert buys
        frozen = engine::AdService::ShowingKind().has_value();
        if (frozen) Once("ad watch");
        Run("settle");
      }
      const uint32_t at = Recorder().Step() + static_cast<uint32_t>(pause());
      Once("swipe " + words[i] + " at " + std::to_string(at));
      if (c.withRescue && i == 2) {
        // Undone, and made again.
        Once("settle");
        Once("press Undo Button");
        Run("settle");
        Once("swipe " + words[i] + " at " + std::to_string(Recorder().Step() + pause()));
      }
      if (i + 1 == reloadAfter && c.midSlide) reloadStep_ = at + 4;
      if (i + 1 == reloadAfter && !c.midSlide) {
        Run("settle");
        reloadStep_ = Recorder().Step() + 30;
      }
    }
    EXPECT_EQ(frozen, c.withRescue) << "no freeze was sold before the reload";
    before_ = lines_;
    lines_.clear();
    // The rest of the solution, from a step after the reload.
    Run("settle");
    uint32_t next = std::max(reloadStep_ + 60, Recorder().Step() + 20);
    for (; i < words.size() && Playing(); ++i) {
      Once("swipe " + words[i] + " at " + std::to_string(next));
      Run("settle");
      next = Recorder().Step() + static_cast<uint32_t>(pause());
    }
    after_ = lines_;
    endStep_ = Recorder().Step() + 10;
  }

  // Runs a line and writes it into the script.
  void Once(const std::string& line) {
    lines_.push_back(line);
    Run(line);
  }

  // The state as fixed step `step` of the level opens, taken inside the game.
  void TakeStateAt(uint32_t step, std::string* into) {
    const uint64_t start = Recorder().startStep();
    engine::Engine::AtFixedStep(&Hero(), start + step, [into, start] { *into = exact::State(start); });
  }
  void RunTo(uint32_t step) {
    while (Recorder().Step() <= step) driver_->Frame();
  }

  // The whole attempt, at frames of 1/hz s.
  AttemptState Whole(const Case& c) {
    Fresh(c.hzBefore);
    Level(c.level);
    AttemptState run;
    TakeStateAt(endStep_, &run.state);
    for (const std::string& line : before_) Run(line);
    for (const std::string& line : after_) Run(line);
    RunTo(endStep_);
    run.step = endStep_;
    run.code = Recorder().Code().value_or("");
    return run;
  }

  // Up to the reload: the game goes to the background there.
  AttemptState UpToTheReload(const Case& c) {
    Fresh(c.hzBefore);
    Level(c.level);
    for (const std::string& line : before_) Run(line);
    while (Recorder().Step() < reloadStep_) driver_->Frame();
    Run("app pause");
    return {Recorder().Step(), Now(), Recorder().Code().value_or("")};
  }

  // The next start: the offer, CONTINUE, and the game where the player takes over.
  AttemptState Continued(const Case& c) {
    Fresh(c.hzAfter);
    Run("scene Splash");
    Run("wait-real 1.6");  // the title card, then the menu
    for (int i = 0; i < 30 && !Shown("Continue Yes"); ++i) driver_->Frame();
    EXPECT_TRUE(Shown("Continue Yes")) << "no offer to continue";
    EXPECT_EQ(TextOf("Continue Text"), "You left level " + std::to_string(c.level) +
                                           " in the middle of an attempt.\nContinue it where you left off?");
    Run("press Continue Yes");
    int frames = 0;
    for (; frames < 400 && !(AttemptRecorder::Find() && !ReplayPlayer::Playing()); ++frames) driver_->Frame();
    if (!AttemptRecorder::Find() || ReplayPlayer::Playing()) {
      ADD_FAILURE() << "the player did not take over";
      return {};
    }
    frames_ = frames;
    return {Recorder().Step(), Now(), Recorder().Code().value_or("")};
  }

  std::shared_ptr<engine::PreferenceMap> storage_ = std::make_shared<engine::PreferenceMap>();
  std::vector<std::string> lines_, before_, after_;
  uint32_t reloadStep_ = 0, endStep_ = 0;
  int frames_ = 0;
  int chance_ = Constants::POWERUPS_CHANCE;
};

TEST_P(ContinueTest, TheContinuedAttemptIsTheAttemptLeftBitForBit) {
  const Case& c = GetParam();
  Plan(c);
  ASSERT_FALSE(after_.empty());
  const AttemptState whole = Whole(c);
  const AttemptState left = UpToTheReload(c);
  ASSERT_GE(left.step, reloadStep_);
  const std::optional<KeptAttempt> kept = KeptAttempt::Read(PreferenceManager::GetKeptAttempt());
  ASSERT_TRUE(kept) << PreferenceManager::GetKeptAttempt();
  EXPECT_EQ(*kept, (KeptAttempt{c.level, left.step, left.code})) << "kept at the step it was left at";

  const AttemptState taken = Continued(c);
  EXPECT_EQ(taken.step, left.step);
  EXPECT_EQ(taken.state, left.state);
  EXPECT_EQ(taken.code, left.code) << "the events so far are the continued attempt's own";
  EXPECT_LE(frames_, 12) << "caught up at play speed, not as fast as the steps run";
  // The board waits on the pause screen; from here the player plays on, at the same steps as the whole
  // attempt did.
  EXPECT_TRUE(Shown("Pause Screen"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Frames(5);
  EXPECT_EQ(Recorder().Step(), left.step) << "nothing runs while it waits";
  Run("press Pause Resume");
  AttemptState end;
  TakeStateAt(whole.step, &end.state);
  for (const std::string& line : after_) Run(line);
  RunTo(whole.step);
  EXPECT_EQ(end.state, whole.state);
  EXPECT_EQ(Recorder().Code().value_or(""), whole.code);
}

INSTANTIATE_TEST_SUITE_P(Attempts, ContinueTest,
                         ::testing::Values(Case{"Level6AtRest60To30", 6, 60, 30, false, false, 11},
                                           Case{"Level12MidSlide30To144", 12, 30, 144, true, false, 12},
                                           Case{"Level16WithAFreezeAndAnUndo60To240", 16, 60, 240, false, true, 13},
                                           Case{"Level28MidSlideWithAFreeze144To20", 28, 144, 20, true, true, 14},
                                           Case{"Level35AtRest20To60", 35, 20, 60, false, false, 15}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// When the attempt is kept, and when it is no longer: kept as the level starts, just after each event's
// step and when the game goes to the background; forgotten when it ends or the level is left; never
// touched by a watched replay.
class KeptAttemptTest : public ContinueTest {};

TEST_F(KeptAttemptTest, KeptAsPlayedAndForgottenWhenTheAttemptEndsOrTheLevelIsLeft) {
  Fresh(60);
  auto kept = [] { return KeptAttempt::Read(PreferenceManager::GetKeptAttempt()); };
  Level(6);
  ASSERT_TRUE(kept());
  EXPECT_EQ(*kept(), (KeptAttempt{6, 0, ReplayCode::Encode(Recorder().replay())})) << "the level entered, nothing done yet";
  Run("swipe up at 40");
  Run("settle");
  const uint32_t rested = Recorder().Step();
  EXPECT_EQ(kept()->step, 41u) << "as left just after the swipe's step, at any frame rate";
  EXPECT_EQ(kept()->code, Recorder().Code());
  Run("wait 1");
  EXPECT_EQ(kept()->step, 41u) << "waiting is no event";
  Run("app pause");
  EXPECT_EQ(kept()->step, Recorder().Step()) << "put away: kept where it stands";
  EXPECT_GT(kept()->step, rested);
  Run("app resume");
  Run("press Pause Resume");

  struct Leave {
    const char* how;
    std::vector<std::string> lines;
  };
  const Leave leaves[] = {
      {"restarted", {"press Pause Button", "press Pause Restart"}},
      {"the previous level", {"press Previous Level Button"}},
      {"home", {"press Pause Button", "press Pause Home"}},
  };
  for (const Leave& leave : leaves) {
    SCOPED_TRACE(leave.how);
    Level(6);
    Run("swipe up");
    Run("settle");
    ASSERT_TRUE(kept());
    for (const std::string& line : leave.lines) Run(line);
    EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "") << "left as soon as the level change is under way";
    Run("wait 3");
    // A restart's new attempt is kept afresh; a level left for the menu leaves nothing.
    const std::optional<KeptAttempt> after = kept();
    if (engine::SceneManager::activeSceneName() == "MainMenu") EXPECT_FALSE(after);
    else EXPECT_TRUE(after && after->code == ReplayCode::Encode(Recorder().replay()) && Recorder().replay().events.empty());
  }
}

TEST_F(KeptAttemptTest, AWonOrLostAttemptLeavesNothingKept) {
  Fresh(60);
  // Won, along the level's own solution.
  Level(6);
  const LevelLoadResult six = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 6);
  ASSERT_TRUE(six) << six.error.Message();
  for (const SwipeDirection swipe : six.level->solution) {
    Run("swipe " + std::string(ScreenWordOf(swipe)));
    Run("settle");
    Run("wait 0.5");
  }
  Run("wait 3");
  ASSERT_TRUE(Recorder().won());
  EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "");
  // Lost: swiping to and fro until the moves or the hero are gone, and the failed screen shows.
  Level(6);
  for (int i = 0; i < 12 && !Shown("Level Failed"); ++i) {
    Run(i % 2 ? "swipe up" : "swipe down");
    Run("wait 2");
  }
  Run("wait 12");
  ASSERT_TRUE(Shown("Level Failed"));
  EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "");
}

TEST_F(KeptAttemptTest, AWatchedReplayKeepsNothingAndLeavesTheKeptAttemptAlone) {
  Fresh(60);
  PreferenceManager::SetKeptAttempt("6 41 MM2-8302-JJ6N-GFM4-M0G7-GX");
  Run("scene MainMenu");
  Frames(2);
  Run("replay watch " + FirstSwipeOf6(20));
  Frames(10);
  ASSERT_TRUE(ReplayPlayer::Playing());
  Run("key down left");  // a viewer's key steers nothing
  Run("key up left");
  Run("wait 5");
  EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "6 41 MM2-8302-JJ6N-GFM4-M0G7-GX");
  EXPECT_TRUE(ReplayPlayer::Playing()->finished()) << ReplayPlayer::Playing()->refusal();
  EXPECT_EQ(ReplayPlayer::Playing()->refusal(), "");
}

// The offer at the next start, for each kind of kept attempt: its words, its answers, and what they do.
struct Offer {
  const char* name;
  std::string kept;  // "{code}": a code of level 6 with one swipe at step 15
  std::string words;
  std::string yes;  // empty: no such button
  std::string no;
};

class ContinueOfferTest : public ContinueTest {
 protected:
  // A real code of level 6, as the game keeps it.
  static std::string Code(uint32_t board = 0) {
    Replay replay{6, board, 99, {{ReplayEventKind::swipeLeft, 15}}};
    if (board == 0) {
      auto level = LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 6);
      replay.board = ReplayCode::BoardFingerprint(*level.level);
    }
    return *ReplayCode::Encode(replay);
  }
  void StartWithKept(const std::string& kept) {
    Fresh(60);
    PreferenceManager::SetKeptAttempt(kept);
    Run("scene Splash");
    Run("wait-real 1.6");  // the title card, then the menu
    Frames(3);
  }
};

TEST_F(ContinueOfferTest, EachKeptAttemptGetsTheOfferItsStateAllows) {
  const std::string afresh = "Your attempt at level 6 cannot be continued: ";
  const Offer offers[] = {
      {"continuable", "6 16 " + Code(), "You left level 6 in the middle of an attempt.\nContinue it where you left off?",
       "CONTINUE", "NOT NOW"},
      {"too long for a code", "6 9000 -", afresh + "it was too long to keep.\nPlay the level afresh?", "PLAY LEVEL 6",
       "NOT NOW"},
      {"made on another board", "6 16 " + Code(12345),
       afresh + "the level has changed since it was played.\nPlay the level afresh?", "PLAY LEVEL 6", "NOT NOW"},
      {"a damaged code", "6 16 MM2-8302-JJ6N-GFM4-M0G7-GY", afresh + "its record is damaged.\nPlay the level afresh?",
       "PLAY LEVEL 6", "NOT NOW"},
      {"an event at the kept step", "6 15 " + Code(), afresh + "its record is damaged.\nPlay the level afresh?",
       "PLAY LEVEL 6", "NOT NOW"},
      {"an impossible event", "6 200 " + *ReplayCode::Encode({6, KeptFingerprint(), 1, {{ReplayEventKind::extraMoves, 10}}}),
       afresh + "its record holds what cannot happen in play: it adds extra moves while " + std::to_string(MovesOf6()) +
           " are left (event 1).\nPlay "
           "the level afresh?",
       "PLAY LEVEL 6", "NOT NOW"},
      {"a level the game does not have", "40 16 -",
       "The attempt kept from your last game cannot be continued: level 40 is not in this game.", "", "OK"},
      {"not an attempt at all", "six 16 " + Code(),
       "The attempt kept from your last game cannot be continued: what was kept of it cannot be read back.", "", "OK"},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.name);
    StartWithKept(o.kept);
    ASSERT_TRUE(Shown("Continue Panel"));
    EXPECT_EQ(TextOf("Continue Text"), o.words);
    EXPECT_EQ(Shown("Continue Yes"), !o.yes.empty());
    if (!o.yes.empty()) {
      EXPECT_EQ(TextOf("Continue Yes Label"), o.yes);
    }
    EXPECT_EQ(TextOf("Continue No Label"), o.no);
    // Nothing is forgotten until the player answers.
    EXPECT_EQ(PreferenceManager::GetKeptAttempt(), o.kept);
    Run("press Continue No");
    EXPECT_FALSE(Shown("Continue Panel"));
    EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "");
  }
}

TEST_F(ContinueOfferTest, PlayingAfreshStartsTheLevelAndNoneKeptOffersNothing) {
  StartWithKept("6 9000 -");
  Run("press Continue Yes");
  Run("wait 1");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "GamePlay");
  EXPECT_EQ(Constants::CURRENT_LEVEL, 6);
  EXPECT_FALSE(ReplayPlayer::Playing());
  EXPECT_TRUE(Recorder().replay().events.empty());

  StartWithKept("");
  EXPECT_FALSE(Shown("Continue Panel"));
  // Only the menu after a start offers: the menu reached from a level does not.
  PreferenceManager::SetKeptAttempt("6 16 " + Code());
  Level(6);
  PreferenceManager::SetKeptAttempt("6 16 " + Code());
  Run("scene MainMenu");
  Frames(3);
  EXPECT_FALSE(Shown("Continue Panel"));
}

// A kept attempt that passes every check but does not play as it was kept (here: a second swipe while
// the first is still sliding, which the game does not take) is given up, not guessed at: back to the menu,
// which says so and offers the level afresh.
TEST_F(ContinueOfferTest, AnAttemptThatPlaysDifferentlyIsGivenUpAndTheMenuSaysSo) {
  const std::string code =
      *ReplayCode::Encode({6, KeptFingerprint(), 3, {{ReplayEventKind::swipeLeft, 15}, {ReplayEventKind::swipeRight, 20}}});
  StartWithKept("6 100 " + code);
  ASSERT_TRUE(Shown("Continue Yes"));
  Run("press Continue Yes");
  for (int i = 0; i < 60 && !Shown("Continue Panel"); ++i) driver_->Frame();
  ASSERT_TRUE(Shown("Continue Panel"));
  EXPECT_EQ(TextOf("Continue Text"),
            "Your attempt at level 6 cannot be continued: it went differently when it was played again.\nPlay the level "
            "afresh?");
  EXPECT_EQ(PreferenceManager::GetKeptAttempt(), "");
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f) << "the sound is back";
  Run("press Continue Yes");
  Run("wait 1");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "GamePlay");
  EXPECT_FALSE(ReplayPlayer::Playing());
}

}  // namespace
}  // namespace game
