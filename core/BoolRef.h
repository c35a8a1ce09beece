#pragma once
// Holder of a yes/no answer that a frame routine hands back to its caller.

namespace Brindlecap::BCHelpers {

class BoolRef {
public:
    bool value = false;
};

} // namespace Brindlecap::BCHelpers
