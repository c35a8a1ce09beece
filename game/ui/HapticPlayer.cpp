/*
 * Picks one vibration per call: a preset other than None wins over a named clip.
 */
#include "game/ui/HapticPlayer.h"

namespace Clutchbound::Gameplay {

void HapticPlayer::Play() const {
    if (_presetType != engine::HapticPreset::None)
        engine::Haptics::Play(_presetType);
    else if (!_hapticClip.empty())
        engine::Haptics::PlayClip(_hapticClip);
}

} // namespace Clutchbound::Gameplay
