// GameFixture: the engine fixture plus the game's own process-wide state — `Constants` back to their
// initial values and the shipped levels folder — before and after every test. FreshGame() does the same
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
