// The stage's background strips cover the window through the whole march:
// shifted by 64.55832 units and scrolled back, no frame shows a gap, also
// beside the portrait view of a landscape window.
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Sprite.h"
#include "game/stage/StageBuilder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Clutchbound::Gameplay::StageLayout;

TEST(StageBackground, EveryStripCoversTheViewAtEveryPointOfTheMarch) {
    engine::HeadlessRunner run;
    std::optional<StageLayout> layout = StageLayout::Load();
    ASSERT_TRUE(layout);
    ASSERT_FALSE(layout->Background.empty());
    constexpr float kShift = 64.55832f;
    // The strips are drawn past the portrait view on a wide window: the
    // window's half width at 6 units of half height, up to a 16:9 landscape
    // window, with room to spare.
    constexpr float kHalfView = 6 * 16.0f / 9.0f + 0.25f;
    for (const StageLayout::Strip& strip : layout->Background) {
        SCOPED_TRACE(strip.Sprite);
        auto sprite = engine::Sprite::Load(strip.Sprite);
        ASSERT_NE(sprite, nullptr);
        const float pivot = sprite->Pivot().x;
        // Copy i stands at Width x (Ahead - i), each Width wide.
        const float ahead = static_cast<float>(strip.Ahead);
        const float right = strip.Width * (ahead + (1 - pivot));
        const float left = strip.Width * (ahead - static_cast<float>(strip.Count - 1) - pivot);
        for (float offset = 0; offset <= kShift + 1e-3f; offset += 0.25f) {
            EXPECT_LE(left + offset, -kHalfView) << "a gap on the left at offset " << offset;
            EXPECT_GE(right + offset, kHalfView) << "a gap on the right at offset " << offset;
        }
    }
    // The ground strip repeats a whole number of times in the shift, so the
    // stage looks the same before and after a march.
    const StageLayout::Strip& ground = layout->Background.front();
    const float copies = kShift / ground.Width;
    EXPECT_NEAR(copies, std::round(copies), 1e-4f);
}

} // namespace
