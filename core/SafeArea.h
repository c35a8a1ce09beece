#pragma once
// A UI canvas whose content sits in its direct child named "SafeArea": that
// child is anchored to the device's safe area (clear of notches and rounded
// corners), measured within the canvas. Only the first live instance polls
// the screen each frame; when it goes, the next takes over. A change of the
// safe area re-anchors every instance; a change of resolution or (on a
// phone) orientation raises OnResolutionOrOrientationChanged once.
//
// The shared part (the list of instances, the last screen seen, the event)
// belongs to the engine, so each test's engine starts afresh.
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
class Engine;
} // namespace engine

namespace Brindlecap::BCHelpers::Component::UI {

class SafeArea : public engine::Component {
public:
    enum class ScreenOrientation { Portrait, Landscape };

    // The live instances, in order of creation.
    static const std::vector<SafeArea*>& SafeAreas();
    static engine::Event<>& OnResolutionOrOrientationChanged();

    void ApplySafeArea();
    engine::RectTransform* SafeAreaTransform() const { return _safeAreaTransform.Get(); }

    // The state every instance shares, one per engine.
    struct Shared {
        explicit Shared(engine::Engine&) {}
        std::vector<SafeArea*> SafeAreas;
        engine::Event<> OnResolutionOrOrientationChanged;
        bool _screenChangeVarsInitialized = false;
        ScreenOrientation _lastOrientation = ScreenOrientation::Portrait;
        engine::Vector2 _lastResolution;
        engine::Rect _lastSafeArea;
    };

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Shared& State();
    static ScreenOrientation Orientation();
    void CheckScreen();

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _safeAreaTransform;
};

} // namespace Brindlecap::BCHelpers::Component::UI
