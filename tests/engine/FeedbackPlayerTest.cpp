/*
 * Checks a FeedbackPlayer by stepping a headless engine and reading what its steps leave behind:
 * the records of played sounds and haptics, a transform's scale, an emitter's state and the log.
 * The sound and haptic records are static, so the fixture empties them before each of its tests.
 * Such a test sets the steps, starts a play and then runs frames, since a delayed step fires only
 * as frames pass. The last test runs no frames: it reads a sequence from JSON and checks which
 * records are refused.
 */
#include "engine/audio/FeedbackPlayer.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Feedbacks : ::testing::Test {
    testsupport::TempDataFolder data; // the haptics switch lives in preferences
    LogCapture log;
    // Members are built in the order they are declared, so the engine exists before go is created,
    // and go before its player.
    HeadlessRunner run{1}; // 1/60 s frames
    GameObject* go = GameObject::Create("group");
    FeedbackPlayer* player = go->AddComponent<FeedbackPlayer>();

    Feedbacks() {
        SoundManager::ClearPlayed();
        Haptics::ClearPlayed();
    }
    // The sounds played so far, each with the frame it was played in.
    std::vector<std::string> heard;
    // Takes the sounds past heard.size() and stamps them with the current frame, so call it after
    // every Step where the frame matters: one call after five frames would give all their sounds
    // the fifth frame's number.
    void Listen() {
        for (std::size_t i = heard.size(); i < SoundManager::Played().size(); ++i)
            heard.push_back(SoundManager::Played()[i].clip + "@" + std::to_string(Time::FrameCount()));
    }
};

// Starts a play from its Update, which runs before the player's own.
struct Presser : Component {
    FeedbackPlayer* player = nullptr;
    uint64_t frame = 0;
    void Update() override {
        if (Time::FrameCount() == frame)
            player->PlayFeedbacks();
    }
};

TEST_F(Feedbacks, StepsFireInOrderAtTheirDelays) {
    auto* presser = GameObject::Create("press")->AddComponent<Presser>();
    // Created after the presser, so that its Update comes second; the fixture's own player is
    // older than the presser.
    player = GameObject::Create("later")->AddComponent<FeedbackPlayer>();
    presser->player = player;
    presser->frame = 1;
    player->SetSteps({
        FeedbackStep::PlaySound("game_over", 1, 0.1f),
        FeedbackStep::PlaySound("coin"),
        FeedbackStep::PlaySound("bow", 1, 0.1f), // same time as the first: after it, by list order
        FeedbackStep::Haptic(HapticPreset::LightImpact, 0.05f),
    });
    // The latest delay sets the length. The delays are not summed, which would give 0.25.
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.1f);
    run.Step(); // frame 1: the play starts, and the player's Update follows in the same frame
    Listen();
    EXPECT_TRUE(player->IsPlaying());
    std::size_t hapticFrame = 0;
    for (int i = 0; i < 20; ++i) {
        run.Step();
        Listen();
        // Zero stands for not felt yet, so the first frame with a haptic is the one kept.
        if (!hapticFrame && !Haptics::Played().empty())
            hapticFrame = Time::FrameCount();
    }
    // Delays count from the frame after the play, as a timed wait does: 0.1 s is
    // the sixth frame after it, 0.05 s the third.
    EXPECT_EQ(heard, (std::vector<std::string>{"coin@1", "game_over@7", "bow@7"}));
    EXPECT_EQ(hapticFrame, 4u);
    ASSERT_EQ(Haptics::Played().size(), 1u);
    EXPECT_EQ(Haptics::Played()[0].name, "LightImpact");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(Feedbacks, PlayingAgainRestartsAndStopCancelsWhatIsPending) {
    player->SetSteps({FeedbackStep::PlaySound("coin", 1, 0.05f), FeedbackStep::PlaySound("bow", 1, 0.2f)});
    player->PlayFeedbacks();
    // Five frames are 0.083 s: past coin's 0.05 s but short of bow's 0.2 s.
    run.Frames(5);
    Listen();
    EXPECT_EQ(heard.size(), 1u);
    player->PlayFeedbacks(); // from the beginning: coin again, bow later
    // Ten frames since the first press are 0.167 s, still too early for the first play's bow, so
    // the second sound has to be coin from the new play.
    run.Frames(5);
    Listen();
    EXPECT_EQ(heard.size(), 2u);
    player->StopFeedbacks();
    EXPECT_FALSE(player->IsPlaying());
    // Half a second is past bow's time in either play, so a step left pending would be heard.
    run.Frames(30);
    Listen();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Feedbacks, APunchGrowsToItsPeakAndSettlesAtRest) {
    GameObject* sprite = GameObject::Create("Sprite", &go->GetTransform());
    sprite->GetTransform().SetLocalScale({2, 2, 1});
    player->SetSteps({FeedbackStep::Punch(1.5f, 0.4f, 0, "Sprite")});
    player->PlayFeedbacks();
    float peak = 0;
    // The time limit ends the loop should the punch never finish.
    while (player->IsPlaying() && Time::GameTime() < 2) {
        run.Step();
        peak = std::max(peak, sprite->GetTransform().LocalScale().x);
    }
    // The peak multiplies the resting scale: 2 * 1.5 = 3.
    EXPECT_NEAR(peak, 3, 0.01f);
    EXPECT_NEAR(Time::GameTime(), 0.4f, 0.05f);
    EXPECT_EQ(sprite->GetTransform().LocalScale(), Vector3(2, 2, 1));
}

