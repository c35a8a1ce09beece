#pragma once
// A font asset as the panels use it: a face and the colour its look gives
// the text (the green and red fonts of the on/off and price labels).
#include "engine/base/Vector.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <memory>

namespace Clutchbound::Gameplay {

struct FontStyle {
    std::shared_ptr<engine::FontAsset> Face;
    engine::Color Color = engine::Color::White();

    // Sets the text's face and colour.
    void ApplyTo(engine::Text& text) const {
        text.SetFont(Face);
        text.SetColor(Color);
    }
    bool operator==(const FontStyle&) const = default;
};

} // namespace Clutchbound::Gameplay
