/*
 * Runs the pop-up through its active state: Show sets the sprite and activates the object,
 * OnEnable grows the images and starts the timer, and Hide shrinks the whole pop-up before
 * deactivating it.
 */
#include "game/ui/NewEgg.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/ElementType.h"

namespace Clutchbound::Gameplay {

void NewEgg::SetImages(engine::Image* egg, engine::Image* ribbon) {
    _eggImage = egg;
    _newEggRibbon = ribbon;
}

void NewEgg::OnEnable() {
    // Hiding leaves the pop-up at scale 0; without this reset the next showing would stay
    // invisible.
    GetTransform().SetLocalScale({1, 1, 1});
    for (engine::Image* image : {_eggImage.Get(), _newEggRibbon.Get()}) {
        if (!image)
            continue;
        image->GetTransform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(image->GetTransform(), 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    StartRoutine(HideLater());
}

engine::Routine NewEgg::HideLater() {
    co_await engine::TimedWait{kShownSeconds};
    Hide();
}

void NewEgg::Show(const ElementType& element) {
    hideRoutine = {};
    if (engine::Image* egg = _eggImage.Get())
        egg->SetSprite(element.Sprite());
    GetGameObject().SetActive(true);
}

void NewEgg::Hide() {
    // A second call during the shrink is ignored, such as the timer running out just after another
    // Hide.
    if (hideRoutine.IsRunning())
        return;
    hideRoutine = StartRoutine(Hiding());
}

engine::Routine NewEgg::Hiding() {
    co_await engine::Tweens::Scale(GetTransform(), 0, 0.2f)
        .SetEase(engine::Ease::OutQuad)
        .WaitForCompletion();
    hideRoutine = {};
    GetGameObject().SetActive(false);
}

} // namespace Clutchbound::Gameplay
