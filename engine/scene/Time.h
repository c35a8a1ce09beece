#pragma once
// Frame time of the running engine. Game time is the unscaled frame delta
// times the time scale; a time scale of 0 halts every game-time wait. The
// engine sums time in double precision, so clocks keep advancing for weeks;
// the reads are floats.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Seconds of game time since the engine started.
    static float GameTime();
    static uint64_t FrameCount();
    static float TimeSinceLevelLoad();
    // Wall-clock seconds since the engine started (the fixed step in headless runs).
    static float RealtimeSinceStartup();
    // The same in full precision, for differences taken after days of uptime
    // (a float reads in steps of 1/16 s after a week).
    static double RealtimeSinceStartupAsDouble();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
};

} // namespace engine
