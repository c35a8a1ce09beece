// The battle's pooled effects built from their authored records: die and hit
// effects that go back to their pools by themselves, the soul's flight and
// the coins that fly to the counter.
#include "game/stage/effects/CombatEffects.h"

#include "CoinCounterFixture.h"
#include "core/ObjectPooler.h"
#include "engine/content/Content.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "game/stage/effects/CoinCounter.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/EffectContent.h"
#include "game/stage/effects/SoulEffect.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Clutchbound::Gameplay;
using namespace Brindlecap::BCObjectPooler;
using engine::Vector3;

// Adds the effects' content and a filled pooler to the coin counter fixture, which supplies the
// runner, the log, the counter and its text. Tests take copies through the static ObjectPooler
// calls and step the runner until they return.
class CombatEffectsTest : public testsupport::CoinCounterFixture {
protected:
    // The order matters: old templates are cleared, the loaded content registers its own, the pool
    // list is added, and only then is the pooler initialised. The final step gives the new objects
    // a first frame before a test takes one.
    void SetUp() override {
        PoolTemplates::Clear();
        std::optional<EffectContent> loaded = EffectContent::Load();
        ASSERT_TRUE(loaded) << "the effects' content does not load";
        // Kept as a member because the tests compare timings and scales with the authored values
        // instead of repeating them.
        content = std::move(*loaded);
        content.RegisterPools();
        pooler = engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/effects"));
        ASSERT_NE(pooler->PoolsCollection().back(), nullptr);
        pooler->Initialize();
        run.Step();
    }
    // The templates are reached statically and would outlast this test, so they are cleared for
    // the next one.
    void TearDown() override { PoolTemplates::Clear(); }

    // Takes one effect of T, checks that it shows something, and steps until
    // it is back in its pool; the seconds that took.
    template <typename T> float PlayOut() {
        // Counted before the take, so finding the same number at the end shows that the copy went
        // back exactly once.
        const std::size_t queued = pooler->QueuedCount<T>();
        T* effect = ObjectPooler::Get<T>();
        EXPECT_TRUE(effect->GetGameObject().ActiveInHierarchy());
        auto* particles = effect->GetGameObject().template GetComponentInChildren<engine::ParticleSystem>();
        auto* animator = effect->GetGameObject().template GetComponent<engine::Animator>();
        // Either kind of show is enough: particles already emitting in the frame of the take, or
        // an animator on the object itself.
        EXPECT_TRUE((particles && particles->IsEmitting()) || animator) << T::kPoolName << " shows nothing";
        const float start = engine::Time::GameTime();
        // Going inactive is the sign of the return. The limit of 300 frames is 5 seconds at 1/60 s
        // a frame, so a stuck effect fails instead of hanging.
        EXPECT_TRUE(run.Until([&] { return !effect->GetGameObject().ActiveSelf(); }, 300))
            << T::kPoolName << " never went back to its pool";
        EXPECT_EQ(pooler->QueuedCount<T>(), queued);
        return engine::Time::GameTime() - start;
    }

    EffectContent content;
    ObjectPooler* pooler = nullptr;
};

TEST_F(CombatEffectsTest, DieAndHitEffectsPlayWhenTakenAndReturnByThemselvesEveryTime) {
    // The second round takes from pools that have already had a copy come back.
    for (int take = 0; take < 2; ++take) {
        // The tolerance of 0.02 s is just over one frame of 1/60 s, because a return can only
        // happen on a frame.
        EXPECT_NEAR(PlayOut<DieEffect>(), content.Die.ReturnAfterSeconds, 0.02f);
        EXPECT_NEAR(PlayOut<HitBloodEffect>(), content.HitBlood.ReturnAfterSeconds, 0.02f);
        // These two go back when their animation state ends.
        EXPECT_LT(PlayOut<HitFlashEffect>(), 0.5f);
        EXPECT_LT(PlayOut<HitMagicEffect>(), 0.6f);
    }
    // Taken while every copy is out, a pool grows by one.
    std::vector<HitFlashEffect*> out;
    for (int i = 0; i < 9; ++i)
        out.push_back(ObjectPooler::Get<HitFlashEffect>());
    // Nothing is left queued after nine takes, so the pool began with at most nine copies. Forty
    // frames, about 0.67 s, outlast the 0.5 s bound checked above, and then all nine are back.
    EXPECT_EQ(pooler->QueuedCount<HitFlashEffect>(), 0u);
    run.Frames(40);
    EXPECT_EQ(pooler->QueuedCount<HitFlashEffect>(), 9u);
}

