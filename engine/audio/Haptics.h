#pragma once
// Vibration: preset patterns and authored clips, behind one global on/off
// switch that is remembered in Preferences. On desktop the pulses go to the
// rumble of the first game controller or haptic device SDL finds; without one
// each play writes a single info line and nothing else happens.
#include "engine/base/EnumNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HapticPreset {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// Preset names as records write them ("SoftImpact").
template <> struct EnumNames<HapticPreset> {
    static constexpr std::pair<std::string_view, HapticPreset> values[] = {
        {"None", HapticPreset::None},
        {"Selection", HapticPreset::Selection},
        {"Success", HapticPreset::Success},
        {"Warning", HapticPreset::Warning},
        {"Failure", HapticPreset::Failure},
        {"LightImpact", HapticPreset::LightImpact},
        {"MediumImpact", HapticPreset::MediumImpact},
        {"HeavyImpact", HapticPreset::HeavyImpact},
        {"RigidImpact", HapticPreset::RigidImpact},
        {"SoftImpact", HapticPreset::SoftImpact},
    };
};

const char* HapticPresetName(HapticPreset preset);
// "SoftImpact" -> HapticPreset::SoftImpact; nullopt for an unknown name.
std::optional<HapticPreset> HapticPresetByName(const std::string& name);

// One rumble pulse of a pattern. Times in real seconds from the start;
// strengths 0..1 for the low- and high-frequency motors.
struct HapticPulse {
    float start = 0;
    float duration = 0;
    float low = 0;
    float high = 0;
};

struct HapticClip {
    std::vector<HapticPulse> pulses;
    float Length() const;
};

class Haptics {
public:
    // What was played while the switch was on, kept for tests.
    struct PlayRecord {
        std::string name; // preset name or clip name
        bool clip;        // true for PlayClip
    };

    // Looks for a rumble device; without one, plays only log. Optional: Play
    // works (as log lines) without Init.
    static void Init();
    static void Shutdown();
    static bool HasDevice();

    static void Play(HapticPreset preset);
    // Plays an authored clip: one registered with RegisterClip, or else the
    // record assets/haptics/<name>.json ({"Pulses": [{"Start", "Duration",
    // "Low", "High"}, ...]}). An unknown or broken clip logs one error.
    static void PlayClip(const std::string& name);
    static void RegisterClip(const std::string& name, HapticClip clip);
    static const HapticClip& PresetClip(HapticPreset preset);

    // Sends the pulses of a playing pattern that are due; the app loop calls
    // it once a frame. Does nothing when no pattern is playing.
    static void Update();
    static void StopAll();

    // The global switch; saved to disk at once.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static const std::vector<PlayRecord>& Played();
    static void ClearPlayed();
};

} // namespace engine
