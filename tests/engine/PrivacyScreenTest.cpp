// The consent screen, driven through the pointer dispatch the mouse uses
// while game time stands still: its switch stops the recording for good,
// its backdrop shields the game behind it, and it stays readable on both
// phone sizes.
#include "engine/ui/PrivacyScreen.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolders.h"
#include "support/WriteFailure.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

Rect ScreenRectOf(const Component& c) {
    return c.GetComponent<RectTransform>()->ScreenRect();
}

// A paused game (time scale 0, as its panels set it) whose canvas is one
// full-screen button.
class PausedGame : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::ClearRecorded();
        Time::SetTimeScale(0);
        GameObject* canvas = GameObject::Create("Game Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        RectTransform* rt = CreateUIObject("Pause Button", canvas->GetComponent<Canvas>());
        rt->SetInsets(0, 0, 0, 0);
        rt->GetGameObject().AddComponent<Image>()->SetColor({0.3f, 0.5f, 0.8f, 1});
        rt->GetGameObject().AddComponent<Button>()->OnClick().Add([this] { ++gameClicks; });
    }

    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    void Click(Vector2 screen) {
        events.PointerDown(EventSystem::kMousePointer, screen);
        events.PointerUp(EventSystem::kMousePointer, screen);
        run.Step();
    }
    void Click(const Component& c) { Click(ScreenRectOf(c).Center()); }

    std::size_t FileLines() const {
        std::ifstream in(data.File("analytics.jsonl"));
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }

    testsupport::TempDataFolder data;
    testsupport::RealAssets assets;
    HeadlessRunner run;
    EventSystem events{run.GetEngine()};
    int gameClicks = 0;
};