TEST_F(CombatEffectsTest, ASoulRunsItsActionsInOrderOnArrivalAndComesBackEmpty) {
    SoulEffect* soul = ObjectPooler::Get<SoulEffect>();
    soul->GetTransform().SetPosition({0, -3, 0});
    std::vector<std::string> calls;
    soul->OnComplete().Add([&] { calls.push_back("summon"); });
    soul->OnComplete().Add([&] {
        calls.push_back("mark done");
        // The actions run with the soul exactly on its target, so one that reads the position gets
        // the arrival point.
        EXPECT_EQ(soul->GetTransform().Position(), Vector3(2, 3, 0));
    });
    soul->Play({2, 3, 0});
    ASSERT_NE(soul->ParticleSystem(), nullptr);
    EXPECT_TRUE(soul->ParticleSystem()->IsEmitting());

    int frames = 0;
    // Stops at the first action, or after 100 frames if none comes, so the count is the exact
    // frame of arrival.
    while (calls.empty() && frames < 100) {
        run.Step();
        ++frames;
    }
    // 0.5 s at 1/60 s: the tween ends in the 30th frame, the routine resumes in the 31st.
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(calls, (std::vector<std::string>{"summon", "mark done"}));
    // Arrival only stops new particles. The object stays active so that those already out and the
    // glow can fade.
    EXPECT_FALSE(soul->ParticleSystem()->IsEmitting());
    EXPECT_GT(soul->ParticleSystem()->ParticleCount(), 0); // the trail fades on its own
    EXPECT_TRUE(soul->GetGameObject().ActiveSelf());
    auto* glow = soul->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->Color().a, 0.5f); // fading from this frame on

    // Arrival plus 29 frames: the glow is fully clear but the object is still out. The 30th frame,
    // in the next step, puts it away.
    run.Frames(29);
    EXPECT_EQ(glow->Color().a, 0); // faded over the fighter it brought
    EXPECT_TRUE(soul->GetGameObject().ActiveSelf());
    run.Step(); // 0.5 s of fading
    EXPECT_FALSE(soul->GetGameObject().ActiveSelf());

    // The queue hands out its other copies first.
    const std::size_t queued = ObjectPooler::Instance()->QueuedCount<SoulEffect>();
    // The returned soul waits behind the other copies, so taking as many as are queued must reach
    // it. The loop ends early once it turns up.
    SoulEffect* again = nullptr;
    for (std::size_t take = 0; take < queued && again != soul; ++take)
        again = ObjectPooler::Get<SoulEffect>();
    ASSERT_EQ(again, soul);
    // A reused soul must carry no actions from its last flight, or it would summon again, and its
    // glow must be opaque after having faded to 0.
    EXPECT_TRUE(soul->OnComplete().Empty());
    EXPECT_EQ(glow->Color().a, 1);
    soul->Play({0, 0, 0});
    // Seventy frames cover a whole second flight, 31 to arrive and 30 to fade. The count staying
    // at 2 shows that the old actions did not run again.
    run.Frames(70);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CombatEffectsTest, ACoinFliesToWhereTheIconWasAtLaunchAndAddsToTheCounter) {
    saved = 1;
    counter->Fetch(true);
    saved = 2;
    // Read before the spawn, as this is the point the coin has to keep as its target.
    const Vector3 iconAtLaunch = counter->IconWorldPosition();
    bool arrived = false;
    CoinToUI* coin = CoinToUI::Spawn({1, 2, 0}, [&] {
        arrived = true;
        counter->Adjust(1, false);
    });
    ASSERT_NE(coin, nullptr);
    // The counter moves while the coin flies.
    iconRect->SetAnchoredPosition({250, -40});
    run.Step();
    // Makes sure the icon really moved; otherwise landing on the old place and on the new one
    // would look the same.
    ASSERT_NE(counter->IconWorldPosition(), iconAtLaunch);

    ASSERT_TRUE(run.Until([&] { return arrived; }, 120));
    EXPECT_NEAR(coin->GetTransform().Position().x, iconAtLaunch.x, 1e-4);
    EXPECT_NEAR(coin->GetTransform().Position().y, iconAtLaunch.y, 1e-4);
    // By the time the arrival is seen here the coin has already been put away, yet its position
    // still shows where it landed.
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    CountToEnd();
    EXPECT_EQ(text->GetText(), "2");
}

