// Tests of input state across frames: touch phases (a short script of events per frame against the
// phases the game reads in that frame), how far a finger has strayed, the pixel ratio, key edges that
// last one frame, and Reset.
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// What the game sees in one frame: "id:Phase" per touch, in order.
std::vector<std::string> Seen() {
  std::vector<std::string> out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    out.push_back(std::to_string(t.fingerId) + ":" + PhaseName(t.phase));
  }
  return out;
}

class InputTest : public testing_support::EngineFixture {};

TEST_F(InputTest, TouchPhasesFollowTheFingerAcrossFrames) {
  struct Frame {
    std::function<void()> events;  // fed before the frame is read
    std::vector<std::string> seen;
  };
  struct Case {
    const char* description;
    std::vector<Frame> frames;
  };
  const Vec2 a{100, 200}, b{150, 260};
  const std::vector<Case> cases = {
      {"press, hold, drag, hold, lift",
       {{[&] { Input::TouchDown(0, a); }, {"0:Began"}},
        {[] {}, {"0:Stationary"}},
        {[&] { Input::TouchMove(0, b); }, {"0:Moved"}},
        {[] {}, {"0:Stationary"}},
        {[&] { Input::TouchUp(0, b); }, {"0:Ended"}},
        {[] {}, {}}}},
      {"tap within one frame keeps both phases",
       {{[&] {
          Input::TouchDown(3, a);
          Input::TouchUp(3, a);
        },
         {"3:Began"}},
        {[] {}, {"3:Ended"}},
        {[] {}, {}}}},
      {"cancel",
       {{[&] { Input::TouchDown(1, a); }, {"1:Began"}},
        {[] { Input::TouchCancel(1); }, {"1:Canceled"}},
        {[] {}, {}}}},
      {"two fingers",
       {{[&] { Input::TouchDown(0, a); }, {"0:Began"}},
        {[&] { Input::TouchDown(1, b); }, {"0:Stationary", "1:Began"}},
        {[&] {
          Input::TouchMove(1, a);
          Input::TouchUp(0, a);
        },
         {"0:Ended", "1:Moved"}},
        {[] {}, {"1:Stationary"}}}},
      {"events for an unknown finger are ignored",
       {{[&] {
          Input::TouchMove(7, a);
          Input::TouchUp(7, a);
          Input::TouchCancel(7);
        },
         {}}}},
      {"a second press of a held finger is ignored",
       {{[&] { Input::TouchDown(0, a); }, {"0:Began"}}, {[&] { Input::TouchDown(0, b); }, {"0:Stationary"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Input::Reset();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      c.frames[i].events();
      EXPECT_EQ(Seen(), c.frames[i].seen) << "frame " << i;
      Input::EndFrame();
    }
  }
}

TEST_F(InputTest, TouchKeepsItsLatestPositionAndTapPositionSurvivesToTheEndedFrame) {
  Input::TouchDown(2, {10, 20});
  Input::TouchMove(2, {30, 40});
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(30, 40));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "a move in the first frame still reads as began";
  Input::TouchUp(2, {35, 45});
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  Input::EndFrame();
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 2);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vec2(35, 45));
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range reads a default touch";
  EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

// How far a finger has strayed from where it went down counts every movement fed, those between two
// frames too, and the lift's: a finger that went out and came back has still been out.
TEST_F(InputTest, ATouchKnowsTheFarthestItsFingerHasBeenFromWhereItWentDown) {
  Input::TouchDown(0, {100, 100});
  EXPECT_EQ(Input::GetTouch(0).furthest, 0.0f);
  Input::TouchMove(0, {103, 104});
  Input::TouchMove(0, {100, 101});  // back, within the same frame
  EXPECT_EQ(Input::GetTouch(0).furthest, 5.0f);
  Input::EndFrame();
  Input::TouchMove(0, {94, 108});
  EXPECT_EQ(Input::GetTouch(0).furthest, 10.0f);
  Input::TouchUp(0, {112, 105});
  EXPECT_EQ(Input::GetTouch(0).furthest, 13.0f);
  Input::EndFrame();
  Input::TouchDown(0, {0, 0});
  EXPECT_EQ(Input::GetTouch(0).furthest, 0.0f) << "a new touch starts afresh";
}

TEST_F(InputTest, ThePixelRatioIsTheFrontEndsAndOneWhenItMakesNoSense) {
  EXPECT_EQ(Input::pixelRatio(), 1.0f);
  Input::SetPixelRatio(2.625f);
  EXPECT_EQ(Input::pixelRatio(), 2.625f);
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
    Input::SetPixelRatio(bad);
    EXPECT_EQ(Input::pixelRatio(), 1.0f) << bad;
  }
  Input::SetPixelRatio(3);
  Input::Reset();
  EXPECT_EQ(Input::pixelRatio(), 1.0f) << "a reset forgets it; the front end says it again with its next frame";
}

