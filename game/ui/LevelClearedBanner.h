#pragma once
// The moment a level's last wave falls, before the upgrade panel: "Level
// cleared!" rises in gold on a dark ribbon with a fanfare and a burst of
// confetti over the stage, then the coming loop's line appears under it
// ("Loop 2: the enemies grow stronger"), and the whole banner fades away.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace engine

namespace Clutchbound::Gameplay {

class LevelClearedBanner : public engine::Component {
public:
    // The scene builder's parts: the banner's group (faded as one), its two
    // lines, and the world emitter of the confetti.
    struct Parts {
        engine::CanvasGroup* group = nullptr;
        engine::Text* title = nullptr;
        engine::Text* line = nullptr;
        engine::ParticleSystem* confetti = nullptr;
    };
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // Plays the moment; the handle runs until the banner has faded.
    engine::RoutineHandle Play(int nextLoop);
    bool IsPlaying() const { return _playing.IsRunning(); }

    static constexpr const char* kTitle = "Level cleared!";
    static std::string LoopLine(int nextLoop);
    static constexpr const char* kSound = "level_cleared";
    static constexpr int kConfetti = 120;

private:
    engine::Routine Celebrate(int nextLoop);

    Parts _parts;
    engine::RoutineHandle _playing;
};

} // namespace Clutchbound::Gameplay
