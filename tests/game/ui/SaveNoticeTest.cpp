// The quiet notice at the foot of the game screen while saves fail: it shows
// the save manager's words once a save fails and goes with the first save
// that succeeds.
#include "game/ui/SaveNotice.h"

#include "data/LocalDataManager.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolders.h"
#include "support/WriteFailure.h"

#include <gtest/gtest.h>

namespace {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Clutchbound::Gameplay::SaveNotice;

TEST(SaveNotice, ShowsWhileSavesFailAndGoesWithTheFirstThatSucceeds) {
    testsupport::TempDataFolder data;
    engine::LogCapture log;
    engine::HeadlessRunner runner;
    auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    engine::GameObject* canvasObject = engine::GameObject::Create("Game UI");
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    engine::RectTransform* rect = engine::CreateUIObject("Save Notice", canvas);
    // The text sits on a child and the notice on its parent, so hiding the words leaves the
    // notice's own object active.
    engine::RectTransform* textRect = engine::CreateUIObject("Text", rect);
    auto* text = textRect->GetGameObject().AddComponent<engine::Text>();
    auto* notice = rect->GetGameObject().AddComponent<SaveNotice>();
    notice->SetText(text);
    runner.Step();
    ASSERT_TRUE(manager->UserData());
    EXPECT_FALSE(text->GetGameObject().ActiveSelf()) << "nothing to say while saves succeed";

    {
        // The failure lasts as long as this object, so saves after the closing brace can succeed
        // again.
        testsupport::WritesFail full;
        for (int kill = 0; kill < 3; ++kill) {
            // A coin is gained before each save so that the record has really changed, and the
            // frame after it lets the notice catch up with the result.
            manager->UserData()->GainCoins(1);
            manager->Save();
            runner.Step();
        }
    }
    // Writing is possible again by now, yet the notice must still be up: it waits for a save that
    // succeeds, not for the disk to recover.
    EXPECT_TRUE(text->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->GetText(), "Progress can't be saved: the disk is full");

    manager->UserData()->GainCoins(1);
    manager->Save();
    runner.Step();
    EXPECT_FALSE(text->GetGameObject().ActiveSelf());
    // The notice must also drop its words, not just hide the object that draws them.
    EXPECT_TRUE(notice->Shown().empty());
}

} // namespace
