// Pointer events injected into the event system, as the window feeds it:
// which object gets which handler calls, UI before world, drags, clicks,
// buttons and groups, and the finger count.
#include "engine/app/HeadlessRunner.h"
#include "engine/app/PointerFeed.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the recorders, so it keeps the order of calls across objects as well as within one.
// SetUp empties it, and a test with several phases clears it between them.
std::vector<std::string> g_calls;

// Writes "<object>:<event>" for every handler call.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        Note("begin");
        lastPress = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        lastDelta = e.delta;
        touchesDuringDrag = Input::TouchCount();
    }
    // The canceled flag is written into the entry, so a dropped gesture and a finished one can be
    // told apart.
    void OnEndDrag(PointerEventData& e) override { Note(e.canceled ? "end canceled" : "end"); }
    Vector2 lastPress, lastDelta;
    // Stays -1 until a drag arrives, which sets it apart from a real count of 0.
    int touchesDuringDrag = -1;

private:
    void Note(const char* what) { g_calls.push_back(GetGameObject().Name() + ":" + what); }
};

// Only clicks: a plain tappable object.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_calls.push_back(GetGameObject().Name() + ":click"); }
};

// A 1080 x 1920 screen showing world -2.8125..2.8125 x -5..5 (192 pixels per unit).
class PointerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives each test, so entries left by the previous one have to go first.
        g_calls.clear();
        Screen::SetSize(1080, 1920);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        // Size 5 is half the visible height: 1920 / 10 gives the 192 pixels per unit that the
        // positions below rely on.
        cam->AddComponent<Camera>()->SetOrthographicSize(5);
    }
    // Screen size is shared state outside the runner, so it is put back for the tests that follow.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // A collider of `size` world units at `at`, with a recorder.
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        go->AddComponent<Recorder>();
        return go;
    }
    static Vector2 ScreenOf(Vector2 world) {
        // Depends on the current screen size and camera, so call it after any change to them.
        // World {1, 1} becomes pixel {732, 1152}.
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Canvas* MakeCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        return go->AddComponent<Canvas>();
    }
    // A full-width UI strip over the bottom quarter of the screen.
    RectTransform* Strip(Component* parent, const std::string& name) {
        RectTransform* rt = CreateUIObject(name, parent);
        // An inset of 1440 leaves 480 of the 1920 pixels, which is world y -5..-2.5. The tests tap
        // at y -4, pixel row 192, well inside.
        rt->SetInsets(0, 0, 0, 1440);
        rt->GetGameObject().AddComponent<Image>();
        return rt;
    }
    void Tap(Vector2 screen, int id = EventSystem::kMousePointer) {
        // Both events are queued before the step, so a tap is handled whole within one frame.
        events.PointerDown(id, screen);
        events.PointerUp(id, screen);
        run.Step();
    }

    HeadlessRunner run;
    // Must stay declared after run, whose engine it is built on.
    EventSystem events{run.GetEngine()};
};

using Calls = std::vector<std::string>;

TEST_F(PointerFixture, TapOnAColliderPressesReleasesAndClicks) {
    Box("nest", {1, 1});
    Box("other", {-1, -1});
    // Inside the nest box, which spans 0.5..1.5 on both axes, but off its centre.
    Tap(ScreenOf({1.2f, 0.9f}));
    EXPECT_EQ(g_calls, (Calls{"nest:down", "nest:up", "nest:click"}));

    g_calls.clear();
    Tap(ScreenOf({0, 3})); // over nothing
    EXPECT_TRUE(g_calls.empty());
}

