#pragma once
// The pop-up that announces a new egg kind: the egg and a ribbon grow in,
// and the pop-up shrinks away on its own after 2.5 s of game time.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace Clutchbound::Gameplay {

class ElementType;

class NewEgg : public engine::Component {
public:
    void SetImages(engine::Image* egg, engine::Image* ribbon);
    engine::Image* eggImage() const { return _eggImage.Get(); }
    engine::Image* newEggRibbon() const { return _newEggRibbon.Get(); }
    bool IsHiding() const { return hideRoutine.IsRunning(); }

    void Show(const ElementType& element);
    void Hide();

    static constexpr float kShownSeconds = 2.5f;

protected:
    void OnEnable() override;

private:
    engine::Routine HideLater();
    engine::Routine Hiding();

    engine::Ref<engine::Image> _eggImage;
    engine::Ref<engine::Image> _newEggRibbon;
    engine::RoutineHandle hideRoutine;
};

} // namespace Clutchbound::Gameplay
