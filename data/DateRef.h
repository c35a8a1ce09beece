#pragma once
// Holder of a date that a frame routine hands back to its caller.
#include <chrono>

namespace Brindlecap::BCHelpers {

// A local calendar date and time, at the system clock's resolution.
using LocalDate = std::chrono::local_time<std::chrono::system_clock::duration>;

class DateRef {
public:
    LocalDate date{};
};

} // namespace Brindlecap::BCHelpers
