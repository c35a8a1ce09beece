#pragma once
// The Music and Effects sliders of a settings panel, shared by the pause
// screen and Home's settings: a move is heard at once, the release saves,
// and each label reads its percentage ("Music 80%"). Shows the saved
// volumes whenever its panel opens.
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Clutchbound::Gameplay {

class VolumeControl : public engine::Component {
public:
    void SetSliders(engine::Slider* music, engine::Text* musicLabel, engine::Slider* effects,
                    engine::Text* effectsLabel);
    engine::Slider* MusicSlider() const { return _music.Get(); }
    engine::Slider* EffectsSlider() const { return _effects.Get(); }
    // Sets both sliders and labels from the saved volumes.
    void Show();

protected:
    void Awake() override;
    void OnEnable() override { Show(); }

private:
    engine::Ref<engine::Slider> _music, _effects;
    engine::Ref<engine::Text> _musicLabel, _effectsLabel;
};

} // namespace Clutchbound::Gameplay
