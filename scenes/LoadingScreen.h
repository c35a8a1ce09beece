#pragma once
// The loading scene's own behaviour: its bar shows the scene loader's
// progress while a change of scene runs. When the scene was opened
// directly (the app's first scene) it fills the bar itself while the
// preload step reads the game's content, then loads the next scene.
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace Brindlecap::BCHelpers::Component::UI {
class Filler;
}

namespace Clutchbound::General {

class LoadingScreen : public engine::Component {
public:
    void SetBar(Brindlecap::BCHelpers::Component::UI::Filler* bar) { _bar = bar; }
    // The work of a first start (reading content), run once the screen shows.
    void SetPreload(std::function<void()> preload) { _preload = std::move(preload); }
    // The scene a first start goes on to.
    void SetNextScene(std::string name) { _nextScene = std::move(name); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine FirstStart();

    engine::Ref<Brindlecap::BCHelpers::Component::UI::Filler> _bar;
    std::function<void()> _preload;
    std::string _nextScene;
    bool _followLoader = false;
};

} // namespace Clutchbound::General
