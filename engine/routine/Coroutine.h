#pragma once
// The C++20 coroutine library under its standard names. The browser build's
// libc++ 13 ships it only as <experimental/coroutine>; bringing those names
// into std lets the compiler and our routines use std:: as everywhere else.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
