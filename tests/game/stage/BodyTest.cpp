// The body rig: facing, the choice of swing, and the lengths of the
// attacks with their scaling and rest, measured on the running stage.
#include "../StageFixture.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/SpriteRenderer.h"

namespace stage_test {
namespace {

class BodyRig : public StageFixture {
protected:
    // The first attack of a fighter of weapon and rate against a dummy in
    // range: seconds from the attack's start to the blow, and between the
    // first two blows.
    struct Timing {
        float toBlow = -1;
        float between = -1;
    };
    Timing Measure(std::shared_ptr<const WeaponConfig> weapon, float attackPerSecond) {
        Minion* fighter = Spawn(Record(Faction::Player, 100, 1, attackPerSecond, 3, 0, std::move(weapon)), 0,
                                1.75f, "fighter");
        Spawn(Record(Faction::Enemy, 10000, 0, 1, 0.01f, 0), 2, 1.75f, "dummy");
        Timing timing;
        float start = -1;
        std::vector<float> hits;
        for (int i = 0; i < 600 && hits.size() < 2; ++i) {
            run.Step();
            if (start < 0 && fighter->Body().CurrentState == Body::State::Attack)
                start = engine::Time::GameTime();
            while (hits.size() < blows.size())
                hits.push_back(engine::Time::GameTime());
        }
        if (hits.size() == 2) {
            timing.toBlow = hits[0] - start;
            timing.between = hits[1] - hits[0];
        }
        return timing;
    }
    static constexpr float kFrame = 1.0f / 60;
};

TEST_F(BodyRig, SetDirectionKeepsTheScalesSizeAndSetsItsSign) {
    Minion* m = Spawn(Record(Faction::Player), 0);
    engine::Transform* rig = m->Body().Parent;
    rig->SetLocalScale({-2, 2, 1});
    m->Body().SetDirection(false);
    EXPECT_EQ(rig->LocalScale(), engine::Vector3(-2, 2, 1));
    m->Body().SetDirection(true);
    EXPECT_EQ(rig->LocalScale(), engine::Vector3(2, 2, 1));
}

TEST_F(BodyRig, TheWeaponChoosesTheSwing) {
    using T = WeaponConfig::WeaponType;
    using H = WeaponConfig::WeaponHoldType;
    struct Case {
        T type;
        H hold;
        Body::Swing swing;
    } cases[] = {
        {T::Sword, H::RightHand, Body::Swing::Sword},
        {T::Sword, H::LeftHand, Body::Swing::PunchAndStab},
        {T::Bow, H::RightHand, Body::Swing::Bow},
        {T::Staff, H::RightHand, Body::Swing::Staff},
        {T::None, H::RightHand, Body::Swing::PunchAndStab},
    };
    for (const Case& c : cases) {
        Minion* m = Spawn(Record(Faction::Player, 100, 1, 1, 1, 0, WeaponOf(c.type, c.hold)), 0);
        EXPECT_EQ(Body::SwingOf(m->Body().Weapon), c.swing) << static_cast<int>(c.type);
        // The weapon sits in the hand that holds it.
        engine::Transform* slot = c.hold == H::RightHand ? m->Body().RightHandSlot : m->Body().LeftHandSlot;
        EXPECT_EQ(m->Body().Weapon->GetTransform().Parent(), slot);
    }
    EXPECT_EQ(Body::SwingOf(nullptr), Body::Swing::PunchAndStab);
}

TEST_F(BodyRig, PhasesShrinkToShortAttacksAndTheRestFillsLongOnes) {
    EXPECT_FLOAT_EQ(Body::TimingOf(1, 0.6f).scale, 1);
    EXPECT_FLOAT_EQ(Body::TimingOf(1, 0.6f).rest, 0.4f);
    EXPECT_FLOAT_EQ(Body::TimingOf(0.25f, 0.6f).scale, 0.25f / 0.6f);
    EXPECT_FLOAT_EQ(Body::TimingOf(0.25f, 0.6f).rest, 0);
}

TEST_F(BodyRig, AStaffAtOneAttackASecondCastsIn0_6AndRests0_4) {
    Timing t = Measure(WeaponOf(WeaponConfig::WeaponType::Staff), 1);
    EXPECT_NEAR(t.toBlow, 0.6f, 3 * kFrame);
    // Raise, cast, rest, and the loop's 0.05 s before the next attack.
    EXPECT_NEAR(t.between, 1.05f, 4 * kFrame);
}

TEST_F(BodyRig, AStaffAtFourAttacksASecondHasNoRest) {
    Timing t = Measure(WeaponOf(WeaponConfig::WeaponType::Staff), 4);
    EXPECT_NEAR(t.toBlow, 0.25f, 3 * kFrame);
    EXPECT_NEAR(t.between, 0.3f, 4 * kFrame);
}

TEST_F(BodyRig, ABowAtTwoAttacksASecondLoosesAfter0_7AndTheArrowCarriesTheBlow) {
    Timing t = Measure(WeaponOf(WeaponConfig::WeaponType::Bow), 2);
    // Draw 0.4, the twitch 0.1 out and 0.1 back, the arrow to its point
    // 0.1, then the flight (the arrow record's time).
    WeaponProjectile* probe = ObjectPooler::Get<WeaponProjectile>();
    const float flight = probe->TimeToTarget();
    probe->AddToPool();
    EXPECT_NEAR(t.toBlow, 0.7f + flight, 4 * kFrame);
    EXPECT_NEAR(t.between, 0.75f, 4 * kFrame);
}

TEST_F(BodyRig, ASwordInTheLeftHandSoundsLikeASwordAndStabsWithTheLeftHand) {
    engine::SoundManager::ClearPlayed();
    Minion* m =
        Spawn(Record(Faction::Player, 100, 1, 1, 3, 0,
                     WeaponOf(WeaponConfig::WeaponType::Sword, WeaponConfig::WeaponHoldType::LeftHand)),
              0, 1.75f);
    Spawn(Record(Faction::Enemy, 10000, 0, 1, 0.01f, 0), 2, 1.75f);
    ASSERT_TRUE(run.Until([&] { return m->Body().CurrentState == Body::State::Attack; }, 120));
    // The windup's InBack first draws back, then reaches 4 units out.
    run.Frames(16);
    EXPECT_GT(m->Body().LeftHandSprite->GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(m->Body().RightHandSprite->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
    bool sword = false;
    for (const auto& p : engine::SoundManager::Played())
        sword =
            sword || (p.clip == "sword" && p.volume == 0.3f && p.track == engine::SoundTrack::SoundEffects);
    EXPECT_TRUE(sword);
}

} // namespace
} // namespace stage_test