TEST_F(PausedGame, SwitchStopsRecordingForGoodAndNothingBehindTheScreenReacts) {
    Vector2 middle{540, 960};
    Click(middle);
    ASSERT_EQ(gameClicks, 1);
    Analytics::CustomEvent("before");

    PrivacyScreen* screen = PrivacyScreen::Open();
    int closed = 0;
    screen->OnClosed().Add([&] { ++closed; });
    run.Step();
    EXPECT_EQ(screen->RecordingSwitchLabel()->GetText(), "Recording: On");
    EXPECT_NE(screen->Statement()->GetText().find("Recording is on:"), std::string::npos);

    Click(*screen->RecordingSwitch());
    EXPECT_FALSE(Analytics::IsRecording());
    EXPECT_EQ(screen->RecordingSwitchLabel()->GetText(), "Recording: Off");
    EXPECT_NE(screen->Statement()->GetText().find("Recording is off:"), std::string::npos);

    data.Restart(); // the next start of the game reads the choice from disk
    EXPECT_FALSE(Analytics::IsRecording());
    Analytics::CustomEvent("wave_start", {{"wave", 2}, {"loop", 0}});
    Analytics::GameFinished(false, 7, {{"time", 30}});
    EXPECT_EQ(FileLines(), 1u);
    EXPECT_EQ(Analytics::Recorded().size(), 1u);

    // The backdrop above the card, the card's plain face, and the middle of
    // the screen all lie over the game's button.
    Click(Vector2{540, 1905});
    Click(ScreenRectOf(*screen->Statement()).Center());
    Click(middle);
    EXPECT_EQ(gameClicks, 1);
    EXPECT_TRUE(PrivacyScreen::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    Click(*screen->CloseButton());
    EXPECT_FALSE(PrivacyScreen::IsOpen());
    EXPECT_EQ(closed, 1);
    Click(middle); // let through at once, while the screen fades out
    EXPECT_EQ(gameClicks, 2);
    run.Frames(20);
    EXPECT_TRUE(FindObjectsOfType<PrivacyScreen>().empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(PausedGame, OpensOneAtATimeAndFadesInOnUnscaledTime) {
    PrivacyScreen* first = PrivacyScreen::Open();
    EXPECT_EQ(PrivacyScreen::Open(), first);
    run.Step();
    EXPECT_EQ(FindObjectsOfType<PrivacyScreen>().size(), 1u);
    auto* group = first->GetComponent<CanvasGroup>();
    EXPECT_LT(group->Alpha(), 1.0f);
    run.Frames(15);
    EXPECT_EQ(group->Alpha(), 1.0f);

    PrivacyScreen::Close();
    EXPECT_EQ(PrivacyScreen::Current(), nullptr);
    PrivacyScreen::Close(); // none open: nothing
    PrivacyScreen* second = PrivacyScreen::Open();
    EXPECT_NE(second, first);
    EXPECT_EQ(PrivacyScreen::Current(), second);
    run.Frames(20);
    EXPECT_EQ(FindObjectsOfType<PrivacyScreen>(), std::vector<PrivacyScreen*>{second});
}

TEST_F(PausedGame, DeleteRemovesTheRecordedFileAndKeepsTheChoice) {
    Analytics::GameStarted(0);
    ASSERT_TRUE(std::filesystem::exists(data.File("analytics.jsonl")));
    PrivacyScreen* screen = PrivacyScreen::Open();
    run.Step();
    Click(*screen->DeleteButton());
    EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
    EXPECT_EQ(screen->DeleteButtonLabel()->GetText(), "Recorded data deleted");
    EXPECT_TRUE(Analytics::IsRecording());
    EXPECT_TRUE(PrivacyScreen::IsOpen());
}

// Drawn offscreen at the small and the reference phone size and read back
// from the PNG: the statement is drawn at a readable size inside its box,
// the parts of the card do not overlap, and the game behind is dimmed.
TEST_F(PausedGame, ReadableAtBothPhoneSizes) {
    for (Vector2Int size : {Vector2Int{540, 960}, Vector2Int{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        std::unique_ptr<Display> display = Display::OpenOffscreen(size.x, size.y);
        ASSERT_TRUE(display);
        PrivacyScreen* screen = PrivacyScreen::Open();
        run.Frames(15); // faded in
        Renderer::RenderFrame(*display);
        std::string path = data.File("privacy_" + std::to_string(size.x) + ".png");
        ASSERT_TRUE(display->SavePng(path));

        float pixelsPerUnit = static_cast<float>(size.x) / 1080;
        Text* statement = screen->Statement();
        // 20 pixels on the small phone: the long file path is broken, not
        // allowed to shrink the whole statement.
        EXPECT_GE(statement->RenderedFontSize() * pixelsPerUnit, 20.0f * size.x / 540);
        Rect box = ScreenRectOf(*statement);
        FontAsset::Layout laidOut = statement->Font()->LayOut(
            statement->GetText(), static_cast<int>(statement->RenderedFontSize() * pixelsPerUnit + 0.5f),
            static_cast<int>(box.width));
        EXPECT_FALSE(laidOut.overflows);
        EXPECT_LE(laidOut.height, box.height);

        std::vector<Rect> parts{box, ScreenRectOf(*screen->RecordingSwitch()),
                                ScreenRectOf(*screen->DeleteButton()), ScreenRectOf(*screen->CloseButton())};
        Rect card = screen->Card()->ScreenRect();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(card.Contains(parts[i].Min()) && card.Contains(parts[i].Max())) << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " and " << j;
        }
        for (Button* b : {screen->RecordingSwitch(), screen->DeleteButton(), screen->CloseButton()})
            EXPECT_GE(ScreenRectOf(*b).height, 60 * pixelsPerUnit); // a fingertip's height

        auto shot = Pixels::LoadPng(path);
        ASSERT_TRUE(shot);
        auto backdrop = shot->At(size.x / 2, size.y / 100); // above the card
        EXPECT_LT(backdrop[2], 80);                         // the game's blue (204) under the dimming
        auto face = shot->At(static_cast<int>(card.x + 20 * pixelsPerUnit), size.y / 2);
        EXPECT_GT(face[0] + face[1] + face[2], 3 * 220);

        PrivacyScreen::Close();
        run.Frames(15);
    }
}

} // namespace

namespace {

TEST_F(PausedGame, TheBackKeyClosesTheNewestPanelOnly) {
    // A panel of the game opened before the screen: the back key is the screen's first.
    int panelBacks = 0;
    int panel = events.AddBackHandler([&] {
        ++panelBacks;
        return true;
    });
    PrivacyScreen* screen = PrivacyScreen::Open();
    int closed = 0;
    screen->OnClosed().Add([&] { ++closed; });
    run.Step();
    events.Back();
    run.Step();
    EXPECT_FALSE(PrivacyScreen::IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(panelBacks, 0);
    // The closed screen lets the key through to the panel below.
    events.Back();
    run.Step();
    EXPECT_EQ(panelBacks, 1);
    EXPECT_EQ(closed, 1);
    events.RemoveBackHandler(panel);
    events.Back(); // nobody takes it: nothing happens
    run.Step();
    EXPECT_EQ(panelBacks, 1);
}

// A tablet's 3:4 screen: the card is shorter than on a phone, and the body
// text shrinks with the title and the buttons, not alone into small print.
TEST_F(PausedGame, OnAShortCardTheTextShrinksWithTheTitleAndTheButtons) {
    // The statement's letter size against the title's and a button's, as drawn.
    auto share = [&](Vector2Int size) {
        std::unique_ptr<Display> display = Display::OpenOffscreen(size.x, size.y);
        PrivacyScreen* screen = PrivacyScreen::Open();
        run.Frames(15);
        Renderer::RenderFrame(*display);
        const float statement = screen->Statement()->RenderedFontSize();
        const float button = screen->CloseButton()->GetComponent<RectTransform>()->Size().y;
        PrivacyScreen::Close();
        run.Frames(20);
        return statement / button;
    };
    const float phone = share({1080, 1920});
    const float tablet = share({1200, 1600});
    EXPECT_NEAR(tablet / phone, 1.0f, 0.15f) << "the text keeps its size beside the buttons";
}

TEST_F(PausedGame, AChoiceThatCannotBeSavedSaysSoOnTheScreen) {
    PrivacyScreen* screen = PrivacyScreen::Open();
    run.Step();
    {
        testsupport::WritesFail full;
        Click(*screen->RecordingSwitch());
    }
    EXPECT_EQ(screen->RecordingSwitchLabel()->GetText(), "Recording: Off");
    EXPECT_NE(screen->Statement()->GetText().find("This choice could not be saved"), std::string::npos);
    Click(*screen->RecordingSwitch()); // saved this time
    EXPECT_EQ(screen->Statement()->GetText().find("could not be saved"), std::string::npos);
    EXPECT_NE(screen->Statement()->GetText().find("Lines already written stay until you delete them."),
              std::string::npos);
}

} // namespace
