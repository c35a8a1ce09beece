/*
 * Plays a scripted scene of random waits and moves twice with one seed and once with another, and
 * compares the traces. RunScripted builds a new runner from the seed, so the random sequence and
 * the frame count start afresh in each run.
 */
#include "core/FrameRoutineHelper.h"
#include "core/ListExtensions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Random.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using Brindlecap::BCHelpers::Extensions::ListExtensions;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

namespace {

struct Actor : Component {};

// Several actors wait random lengths and pick random moves; every step lands
// in the trace with its frame.
Routine Script(int who, std::vector<std::string>* trace) {
    static const std::vector<std::string> moves{"walk", "attack", "guard", "jump"};
    for (int step = 0; step < 6; ++step) {
        co_await FrameRoutineHelper::WaitForSeconds(Random::Range(0.05f, 0.4f));
        const std::string move = ListExtensions::PickRandom(moves);
        trace->push_back(std::to_string(Time::FrameCount()) + ":" + std::to_string(who) + ":" + move);
        if (move == "guard")
            co_await FrameRoutineHelper::WaitFor200MilliSeconds;
        else
            co_await FrameRoutineHelper::DoAfterFrames(Random::Range(0, 4), {});
    }
}

std::vector<std::string> RunScripted(uint64_t seed) {
    HeadlessRunner run{seed};
    std::vector<std::string> trace;
    for (int who = 0; who < 4; ++who)
        GameObject::Create("actor")->AddComponent<Actor>()->StartRoutine(Script(who, &trace));
    // A step waits at most about 0.4 s and then 0.2 s, so six steps take some 3.6 s and five
    // seconds let the scripts finish.
    run.Seconds(5);
    return trace;
}

TEST(HeadlessRuns, SameSeedGivesTheSameTraceAndAnotherSeedDiffers) {
    const auto first = RunScripted(42);
    // Four actors with six steps; a full trace keeps two empty runs from passing as equal.
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(RunScripted(42), first);
    EXPECT_NE(RunScripted(43), first);
}

} // namespace
