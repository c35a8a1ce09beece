// The king: he starts on his own, talks at 20 characters a second, and his
// death slows the game and ends the play 0.4 s of game time later.
#include "../StageFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace stage_test {
namespace {

class King : public StageFixture {
protected:
    King() : StageFixture(true) {
        king = parts.King;
        run.Frames(2);
        engine::Time::SetTimeScale(1);
    }
    ~King() override { engine::Time::SetTimeScale(1); }
    bool Shown() const { return king->speechBubble()->ActiveSelf(); }
    std::string Text() const { return king->speechText()->GetText(); }
    Player* king = nullptr;
};

TEST_F(King, StartsOnHisOwnAtFullHealthOnTheKingsSide) {
    ASSERT_NE(king->Config(), nullptr);
    EXPECT_EQ(king->Health(), king->Config()->Health());
    EXPECT_EQ(king->MaxHealth(), king->Health());
    EXPECT_TRUE(Unit::Units[Faction::Player].Contains(king));
    EXPECT_EQ(king->HeathBoost(), 0); // nothing bought yet
}

TEST_F(King, WithNoEnemyInReachHeLooksForOneEvery0_1And0_05Seconds) {
    // An enemy far out of his reach: each look turns him towards it, so a
    // rig turned away by hand shows the frames on which he looked.
    Spawn(Record(Faction::Enemy, 100, 0, 1, 0.01f, 0), 2.5f);
    std::vector<int> looks;
    for (int frame = 0; frame < 120; ++frame) {
        king->Body().SetDirection(false);
        run.Step();
        if (king->Body().Parent->LocalScale().x > 0)
            looks.push_back(frame);
    }
    ASSERT_GE(looks.size(), 8u);
    // 0.1 s is six frames and 0.05 s three at 1/60 s: a look every nine frames.
    for (std::size_t i = 1; i < looks.size(); ++i)
        EXPECT_EQ(looks[i] - looks[i - 1], 9) << i;
}

// A typed line stands 2 s plus its reading time at 20 characters a second
// (1.5 s for 30), so it is gone 5 s after it began.
TEST_F(King, ALineOfThirtyCharactersTypesIn1_5SecondsAndStandsLongEnoughToRead) {
    const std::string line = "Hold the line, friends! Go on!";
    ASSERT_EQ(line.size(), 30u);
    EXPECT_FLOAT_EQ(Player::HoldSeconds(line), 3.5f);
    const float start = engine::Time::GameTime();
    king->Talk(line);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(king->IsTalking());
    EXPECT_EQ(Text(), line); // the bubble first takes the whole line's size
    run.Step();
    run.Step();
    EXPECT_EQ(Text(), "  ");
    EXPECT_FLOAT_EQ(king->SpeechOpacity(), 1);
    float typed = -1, hidden = -1;
    for (int i = 0; i < 600 && hidden < 0; ++i) {
        run.Step();
        if (typed < 0 && Text() == line)
            typed = engine::Time::GameTime() - start;
        if (!Shown())
            hidden = engine::Time::GameTime() - start;
    }
    const float frame = 1.0f / 60;
    EXPECT_NEAR(typed, 1.5f + 2 * frame, 2 * frame);
    EXPECT_NEAR(hidden, 5.0f + 2 * frame, 3 * frame);
    EXPECT_FALSE(king->IsTalking());
}

// Drawn through the real renderer: while a line types out its letters keep
// the size fitted for the whole line, and the size is the one the whole line
// gets when it stands alone, so the end of a line is never pushed out.
TEST_F(King, ALineKeepsOneSizeWhileItTypesOut) {
    std::unique_ptr<engine::Display> display = engine::Display::OpenOffscreen(540, 960);
    ASSERT_TRUE(display);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
    engine::Renderer::Install(run.GetEngine(), *display, false);
    engine::TextMesh* label = king->speechText();
    const std::string line = "The enemies are coming! Drag the nests to summon your troops!";
    king->Talk(line);
    run.Frames(3);
    std::vector<float> sizes;
    while (Text() != line) {
        ASSERT_LT(sizes.size(), 400u);
        run.Step();
        sizes.push_back(label->RenderedFontSize());
    }
    ASSERT_GT(sizes.size(), 20u);
    for (float size : sizes)
        ASSERT_FLOAT_EQ(size, sizes.back());
    EXPECT_LT(sizes.back(), label->FontSizeMax()); // the long line did shrink to fit
    run.Until([&] { return !Shown(); }, 600);
    // The same line on its own, fitted afresh.
    label->SetAutoSize(true);
    label->GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(true);
    label->SetText(line);
    run.Step();
    EXPECT_FLOAT_EQ(label->RenderedFontSize(), sizes.back());
}

TEST_F(King, ANewTalkCutsTheRunningOneOff) {
    king->Talk("The first line, which is long enough to take a while.");
    run.Seconds(0.8f);
    king->Talk("Second!");
    for (int i = 0; i < 200 && Shown(); ++i) {
        run.Step();
        ASSERT_EQ(Text().find("first"), std::string::npos) << Text();
    }
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "Second!");
}

TEST_F(King, HisDeathSlowsTimeAndEndsThePlayOnce0_4SecondsOfGameTimeLater) {
    int ended = 0;
    stage->GameEndRequested().Add([&](bool win) {
        EXPECT_FALSE(win);
        ++ended;
    });
    const float start = engine::Time::GameTime();
    king->TakeDamage(10000);
    king->TakeDamage(10); // a blow under way: no second end
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_EQ(Unit::Units.Count(Faction::Player), 0u);
    float at = -1;
    int frames = 0;
    for (; frames < 400 && at < 0; ++frames) {
        run.Step();
        if (ended)
            at = engine::Time::GameTime() - start;
    }
    EXPECT_NEAR(at, 0.4f, 0.01f);
    EXPECT_NEAR(frames, 120, 2); // 2 s of real time at 1/60 s frames
    run.Frames(200);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(King, TheMarchShiftsTheBackgroundThenScrollsItBackWhileTheDustPlays) {
    engine::Transform* background = stage->BackgroundTransform();
    engine::RoutineHandle march = stage->StartRoutine(stage->MoveEffect());
    EXPECT_FLOAT_EQ(background->LocalPosition().x, 64.55832f);
    run.Seconds(0.9f);
    EXPECT_FLOAT_EQ(background->LocalPosition().x, 64.55832f);
    EXPECT_FALSE(stage->MoveParticles()->IsAlive());
    run.Seconds(0.3f);
    EXPECT_TRUE(stage->MoveParticles()->IsAlive());
    EXPECT_LT(background->LocalPosition().x, 64.55832f);
    run.Seconds(2.6f);
    EXPECT_TRUE(march.IsRunning());
    run.Seconds(0.25f);
    EXPECT_FALSE(march.IsRunning());
    EXPECT_NEAR(background->LocalPosition().x, 0, 1e-3f);
}

} // namespace
} // namespace stage_test
