/*
 * Reads the coin counter's look from a record and builds its UI objects: a frame with the icon and
 * the number as children, and the CurrencyInfo that drives them on the frame itself. Build uses
 * the sizes as they are, so it relies on the checks in Read. The caller still has to bind
 * FetchAmount on the returned component.
 */
#include "game/ui/CurrencyInfoLayout.h"

#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyInfo.h"

namespace Clutchbound::Gameplay {

void CurrencyInfoLayout::Read(engine::RecordReader& r) {
    Frame = r.Required<engine::SpriteName>("Frame").value;
    Icon = r.Required<engine::SpriteName>("Icon").value;
    Font = r.Required<engine::FontName>("Font").value;
    Position = r.Required<engine::Vector2>("Position");
    Size = r.Required<engine::Vector2>("Size");
    if (!(Size.x > 0 && Size.y > 0))
        r.FailAt("Size", "must be positive in both directions");
    IconSize = r.Required<float>("IconSize");
    if (!(IconSize > 0))
        r.FailAt("IconSize", "must be positive");
    FontSize = r.Required<float>("FontSize");
    if (!(FontSize > 0))
        r.FailAt("FontSize", "must be positive");
    TextColor = r.Optional("TextColor", engine::Color::White());
    SmoothUpdateDuration = r.Optional("SmoothUpdateDuration", 0.5f);
    // Zero is allowed, as CurrencyInfo then lands on the new number in one step.
    if (!(SmoothUpdateDuration >= 0))
        r.FailAt("SmoothUpdateDuration", "must not be negative");
}

std::optional<CurrencyInfoLayout> CurrencyInfoLayout::Load() {
    return engine::LoadRecordNamed<CurrencyInfoLayout>("ui/coin_counter");
}

CurrencyInfo* CurrencyInfoLayout::Build(engine::RectTransform& parent) const {
    engine::RectTransform* frame = engine::CreateUIObject("Coin Counter", &parent);
    // Anchor and pivot share the top-left corner and y points up, so a Position of (36, -36) lies
    // 36 right of and 36 below the parent's corner.
    frame->SetAnchors({0, 1}, {0, 1});
    frame->SetPivot({0, 1});
    frame->SetAnchoredPosition(Position);
    frame->SetSizeDelta(Size);
    auto* frameImage = frame->GetGameObject().AddComponent<engine::Image>();
    frameImage->SetSprite(Frame);
    frameImage->SetType(engine::Image::Type::Sliced);
    // The counter is for display only, so its parts let touches through.
    frameImage->SetRaycastTarget(false);

    // The icon overlaps the frame's left end a little, as a badge.
    const float inset = (Size.y - IconSize) / 2;
    engine::RectTransform* icon = engine::CreateUIObject("Icon", frame);
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->SetPivot({0, 0.5f});
    // A Size.y of 112 and an IconSize of 96 give an inset of 8, the same gap at the left as above
    // and below.
    icon->SetAnchoredPosition({inset, 0});
    icon->SetSizeDelta({IconSize, IconSize});
    auto* iconImage = icon->GetGameObject().AddComponent<engine::Image>();
    iconImage->SetSprite(Icon);
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);

    engine::RectTransform* amount = engine::CreateUIObject("Amount", frame);
    amount->SetAnchors({0, 0}, {1, 1});
    // The text starts past the icon: 8 + 96 + 14 = 118 units from the frame's left edge with the
    // default sizes.
    amount->SetInsets(inset + IconSize + 14, 6, 26, 6);
    auto* text = amount->GetGameObject().AddComponent<engine::Text>();
    text->SetFont(engine::FontAsset::Load(Font));
    text->SetFontSize(FontSize);
    text->SetColor(TextColor);
    text->SetAlignment(engine::TextAlignment::Left);
    text->SetWordWrap(false);
    text->SetAutoSize(true);
    // A long number shrinks instead of wrapping, down to half size: from 64 to 32.
    text->SetFontSizeMin(FontSize / 2);
    text->SetFontSizeMax(FontSize);
    text->SetRaycastTarget(false);
    // Matches the 0 that CurrencyInfo starts from, until its first update writes the text.
    text->SetText("0");

    // Awake only registers the counter, so it does not depend on the icon and text set below.
    auto* info = frame->GetGameObject().AddComponent<CurrencyInfo>();
    info->SetIcon(iconImage);
    info->SetAmountText(text);
    info->SetSmoothUpdateDuration(SmoothUpdateDuration);
    return info;
}

} // namespace Clutchbound::Gameplay