TEST_F(InputTest, FingerLiftedAndPressedAgainWithinOneFrameIsOneTouchEndingAndANewOneBeginning) {
  Input::TouchDown(0, {1, 1});
  Input::TouchUp(0, {1, 1});
  Input::TouchDown(0, {5, 5});
  // Both are visible under the finger's own id: the tap, then the new press.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"0:Began", "0:Began"}));
  Input::EndFrame();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"0:Ended", "0:Stationary"}));
  Input::EndFrame();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"0:Stationary"}));
}

TEST_F(InputTest, KeyDownAndUpLastOneFrameWhileHeldLastsUntilReleaseAndATapSpansTwoFrames) {
  struct Frame {
    std::function<void()> events;
    bool down, held, up;
  };
  const std::vector<Frame> frames = {
      {[] { Input::KeyDown(Key::LeftArrow); }, true, true, false},
      {[] {}, false, true, false},
      {[] { Input::KeyDown(Key::LeftArrow); }, false, true, false},  // auto-repeat is not a new press
      {[] { Input::KeyUp(Key::LeftArrow); }, false, false, true},
      {[] {}, false, false, false},
      // A tap within one frame: pressed in this frame, released in the next, never both at once (a
      // reader that looks at the press first would otherwise never see the release).
      {[] {
         Input::KeyDown(Key::LeftArrow);
         Input::KeyUp(Key::LeftArrow);
       },
       true, true, false},
      {[] {}, false, false, true},
      {[] {}, false, false, false},
      // Pressed again before the deferred release shows: it is still held.
      {[] {
         Input::KeyDown(Key::LeftArrow);
         Input::KeyUp(Key::LeftArrow);
         Input::KeyDown(Key::LeftArrow);
       },
       true, true, false},
      {[] {}, false, true, false},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    frames[i].events();
    EXPECT_EQ(Input::GetKeyDown(Key::LeftArrow), frames[i].down);
    EXPECT_EQ(Input::GetKey(Key::LeftArrow), frames[i].held);
    EXPECT_EQ(Input::GetKeyUp(Key::LeftArrow), frames[i].up);
    EXPECT_FALSE(Input::GetKeyDown(Key::RightArrow)) << "keys are independent";
    Engine::Frame(1.0 / 60.0);  // the frame loop advances input at its end
  }
}

TEST_F(InputTest, ResetForgetsTouchesAndKeysButKeepsTheScreenSize) {
  Input::SetScreenSize({1080, 1920});
  Input::TouchDown(0, {1, 1});
  Input::KeyDown(Key::Escape);
  Input::Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::screenSize(), Vec2(1080, 1920));
  Input::SetScreenSize({540, 960});
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  for (int i = 0; i < int(Key::Count); ++i) {
    Key k = Key(i);
    Key back = Key::Count;
    ASSERT_TRUE(KeyFromName(KeyName(k), back)) << KeyName(k);
    EXPECT_EQ(back, k);
  }
  Key untouched = Key::Space;
  EXPECT_FALSE(KeyFromName("Left", untouched)) << "names are exact";
  EXPECT_FALSE(KeyFromName("", untouched));
  EXPECT_EQ(untouched, Key::Space);
}

}  // namespace
}  // namespace engine