TEST_F(CombatEffectsTest, ACoinGrowsFromThirtyPercentToItsLaunchScaleOnEveryFlight) {
    for (int flight = 0; flight < 2; ++flight) {
        CoinToUI* coin = CoinToUI::Spawn({0, 0, 0}, [] {});
        ASSERT_NE(coin, nullptr);
        // The authored scale, also on the second flight of the same copy.
        EXPECT_EQ(coin->InitScale(), Vector3::One() * content.Coin.Scale);
        std::vector<float> shares;
        // Heard after the coin's own listener has set the scale.
        coin->OnCurvedProgressToTarget().Add([&](float progress) {
            // Scale relative to launch: progress 0 gives 0.3, 0.5 gives 0.65 and 1 gives 1.
            const float share = coin->GetTransform().LocalScale().x / coin->InitScale().x;
            EXPECT_NEAR(share, 0.3f + 0.7f * progress, 1e-5);
            shares.push_back(share);
        });
        ASSERT_TRUE(run.Until([&] { return !coin->GetGameObject().ActiveSelf(); }, 120));
        // With three samples or more, the first and last are different moments, so the checks
        // below show real growth.
        ASSERT_GE(shares.size(), 3u);
        EXPECT_NEAR(shares.front(), 0.3f, 0.01f);
        EXPECT_FLOAT_EQ(shares.back(), 1.0f);
        EXPECT_EQ(coin->GetTransform().LocalScale(), coin->InitScale());
    }
    // A curve that stops short of 1 leaves the coin small on arrival; back in
    // its pool it has its launch scale again, so the next launch does not
    // start from the shrunken one.
    CoinToUI* coin = CoinToUI::Spawn({0, 0, 0}, [] {});
    // The curve ends at 0.8, so the last share is 0.3 + 0.7 * 0.8 = 0.86. The min holds it there
    // if t runs past 1.
    coin->SetAnimationCurve([](float t) { return 0.8f * std::min(t, 1.0f); });
    // Overwritten on every progress call, so it ends as the share at arrival, before the scale is
    // restored.
    float lastShare = 0;
    coin->OnCurvedProgressToTarget().Add(
        [&](float) { lastShare = coin->GetTransform().LocalScale().x / coin->InitScale().x; });
    ASSERT_TRUE(run.Until([&] { return !coin->GetGameObject().ActiveSelf(); }, 120));
    EXPECT_NEAR(lastShare, 0.86f, 1e-5);
    EXPECT_EQ(coin->GetTransform().LocalScale(), Vector3::One() * content.Coin.Scale);
}

TEST_F(CombatEffectsTest, WithoutACounterACoinLandsWhereItStarted) {
    engine::Destroy(&counter->GetGameObject());
    // Steps once so that the counter is gone before the coin looks for it.
    run.Step();
    bool arrived = false;
    // Without a target the flight still runs its arrival action, so whatever waits on the coin is
    // not left hanging; the coin stays at its start and the log gets one line.
    CoinToUI* coin = CoinToUI::Spawn({1, 1, 0}, [&] { arrived = true; });
    ASSERT_TRUE(run.Until([&] { return arrived; }, 120));
    EXPECT_EQ(coin->GetTransform().Position(), Vector3(1, 1, 0));
    EXPECT_EQ(log.Count("There is no coin counter for the coin to fly to"), 1);
}

