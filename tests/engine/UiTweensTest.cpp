// UI tween shortcuts: they drive their element's value to the end and die
// with the element.
#include "engine/ui/UITweens.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(UiTweens, DriveAnchoredPositionAlphaAndGroupAlphaToTheirEnds) {
    HeadlessRunner run;
    RectTransform* rt = CreateUIObject("banner", nullptr);
    rt->SetAnchoredPosition({5, -10});
    auto* image = rt->GetGameObject().AddComponent<Image>();
    image->SetAlpha(0);
    auto* group = rt->GetGameObject().AddComponent<CanvasGroup>();
    auto* text = rt->GetGameObject().AddComponent<Text>();

    UITweens::AnchorPosY(*rt, 0, 0.5f).SetEase(Ease::OutExpo);
    UITweens::Fade(*image, 1, 0.5f);
    UITweens::Fade(*group, 0.25f, 0.5f);
    UITweens::TypeText(*text, "Wave 3", 0.5f);
    run.Seconds(0.25f);
    // Half of the 0.5 s has passed, so y must lie strictly between its start of -10 and its end of
    // 0.
    EXPECT_GT(rt->AnchoredPosition().y, -10.0f);
    EXPECT_LT(rt->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(rt->AnchoredPosition().x, 5.0f); // the other axis stays
    // 0.25 s plus 0.3 s is 0.55 s, a little past the end. The checks below compare exactly, so a
    // tween must land on its end value and not merely near it.
    run.Seconds(0.3f);
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(5, 0));
    EXPECT_EQ(image->Alpha(), 1.0f);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(text->GetText(), "Wave 3");
}

TEST(UiTweens, EndSilentlyWhenTheirElementIsDestroyed) {
    HeadlessRunner run;
    RectTransform* rt = CreateUIObject("panel", nullptr);
    bool completed = false;
    // The handle is kept so that the tween can still be asked about after its element is gone.
    Tween t = UITweens::AnchorPos(*rt, {100, 100}, 1).OnComplete([&] { completed = true; });
    run.Frames(3);
    Destroy(&rt->GetGameObject());
    run.Frames(2);
    EXPECT_FALSE(t.IsActive());
    // 1.5 s outlasts the tween's 1 s, so one still running would have completed by now and set the
    // flag.
    run.Seconds(1.5f);
    EXPECT_FALSE(completed);
}

} // namespace
