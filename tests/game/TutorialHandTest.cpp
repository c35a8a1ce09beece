// The lesson's pointing hand: hidden when made, presses on the halves of its
// curve, glides at speed x 10 units per second and stops on its target.
#include "game/ui/TutorialHand.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using Brindlecap::BCEffects::TutorialHand;

namespace {

// The hand's moves are routines that some component has to run. This empty one runs them, apart
// from the hand itself, whose object starts inactive.
struct Driver : Component {};

class TutorialHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand = GameObject::Create("Tutorial Hand")->AddComponent<TutorialHand>();
        driver = GameObject::Create("Driver")->AddComponent<Driver>();
    }
    HeadlessRunner runner;
    TutorialHand* hand = nullptr;
    Driver* driver = nullptr;
};

// After Show, the second half changes rotation, scale and position and then calls Reset. Position
// and rotation return to zero, but the scale of 2 stays, so a caller who wants full size again
// must set it.
TEST_F(TutorialHandTest, IsHiddenUprightAndFullSizeWhenMade) {
    EXPECT_FALSE(hand->GetGameObject().ActiveSelf());
    EXPECT_EQ(TutorialHand::Instance(), hand);
    EXPECT_EQ(hand->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(hand->Scale(), 1);
    TutorialHand::Show();
    EXPECT_TRUE(hand->GetGameObject().ActiveSelf());
    TutorialHand::SetRotation(30);
    TutorialHand::SetScale(2);
    TutorialHand::SetPosition({1, 2, 0});
    TutorialHand::Reset();
    EXPECT_EQ(hand->GetTransform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(hand->GetTransform().Rotation(), 0);
    EXPECT_EQ(hand->GetTransform().LocalScale(), Vector3(2, 2, 2));
}

// The hold takes the scale from 1 down to 0.9 and leaves it there; the release starts from that
// depth and brings it back to 1.
TEST_F(TutorialHandTest, HoldPressesDownAndReleaseLetsGo) {
    TutorialHand::Show();
    std::vector<float> scales;
    RoutineHandle hold = driver->StartRoutine(TutorialHand::TapHold(0.5f));
    while (hold.IsRunning()) {
        scales.push_back(hand->Scale());
        runner.Step();
    }
    ASSERT_GT(scales.size(), 20u);
    EXPECT_EQ(scales.front(), 1);
    // Read backwards the samples must ascend, so in time order they never rise. Equal neighbours
    // are allowed, which lets the curve be flat in places.
    EXPECT_TRUE(std::is_sorted(scales.rbegin(), scales.rend())); // only ever deeper
    EXPECT_NEAR(hand->Scale(), 0.9f, 0.002f);
    RoutineHandle release = driver->StartRoutine(TutorialHand::TapRelease(0.5f));
    runner.Until([&] { return !release.IsRunning(); });
    // The last frame samples just short of the curve's end.
    EXPECT_NEAR(hand->Scale(), 1, 0.01f);
}

// Both routines are already over when StartRoutine returns, without a single frame. The scale of
// 0.95 is neither end of the press, so a stray write of 1 or 0.9 would show.
TEST_F(TutorialHandTest, AFalseConditionOrAZeroDurationChangesNothing) {
    TutorialHand::SetScale(0.95f);
    RoutineHandle hold = driver->StartRoutine(TutorialHand::TapHold(0.5f, [] { return false; }));
    EXPECT_FALSE(hold.IsRunning());
    RoutineHandle tap = driver->StartRoutine(TutorialHand::Tap(0));
    EXPECT_FALSE(tap.IsRunning());
    EXPECT_EQ(hand->Scale(), 0.95f);
}

TEST_F(TutorialHandTest, ACurveOutsideZeroToOneIsClamped) {
    // The line passes 0 at t = 0.375 and 1 at t = 0.625, so the scale should rest at 1 before the
    // first and at 0.9 after the second. Carried on in proportion without the clamp, -1.5 and 2.5
    // would give 1.15 and 0.75.
    hand->SetTapCurve([](float t) { return 4 * t - 1.5f; }); // -1.5 .. 2.5
    float least = 1, most = 0;
    RoutineHandle tap = driver->StartRoutine(TutorialHand::Tap(1));
    while (tap.IsRunning()) {
        least = std::min(least, hand->Scale());
        most = std::max(most, hand->Scale());
        runner.Step();
    }
    EXPECT_FLOAT_EQ(most, 1);
    EXPECT_FLOAT_EQ(least, 0.9f);
}

TEST_F(TutorialHandTest, MoveGlidesAtTenTimesItsSpeedAndEndsOnTheTarget) {
    TutorialHand::SetPosition({1, 1, 0});
    RoutineHandle still = driver->StartRoutine(TutorialHand::Move({1, 1, 0}, 0.5f));
    EXPECT_FALSE(still.IsRunning()); // already there

    // The way is 2.5 units at 0.5 x 10 = 5 units per second, so it takes half a second. After 0.25
    // s the hand has gone 1.25 units, from y = 1 to -0.25.
    RoutineHandle glide = driver->StartRoutine(TutorialHand::Move({1, -1.5f, 0}, 0.5f));
    runner.Seconds(0.25f);
    EXPECT_NEAR(hand->GetTransform().Position().y, 1 - 0.25f * 5, 1e-4f);
    runner.Until([&] { return !glide.IsRunning(); }, 120);
    EXPECT_EQ(hand->GetTransform().Position(), Vector3(1, -1.5f, 0));
    EXPECT_LT(Time::GameTime(), 0.6f);

    // Stops where it is the frame the condition fails; a paused game holds it.
    bool go = true;
    RoutineHandle back = driver->StartRoutine(TutorialHand::Move({1, 1, 0}, 0.5f, [&] { return go; }));
    const float started = hand->GetTransform().Position().y; // its first frame's step
    // With the time scale at 0 frames still pass but game time does not, so the routine stays
    // alive without moving.
    Time::SetTimeScale(0);
    runner.Frames(10);
    EXPECT_EQ(hand->GetTransform().Position().y, started);
    Time::SetTimeScale(1);
    // Six frames cover only part of the half second the way back needs, so the routine's end below
    // comes from the condition and not from arriving.
    runner.Frames(6);
    go = false;
    // Taken before the next step, this shows that the condition is tested before the hand moves:
    // the frame that sees it fail adds no last bit of travel.
    const Vector3 held = hand->GetTransform().Position();
    runner.Step();
    EXPECT_FALSE(back.IsRunning());
    EXPECT_EQ(hand->GetTransform().Position(), held);
}

} // namespace
