/*
 * Copies the source text's look onto the Text beside this component, and does nothing while either
 * is missing.
 */
#include "game/ui/TextShadow.h"

#include "engine/scene/GameObject.h"

namespace Clutchbound::Gameplay {

void TextShadow::LateUpdate() {
    engine::Text* source = _source.Get();
    auto* shadow = GetComponent<engine::Text>();
    if (!source || !shadow)
        return;
    if (shadow->GetText() != source->GetText())
        shadow->SetText(source->GetText());
    shadow->SetFont(source->Font());
    shadow->SetFontSize(source->FontSize());
    shadow->SetAlignment(source->Alignment());
    shadow->SetWordWrap(source->WordWrap());
    engine::Color color = _color;
    // With the default alpha of 0.6, a source faded to 0.5 gives a shadow of 0.3.
    color.a *= source->Color().a;
    shadow->SetColor(color);
}

} // namespace Clutchbound::Gameplay
