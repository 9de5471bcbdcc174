// The chaser's freeze and slow are shown by more than colour: a freeze shows its time left as a ring of
// dots round the chaser and as a ring with the seconds over the freeze button; a slow shows a downward
// arrow over the chaser and a "SLOW" badge in the HUD.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverRun.h"

namespace {

using nlohmann::json;
using testing_support::Shows;
using testing_support::TextOf;

TEST(ChaserCuesTest, AFreezeCountsDownOnTheChaserAndOnTheButton) {
  testing_support::TemporaryFolder data;
  // The freeze lasts 30 s of simulation time.
  auto r = testing_support::RunDriver("level 4\nprint\npowerup freeze\nprint\nwait 15\nprint\nwait 14\nprint\nwait 2\nprint\n",
                                      {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 5u);
  struct Expect {
    bool shown;
    int dots;
    const char* seconds;
  };
  const Expect expect[] = {{false, 0, ""}, {true, 12, "30"}, {true, 6, "15"}, {true, 1, "1"}, {false, 0, ""}};
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(Shows(s[i], "Freeze Timer"), expect[i].shown) << "state " << i;
    EXPECT_EQ(s[i]["cues"]["freezeRingDots"], expect[i].dots) << "state " << i;
    if (expect[i].shown) {
      EXPECT_EQ(TextOf(s[i], "Freeze Timer Seconds"), expect[i].seconds) << "state " << i;
    }
    EXPECT_EQ(s[i]["cues"]["freezeLeft"].is_null(), !expect[i].shown) << "state " << i;
  }
}

TEST(ChaserCuesTest, ASlowShowsItsSignUntilTheStepIsBack) {
  testing_support::TemporaryFolder data;
  // The solution playback's reset reverts a slow.
  auto r = testing_support::RunDriver("level 4\nprint\npowerup slow\nprint\nsolution\nwait 40\nprint\n",
                                      {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_FALSE(Shows(s[0], "Slow Badge"));
  EXPECT_EQ(s[0]["cues"]["slowed"], false);
  EXPECT_TRUE(Shows(s[1], "Slow Badge"));
  EXPECT_NE(TextOf(s[1], "Slow Badge Text").find("SLOW"), std::string::npos);
  EXPECT_EQ(s[1]["cues"]["slowed"], true);
  EXPECT_EQ(s[2]["cues"]["slowed"], false);
  EXPECT_FALSE(Shows(s[2], "Slow Badge"));
}

}  // namespace
