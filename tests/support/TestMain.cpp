#include "engine/base/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests run headless whether started by ctest or by hand.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Tests capture the lines they assert; the console stays quiet.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
