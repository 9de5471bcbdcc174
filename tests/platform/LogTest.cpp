// Tests of the engine log: the standard-error format, sinks, LogCapture and logging from threads.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// One call and the exact bytes it must leave on standard error, newline included. Info has no
// prefix, so an empty Info text yields just "\n".
struct StandardErrorCase {
  LogLevel level;
  std::string text;
  std::string expected;
};

TEST(LogTest, DefaultSinkWritesOneLinePerCallWithTheLevelPrefix) {
  const std::vector<StandardErrorCase> cases = {
      {LogLevel::Info, "AX >> Initialize Tapdaq", "AX >> Initialize Tapdaq\n"},
      {LogLevel::Info, "", "\n"},
      {LogLevel::Warning, "path request dropped", "[warn] path request dropped\n"},
      {LogLevel::Error, "level 7 could not be read", "[error] level 7 could not be read\n"},
  };
  for (const StandardErrorCase& c : cases) {
    // Each case gets its own capture, ended by GetCapturedStderr two lines down, so output of one
    // case cannot leak into the comparison of the next.
    testing::internal::CaptureStderr();
    Log::WriteToStandardError(c.level, c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.text;
  }
}

TEST(LogTest, WithoutAnInstalledSinkLinesGoToStandardError) {
  const LogSink previous = Log::SetSink(nullptr);
  testing::internal::CaptureStderr();
  Log::Info("AX >> Initialize Tapdaq");
  Log::Error("broken");
  const std::string written = testing::internal::GetCapturedStderr();
  // The earlier sink goes back before the comparison, so a mismatch cannot leave the process
  // without it.
  Log::SetSink(previous);
  EXPECT_EQ(written, "AX >> Initialize Tapdaq\n[error] broken\n");
}

TEST(LogTest, CaptureRecordsLevelsAndTextsInOrder) {
  LogCapture capture;
  Log::Info("AX >> Initialize Tapdaq");
  Log::Warning("slow frame");
  Log::Error("AX >> Failed to load REWARD_AD");
  Log::Info("AX >> Initialize Tapdaq");

  const std::vector<LogEntry> expected = {
      {LogLevel::Info, "AX >> Initialize Tapdaq"},
      {LogLevel::Warning, "slow frame"},
      {LogLevel::Error, "AX >> Failed to load REWARD_AD"},
      {LogLevel::Info, "AX >> Initialize Tapdaq"},
  };
  EXPECT_EQ(capture.Entries(), expected);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"AX >> Initialize Tapdaq", "slow frame",
                                                       "AX >> Failed to load REWARD_AD",
                                                       "AX >> Initialize Tapdaq"}));
  // Count matches parts of a line, not whole lines: "AX >> " equals none of the four recorded
  // texts but occurs in three of them.
  EXPECT_EQ(capture.Count("AX >> Initialize Tapdaq"), 2);
  EXPECT_EQ(capture.Count("AX >> "), 3);
  EXPECT_EQ(capture.Count("nothing like this"), 0);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("REWARD_AD"));
  // The overloads with a level need level and text to match on the same entry. Info entries exist
  // and REWARD_AD was logged, but only as an Error, so the Info query below is false.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "REWARD_AD"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "REWARD_AD"));
  EXPECT_FALSE(capture.Contains("Interstitial"));

  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogTest, NestedCapturesRestoreThePreviousSink) {
  LogCapture outer;
  Log::Info("before");
  {
    // The inner capture takes the lines without passing them on, and its destructor at the closing
    // brace reinstates the outer one. That is why the outer list has "before" and "after" but not
    // "inside".
    LogCapture inner;
    Log::Info("inside");
    EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inside"});
  }
  Log::Info("after");
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"before", "after"}));
}

TEST(LogTest, SetSinkReturnsTheSinkItReplaces) {
  LogCapture capture;
  std::vector<std::string> seen;
  // The sink refers to the local vector, so it must be uninstalled before that vector goes out of
  // scope. Each view is turned into an owned string, which keeps the entry valid after the call.
  const LogSink previous = Log::SetSink([&seen](LogLevel, std::string_view text) { seen.emplace_back(text); });
  Log::Warning("to the custom sink");
  Log::SetSink(previous);  // the capture's sink again
  Log::Warning("to the capture");
  EXPECT_EQ(seen, std::vector<std::string>{"to the custom sink"});
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"to the capture"});
}

TEST(LogTest, LinesFromManyThreadsAreAllKeptWholeAndInEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 500;
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The worker number is captured by value because the loop goes on changing t while the thread
    // runs.
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        Log::Warning("worker " + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  // Holds the next index expected from each worker. Lines of different workers may interleave
  // freely, but within one worker they must count 0, 1, 2 and so on; a torn line fails the sscanf
  // check instead.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : capture.Lines()) {
    int worker = -1;
    int index = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "worker %d line %d", &worker, &index), 2) << line;
    ASSERT_GE(worker, 0);
    ASSERT_LT(worker, kThreads);
    EXPECT_EQ(index, next[worker]) << "worker " << worker << " out of order";
    next[worker] = index + 1;
  }
  // The loop above cannot notice lines missing from a worker's tail, so each counter must also
  // have reached 500.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLinesPerThread);
}

}  // namespace
}  // namespace engine
