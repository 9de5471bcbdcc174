// Offers say what they are, in the real gameplay scene: the freeze, slow and solution buttons carry the
// advert mark and open a card that says what the advert buys before any advert shows (NO THANKS spends
// nothing, WATCH makes the request); the card can say instead why the rescue is not offered, with WATCH
// withheld; the extra-moves offer with no advert to watch says only what its RETRY does; and a rescue
// button's glow goes wherever its button goes.
#include <string>

#include "platform/services/AdService.h"
#include "scenes/RescueFixture.h"
#include "ui/RescueOffer.h"
#include "ui/StaminaPanel.h"

namespace game {
namespace {

class RescueOfferTest : public RescueFixture {
 protected:
  static RescueOffer& Offer() { return *engine::FindObjectOfType<RescueOffer>(true); }
};

TEST_F(RescueOfferTest, EachRescueButtonSaysWhatTheAdvertBuysBeforeAnyAdvertShows) {
  struct Case {
    const char* button;
    RescueKind kind;
    const char* says;
  };
  for (const Case& c : {Case{"Freeze Button", RescueKind::freeze, "Watch an advert to freeze Morvath for 30 s"},
                        Case{"Slow Button", RescueKind::slow, "Watch an advert to slow Morvath: one cell less each turn"},
                        Case{"Solution Button", RescueKind::solution, "Watch an advert to see this level played through"}}) {
    SCOPED_TRACE(c.button);
    SetUp();
    Play(16);
    Stock(AdTypes::Rewarded);
    EXPECT_TRUE(Shown((std::string(c.button) + " Advert").c_str())) << "the button shows that it costs an advert";
    const size_t shows = engine::AdService::ShowRequests().size();
    Press(c.button);
    EXPECT_TRUE(Shown("Rescue Offer"));
    EXPECT_EQ(TextOf("Rescue Offer Text"), c.says);
    EXPECT_EQ(TextOf("Rescue Offer Title"), RescueOffer::TitleOf(c.kind));
    EXPECT_TRUE(Shown("Rescue Offer Watch"));
    EXPECT_FALSE(AdvertShowing()) << "nothing shows before WATCH";
    EXPECT_TRUE(Hud().AnswerPanelUp()) << "the countdown holds while the card waits";
    // NO THANKS: nothing spent, nothing hidden.
    Press("Rescue Offer Close");
    EXPECT_FALSE(Shown("Rescue Offer"));
    EXPECT_EQ(engine::AdService::ShowRequests().size(), shows);
    EXPECT_TRUE(Shown("Freeze Button") && Shown("Slow Button"));
    // WATCH: the request, and its advert.
    Press(c.button);
    Press("Rescue Offer Watch");
    EXPECT_FALSE(Shown("Rescue Offer"));
    EXPECT_TRUE(AdvertShowing());
    EXPECT_EQ(engine::AdService::ShowRequests().size(), shows + 1);
  }
}

TEST_F(RescueOfferTest, ARefusalTakesTheQuestionsPlaceAndWithholdsWatch) {
  Play(16);
  Press("Freeze Button");
  Offer().ShowRescueRefusal("Freezing Morvath would not save this attempt: undo or restart");
  EXPECT_TRUE(Offer().refused());
  EXPECT_EQ(TextOf("Rescue Offer Text"), "Freezing Morvath would not save this attempt: undo or restart");
  EXPECT_FALSE(Shown("Rescue Offer Watch"));
  EXPECT_EQ(TextOf("Rescue Offer Close Label"), "OK");
  Press("Rescue Offer Close");
  EXPECT_FALSE(Shown("Rescue Offer"));
  EXPECT_FALSE(AdvertShowing());
  // Asked again, the card asks again.
  Press("Freeze Button");
  EXPECT_FALSE(Offer().refused());
  EXPECT_TRUE(Shown("Rescue Offer Watch"));
  EXPECT_EQ(TextOf("Rescue Offer Close Label"), "NO THANKS");
}

TEST_F(RescueOfferTest, TheExtraMovesOfferWithNoAdvertSaysOnlyWhatRetryDoes) {
  for (bool advert : {false, true}) {
    SCOPED_TRACE(advert ? "an advert loaded" : "no advert");
    SetUp();
    Play(16);
    if (advert) Stock(AdTypes::Video);
    RunOutOfMoves();
    ASSERT_TRUE(Shown("Extra Moves Offer"));
    EXPECT_EQ(TextOf("Extra Moves Offer Title"), advert ? StaminaPanel::kAdvertTitle : StaminaPanel::kRetryTitle);
    EXPECT_EQ(Shown("Moves To Add"), advert) << "the extra moves only where an advert can buy them";
    EXPECT_EQ(Shown("Moves To Add Caption"), advert);
    EXPECT_EQ(Shown("Watch Video Button"), advert);
    EXPECT_EQ(Shown("Retry Button"), !advert);
    EXPECT_EQ(Shown("Extra Moves Retry Text"), !advert);
    if (!advert) {
      EXPECT_NE(TextOf("Extra Moves Retry Text").find("RETRY starts the level again"), std::string::npos);
    }
  }
}

// A granted freeze hides both rescue buttons; their glows (lit while an advert is ready) go with them,
// so no glow is left behind in the bar.
TEST_F(RescueOfferTest, NoGlowIsLeftWithoutItsButton) {
  Play(16);
  Stock(AdTypes::Interstitial);
  Stock(AdTypes::Rewarded);
  ASSERT_TRUE(Shown("Freeze Glare"));
  ASSERT_TRUE(Shown("Slow Glare"));
  Request("Freeze Button");
  Run("ad watch");
  EXPECT_FALSE(Shown("Freeze Button"));
  EXPECT_FALSE(Shown("Slow Button"));
  EXPECT_FALSE(Shown("Freeze Glare"));
  EXPECT_FALSE(Shown("Slow Glare"));
  // Lit again while hidden (another advert became ready), they still show nowhere.
  Hud().PowerupBtnsAnimations(true);
  EXPECT_FALSE(Shown("Freeze Glare"));
  EXPECT_FALSE(Shown("Slow Glare"));
}

}  // namespace
}  // namespace game
