/*
 * Reads and sets the current engine's clock through static functions that hold no state of their
 * own, so they need a current engine. The running totals are narrowed to float on return, except
 * in RealtimeSinceStartupAsDouble.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Engine.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current().GetClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().GetClock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Engine::Current().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so game time can halt but not run backwards: -0.5 becomes
    // 0, while 2 is kept as it is.
    Engine::Current().GetClock().timeScale = scale < 0 ? 0 : scale;
}
float Time::GameTime() {
    return static_cast<float>(Engine::Current().GetClock().gameTime);
}
uint64_t Time::FrameCount() {
    return Engine::Current().GetClock().frame;
}
float Time::TimeSinceLevelLoad() {
    return static_cast<float>(Engine::Current().GetClock().sinceLevelLoad);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Engine::Current().GetClock().realtime);
}
double Time::RealtimeSinceStartupAsDouble() {
    return Engine::Current().GetClock().realtime;
}
int Time::TargetFrameRate() {
    return Engine::Current().GetClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().GetClock().targetFrameRate = fps;
}
float Time::FixedDeltaTime() {
    return Engine::Current().GetClock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().GetClock().fixedDeltaTime = seconds;
}

} // namespace engine