// The window's mouse events through the feed. A window minimised mid-drag
// never hears that drag's release: SDL keeps the button down and passes on
// only the release of the next click, which must still be a click.
TEST_F(PointerFixture, TheWindowsMouseFeedClicksAlsoWhenSDLSwallowedThePress) {
    std::unique_ptr<Display> display = Display::OpenOffscreen(1080, 1920);
    ASSERT_NE(display, nullptr);
    PointerFeed feed(events, *display);
    Box("resume", {1, 1});
    const Vector2 at = ScreenOf({1, 1});
    auto button = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(1920 - at.y);
        feed.Handle(e);
    };
    struct Case {
        const char* what;
        bool press, calledOff;
    } cases[] = {
        {"a press and its release", true, false},
        {"a release alone", false, false},
        {"a release alone after a gesture called off", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        if (c.calledOff) {
            button(SDL_MOUSEBUTTONDOWN);
            events.CancelAll();
            feed.Forget();
            run.Step();
            g_calls.clear();
        }
        if (c.press)
            button(SDL_MOUSEBUTTONDOWN);
        button(SDL_MOUSEBUTTONUP);
        run.Step();
        EXPECT_EQ(g_calls, (Calls{"resume:down", "resume:up", "resume:click"}));
    }
}

TEST_F(PointerFixture, DragPastTheThresholdDragsAndSuppressesTheClick) {
    GameObject* group = Box("group", {0, 0});
    Vector2 press = ScreenOf({0, 0});
    events.PointerDown(0, press);
    run.Step();
    events.PointerMove(0, press + Vector2{3, 0}); // under the 10-pixel threshold
    run.Step();
    EXPECT_EQ(g_calls, (Calls{"group:down"}));

    events.PointerMove(0, press + Vector2{40, 0});
    run.Step();
    // 400 pixels is about 2 units, while the box reaches 0.5 from its centre. The drag belongs to
    // the object pressed, not to whatever lies under the pointer.
    events.PointerMove(0, press + Vector2{400, 20}); // far off the collider: the drag goes on
    run.Step();
    events.PointerUp(0, press + Vector2{400, 20});
    run.Step();
    EXPECT_EQ(g_calls,
              (Calls{"group:down", "group:begin", "group:drag", "group:drag", "group:up", "group:end"}));
    auto* r = group->GetComponent<Recorder>();
    EXPECT_EQ(r->lastPress, press);
    // Delta is measured from the previous move, 400 - 40 = 360, while the press position stays
    // where the gesture began.
    EXPECT_EQ(r->lastDelta, Vector2(360, 20));
    EXPECT_EQ(r->touchesDuringDrag, 1);
}

// The window lost focus: every pressed pointer is called off at once, its
// drag ends marked canceled, no click follows, and what was queued is dropped.
TEST_F(PointerFixture, CancelAllCallsOffEveryGestureWithoutAClick) {
    Box("group", {0, 0});
    Box("button", {1.5f, 3});
    const Vector2 press = ScreenOf({0, 0});
    events.PointerDown(0, press);
    events.PointerMove(0, press + Vector2{40, 0});
    // A second pointer that is pressed but not dragging, so both kinds of gesture are open when
    // the cancel comes.
    events.PointerDown(1, ScreenOf({1.5f, 3}));
    run.Step();
    events.PointerUp(0, press + Vector2{40, 0}); // queued, never to be a drop
    // The handlers run inside this call, since the list is checked before the next step. The
    // dragging pointer gets up and a canceled end; the other gets up alone, as it had no drag to
    // end.
    events.CancelAll();
    EXPECT_EQ(g_calls, (Calls{"group:down", "group:begin", "group:drag", "button:down", "group:up",
                              "group:end canceled", "button:up"}));
    run.Step();
    // Still the same seven entries: the queued release was dropped and did not end the gesture a
    // second time.
    EXPECT_EQ(g_calls.size(), 7u);
    // The next gesture is a plain one again.
    g_calls.clear();
    Tap(ScreenOf({1.5f, 3}));
    EXPECT_EQ(g_calls, (Calls{"button:down", "button:up", "button:click"}));
}