// A record fault names the file and the field.
TEST(EffectRecords, FaultsNameTheFieldAndWhatIsWrong) {
    engine::HeadlessRunner run;
    // The json may hold %s and %a, which expand fills in. Where is the field's pointer, or
    // "(root)" when the fault belongs to the record as a whole, and problem is a piece of the
    // message.
    struct Case {
        const char* json;
        const char* where;
        const char* problem;
    };
    // This and the animation below are bare members without outer braces, so they can be dropped
    // into a record.
    const char* flash = R"("Sprite": "effects/flash")";
    const char* animation = R"("Animation": {"States": [{"Name": "Pop", "Duration": 0.2}]})";
    // The rows spell out the rules: exactly one way of returning, a ReturnOnExit that names a
    // state of the record's own Animation, positive times and scales, and something to show.
    const std::vector<Case> bursts = {
        {"{%s}", "(root)", "give ReturnAfterSeconds or ReturnOnExit"},
        {R"({%s, "ReturnAfterSeconds": 1, "ReturnOnExit": {"State": "Pop"}, %a})", "(root)",
         "give only one of"},
        {R"({%s, "ReturnAfterSeconds": 0})", "/ReturnAfterSeconds", "must be positive"},
        {R"({%s, "ReturnOnExit": {"State": "Pop"}})", "/ReturnOnExit", "needs an Animation"},
        {R"({%s, %a, "ReturnOnExit": {"State": "Burst"}})", "/ReturnOnExit/State",
         "no animation state \"Burst\""},
        {R"({%s, %a, "ReturnOnExit": {"State": "Pop", "DelayFrames": 2}})", "/ReturnOnExit/DelayFrames",
         "unknown"},
        {R"({"Sprite": "effects/no_such_art", "ReturnAfterSeconds": 1})", "/Sprite", "no_such_art"},
        {R"({"ReturnAfterSeconds": 1})", "(root)", "shows nothing"},
        {R"({%s, "Scale": -1, "ReturnAfterSeconds": 1})", "/Scale", "must be positive"},
    };
    auto expand = [&](std::string json) {
        // Replaces the first occurrence of each two-character key and leaves rows without it
        // alone: "{%s}" becomes {"Sprite": "effects/flash"}.
        for (auto [key, value] : {std::pair{"%s", flash}, std::pair{"%a", animation}})
            if (auto at = json.find(key); at != std::string::npos)
                json.replace(at, 2, value);
        return json;
    };
    // Takes the read as a callable so that one check serves three record types. A record that is
    // accepted fails the test, and an exception other than ContentError is not caught here.
    auto expectFault = [](auto read, const Case& c, const std::string& json) {
        try {
            read(engine::RecordDocument::Parse(json, "assets/data/effects/test.json").Root());
            ADD_FAILURE() << "accepted: " << json;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "assets/data/effects/test.json");
            EXPECT_EQ(e.Where(), c.where) << json;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    };
    for (const Case& c : bursts)
        expectFault([](engine::RecordReader r) { r.As<BurstEffectRecord>(); }, c, expand(c.json));

    const std::vector<Case> fliers = {
        {R"({"Sprite": "effects/coin", "TimeToTarget": 0})", "/TimeToTarget", "must be positive"},
        {R"({"Sprite": "effects/coin", "Curve": "Wobble"})", "/Curve", "Wobble"},
        {R"({"TimeToTarget": 0.5})", "/Sprite", "a flier needs a sprite"},
    };
    for (const Case& c : fliers)
        expectFault([](engine::RecordReader r) { r.As<FlightRecord>(); }, c, c.json);
    // The json in this case is empty because the text is passed separately; only the field and the
    // problem are used from it.
    expectFault([](engine::RecordReader r) { r.As<SoulEffectRecord>(); }, {"", "/Trail", "missing"},
                R"({"Sprite": "effects/soul"})");
}

} // namespace
