#pragma once
// The home screen: the play button enters the game behind the loading
// screen; the settings button opens the home scene's settings panel.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Clutchbound::Home {

class Home : public engine::Component {
public:
    void SetButtons(engine::Button* play, engine::Button* settings) {
        playButton = play;
        settingsButton = settings;
    }

    engine::Button* PlayButton() const { return playButton.Get(); }

    void Play();
    void OpenSettings();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Event<>::Id _playListener = 0;
    engine::Event<>::Id _settingsListener = 0;
};

} // namespace Clutchbound::Home
