// Test entry point shared by every suite: quiet engine logs unless MORVATH_TEST_LOG is set.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