TEST_F(PointerFixture, SmallWobbleStillClicksAndReleaseElsewhereDoesNot) {
    Box("button", {0, 0});
    Vector2 at = ScreenOf({0, 0});
    events.PointerDown(-1, at);
    // A diagonal of 5 and 5 is about 7.1 pixels, under the threshold of 10.
    events.PointerMove(-1, at + Vector2{5, 5});
    events.PointerUp(-1, at + Vector2{5, 5});
    run.Step();
    EXPECT_EQ(g_calls, (Calls{"button:down", "button:up", "button:click"}));

    // Pressed here, released over the other collider after a drag: the press ends, no click anywhere.
    Box("far", {2, 3});
    g_calls.clear();
    events.PointerDown(-1, at);
    // One jump across the screen is enough to begin the drag and deliver its first movement.
    events.PointerMove(-1, ScreenOf({2, 3}));
    events.PointerUp(-1, ScreenOf({2, 3}));
    run.Step();
    EXPECT_EQ(g_calls, (Calls{"button:down", "button:begin", "button:drag", "button:up", "button:end"}));
}

TEST_F(PointerFixture, TheDragThresholdScalesWithTheScreen) {
    // Set before the press point is worked out, because that depends on the screen size.
    Screen::SetSize(540, 960); // half the reference: 5 pixels
    Box("group", {0, 0});
    Vector2 at = ScreenOf({0, 0});
    events.PointerDown(0, at);
    // 6 pixels passes the scaled threshold of 5 but would not pass the full-size one of 10.
    events.PointerMove(0, at + Vector2{6, 0});
    run.Step();
    EXPECT_EQ(g_calls, (Calls{"group:down", "group:begin", "group:drag"}));
}

TEST_F(PointerFixture, OverlappingCollidersGoToTheOneDrawnOnTop) {
    GameObject* low = Box("low", {0, 0});
    GameObject* high = Box("high", {0.2f, 0});
    // The sorting layer decides here: ActiveNest is drawn above Nest, so this object wins although
    // both boxes cover the point tapped.
    low->AddComponent<SpriteRenderer>()->SetSortingLayerName("ActiveNest");
    high->AddComponent<SpriteRenderer>()->SetSortingLayerName("Nest");
    Tap(ScreenOf({0.1f, 0}));
    EXPECT_EQ(g_calls, (Calls{"low:down", "low:up", "low:click"}));

    // Without renderers on either, the nearer one (lower z) wins.
    Destroy(low->GetComponent<SpriteRenderer>());
    Destroy(high->GetComponent<SpriteRenderer>());
    high->GetTransform().SetPosition({0.2f, 0, -1});
    // Destroy is deferred, so a step is needed before the tap; otherwise the old renderers could
    // still decide the order.
    run.Step();
    g_calls.clear();
    Tap(ScreenOf({0.1f, 0}));
    EXPECT_EQ(g_calls, (Calls{"high:down", "high:up", "high:click"}));
}

TEST_F(PointerFixture, HandlersAreFoundOnParentsOfTheHitObject) {
    // The touch area is a child collider; the group's behaviour sits on the parent.
    GameObject* group = GameObject::Create("group");
    // The child that is hit has no handler of its own, so the search climbs to its parent, and the
    // entries carry the parent's name.
    group->AddComponent<Recorder>();
    GameObject* area = GameObject::Create("area", &group->GetTransform());
    area->AddComponent<BoxCollider2D>();
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(g_calls, (Calls{"group:down", "group:up", "group:click"}));
}

TEST_F(PointerFixture, UiIsHitBeforeTheWorldUnderIt) {
    Box("world", {0, -4}); // under the bottom strip
    Canvas* canvas = MakeCanvas();
    RectTransform* strip = Strip(canvas, "strip");
    strip->GetGameObject().AddComponent<Recorder>();
    Vector2 at = ScreenOf({0, -4});
    // Asks for the hit directly, before a tap is sent, so a wrong target can be told from a wrong
    // delivery.
    EXPECT_TRUE(events.RaycastAt(at).ui);
    Tap(at);
    EXPECT_EQ(g_calls, (Calls{"strip:down", "strip:up", "strip:click"}));

    // An image that is not a raycast target lets the pointer through.
    strip->GetGameObject().GetComponent<Image>()->SetRaycastTarget(false);
    g_calls.clear();
    Tap(at);
    EXPECT_EQ(g_calls, (Calls{"world:down", "world:up", "world:click"}));
}

