// EngineFixture: every test of the engine layer starts and ends with a fresh engine — no scenes,
// schedules, routines or time, no interface pointers, an in-memory preference store (nothing on disk),
// and an empty shared journal. Which engine systems run in the frame (InstallEngineSystems, or only the
// physics or the tweens) stays the test's own choice. FreshEngine() does the same in the middle of a
// test (between the cases of a table).
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

void FreshEngine();

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { FreshEngine(); }
  void TearDown() override { FreshEngine(); }
};

}  // namespace testing_support
