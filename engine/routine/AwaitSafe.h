#pragma once
// What a callable written inside a co_await may capture.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// GCC 12 destroys the temporaries of a co_await operand twice. A wait
// condition written in place, co_await WaitUntil{[...] { ... }}, is such a
// temporary, so it may only capture what is trivially destructible (pointers,
// references, numbers, handles such as RoutineHandle or Tween); anything that
// owns memory (a std::string, a std::function, a shared_ptr) lives in the
// routine's locals or the component and is captured by pointer. An lvalue
// condition (a named lambda or std::function) is kept by reference.
template <typename F>
inline constexpr bool kSafeInCoAwait = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<F>;
#define CLUTCHBOUND_AWAIT_CAPTURE_MESSAGE                                                                    \
    "A callable written in a co_await may capture only trivially destructible "                              \
    "values (pointers, numbers, handles): GCC 12 destroys co_await temporaries twice. Keep owned values "    \
    "in the routine's locals or the component and capture a pointer."

// A std::function for the callable parameters of routines and tasks that are
// called in a co_await operand (FrameRoutineHelper, AsyncHelper): it refuses
// a callable written in place whose captures have destructors, as WaitUntil
// does. Named callables and std::function lvalues are fine.
template <typename Signature> class AwaitSafeFunction : public std::function<Signature> {
public:
    AwaitSafeFunction() = default;
    AwaitSafeFunction(std::nullptr_t) {}
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, AwaitSafeFunction> &&
             std::is_constructible_v<std::function<Signature>, F>) AwaitSafeFunction(F&& f)
        : std::function<Signature>(std::forward<F>(f)) {
        static_assert(kSafeInCoAwait<F>, CLUTCHBOUND_AWAIT_CAPTURE_MESSAGE);
    }
};

} // namespace engine
