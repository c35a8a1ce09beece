#pragma once
// A quiet line at the foot of the game screen while the player's progress
// cannot be saved ("Progress can't be saved: the disk is full"). It shows
// the save manager's notice and goes away with the first save that succeeds.
// On a machine without a home folder it says where progress is kept instead.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Clutchbound::Gameplay {

class SaveNotice : public engine::Component {
public:
    // shown (text's own object when null) is shown and hidden as a whole.
    void SetText(engine::Text* text, engine::GameObject* shown = nullptr) {
        _text = text;
        _shownObject = shown;
    }
    const std::string& Shown() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& notice);

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::GameObject> _shownObject;
    std::string _shown;
};

} // namespace Clutchbound::Gameplay
