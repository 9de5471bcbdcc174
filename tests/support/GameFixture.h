// GameFixture: the engine fixture plus the game's own process-wide state — `Constants` back to their
// initial values, the shipped levels folder and the preference store with the game's rules (the merge
// policies and ranges start-up installs) — before and after every test. FreshGame() does the same
// in the middle of a test.
#pragma once

#include "support/EngineFixture.h"

namespace testing_support {

void FreshGame();

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override { FreshGame(); }
  void TearDown() override { FreshGame(); }
};

}  // namespace testing_support
