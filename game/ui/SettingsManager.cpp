/*
 * Passes the player's settings straight to the sound manager and the haptics switch, keeping no
 * copy here. The mute toggle saves at once, while the volume setters leave saving to SaveVolumes,
 * so a caller must call that after the last change.
 */
#include "game/ui/SettingsManager.h"

#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/services/Analytics.h"

namespace Clutchbound::Gameplay {

void SettingsManager::SetMusic() {
    if (engine::SoundManager::IsMuted()) {
        engine::SoundManager::SetMuted(false);
        engine::Analytics::CustomEvent("unmute_master");
    } else {
        engine::SoundManager::SetMuted(true);
        engine::Analytics::CustomEvent("mute_master");
    }
    // Runs after either branch, so both muting and unmuting are saved.
    engine::SoundManager::SaveSettings();
}

void SettingsManager::SetHaptic() {
    engine::Haptics::SetEnabled(!engine::Haptics::IsEnabled());
}

} // namespace Clutchbound::Gameplay

namespace Clutchbound::Gameplay {

void SettingsManager::SetMusicVolume(float volume) {
    engine::SoundManager::SetVolume(engine::SoundTrack::Music, volume);
}

float SettingsManager::MusicVolume() {
    return engine::SoundManager::Volume(engine::SoundTrack::Music);
}

// Sets two tracks to the same level; EffectsVolume reads back just one of them and relies on this.
void SettingsManager::SetEffectsVolume(float volume) {
    engine::SoundManager::SetVolume(engine::SoundTrack::SoundEffects, volume);
    engine::SoundManager::SetVolume(engine::SoundTrack::UI, volume);
}

float SettingsManager::EffectsVolume() {
    return engine::SoundManager::Volume(engine::SoundTrack::SoundEffects);
}

void SettingsManager::SaveVolumes() {
    engine::SoundManager::SaveSettings();
}

} // namespace Clutchbound::Gameplay
