#pragma once
// A dark copy of another text, drawn behind it a little down and to the
// right, so that white letters stay readable on a pale sky. It follows the
// source's words, face, size, alignment and fading every frame.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Clutchbound::Gameplay {

class TextShadow : public engine::Component {
public:
    void SetSource(engine::Text* source) { _source = source; }
    // The shadow's colour; its alpha is scaled by the source's.
    void SetColor(engine::Color color) { _color = color; }
    static inline const engine::Color kDefaultColor{0.05f, 0.08f, 0.14f, 0.6f};

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::Text> _source;
    engine::Color _color = kDefaultColor;
};

} // namespace Clutchbound::Gameplay
