// BootedGame: the game started as the window starts it, fresh (FreshGame), on a throwaway data folder
// with seed 1, and a script driver on it, for tests that play the real scenes in process and then look at
// what they lay out or draw.
#pragma once

#include <sstream>

#include "frontends/headless/ScriptDriver.h"
#include "scenes/Boot.h"
#include "support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace testing_support {

struct BootedGame {
  TemporaryFolder data;
  bool booted = Start(data);
  std::ostringstream out;
  game::ScriptDriver driver{game::HeadlessOptions{}, out};

  static bool Start(const TemporaryFolder& folder) {
    FreshGame();
    game::BootOptions boot;
    boot.dataDirectory = folder.path();
    boot.seed = 1;
    game::Boot(boot);
    return true;
  }
};

}  // namespace testing_support
