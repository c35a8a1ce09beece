/*
 * Both operations flip the current state instead of taking a value: the mute flag is read from the
 * sound manager, inverted, reported to analytics and saved, while the haptics flag is just
 * inverted.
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
    engine::SoundManager::SaveSettings();
}

void SettingsManager::SetHaptic() {
    engine::Haptics::SetEnabled(!engine::Haptics::IsEnabled());
}

} // namespace Clutchbound::Gameplay
