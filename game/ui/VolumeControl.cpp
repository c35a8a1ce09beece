/*
 * Links two sliders to the volume settings and keeps their labels in step. A move sets the volume
 * and then calls Show, which reads both volumes back and refreshes sliders and labels; letting go
 * saves. The widgets must be given through SetSliders before Awake, which adds the handlers.
 */
#include "game/ui/VolumeControl.h"

#include "engine/audio/SoundManager.h"
#include "game/ui/SettingsManager.h"

#include <cmath>

namespace Clutchbound::Gameplay {

namespace {
std::string Percent(const char* name, float volume) {
    // Rounds to the nearest whole percent: 0.8 gives "Music 80%", 0.126 gives "Music 13%".
    return std::string(name) + " " + std::to_string(std::lround(volume * 100)) + "%";
}
} // namespace

void VolumeControl::SetSliders(engine::Slider* music, engine::Text* musicLabel, engine::Slider* effects,
                               engine::Text* effectsLabel) {
    _music = music;
    _musicLabel = musicLabel;
    _effects = effects;
    _effectsLabel = effectsLabel;
}

void VolumeControl::Awake() {
    // The sliders live under the panel and die with it: no removal needed.
    if (engine::Slider* s = _music.Get()) {
        s->OnValueChanged().Add([this](float v) {
            SettingsManager::SetMusicVolume(v);
            Show();
        });
        // Saving waits for the release, so a drag does not save at every step.
        s->OnReleased().Add([](float) { SettingsManager::SaveVolumes(); });
    }
    if (engine::Slider* s = _effects.Get()) {
        s->OnValueChanged().Add([this](float v) {
            SettingsManager::SetEffectsVolume(v);
            Show();
        });
        // Heard once the finger lets go: a sample of the new level.
        s->OnReleased().Add([](float) {
            SettingsManager::SaveVolumes();
            engine::SoundManager::Play("ui_click", 1, engine::SoundTrack::UI);
        });
    }
    Show();
}

// Each widget is tested on its own, so a panel may lack some of them.
void VolumeControl::Show() {
    const float music = SettingsManager::MusicVolume(), effects = SettingsManager::EffectsVolume();
    if (engine::Slider* s = _music.Get())
        s->SetValue(music);
    if (engine::Slider* s = _effects.Get())
        s->SetValue(effects);
    if (engine::Text* t = _musicLabel.Get())
        t->SetText(Percent("Music", music));
    if (engine::Text* t = _effectsLabel.Get())
        t->SetText(Percent("Effects", effects));
}

} // namespace Clutchbound::Gameplay