TEST_F(PointerFixture, ButtonsClickWhenInteractableAndBlockEitherWay) {
    Box("world", {0, -4});
    Canvas* canvas = MakeCanvas();
    RectTransform* strip = Strip(canvas, "strip");
    auto* button = strip->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    // The button has no recorder beside it, so its clicks are counted here and g_calls speaks for
    // the world box alone.
    button->OnClick().Add([&] { ++clicks; });
    Vector2 at = ScreenOf({0, -4});

    // Press and release are split over two steps here, so the pressed look can be seen in between.
    events.PointerDown(0, at);
    run.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(strip->DisplayScale(), button->PressScale()); // the press response
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->PressedColor());
    events.PointerUp(0, at);
    run.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(strip->DisplayScale(), 1.0f);
    // Two quick taps add two clicks to the first, so a press shorter than a frame is not lost.
    Tap(at); // press and release within one frame, twice over
    Tap(at);
    EXPECT_EQ(clicks, 3);

    button->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->DisabledColor());
    // The list was not cleared in this test, so this covers the earlier taps on the enabled button
    // as well.
    EXPECT_TRUE(g_calls.empty()); // a disabled button still blocks the world under it
}

// A slider follows the finger from the press on, stays within 0..1 past the
// bar's ends, and commits once on the release; a gesture called off (focus
// lost) keeps what it reached and commits that.
TEST_F(PointerFixture, ASliderFollowsTheFingerAndCommitsOnceOnRelease) {
    Canvas* canvas = MakeCanvas();
    RectTransform* strip = Strip(canvas, "slider");
    auto* fill = CreateUIObject("fill", strip)->GetGameObject().AddComponent<Image>();
    fill->SetType(Image::Type::Filled);
    fill->SetRaycastTarget(false);
    RectTransform* knob = CreateUIObject("knob", strip);
    auto* slider = strip->GetGameObject().AddComponent<Slider>();
    slider->SetFill(fill);
    slider->SetKnob(knob);
    std::vector<float> changes, releases;
    slider->OnValueChanged().Add([&](float v) { changes.push_back(v); });
    slider->OnReleased().Add([&](float v) { releases.push_back(v); });
    const float y = 200, width = 1080;

    events.PointerDown(0, {width * 0.25f, y});
    run.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(knob->AnchorMin().x, 0.25f);
    events.PointerMove(0, {width * 0.75f, y});
    run.Step();
    events.PointerMove(0, {width * 1.5f, y}); // past the right end
    run.Step();
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_TRUE(releases.empty());
    events.PointerUp(0, {width * 1.5f, y});
    run.Step();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(releases, std::vector<float>{1.0f});

    events.PointerDown(0, {width * 0.5f, y});
    events.PointerMove(0, {width * 0.1f, y});
    run.Step();
    events.CancelAll();
    run.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
    EXPECT_EQ(releases.size(), 2u);
    EXPECT_FLOAT_EQ(releases.back(), 0.1f);

    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(changes.size(), 5u); // SetValue raises nothing
}

TEST_F(PointerFixture, CanvasGroupsGateInteractionAndRaycasts) {
    Box("world", {0, -4});
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = CreateUIObject("panel", canvas);
    panel->SetInsets(0, 0, 0, 0);
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    auto* button = Strip(panel, "strip")->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    Vector2 at = ScreenOf({0, -4});

    // Not interactable but still blocking: the button ignores the tap, and the world box does not
    // get it either.
    group->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(g_calls.empty());

    // Switched back on first, so that the missing click below can come only from the raycast
    // setting.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    Tap(at);
    EXPECT_EQ(clicks, 0);
    // No clearing was needed before this tap, as the list was still empty after the first one.
    EXPECT_EQ(g_calls, (Calls{"world:down", "world:up", "world:click"}));

    // With both settings restored the same tap reaches the button again, so the group leaves no
    // lasting effect.
    group->SetBlocksRaycasts(true);
    Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerFixture, PressWithoutADownHandlerClicksThroughTheClickHandler) {
    GameObject* go = GameObject::Create("tappable");
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<ClickOnly>();
    // The object takes no down or up events, yet the press is still tied to it and ends in a
    // click.
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(g_calls, (Calls{"tappable:click"}));
}

