// Sound and effects seen through the driver's `print`: the music's state, the clips started since the
// last print with their volumes, and the particle systems playing and where.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TurnFixture.h"

namespace game {
namespace {

// For clips, a print is also a reset: it hands over those started since the print before, so the
// order of the prints decides what each check sees.
class PresentationPrintTest : public TurnFixture {};

TEST_F(PresentationPrintTest, ClipsStartedSinceTheLastPrintAreListedOnceWithTheirVolumes) {
  Level(10);
  Print();  // whatever the level start played
  // No frame or command runs between the two prints, so the clip list has to be empty here, while
  // the music's state is reported all the same.
  nlohmann::json quiet = Print();
  ASSERT_TRUE(quiet.contains("audio")) << quiet.dump();
  EXPECT_EQ(quiet["audio"]["music"]["playing"], true) << quiet.dump();
  EXPECT_EQ(quiet["audio"]["music"]["volume"], 1.0) << "the music switch is on by default";
  EXPECT_TRUE(quiet["audio"]["clips"].empty()) << "nothing started since the last print: " << quiet.dump();

  Swipe("left");
  // Kept in a variable because the checks below read the same clips; a second Print() would find
  // the list already emptied.
  nlohmann::json after = Print();
  ASSERT_FALSE(after["audio"]["clips"].empty()) << "a swipe plays its sound: " << after.dump();
  for (const auto& clip : after["audio"]["clips"]) {
    EXPECT_FALSE(clip["clip"].get<std::string>().empty());
    EXPECT_GE(clip["volume"].get<double>(), 0.0);
    EXPECT_LE(clip["volume"].get<double>(), 1.0);
  }
  EXPECT_TRUE(Print()["audio"]["clips"].empty()) << "each clip is listed once";

  // Set before the level is loaded again, so the volume read is that of a level started with the
  // switch off.
  Run("pref set MusicStatus 0");
  Level(10);
  EXPECT_EQ(Print()["audio"]["music"]["volume"], 0.0) << "the music switch off is the music's volume at 0";
}

TEST_F(PresentationPrintTest, AFreezeShowsItsEffectPlayingWhereItStands) {
  Level(10);
  // Repeated names are kept, so a second system of the same name still raises the size compared
  // below.
  auto names = [](const nlohmann::json& state) {
    std::vector<std::string> out;
    for (const auto& effect : state["effects"]) out.push_back(effect["name"].get<std::string>());
    return out;
  };
  const std::vector<std::string> before = names(Print());
  Run("powerup freeze");
  Frames(2);
  const nlohmann::json state = Print();
  const std::vector<std::string> after = names(state);
  EXPECT_GT(after.size(), before.size()) << "the freeze's effect joins those playing: " << state.dump();
  for (const auto& effect : state["effects"]) EXPECT_EQ(effect["position"].size(), 3u);
}

}  // namespace
}  // namespace game
