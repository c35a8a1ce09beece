#pragma once
// The shared start-up of the components that keep one object fitted to the
// screen: apply once when the object starts, again after every change of the
// world size, and stop listening when destroyed (if the screen manager is
// still there). Derived classes say what applying means.
#include "core/ScreenManager.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCScreenManager {

class ScreenFitter : public engine::Component {
public:
    // Which axes a fitter works on.
    enum class Axis { X = 1, Y = 16, Both = 17 };

    Axis SelectedAxis() const { return selectedAxis; }
    void SetSelectedAxis(Axis axis) { selectedAxis = axis; }

protected:
    void Start() override;
    void OnDestroy() override;

    // Fits the object to a view of width x height world units.
    virtual void Apply(float width, float height) = 0;

    // Whether the selected axes include X (bit 1) or Y (bit 16).
    bool HasX() const { return (static_cast<int>(selectedAxis) & 1) != 0; }
    bool HasY() const { return (static_cast<int>(selectedAxis) & 16) != 0; }

private:
    Axis selectedAxis = Axis::Both;
    engine::Ref<ScreenManager> _screenManager;
    engine::Event<float, float>::Id _listener = 0;
};

} // namespace Brindlecap::BCScreenManager
