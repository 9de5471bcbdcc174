// Pad state becomes key presses: the D-pad and the stick are the arrows, A is Enter, B is Escape; the
// stick presses past 0.5 and lets go under 0.3; a pad that goes away releases what it held.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/input/Gamepad.h"

namespace {

using engine::Gamepad;
using engine::GamepadState;
using engine::Input;
using engine::Key;

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // Feeds one frame's pad state and answers what the game reads in that frame for `key`.
  struct Read {
    bool down, up, held;
  };
  Read Feed(const GamepadState& s, Key key) {
    Gamepad::Feed(s);
    Read r{Input::GetKeyDown(key), Input::GetKeyUp(key), Input::GetKey(key)};
    Input::EndFrame();
    return r;
  }
};

GamepadState Stick(float x, float y) {
  GamepadState s;
  s.connected = true;
  s.stickX = x;
  s.stickY = y;
  return s;
}

TEST_F(GamepadTest, ButtonsAreKeys) {
  struct Case {
    bool GamepadState::*button;
    Key key;
  };
  const Case cases[] = {{&GamepadState::up, Key::UpArrow},     {&GamepadState::down, Key::DownArrow},
                        {&GamepadState::left, Key::LeftArrow}, {&GamepadState::right, Key::RightArrow},
                        {&GamepadState::a, Key::Enter},        {&GamepadState::b, Key::Escape}};
  for (const Case& c : cases) {
    GamepadState pressed;
    pressed.connected = true;
    pressed.*c.button = true;
    Read r = Feed(pressed, c.key);
    EXPECT_TRUE(r.down && r.held) << engine::KeyName(c.key);
    r = Feed(pressed, c.key);
    EXPECT_TRUE(!r.down && r.held) << "held, no new press: " << engine::KeyName(c.key);
    GamepadState released;
    released.connected = true;
    r = Feed(released, c.key);
    EXPECT_TRUE(r.up && !r.held) << engine::KeyName(c.key);
  }
}

TEST_F(GamepadTest, TheStickHasHysteresis) {
  struct Step {
    float x, y;
    bool down, up, held;
  };
  const Step steps[] = {
      {0.45f, 0, false, false, false},  // under the press threshold
      {0.55f, 0.1f, true, false, true},  // pressed
      {0.35f, 0, false, false, true},   // still held above the release threshold
      {0.6f, 0, false, false, true},
      {0.25f, 0, false, true, false},   // let go
  };
  for (const Step& s : steps) {
    Read r = Feed(Stick(s.x, s.y), Key::RightArrow);
    EXPECT_EQ(r.down, s.down) << s.x;
    EXPECT_EQ(r.up, s.up) << s.x;
    EXPECT_EQ(r.held, s.held) << s.x;
  }
}

TEST_F(GamepadTest, ASwingToAnotherDirectionReleasesFirst) {
  Feed(Stick(0.9f, 0), Key::RightArrow);
  Gamepad::Feed(Stick(0, 0.9f));
  EXPECT_TRUE(Input::GetKeyUp(Key::RightArrow));
  EXPECT_FALSE(Input::GetKeyDown(Key::UpArrow)) << "the new direction waits for the next feed";
  Input::EndFrame();
  Gamepad::Feed(Stick(0, 0.9f));
  EXPECT_TRUE(Input::GetKeyDown(Key::UpArrow));
}

TEST_F(GamepadTest, AnUnpluggedPadReleasesWhatItHeld) {
  GamepadState s;
  s.connected = true;
  s.a = true;
  Feed(s, Key::Enter);
  Read r = Feed(GamepadState{}, Key::Enter);
  EXPECT_TRUE(r.up && !r.held);
}

}  // namespace
