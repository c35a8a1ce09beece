// The world progress bar: a drop shows at once with the lost part trailing
// behind for a moment; a rise shows its trail at once and the fill catches up.
#include "engine/render/ProgressBar.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct Bar : ::testing::Test {
    HeadlessRunner run{1};
    ProgressBar* bar = nullptr;
    SpriteRenderer *fill = nullptr, *up = nullptr, *down = nullptr;
    Bar() {
        GameObject* go = GameObject::Create("Bar");
        auto part = [go](const char* name) {
            return GameObject::Create(name, &go->GetTransform())->AddComponent<SpriteRenderer>();
        };
        fill = part("Fill");
        up = part("Up");
        down = part("Down");
        bar = go->AddComponent<ProgressBar>();
        bar->SetParts(fill, up, down);
        bar->SetSize({1, 0.1f});
        bar->SetTrail(0.25f, 1.5f);
        bar->SetValue(100, 0, 100, true);
        run.Step();
    }
};

TEST_F(Bar, ADropShowsAtOnceAndItsTrailFollowsAfterThePause) {
    bar->SetValue(40, 0, 100);
    EXPECT_FLOAT_EQ(bar->ShownFill(), 0.4f);
    EXPECT_FLOAT_EQ(bar->ShownTrail(), 1);
    EXPECT_FLOAT_EQ(fill->Size().x, 0.4f);
    EXPECT_FLOAT_EQ(down->Size().x, 0.6f);
    EXPECT_FALSE(up->Enabled());
    run.Seconds(0.2f);
    EXPECT_FLOAT_EQ(bar->ShownTrail(), 1); // still pausing
    run.Seconds(1);
    EXPECT_FLOAT_EQ(bar->ShownTrail(), 0.4f);
    EXPECT_FALSE(down->Enabled());
    // The fill starts at the bar's left edge.
    EXPECT_FLOAT_EQ(fill->GetTransform().LocalPosition().x, -0.5f + 0.2f);
}

TEST_F(Bar, ARiseShowsItsTrailAtOnceAndTheFillCatchesUp) {
    bar->SetValue(20, 0, 100, true);
    bar->SetValue(80, 0, 100);
    EXPECT_FLOAT_EQ(bar->ShownFill(), 0.2f);
    EXPECT_FLOAT_EQ(up->Size().x, 0.6f);
    run.Seconds(1);
    EXPECT_FLOAT_EQ(bar->ShownFill(), 0.8f);
    EXPECT_FALSE(up->Enabled());
    // Out of range and an empty range hold to the ends.
    bar->SetValue(150, 0, 100, true);
    EXPECT_FLOAT_EQ(bar->Fraction(), 1);
    bar->SetValue(-5, 0, 0, true);
    EXPECT_FLOAT_EQ(bar->Fraction(), 0);
}

} // namespace
