/*
 * Adds a music and an effects volume row to a card and ties both to one VolumeControl on that
 * card. AddRow builds each row's label, touch area, track, fill and knob and returns the slider
 * with its label; AddVolumeRows hands the two pairs to the control. Only the touch area takes part
 * in raycasts, so a touch on the label or the pictures is not caught by them.
 */
#include "scenes/VolumeRows.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Clutchbound::General {

namespace {
using engine::RectTransform;

constexpr float kRowHeight = 100;
constexpr float kLabelWidth = 340;

// Takes the pivot as well, since rows hang from their top edge and labels from their left one.
RectTransform* Rect(const std::string& name, engine::Component* parent, engine::Vector2 anchorMin,
                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                    engine::Vector2 size) {
    RectTransform* rect = engine::CreateUIObject(name, parent);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// These pictures lie over the touch area, so they let raycasts through to it.
engine::Image* Picture(RectTransform* rect, const std::string& sprite) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

struct Row {
    engine::Slider* slider = nullptr;
    engine::Text* label = nullptr;
};

// The top argument is the distance from the card's top to the row's top edge: 385 with a height of
// 100 ends at 485.
Row AddRow(RectTransform* card, const std::string& name, float top, float width, engine::Color ink) {
    RectTransform* row =
        Rect(name + " Volume", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top}, {width, kRowHeight});
    Row made;
    RectTransform* labelRect = Rect("Label", row, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kLabelWidth, 0});
    made.label = labelRect->GetGameObject().AddComponent<engine::Text>();
    made.label->SetText(name);
    made.label->SetFontSize(44);
    made.label->SetFont(engine::FontAsset::Load("DejaVuSans-Bold"));
    made.label->SetColor(ink);
    made.label->SetAlignment(engine::TextAlignment::Left);
    made.label->SetRaycastTarget(false);

    // The whole height of the row catches the finger; the bar is thinner.
    RectTransform* hit = Rect("Slider", row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A row 700 wide leaves a track of 300: 370 go to the label and its gap, 30 to the right
    // margin.
    hit->SetInsets(kLabelWidth + 30, 0, 30, 0);
    auto* catcher = hit->GetGameObject().AddComponent<engine::Image>();
    catcher->SetColor({1, 1, 1, 0});
    RectTransform* bar = Rect("Track", hit, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 44});
    engine::Image* track = Picture(bar, "ui/slider_track");
    track->SetType(engine::Image::Type::Sliced);
    RectTransform* fillRect = Rect("Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Image* fill = Picture(fillRect, "ui/slider_fill");
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Centred on the bar's right end, the knob reaches 44 past it.
    RectTransform* knob = Rect("Knob", bar, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {88, 88});
    Picture(knob, "ui/slider_knob");
    // The slider sits on the touch area and not on the thinner bar, so the row's full height works
    // it.
    made.slider = hit->GetGameObject().AddComponent<engine::Slider>();
    made.slider->SetFill(fill);
    made.slider->SetKnob(knob);
    return made;
}
} // namespace

Gameplay::VolumeControl* AddVolumeRows(engine::RectTransform* card, float musicTop, float effectsTop,
                                       float width, engine::Color ink) {
    Row music = AddRow(card, "Music", musicTop, width, ink);
    Row effects = AddRow(card, "Effects", effectsTop, width, ink);
    auto* control = card->GetGameObject().AddComponent<Gameplay::VolumeControl>();
    control->SetSliders(music.slider, music.label, effects.slider, effects.label);
    return control;
}

} // namespace Clutchbound::General
