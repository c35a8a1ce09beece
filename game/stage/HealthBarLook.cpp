#include "HealthBarLook.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Clutchbound::Gameplay {

namespace {
// The flash's tint over the bar's own colours.
constexpr engine::Color kFlashColor{1, 0.25f, 0.2f, 1};
} // namespace

void HealthBarLook::Awake() {
    // Runs its frames only while a flash lasts: a crowd's bars cost nothing.
    SetEnabled(false);
}

void HealthBarLook::SetParts(engine::SpriteRenderer* track, engine::SpriteRenderer* fill,
                             engine::SpriteRenderer* increase, engine::SpriteRenderer* decrease) {
    _parts = {track, fill, increase, decrease};
    for (std::size_t i = 0; i < _parts.size(); ++i)
        _colors[i] = _parts[i] ? _parts[i]->Color() : engine::Color::White();
    Apply();
}

void HealthBarLook::SetEmphasis(float scale) {
    _emphasis = scale > 0 ? scale : 1;
    Apply();
}

void HealthBarLook::SetAlwaysShown(bool shown) {
    _alwaysShown = shown;
    Apply();
}

void HealthBarLook::Show(int health, int maxHealth) {
    const bool hit = _shown && health < _shownHealth;
    _shown = true;
    _shownHealth = health;
    _quiet = health >= maxHealth;
    if (hit && _flashOnHit) {
        _flashLeft = kFlashSeconds;
        SetEnabled(true);
    }
    Apply();
}

void HealthBarLook::Reset() {
    _shown = false;
    _shownHealth = 0;
    _quiet = true;
    _flashLeft = 0;
    SetEnabled(false);
    Apply();
}

void HealthBarLook::Update() {
    _flashLeft -= engine::Time::DeltaTime();
    if (_flashLeft <= 0) {
        _flashLeft = 0;
        SetEnabled(false);
    }
    Apply();
}

void HealthBarLook::Apply() {
    GetTransform().SetLocalScale({_emphasis, _emphasis, 1});
    // Blinks: on in the first half of each of the flash's beats.
    bool lit = false;
    if (_flashLeft > 0) {
        const float beat = kFlashSeconds / static_cast<float>(kFlashBlinks);
        lit = std::fmod(kFlashSeconds - _flashLeft, beat) < beat / 2;
    }
    const bool drawn = !Quiet();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (!_parts[i])
            continue;
        // Clear rather than disabled: the bar itself switches its trails on and off.
        engine::Color color = lit ? kFlashColor : _colors[i];
        color.a = drawn ? _colors[i].a : 0;
        _parts[i]->SetColor(color);
    }
}

} // namespace Clutchbound::Gameplay