TEST_F(PointerFixture, EachFingerIsItsOwnPointerAndTouchCountFollowsThem) {
    GameObject* a = Box("a", {-1, 0});
    Box("b", {1, 0});
    EXPECT_EQ(Input::TouchCount(), 0);
    events.PointerDown(0, ScreenOf({-1, 0}));
    events.PointerDown(1, ScreenOf({1, 0}));
    run.Step();
    // Read after the step, when the queued presses have been handled.
    EXPECT_EQ(Input::TouchCount(), 2);
    // Two units are 384 pixels, far past the threshold, so this finger drags while the other holds
    // still.
    events.PointerMove(0, ScreenOf({-1, 2})); // a second finger is down while a drags
    run.Step();
    EXPECT_EQ(a->GetComponent<Recorder>()->touchesDuringDrag, 2);
    events.PointerUp(1, ScreenOf({1, 0}));
    run.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    events.PointerUp(0, ScreenOf({-1, 2}));
    run.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The fingers are judged apart: b did not move and clicks, while a dragged and gets an end in
    // place of a click.
    EXPECT_EQ(g_calls, (Calls{"a:down", "b:down", "a:begin", "a:drag", "b:up", "b:click", "a:up", "a:end"}));
}

TEST_F(PointerFixture, AnObjectDestroyedMidDragGetsNoFurtherCalls) {
    GameObject* group = Box("group", {0, 0});
    Vector2 at = ScreenOf({0, 0});
    events.PointerDown(0, at);
    events.PointerMove(0, at + Vector2{50, 0});
    run.Step();
    Destroy(group);
    // Carries out the deferred destruction, so the events below arrive for a gesture whose target
    // is gone. Neither an up nor an end may be sent to it.
    run.Step();
    events.PointerMove(0, at + Vector2{90, 0});
    events.PointerUp(0, at + Vector2{90, 0});
    run.Step();
    EXPECT_EQ(g_calls, (Calls{"group:down", "group:begin", "group:drag"}));
}

TEST(CameraProjections, PortraitReferenceScreenWithOrthographicSizeFive) {
    HeadlessRunner run;
    Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("Main Camera");
    go->GetTransform().SetPosition({0, 0, -10});
    Camera* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    // The world size from the viewport position of the point one unit up and right.
    Vector3 edge = cam->WorldToViewportPoint({1, 1, 0});
    // One unit is 192 pixels: 192 / 1080 of the width gives 5.625 units across, and 192 / 1920 of
    // the height gives 10.
    EXPECT_FLOAT_EQ(1 / (edge.x - 0.5f), 5.625f);
    EXPECT_FLOAT_EQ(1 / (edge.y - 0.5f), 10.0f);
    // z is the distance from the camera, from -10 to the plane at 0.
    EXPECT_FLOAT_EQ(edge.z, 10.0f);
    // The third value is again a depth, so 10 leads back to the plane z = 0. Viewport y 0 is the
    // bottom edge.
    Vector3 bottom = cam->ViewportToWorldPoint({0.5f, 0, 10});
    EXPECT_FLOAT_EQ(bottom.x, 0);
    EXPECT_FLOAT_EQ(bottom.y, -5);
    EXPECT_FLOAT_EQ(bottom.z, 0);
    // Screen and world round trip, and pixels per unit.
    Vector3 s = cam->WorldToScreenPoint({1.5f, -2, 0});
    // The screen's centre is {540, 960} and y grows upwards, so the point lands at {828, 576}.
    EXPECT_FLOAT_EQ(s.x, 540 + 1.5f * 192);
    EXPECT_FLOAT_EQ(s.y, 960 - 2 * 192);
    Vector3 w = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, 1.5f, 1e-5f);
    EXPECT_NEAR(w.y, -2, 1e-5f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 192);
    EXPECT_EQ(Camera::Main(), cam);
    go->SetActive(false);
    // Main has to notice an inactive camera and return null, so callers cannot count on it being
    // there.
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
