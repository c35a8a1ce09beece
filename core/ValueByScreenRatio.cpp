/*
 * Check compares the screen's size with the last one seen and, on a change or at start, invokes
 * the event with the value ValueFor picks.
 */
#include "core/ValueByScreenRatio.h"

#include "engine/render/Screen.h"

namespace Brindlecap::BCScreenManager {

float ValueByScreenRatio::ValueFor(float r) const {
    if (r > ScreenRatio::Normal && r > ScreenRatio::Wide)
        return wideValue;
    // A 1080 x 1920 screen has 0.5625 and lands here.
    if (r > ScreenRatio::Normal)
        return normalValue;
    if (r > ScreenRatio::Long)
        return longValue;
    return longestValue;
}

void ValueByScreenRatio::Start() {
    Check(true);
}

void ValueByScreenRatio::LateUpdate() {
    Check(false);
}

void ValueByScreenRatio::Check(bool always) {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (!always && w == width && h == height)
        return;
    // Stored before the event, so a listener that reads Ratio() gets the new one.
    width = w;
    height = h;
    ratio = static_cast<float>(width) / static_cast<float>(height);
    ratioChangeEvent.Invoke(ValueFor(ratio));
}

} // namespace Brindlecap::BCScreenManager
