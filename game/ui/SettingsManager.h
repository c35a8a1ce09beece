#pragma once
// The player settings. Music on or off is the sound manager's master mute
// (which the sound manager keeps with its own settings); vibration is the
// haptics switch. The two volumes are the sound manager's too: the music
// track's, and the effects' (the UI clicks and the game's effects together).
// The game stores none of them itself.
#include "core/Singleton.h"

namespace Clutchbound::Gameplay {

class SettingsManager : public Brindlecap::BCHelpers::Base::Singleton<SettingsManager> {
public:
    static void SetMusic();
    static void SetHaptic();

    // 0..1, applied at once; kept on disk by SaveVolumes (once a drag ends).
    static void SetMusicVolume(float volume);
    static float MusicVolume();
    static void SetEffectsVolume(float volume);
    static float EffectsVolume();
    static void SaveVolumes();
};

} // namespace Clutchbound::Gameplay
