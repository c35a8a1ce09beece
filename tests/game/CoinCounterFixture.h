/*
 * Builds a small scene in its constructor, a camera, a canvas and a counter frame with an icon and
 * an amount text, and steps once so that a derived test starts with it running. The counter reads
 * its total through a callback onto a field of the fixture. A test changes that field, has the
 * counter fetch or adjust, and steps until the counting ends.
 */
#pragma once
// A coin counter on a screen-space canvas in front of an orthographic camera,
// counting towards a saved total that the test holds.
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyInfo.h"

#include <gtest/gtest.h>

namespace testsupport {

class CoinCounterFixture : public ::testing::Test {
protected:
    CoinCounterFixture() {
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(6);

        engine::GameObject* canvasObject = engine::GameObject::Create("Game UI");
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        engine::RectTransform* frame = engine::CreateUIObject("Coin Counter", canvas);
        // Anchors and pivot both sit at the top centre, so the frame hangs from the middle of the
        // canvas's top edge.
        frame->SetAnchors({0.5f, 1}, {0.5f, 1});
        frame->SetPivot({0.5f, 1});
        frame->SetSizeDelta({300, 100});
        iconRect = engine::CreateUIObject("Icon", frame);
        iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        iconRect->SetSizeDelta({80, 80});
        iconRect->SetAnchoredPosition({50, 0});
        engine::RectTransform* textRect = engine::CreateUIObject("Amount", frame);
        counter = frame->GetGameObject().AddComponent<Clutchbound::Gameplay::CurrencyInfo>();
        counter->SetIcon(iconRect->GetGameObject().AddComponent<engine::Image>());
        text = textRect->GetGameObject().AddComponent<engine::Text>();
        counter->SetAmountText(text);
        // Reads the field at call time, so a later change to saved is seen by the next fetch.
        counter->FetchAmount = [this] { return saved; };
        run.Step();
    }

    // Steps until the counter stops counting; the number of frames it took.
    int CountToEnd(int maxFrames = 600) {
        // Gives 0 if nothing is being counted, and maxFrames if the counter is still going when
        // the limit is reached.
        int frames = 0;
        while (counter->IsCounting() && frames < maxFrames) {
            run.Step();
            ++frames;
        }
        return frames;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::HeadlessRunner run{1};
    engine::LogCapture log;
    engine::Camera* camera = nullptr;
    engine::RectTransform* iconRect = nullptr;
    engine::Text* text = nullptr;
    Clutchbound::Gameplay::CurrencyInfo* counter = nullptr;
    // The saved record's coins.
    int saved = 0;
};

} // namespace testsupport
