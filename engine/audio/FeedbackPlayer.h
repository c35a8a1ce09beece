#pragma once
// Plays an authored sequence of effects: scale punches, sounds, particle
// starts and stops, haptics. Each step fires Delay seconds (game time) after
// PlayFeedbacks; steps due at the same time fire in list order, and steps
// with no delay fire inside the PlayFeedbacks call. Steps target the
// player's own object or a descendant named by a path.
//
//   player->SetSteps({FeedbackStep::Punch(1.2f, 0.2f), FeedbackStep::PlaySound("pop"),
//                     FeedbackStep::Particles(true, "Sparks", 0.05f)});
//   player->PlayFeedbacks();
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RecordReader;

enum class FeedbackKind { ScalePunch, Sound, PlayParticles, StopParticles, Haptic };

struct FeedbackStep {
    FeedbackKind Kind = FeedbackKind::ScalePunch;
    float Delay = 0;
    std::string Target; // path below the player's object; empty for the object itself
    // ScalePunch: the local scale grows to Peak times its resting scale and
    // comes back, out and back together taking Duration seconds.
    float Peak = 1.2f;
    float Duration = 0.2f;
    // Sound
    std::string Sound;
    float Volume = 1;
    SoundTrack Track = SoundTrack::SoundEffects;
    // Haptic: a preset, or an authored clip when HapticClip is set.
    HapticPreset Preset = HapticPreset::None;
    std::string HapticClip;

    static FeedbackStep Punch(float peak, float duration, float delay = 0, std::string target = {});
    static FeedbackStep PlaySound(std::string clip, float volume = 1, float delay = 0);
    static FeedbackStep Particles(bool play, std::string target = {}, float delay = 0);
    static FeedbackStep Haptic(HapticPreset preset, float delay = 0);

    void Read(RecordReader& r);
};

// A sequence as a content record: {"Steps": [{"Kind": "ScalePunch", ...}, ...]}.
struct FeedbackSequence {
    std::vector<FeedbackStep> Steps;
    void Read(RecordReader& r);
};

class FeedbackPlayer : public Component {
public:
    const std::vector<FeedbackStep>& Steps() const { return _steps; }
    // Stops a running play first.
    void SetSteps(std::vector<FeedbackStep> steps);

    // Starts from the beginning (a running play is stopped first); does
    // nothing while the player is inactive or disabled.
    void PlayFeedbacks();
    // Fires nothing more and puts punched objects back to their resting scale.
    void StopFeedbacks();
    // Steps still to fire, or a punch still moving.
    bool IsPlaying() const;
    // Seconds from PlayFeedbacks to the end of the last step.
    float TotalDuration() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void FireDue();
    void Fire(const FeedbackStep& step);
    void Punch(const FeedbackStep& step, Transform& target);

    std::vector<FeedbackStep> _steps;
    std::vector<std::size_t> _order; // step indices by delay, list order kept within a time
    std::size_t _next = 0;           // in _order
    bool _running = false;
    float _elapsed = 0;
    uint64_t _playFrame = 0;
    struct Punched {
        Ref<Transform> target;
        Vector3 rest;
        Tween tween;
    };
    std::vector<Punched> _punched;
};

} // namespace engine
