/*
 * Plays one pooled burst twice, on two different tiles, and compares the two runs frame by frame.
 * The template supplies the object, Show hangs it under a tile, and stepping the runner drives the
 * fade until the object leaves the tile and is parked in the pool. The second Show must take that
 * same object back.
 */
#include "game/board/PlaceEffect.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using Clutchbound::Gameplay::PlaceEffect;

// The burst as the game scene builds it, without its art and sound.
engine::Template Burst() {
    return engine::Template("Place Effect", [](engine::GameObject& go) {
        auto* ring = go.AddComponent<engine::SpriteRenderer>();
        go.AddComponent<PlaceEffect>()->SetRenderer(ring);
    });
}

TEST(PlaceBursts, ABurstFadesOnceThenWaitsInItsPoolAndPlaysAgainFromTheStart) {
    engine::HeadlessRunner run{1};
    const engine::Template burst = Burst();
    auto& pool = engine::ObjectPool<PlaceEffect>::Current();
    engine::Transform& tile = engine::GameObject::Create("Tile")->GetTransform();
    engine::Transform& otherTile = engine::GameObject::Create("Other Tile")->GetTransform();

    PlaceEffect::Show(burst, tile);
    ASSERT_EQ(tile.ChildCount(), 1);
    // This reference and the ring pointer are used through both runs, which works because the
    // finished burst is parked, not destroyed.
    engine::GameObject& shown = tile.GetChild(0)->GetGameObject();
    auto* ring = shown.GetComponent<engine::SpriteRenderer>();
    struct Look {
        float scale, alpha;
    };
    std::vector<Look> first, second;
    // 0.35 s of growing and fading, at 60 frames a second, and a frame to go.
    for (int i = 0; i < 23; ++i) {
        run.Step();
        first.push_back({shown.GetTransform().LocalScale().x, ring->Color().a});
    }
    EXPECT_EQ(tile.ChildCount(), 0);
    EXPECT_EQ(pool.ParkedCount(burst), 1u);
    EXPECT_EQ(ring->Color().a, 1.0f); // opaque again while it waits

    PlaceEffect::Show(burst, otherTile);
    ASSERT_EQ(otherTile.ChildCount(), 1);
    EXPECT_EQ(&otherTile.GetChild(0)->GetGameObject(), &shown);
    for (int i = 0; i < 23; ++i) {
        run.Step();
        second.push_back({shown.GetTransform().LocalScale().x, ring->Color().a});
    }
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality is meant: scale or alpha left over from the first run would already
        // differ at frame 0.
        EXPECT_EQ(second[i].scale, first[i].scale) << "frame " << i;
        EXPECT_EQ(second[i].alpha, first[i].alpha) << "frame " << i;
    }
    // Without this, two runs that never faded would also compare equal.
    EXPECT_LT(first[10].alpha, 1.0f);
    EXPECT_EQ(otherTile.ChildCount(), 0);
}

} // namespace
