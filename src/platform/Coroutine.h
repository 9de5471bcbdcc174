// The coroutine types the routines are built on, from whichever header the standard library offers.
//
// Current standard libraries ship <coroutine>; the libc++ that comes with Debian's Emscripten (13) has
// only <experimental/coroutine>, whose types live in std::experimental. Everything here names them as
// engine::coro::..., so the same routine code compiles with either.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#define MORVATH_EXPERIMENTAL_COROUTINES 0
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#define MORVATH_EXPERIMENTAL_COROUTINES 1
#endif
