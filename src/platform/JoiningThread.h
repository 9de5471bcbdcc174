// JoiningThread: a thread that is joined when it goes out of scope, as std::jthread is, for standard
// libraries that lack std::jthread (Emscripten's libc++ 13) and for builds without threads at all.
//
// Where threads exist it is a std::thread joined by the destructor. In a build without threads (the
// browser build compiles without pthreads, so starting a std::thread would fail) the function runs to
// its end inside the constructor: work split over several JoiningThreads then simply runs one part
// after the other, and code that waits for them still sees every part finished. No stop token: the
// code that needs stopping says so through its own flags.
#pragma once

#include <thread>
#include <utility>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

class JoiningThread {
 public:
  template <typename Function>
  explicit JoiningThread(Function&& function) {
    if constexpr (kHaveThreads) thread_ = std::thread(std::forward<Function>(function));
    else std::forward<Function>(function)();
  }
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    if (this != &other) {
      Join();
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  ~JoiningThread() { Join(); }

  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace engine
