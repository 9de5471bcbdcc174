// Test entry point shared by every suite: quiet engine logs unless MORVATH_TEST_LOG is set, and a
// programmer's mistake the engine can name (a method name no component registered) is fatal at once.
//
// Tests that check log lines use LogCapture, which nests inside the quiet sink installed here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::getenv("MORVATH_TEST_LOG") == nullptr) engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::SetFailFast(true);
  return RUN_ALL_TESTS();
}
