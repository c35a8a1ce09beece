#include "engine/audio/SoundManager.h"

#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/services/Preferences.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {
// Plays kept for Played(): the latest, at least half this many.
constexpr std::size_t kPlayedKept = 1024;

constexpr int ChannelCount = 16;

struct Channel {
    SoundTrack track = SoundTrack::SoundEffects;
    float volume = 0; // the volume Play was given, before track and master
};

struct State {
    bool open = false;
    bool warnedNoDevice = false;
    bool paused = false;
    bool silenced = false;                    // SilenceForExit left the device open and paused
    std::map<std::string, Mix_Chunk*> chunks; // by file path; nullptr when it failed to load
    std::set<std::string> warnedClips;
    Channel channels[ChannelCount];
    std::vector<SoundManager::PlayRecord> played;
};

State& S() {
    static State state;
    return state;
}

// Made once: every Play reads two volumes.
const std::string& VolumeKey(SoundTrack track) {
    static const std::string keys[] = {std::string("Sound.Volume.") + SoundTrackName(SoundTrack::Master),
                                       std::string("Sound.Volume.") + SoundTrackName(SoundTrack::UI),
                                       std::string("Sound.Volume.") +
                                           SoundTrackName(SoundTrack::SoundEffects)};
    auto i = static_cast<std::size_t>(track);
    return i < std::size(keys) ? keys[i] : keys[0];
}
const std::string MutedKey = "Sound.MasterMuted"; // a string once, not at every Play

float Clamp01(float v) {
    if (!(v > 0)) // also NaN
        return 0;
    return std::min(v, 1.0f);
}

float Effective(SoundTrack track, float volume) {
    if (SoundManager::IsMuted())
        return 0;
    float v = volume * SoundManager::Volume(SoundTrack::Master);
    if (track != SoundTrack::Master)
        v *= SoundManager::Volume(track);
    return v;
}

int MixerVolume(float effective) {
    return static_cast<int>(std::lround(effective * MIX_MAX_VOLUME));
}

void ApplyVolumes() {
    State& s = S();
    if (!s.open)
        return;
    for (int i = 0; i < ChannelCount; ++i)
        if (Mix_Playing(i))
            Mix_Volume(i, MixerVolume(Effective(s.channels[i].track, s.channels[i].volume)));
}

void WarnClip(const std::string& key, const std::string& line) {
    if (S().warnedClips.insert(key).second)
        Log::Warning(line);
}

Mix_Chunk* Chunk(const std::string& path) {
    State& s = S();
    auto it = s.chunks.find(path);
    if (it != s.chunks.end())
        return it->second;
    FrameMarks::Loading();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        WarnClip(path, "Cannot load sound " + path + ": " + Mix_GetError());
    s.chunks.emplace(path, chunk);
    return chunk;
}

} // namespace

const char* SoundTrackName(SoundTrack track) {
    return EnumName(track);
}

bool SoundManager::Init(bool headless) {
    State& s = S();
    if (s.open)
        return true;
    if (s.silenced) {
        SDL_PauseAudio(0);
        s.silenced = false;
        s.open = true;
        s.paused = false;
        return true;
    }
    // Override: the environment variable would otherwise win over a hint.
    if (headless)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!failure.empty()) {
        if (!s.warnedNoDevice)
            Log::Warning("No sound device (" + failure + "); the game runs without sound");
        s.warnedNoDevice = true;
        return false;
    }
    // OGG support is optional: without it an OGG clip fails to load and says so.
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(ChannelCount);
    s.open = true;
    s.paused = false;
    return true;
}

void SoundManager::Shutdown() {
    State& s = S();
    if (s.open || s.silenced) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : s.chunks)
            if (chunk)
                Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.chunks.clear();
    s.warnedClips.clear();
    s.open = false;
    s.silenced = false;
    s.paused = false;
    s.warnedNoDevice = false;
    SaveSettings();
}

void SoundManager::SilenceForExit() {
    State& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // The mixer is called no more: the process's end meets it idle.
        SDL_PauseAudio(1);
        s.silenced = true;
    }
    s.open = false;
    SaveSettings();
}

bool SoundManager::IsOpen() {
    return S().open;
}

void SoundManager::Play(const std::string& clipName, float volume, SoundTrack track) {
    State& s = S();
    const std::string& path = AssetDatabase::PathOf(AssetKind::Sound, clipName);
    if (path.empty()) {
        WarnClip("name:" + clipName, "No sound named \"" + clipName + "\" in assets/sounds");
        return;
    }
    volume = Clamp01(volume);
    float effective = Effective(track, volume);
    // The record keeps the latest plays only: a long session must not grow it without end.
    if (s.played.size() >= kPlayedKept)
        s.played.erase(s.played.begin(), s.played.begin() + kPlayedKept / 2);
    s.played.push_back({clipName, volume, track, effective});
    if (!s.open || s.paused || effective <= 0)
        return;
    Mix_Chunk* chunk = Chunk(path);
    if (!chunk)
        return;
    // Set the volume before the clip starts, so no sample plays too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
        return; // every channel busy: a short effect can be dropped
    Mix_Volume(channel, MixerVolume(effective));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        return;
    s.channels[channel] = {track, volume};
}

void SoundManager::StopAll() {
    if (S().open)
        Mix_HaltChannel(-1);
}

int SoundManager::PlayingCount() {
    return S().open ? Mix_Playing(-1) : 0;
}

void SoundManager::SetMuted(bool muted) {
    Preferences::SetInt(MutedKey, muted ? 1 : 0);
    ApplyVolumes();
}

bool SoundManager::IsMuted() {
    return Preferences::GetInt(MutedKey, 0) != 0;
}

void SoundManager::SetVolume(SoundTrack track, float volume) {
    Preferences::SetFloat(VolumeKey(track), Clamp01(volume));
    ApplyVolumes();
}

float SoundManager::Volume(SoundTrack track) {
    return Clamp01(Preferences::GetFloat(VolumeKey(track), 1));
}

void SoundManager::PauseAll() {
    State& s = S();
    if (s.open && !s.paused)
        Mix_Pause(-1);
    s.paused = true;
}

void SoundManager::ResumeAll() {
    State& s = S();
    if (s.open && s.paused)
        Mix_Resume(-1);
    s.paused = false;
}

void SoundManager::SaveSettings() {
    Preferences::Save();
}

const std::vector<SoundManager::PlayRecord>& SoundManager::Played() {
    return S().played;
}
void SoundManager::ClearPlayed() {
    S().played.clear();
}

} // namespace engine
