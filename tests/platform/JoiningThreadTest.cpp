// JoiningThread, the stand-in for std::jthread: every part of the work is finished once the threads go
// out of scope, and a moved-from thread is not joined twice.
#include "platform/JoiningThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace engine {
namespace {

TEST(JoiningThreadTest, EveryPartIsDoneWhenTheThreadsLeaveTheirScope) {
  constexpr int kParts = 8, kSteps = 10000;
  std::atomic<int> done{0};
  std::vector<int> perPart(kParts, 0);
  {
    std::vector<JoiningThread> workers;
    for (int p = 0; p < kParts; ++p)
      workers.emplace_back([&, p] {
        for (int i = 0; i < kSteps; ++i) ++perPart[p];
        ++done;
      });
  }
  EXPECT_EQ(done.load(), kParts);
  for (int count : perPart) EXPECT_EQ(count, kSteps);
}

TEST(JoiningThreadTest, MovingHandsTheThreadOver) {
  std::atomic<bool> ran{false};
  {
    JoiningThread first([&] { ran = true; });
    JoiningThread second = std::move(first);
    JoiningThread third([] {});
    third = std::move(second);
  }
  EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace engine
