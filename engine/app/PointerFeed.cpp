#include "engine/app/PointerFeed.h"

#include "engine/input/EventSystem.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void PointerFeed::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return; // touches arrive as finger events
        const Vector2 at = FromWindow(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            _events.PointerDown(EventSystem::kMousePointer, at);
            _mousePressed = true;
            break;
        }
        // A release without its press: the press was swallowed. A window
        // minimised mid-drag never hears that drag's release, so SDL still
        // holds the button down and passes on no press of the next click,
        // only its release. That click is still the player's click.
        if (!_mousePressed)
            _events.PointerDown(EventSystem::kMousePointer, at);
        _events.PointerUp(EventSystem::kMousePointer, at);
        _mousePressed = false;
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            _events.PointerMove(EventSystem::kMousePointer, FromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        _events.PointerDown(FingerIndex(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (_fingers.count(e.tfinger.fingerId))
            _events.PointerMove(_fingers[e.tfinger.fingerId], FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (_fingers.count(e.tfinger.fingerId)) {
            _events.PointerUp(_fingers[e.tfinger.fingerId], FromNormalised(e.tfinger.x, e.tfinger.y));
            _fingers.erase(e.tfinger.fingerId);
        }
        break;
    default:
        break;
    }
}

void PointerFeed::Forget() {
    _fingers.clear();
    _mousePressed = false;
}

Vector2 PointerFeed::FromWindow(int x, int y) const {
    float scale = _display.PixelScale();
    return {static_cast<float>(x) * scale,
            static_cast<float>(Screen::Height()) - static_cast<float>(y) * scale};
}

Vector2 PointerFeed::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(Screen::Width()), (1 - y) * static_cast<float>(Screen::Height())};
}

int PointerFeed::FingerIndex(SDL_FingerID id) {
    if (auto it = _fingers.find(id); it != _fingers.end())
        return it->second;
    int index = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](auto& f) { return f.second == index; }))
        ++index;
    _fingers[id] = index;
    return index;
}

} // namespace engine
