#pragma once
// Translates SDL's pointer events (mouse and fingers) into the event
// system's calls, in screen pixels with the origin at the bottom left.
#include "engine/base/Vector.h"

#include <SDL.h>
#include <map>

namespace engine {

class Display;
class EventSystem;

class PointerFeed {
public:
    PointerFeed(EventSystem& events, Display& display) : _events(events), _display(display) {}

    void Handle(const SDL_Event& e);
    // The gestures under way were called off (the window lost focus).
    void Forget();

private:
    // Window points (top-left origin) to screen pixels (bottom-left origin).
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    // Fingers get the lowest free pointer number, as touches are numbered on a phone.
    int FingerIndex(SDL_FingerID id);

    EventSystem& _events;
    Display& _display;
    std::map<SDL_FingerID, int> _fingers;
    // A press of the left button was passed on and not yet its release.
    bool _mousePressed = false;
};

} // namespace engine
