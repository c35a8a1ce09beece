/*
 * Plays timed lists of feedback steps: scale punches, sounds, particle starts and stops, and
 * haptics. Steps are built by the factory functions or read from records, then handed to the
 * player, which keeps them as given beside an index list sorted by delay. A play resets the clock
 * and the position in that list; the same firing loop then runs once at the start of the play and
 * again from Update until the list is used up. Punches outlive that loop, so they are tracked
 * apart, each with the scale to go back to.
 */
#include "engine/audio/FeedbackPlayer.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TransformPath.h"

#include <algorithm>
#include <numeric>

namespace engine {

template <> struct EnumNames<FeedbackKind> {
    static constexpr std::pair<std::string_view, FeedbackKind> values[] = {
        {"ScalePunch", FeedbackKind::ScalePunch},
        {"Sound", FeedbackKind::Sound},
        {"PlayParticles", FeedbackKind::PlayParticles},
        {"StopParticles", FeedbackKind::StopParticles},
        {"Haptic", FeedbackKind::Haptic}};
};

// --- steps -------------------------------------------------------------------------

FeedbackStep FeedbackStep::Punch(float peak, float duration, float delay, std::string target) {
    FeedbackStep s;
    s.Kind = FeedbackKind::ScalePunch;
    s.Peak = peak;
    s.Duration = duration;
    s.Delay = delay;
    s.Target = std::move(target);
    return s;
}

FeedbackStep FeedbackStep::PlaySound(std::string clip, float volume, float delay) {
    FeedbackStep s;
    s.Kind = FeedbackKind::Sound;
    s.Sound = std::move(clip);
    s.Volume = volume;
    s.Delay = delay;
    return s;
}

FeedbackStep FeedbackStep::Particles(bool play, std::string target, float delay) {
    FeedbackStep s;
    s.Kind = play ? FeedbackKind::PlayParticles : FeedbackKind::StopParticles;
    s.Target = std::move(target);
    s.Delay = delay;
    return s;
}

FeedbackStep FeedbackStep::Haptic(HapticPreset preset, float delay) {
    FeedbackStep s;
    s.Kind = FeedbackKind::Haptic;
    s.Preset = preset;
    s.Delay = delay;
    return s;
}

void FeedbackStep::Read(RecordReader& r) {
    // Kind comes first because it decides which other fields are looked at. Peak, Duration, Volume
    // and Track keep the step's present value when the record leaves them out.
    Kind = r.Required<FeedbackKind>("Kind");
    Delay = r.Optional("Delay", 0.0f);
    Target = r.Optional("Target", "");
    switch (Kind) {
    case FeedbackKind::ScalePunch:
        Peak = r.Optional("Peak", Peak);
        Duration = r.Optional("Duration", Duration);
        break;
    case FeedbackKind::Sound:
        Sound = r.Required<SoundName>("Sound").value;
        Volume = r.Optional("Volume", Volume);
        Track = r.Optional("Track", Track);
        break;
    case FeedbackKind::Haptic:
        // A named clip wins: Preset is read, and required, only when HapticClip is absent.
        if (r.Has("HapticClip"))
            HapticClip = r.Required<HapticName>("HapticClip").value;
        else
            Preset = r.Required<HapticPreset>("Preset");
        break;
    case FeedbackKind::PlayParticles:
    case FeedbackKind::StopParticles:
        break;
    }
    if (Delay < 0)
        r.FailAt("Delay", "must not be negative");
}

void FeedbackSequence::Read(RecordReader& r) {
    Steps = r.Array<FeedbackStep>("Steps");
}

// --- the player ----------------------------------------------------------------------

void FeedbackPlayer::SetSteps(std::vector<FeedbackStep> steps) {
    // Stopped first, since a running play indexes into the steps and order replaced below.
    StopFeedbacks();
    _steps = std::move(steps);
    _order.resize(_steps.size());
    std::iota(_order.begin(), _order.end(), 0);
    // Stable, so steps with equal delays fire in the order given: delays 0.2, 0, 0.2 give the
    // order 1, 0, 2.
    std::stable_sort(_order.begin(), _order.end(),
                     [this](std::size_t a, std::size_t b) { return _steps[a].Delay < _steps[b].Delay; });
}

float FeedbackPlayer::TotalDuration() const {
    float total = 0;
    for (const auto& s : _steps)
        total = std::max(total, s.Delay + (s.Kind == FeedbackKind::ScalePunch ? s.Duration : 0));
    return total;
}

bool FeedbackPlayer::IsPlaying() const {
    if (_running)
        return true;
    // The running flag drops once the last step has fired, but its punch may still be moving.
    for (const auto& p : _punched)
        if (p.tween.IsActive())
            return true;
    return false;
}

void FeedbackPlayer::PlayFeedbacks() {
    // Comes before the active check, so even a play that is refused puts punched scales back.
    StopFeedbacks();
    if (!IsActiveAndEnabled())
        return; // nothing would advance it
    _running = true;
    _elapsed = 0;
    _next = 0;
    _playFrame = Time::FrameCount();
    FireDue(); // zero delays fire now
}

void FeedbackPlayer::StopFeedbacks() {
    _running = false;
    for (auto& p : _punched) {
        // Killed before the scale is restored, so the tween cannot write over it. A target that no
        // longer resolves is skipped.
        p.tween.Kill();
        if (Transform* t = p.target.Get())
            t->SetLocalScale(p.rest);
    }
    _punched.clear();
}

void FeedbackPlayer::OnDisable() {
    StopFeedbacks();
}

// Time counts from the frame after the play, as a timed wait does, so a
// step's frame does not depend on whether this Update runs before or after
// the code that started the play.
void FeedbackPlayer::Update() {
    if (!_running || Time::FrameCount() == _playFrame)
        return;
    _elapsed += Time::DeltaTime();
    FireDue();
}

void FeedbackPlayer::FireDue() {
    // One long frame can make several steps due; they all fire now, in delay order. The flag is
    // tested again on each pass, so a stop made while a step fires ends the loop.
    while (_running && _next < _order.size() && _steps[_order[_next]].Delay <= _elapsed)
        Fire(_steps[_order[_next++]]);
    // An empty list also ends here, within the call that started it.
    if (_next >= _order.size())
        _running = false;
}

void FeedbackPlayer::Fire(const FeedbackStep& step) {
    // Looked up at each firing, relative to this player's transform, so changes to the hierarchy
    // between plays are followed.
    Transform* target = FindByPath(GetTransform(), step.Target);
    switch (step.Kind) {
    case FeedbackKind::ScalePunch:
        if (target)
            Punch(step, *target);
        break;
    case FeedbackKind::Sound:
        SoundManager::Play(step.Sound, step.Volume, step.Track);
        break;
    case FeedbackKind::PlayParticles:
    case FeedbackKind::StopParticles:
        if (auto* ps = target ? target->GetGameObject().GetComponentInChildren<ParticleSystem>() : nullptr) {
            if (step.Kind == FeedbackKind::PlayParticles)
                ps->Play();
            else
                ps->Stop();
        }
        break;
    case FeedbackKind::Haptic:
        if (!step.HapticClip.empty())
            Haptics::PlayClip(step.HapticClip);
        else
            Haptics::Play(step.Preset);
        break;
    }
    // Sounds and haptics use no target. A target that is found but has no particle system passes
    // without a warning.
    if (!target && step.Kind != FeedbackKind::Sound && step.Kind != FeedbackKind::Haptic)
        Log::Warning("Feedback target '" + step.Target + "' not found under " + GetGameObject().Name() + ".");
}

void FeedbackPlayer::Punch(const FeedbackStep& step, Transform& target) {
    // A punch on an object still punched starts from its resting scale, not mid-way.
    auto it =
        std::find_if(_punched.begin(), _punched.end(), [&](const Punched& p) { return p.target == &target; });
    if (it == _punched.end()) {
        // The entry stays after its tween ends, until the next stop, so later punches in the same
        // play reuse this first scale.
        _punched.push_back({&target, target.LocalScale(), {}});
        it = _punched.end() - 1;
    } else {
        it->tween.Kill();
        target.SetLocalScale(it->rest);
    }
    // Peak multiplies the resting scale, and Duration covers both ways: rest 2, peak 1.5 and 0.2 s
    // rise to 3 in 0.1 s and return to 2 in another 0.1 s.
    it->tween = Tweens::Scale(target, it->rest * step.Peak, step.Duration / 2).SetLoops(2, LoopType::Yoyo);
}

} // namespace engine
