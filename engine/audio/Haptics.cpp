/*
 * Turns a named preset or an authored clip into timed rumble pulses on one SDL device. Play and
 * PlayClip check the saved switch, resolve the name to a pattern and pass it to Start, which
 * records the play and queues the pulses with absolute due times. Update sends those that have
 * come due, so it has to run regularly while a pattern plays. Device, queue, clip cache and play
 * list sit in one shared state without a lock.
 */
#include "engine/audio/Haptics.h"

#include "engine/base/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/services/Preferences.h"

#include <SDL.h>
#include <algorithm>
#include <map>

namespace engine {

namespace {

const char* const EnabledKey = "Haptics.Enabled";

// The feel of each preset as rumble pulses: impacts are one short knock
// (soft is long and low, rigid short and high), notifications two or three.
const HapticClip& Preset(HapticPreset preset) {
    // Each pulse lists start, duration, low and high. The map is built on the first call and lives
    // until the program ends, so returned references stay valid. A new preset needs an entry here,
    // because at() throws for a missing key.
    static const std::map<HapticPreset, HapticClip> clips = {
        {HapticPreset::None, {}},
        {HapticPreset::Selection, {{{0, 0.015f, 0.0f, 0.35f}}}},
        {HapticPreset::Success, {{{0, 0.04f, 0.4f, 0.5f}, {0.1f, 0.07f, 0.8f, 1.0f}}}},
        {HapticPreset::Warning, {{{0, 0.06f, 0.7f, 0.6f}, {0.15f, 0.06f, 0.7f, 0.6f}}}},
        {HapticPreset::Failure,
         {{{0, 0.06f, 0.9f, 0.7f}, {0.12f, 0.06f, 0.9f, 0.7f}, {0.24f, 0.1f, 1.0f, 0.8f}}}},
        {HapticPreset::LightImpact, {{{0, 0.025f, 0.25f, 0.45f}}}},
        {HapticPreset::MediumImpact, {{{0, 0.035f, 0.55f, 0.7f}}}},
        {HapticPreset::HeavyImpact, {{{0, 0.05f, 1.0f, 0.8f}}}},
        {HapticPreset::RigidImpact, {{{0, 0.02f, 0.5f, 1.0f}}}},
        {HapticPreset::SoftImpact, {{{0, 0.06f, 0.5f, 0.15f}}}},
    };
    return clips.at(preset);
}

struct PulseRecord {
    float start, duration, low, high;
    void Read(RecordReader& r) {
        start = r.Optional("Start", 0.0f);
        duration = r.Required<float>("Duration");
        low = r.Optional("Low", 0.0f);
        high = r.Optional("High", 0.0f);
        if (start < 0)
            r.FailAt("Start", "must not be negative");
        // Written as a negation so that NaN is rejected along with zero and negative durations;
        // exactly 5 passes.
        if (!(duration > 0) || duration > 5)
            r.FailAt("Duration", "must be more than 0 and at most 5 seconds");
        if (low < 0 || low > 1)
            r.FailAt("Low", "must be between 0 and 1");
        if (high < 0 || high > 1)
            r.FailAt("High", "must be between 0 and 1");
    }
};

struct ClipRecord {
    std::vector<PulseRecord> pulses;
    void Read(RecordReader& r) { pulses = r.Array<PulseRecord>("Pulses"); }
};

struct Pending {
    Uint64 due; // SDL ticks
    HapticPulse pulse;
};

// At most one of controller and haptic is set. A count of -1 means no search has been made since
// start or Shutdown.
struct State {
    bool initialised = false;
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
    int joysticksSeen = -1;
    std::map<std::string, HapticClip> clips; // registered or loaded
    // A name in here makes Clip return null without another lookup, until RegisterClip removes it.
    std::map<std::string, bool> brokenClips; // reported once
    std::vector<Pending> pending;
    std::vector<Haptics::PlayRecord> played;
};

State& S() {
    static State state;
    return state;
}

void CloseDevice(State& s) {
    if (s.controller)
        SDL_GameControllerClose(s.controller);
    if (s.haptic)
        SDL_HapticClose(s.haptic);
    // FindDevice's loops run only while these are null, so they must be cleared before a new
    // search.
    s.controller = nullptr;
    s.haptic = nullptr;
}

// The first game controller that can rumble, else the first haptic device
// with simple rumble.
void FindDevice(State& s) {
    CloseDevice(s);
    s.joysticksSeen = SDL_NumJoysticks();
    for (int i = 0; i < s.joysticksSeen && !s.controller; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
            s.controller = c;
        else if (c)
            SDL_GameControllerClose(c);
    }
    // Skipped entirely when a controller was found. SDL_HapticRumbleInit has to succeed before
    // SDL_HapticRumblePlay can be used on the device.
    for (int i = 0; i < SDL_NumHaptics() && !s.controller && !s.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            s.haptic = h;
        else if (h)
            SDL_HapticClose(h);
    }
    if (s.controller)
        Log::Info(std::string("Haptics on ") + SDL_GameControllerName(s.controller));
    else if (s.haptic)
        Log::Info(std::string("Haptics on ") + SDL_HapticName(SDL_HapticIndex(s.haptic)));
}

void Send(State& s, const HapticPulse& p) {
    // Adding 0.5 rounds to the nearest millisecond instead of cutting off, so 0.015 s becomes 15
    // ms.
    auto ms = static_cast<Uint32>(p.duration * 1000.0f + 0.5f);
    // Maps 0..1 to 0..65535, with 0.5 giving 32767. The clamp matters for clips from RegisterClip,
    // whose values are not range-checked.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
    if (s.controller)
        SDL_GameControllerRumble(s.controller, strength(p.low), strength(p.high), ms);
    else if (s.haptic)
        SDL_HapticRumblePlay(s.haptic, std::max(p.low, p.high), ms);
}

bool DeviceReady(State& s) {
    // A controller plugged in after start shows up as a new joystick count.
    if (s.initialised && !s.controller && !s.haptic && SDL_NumJoysticks() != s.joysticksSeen)
        FindDevice(s);
    return s.controller || s.haptic;
}

void Start(const std::string& name, bool clip, const HapticClip& pattern) {
    State& s = S();
    // Recorded before the device check, so Played also lists plays made without a device.
    s.played.push_back({name, clip});
    if (!DeviceReady(s)) {
        if (Log::Shows(LogLevel::Info))
            Log::Info("Haptic " + name + " (no device)");
        return;
    }
    // A new pattern replaces what is left of the old one.
    s.pending.clear();
    // One time base for the whole pattern keeps its spacing: a start of 0.1 s is due at now + 100.
    Uint64 now = SDL_GetTicks64();
    for (auto& p : pattern.pulses)
        s.pending.push_back({now + static_cast<Uint64>(p.start * 1000.0f + 0.5f), p});
    // Sends pulses that start at 0 within this call instead of waiting for the next frame.
    Haptics::Update();
}

const HapticClip* Clip(const std::string& name) {
    State& s = S();
    if (auto it = s.clips.find(name); it != s.clips.end())
        return &it->second;
    if (s.brokenClips.count(name))
        return nullptr;
    if (!AssetDatabase::Has(AssetKind::Haptic, name)) {
        Log::Error("No haptic clip named \"" + name + "\" in assets/haptics");
        s.brokenClips[name] = true;
        return nullptr;
    }
    auto record = LoadRecordNamed<ClipRecord>(name, AssetKind::Haptic);
    if (!record) {
        s.brokenClips[name] = true;
        return nullptr;
    }
    HapticClip clip;
    for (auto& p : record->pulses)
        clip.pulses.push_back({p.start, p.duration, p.low, p.high});
    // Map elements keep their address when others are added, so the returned pointer survives
    // later loads.
    return &(s.clips[name] = std::move(clip));
}

} // namespace

const char* HapticPresetName(HapticPreset preset) {
    return EnumName(preset);
}

std::optional<HapticPreset> HapticPresetByName(const std::string& name) {
    return EnumByName<HapticPreset>(name);
}

// Takes the latest end, not the last pulse's, so order and overlap do not matter. Success gives
// max(0.04, 0.1 + 0.07) = 0.17 s; an empty clip gives 0.
float HapticClip::Length() const {
    float end = 0;
    for (auto& p : pulses)
        end = std::max(end, p.start + p.duration);
    return end;
}

void Haptics::Init() {
    State& s = S();
    if (s.initialised)
        return;
    // On failure initialised stays false, so DeviceReady never searches and a later Init tries
    // again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        // Still usable: every play becomes a log line.
        Log::Info(std::string("No haptics (") + SDL_GetError() + ")");
        return;
    }
    s.initialised = true;
    FindDevice(s);
}