TEST_F(Feedbacks, PunchesStartedMidPunchOrStoppedKeepTheRestingScale) {
    // With no target named, the punch scales the player's own object. It lasts longer than the 0.1
    // s between presses, so a restart must go back to the true resting scale: taking a mid-punch
    // 1.2 as rest would make the next peak 1.2 * 1.5 = 1.8.
    player->SetSteps({FeedbackStep::Punch(1.5f, 0.4f)});
    float peak = 0;
    for (int i = 0; i < 6; ++i) { // a press every 0.1 s, each restarting the punch
        player->PlayFeedbacks();
        for (int f = 0; f < 6; ++f) {
            run.Step();
            peak = std::max(peak, go->GetTransform().LocalScale().x);
        }
    }
    EXPECT_LE(peak, 1.5f + 1e-4f); // a creeping punch would grow on each press
    player->StopFeedbacks();
    // No frame has run since the stop, so stopping itself puts the scale back; the later check
    // shows that nothing still moves it.
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3::One());
    run.Frames(30);
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(Feedbacks, ParticleStepsPlayAndStopTheNamedEmitter) {
    GameObject* sparks = GameObject::Create("Sparks", &go->GetTransform());
    ParticleSettings settings;
    // Off, so that the emission seen below comes from the step.
    settings.PlayOnAwake = false;
    settings.RateOverTime = 60;
    {
        CreationBatch batch;
        sparks->AddComponent<ParticleSystem>()->SetSettings(settings);
    }
    auto* ps = sparks->GetComponent<ParticleSystem>();
    player->SetSteps(
        {FeedbackStep::Particles(true, "Sparks"), FeedbackStep::Particles(false, "Sparks", 0.25f)});
    player->PlayFeedbacks();
    // No frame has run yet: a step without a delay fires inside PlayFeedbacks.
    EXPECT_TRUE(ps->IsEmitting());
    run.Seconds(0.3f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive()); // what was emitted lives on

    player->SetSteps({FeedbackStep::Particles(true, "Nothing")});
    player->PlayFeedbacks();
    EXPECT_TRUE(log.Contains("Feedback target 'Nothing' not found under group."));
}

TEST(FeedbackRecord, ReadsAnAuthoredSequence) {
    auto doc = RecordDocument::Parse(R"({"Steps": [
        {"Kind": "ScalePunch", "Peak": 1.25, "Duration": 0.3},
        {"Kind": "Sound", "Sound": "coin", "Volume": 0.5, "Track": "UI", "Delay": 0.1},
        {"Kind": "PlayParticles", "Target": "Highlight"},
        {"Kind": "Haptic", "Preset": "SoftImpact"}
    ]})",
                                     "take.json");
    auto seq = doc.Root().As<FeedbackSequence>();
    ASSERT_EQ(seq.Steps.size(), 4u);
    EXPECT_FLOAT_EQ(seq.Steps[0].Peak, 1.25f);
    EXPECT_EQ(seq.Steps[1].Track, SoundTrack::UI);
    EXPECT_FLOAT_EQ(seq.Steps[1].Delay, 0.1f);
    EXPECT_EQ(seq.Steps[2].Target, "Highlight");
    EXPECT_EQ(seq.Steps[3].Preset, HapticPreset::SoftImpact);

    // Each record breaks one rule: an unknown clip, an unknown kind, a negative delay, and a field
    // that belongs to another kind.
    for (const char* bad :
         {R"({"Steps": [{"Kind": "Sound", "Sound": "no_such_clip"}]})", R"({"Steps": [{"Kind": "Wobble"}]})",
          R"({"Steps": [{"Kind": "ScalePunch", "Delay": -1}]})",
          R"({"Steps": [{"Kind": "ScalePunch", "Sound": "coin"}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RecordDocument::Parse(bad, "bad.json").Root().As<FeedbackSequence>(), ContentError);
    }
}

} // namespace
