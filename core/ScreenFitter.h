#pragma once
// The shared start-up of the components that keep one object fitted to the
// screen: apply once when the object starts, again after every change of the
// world size, and stop listening when destroyed (if the screen manager is
// still there). Derived classes say what applying means.
#include "core/ScreenManager.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCScreenManager {

class ScreenFitter : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;

    // Fits the object to a view of width x height world units.
    virtual void Apply(float width, float height) = 0;

    // Whether an axis value includes X (bit 1) or Y (bit 16).
    static bool HasX(int axis) { return (axis & 1) != 0; }
    static bool HasY(int axis) { return (axis & 16) != 0; }

private:
    engine::Ref<ScreenManager> _screenManager;
    engine::Event<float, float>::Id _listener = 0;
};

} // namespace Brindlecap::BCScreenManager
