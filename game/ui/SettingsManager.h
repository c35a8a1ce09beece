#pragma once
// The two player settings. Music is the sound manager's master mute (which
// the sound manager keeps with its own settings); vibration is the haptics
// switch. The game stores neither itself.
#include "core/Singleton.h"

namespace Clutchbound::Gameplay {

class SettingsManager : public Brindlecap::BCHelpers::Base::Singleton<SettingsManager> {
public:
    static void SetMusic();
    static void SetHaptic();
};

} // namespace Clutchbound::Gameplay