void Haptics::Shutdown() {
    State& s = S();
    s.pending.clear();
    // The device must be closed before its SDL subsystem is quit. Cached clips and the play list
    // are kept.
    CloseDevice(s);
    if (s.initialised)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    s.initialised = false;
    s.joysticksSeen = -1;
}

bool Haptics::HasDevice() {
    State& s = S();
    return s.controller || s.haptic;
}

void Haptics::Play(HapticPreset preset) {
    if (preset == HapticPreset::None || !IsEnabled())
        return;
    Start(HapticPresetName(preset), false, Preset(preset));
}

void Haptics::PlayClip(const std::string& name) {
    // Tested before the lookup, so a switched-off play loads nothing and logs no error.
    if (!IsEnabled())
        return;
    if (const HapticClip* clip = Clip(name))
        Start(name, true, *clip);
}

// Replaces a clip already cached under this name, and clears an earlier failure.
void Haptics::RegisterClip(const std::string& name, HapticClip clip) {
    State& s = S();
    s.brokenClips.erase(name);
    s.clips[name] = std::move(clip);
}

const HapticClip& Haptics::PresetClip(HapticPreset preset) {
    return Preset(preset);
}

void Haptics::Update() {
    State& s = S();
    if (s.pending.empty())
        return;
    Uint64 now = SDL_GetTicks64();
    // Moves due pulses to the front in list order. If Failure started at 0 ms and the next call
    // comes at 130 ms, the pulse due at 120 is sent and the one at 240 waits. Order matters
    // because a new rumble replaces the one running.
    auto due =
        std::stable_partition(s.pending.begin(), s.pending.end(), [now](auto& p) { return p.due <= now; });
    for (auto it = s.pending.begin(); it != due; ++it)
        Send(s, it->pulse);
    s.pending.erase(s.pending.begin(), due);
}

void Haptics::StopAll() {
    State& s = S();
    s.pending.clear();
    if (s.controller)
        SDL_GameControllerRumble(s.controller, 0, 0, 0);
    else if (s.haptic)
        SDL_HapticRumbleStop(s.haptic);
}

void Haptics::SetEnabled(bool enabled) {
    Preferences::SetInt(EnabledKey, enabled ? 1 : 0);
    Preferences::Save();
    // Update does not look at the switch, so queued pulses would still fire without this.
    if (!enabled)
        StopAll();
}

bool Haptics::IsEnabled() {
    // Defaults to 1, so haptics are on until a choice is stored.
    return Preferences::GetInt(EnabledKey, 1) != 0;
}

const std::vector<Haptics::PlayRecord>& Haptics::Played() {
    return S().played;
}
void Haptics::ClearPlayed() {
    S().played.clear();
}

} // namespace engine
