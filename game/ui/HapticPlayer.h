#pragma once
// Plays one configured vibration: a preset pattern if set, else an authored
// clip, else nothing. The haptics switch decides whether it is felt.
#include "engine/audio/Haptics.h"
#include "engine/scene/Component.h"

#include <string>

namespace Clutchbound::Gameplay {

class HapticPlayer : public engine::Component {
public:
    engine::HapticPreset presetType() const { return _presetType; }
    void SetPresetType(engine::HapticPreset preset) { _presetType = preset; }
    const std::string& hapticClip() const { return _hapticClip; }
    void SetHapticClip(std::string clip) { _hapticClip = std::move(clip); }

    void Play() const;

private:
    engine::HapticPreset _presetType = engine::HapticPreset::None;
    std::string _hapticClip;
};

} // namespace Clutchbound::Gameplay
