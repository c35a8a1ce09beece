#pragma once
// How a fighter's health bar reads in a crowd: a full bar is hidden until
// the fighter is first hurt, so that a crowd shows its bodies and the hurt
// ones stand out; the king's bar always shows, larger than everyone's, and
// flashes when he is hit. It only dresses the bar: the bar's value stays
// the fighter's health.
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine {
class SpriteRenderer;
}

namespace Clutchbound::Gameplay {

class HealthBarLook : public engine::Component {
public:
    // The track and the bar's three parts, each drawn in its own colour.
    void SetParts(engine::SpriteRenderer* track, engine::SpriteRenderer* fill,
                  engine::SpriteRenderer* increase, engine::SpriteRenderer* decrease);
    // The bar's size against the others' (the king's is larger).
    void SetEmphasis(float scale);
    float Emphasis() const { return _emphasis; }
    void SetFlashOnHit(bool flash) { _flashOnHit = flash; }
    // Shown at full health too (the king's).
    void SetAlwaysShown(bool shown);

    // The fighter's health as the bar now shows it.
    void Show(int health, int maxHealth);
    // As a new bar: full and quiet, no flash, no health seen yet.
    void Reset();
    // Full and so not drawn.
    bool Quiet() const { return _quiet && !_alwaysShown; }
    bool Flashing() const { return _flashLeft > 0; }

    // The king's flash: this long, blinking this many times.
    static constexpr float kFlashSeconds = 0.45f;
    static constexpr int kFlashBlinks = 3;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    std::array<engine::SpriteRenderer*, 4> _parts{}; // track, fill, increase, decrease
    std::array<engine::Color, 4> _colors{};          // their own colours, at full opacity
    float _emphasis = 1;
    bool _flashOnHit = false;
    bool _alwaysShown = false;
    bool _quiet = false;
    int _shownHealth = 0;
    bool _shown = false; // a health was shown since the bar was made or reset
    float _flashLeft = 0;
};

} // namespace Clutchbound::Gameplay
