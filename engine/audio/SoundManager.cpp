#include "engine/audio/SoundManager.h"

#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/services/Preferences.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {
// Plays kept for Played(): the latest, at least half this many.
constexpr std::size_t kPlayedKept = 1024;

constexpr int ChannelCount = 16;
// The music's two channels follow the effects' 16: the one playing and the
// one fading out during a cross-fade.
constexpr int MusicChannel0 = ChannelCount;
constexpr int AllChannels = ChannelCount + 2;
constexpr int EffectsGroup = 1;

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
    std::string music;     // the music asked for last
    int musicChannel = -1; // where it plays, while it does
    SoundManager::MixListener listener = nullptr;
    void* listenerUser = nullptr;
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
                                           SoundTrackName(SoundTrack::SoundEffects),
                                       std::string("Sound.Volume.") + SoundTrackName(SoundTrack::Music)};
    auto i = static_cast<std::size_t>(track);
    return i < std::size(keys) ? keys[i] : keys[0];
}
const std::string MutedKey = "Sound.MasterMuted"; // a string once, not at every Play

float Clamp01(float v) {
    if (!(v > 0)) // also NaN
        return 0;
    return std::min(v, 1.0f);
}

// Volume 0.5 with master 0.8 and track 0.5 gives 0.2. On the master track it gives 0.4, since the
// master volume must not be applied twice.
float Effective(SoundTrack track, float volume) {
    if (SoundManager::IsMuted())
        return 0;
    float v = volume * SoundManager::Volume(SoundTrack::Master);
    if (track != SoundTrack::Master)
        v *= SoundManager::Volume(track);
    return v;
}

// Rounds to the mixer's scale of 0 to 128: 0.2 is 25.6 and becomes 26.
int MixerVolume(float effective) {
    return static_cast<int>(std::lround(effective * MIX_MAX_VOLUME));
}

std::atomic<float>& MusicGain();

void ApplyVolumes() {
    State& s = S();
    if (!s.open)
        return;
    for (int i = 0; i < ChannelCount; ++i)
        if (Mix_Playing(i))
            Mix_Volume(i, MixerVolume(Effective(s.channels[i].track, s.channels[i].volume)));
    MusicGain().store(Effective(SoundTrack::Music, 1));
}

// The music's level is a gain applied to its channels' mixed samples, not
// their channel volume: SDL_mixer's fades own that volume and would restore
// the old one at the end of a fade, undoing a mute or a slider moved during
// a cross-fade. The fading-out music follows the gain too.
std::atomic<float>& MusicGain() {
    static std::atomic<float> gain{1};
    return gain;
}

void ApplyMusicGain(int, void* stream, int bytes, void*) {
    const float gain = MusicGain().load();
    if (gain >= 1)
        return;
    auto* samples = static_cast<Sint16*>(stream);
    for (int i = 0; i < bytes / 2; ++i)
        samples[i] = static_cast<Sint16>(std::lround(samples[i] * gain));
}

// Halts whatever the channel plays and registers the gain (once), so that
// the first block mixed is already at the level.
void PrepareMusicChannel(int channel) {
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, ApplyMusicGain, nullptr, nullptr);
}

// Ends the music on a channel: faded out over fadeSeconds, or at once.
void EndMusic(int channel, float fadeSeconds) {
    const int fadeMs = static_cast<int>(std::lround(std::max(0.0f, fadeSeconds) * 1000));
    if (fadeMs > 0)
        Mix_FadeOutChannel(channel, fadeMs);
    else
        Mix_HaltChannel(channel);
}

void Listen(void*, Uint8* stream, int bytes) {
    State& s = S(); // the hook is set only while a listener is
    if (s.listener)
        s.listener(s.listenerUser, reinterpret_cast<const short*>(stream), bytes / 2);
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

// The music asked for while no device was open (or while it was silenced)
// starts now, without a fade.
static void StartWantedMusic() {
    State& s = S();
    s.musicChannel = -1;
    if (!s.music.empty())
        SoundManager::PlayMusic(std::exchange(s.music, ""), 0);
}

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
        StartWantedMusic(); // the silence halted it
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
    Mix_AllocateChannels(AllChannels);
    Mix_GroupChannels(0, ChannelCount - 1, EffectsGroup);
    if (s.listener)
        Mix_SetPostMix(Listen, nullptr);
    s.open = true;
    s.paused = false;
    StartWantedMusic();
    return true;
}

void SoundManager::Shutdown() {
    State& s = S();
    if (s.open || s.silenced) {
        Mix_SetPostMix(nullptr, nullptr);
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
    s.musicChannel = -1;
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
        s.musicChannel = -1;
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
    int channel = Mix_GroupAvailable(EffectsGroup);
    if (channel < 0)
        return; // every channel busy: a short effect can be dropped
    Mix_Volume(channel, MixerVolume(effective));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        return;
    s.channels[channel] = {track, volume};
}

void SoundManager::StopAll() {
    if (S().open)
        Mix_HaltGroup(EffectsGroup);
}

int SoundManager::PlayingCount() {
    State& s = S();
    int count = 0;
    for (int i = 0; s.open && i < ChannelCount; ++i)
        count += Mix_Playing(i);
    return count;
}

void SoundManager::PlayMusic(const std::string& clipName, float fadeSeconds) {
    State& s = S();
    if (clipName.empty()) {
        StopMusic(fadeSeconds);
        return;
    }
    if (clipName == s.music && (!s.open || s.musicChannel >= 0))
        return;
    s.music = clipName;
    if (!s.open)
        return;
    const std::string& path = AssetDatabase::PathOf(AssetKind::Sound, clipName);
    if (path.empty()) {
        WarnClip("name:" + clipName, "No sound named \"" + clipName + "\" in assets/sounds");
        StopMusic(fadeSeconds);
        s.music = clipName;
        return;
    }
    Mix_Chunk* chunk = Chunk(path);
    const int next = s.musicChannel == MusicChannel0 ? MusicChannel0 + 1 : MusicChannel0;
    if (s.musicChannel >= 0)
        EndMusic(s.musicChannel, fadeSeconds);
    s.musicChannel = -1;
    if (!chunk)
        return;
    PrepareMusicChannel(next); // also halts the one before last, if it is still fading
    MusicGain().store(Effective(SoundTrack::Music, 1));
    Mix_Volume(next, MIX_MAX_VOLUME);
    const int fadeMs = static_cast<int>(std::lround(std::max(0.0f, fadeSeconds) * 1000));
    const int started =
        fadeMs > 0 ? Mix_FadeInChannel(next, chunk, -1, fadeMs) : Mix_PlayChannel(next, chunk, -1);
    if (started < 0)
        return;
    if (s.paused)
        Mix_Pause(next);
    s.musicChannel = next;
}

void SoundManager::StopMusic(float fadeSeconds) {
    State& s = S();
    s.music.clear();
    if (!s.open || s.musicChannel < 0)
        return;
    EndMusic(s.musicChannel, fadeSeconds);
    s.musicChannel = -1;
}

const std::string& SoundManager::CurrentMusic() {
    return S().music;
}

int SoundManager::MusicPlayingCount() {
    if (!S().open)
        return 0;
    return Mix_Playing(MusicChannel0) + Mix_Playing(MusicChannel0 + 1);
}

void SoundManager::ListenToMix(MixListener listener, void* user) {
    State& s = S();
    // Mix_SetPostMix takes the mixer's lock: the hook is off before the
    // listener changes, and on only once it is set.
    if (s.open)
        Mix_SetPostMix(nullptr, nullptr);
    s.listener = listener;
    s.listenerUser = user;
    if (s.open && listener)
        Mix_SetPostMix(Listen, nullptr);
}

void SoundManager::SetMuted(bool muted) {
    Preferences::SetInt(MutedKey, muted ? 1 : 0);
    // Unmuting brings running clips back to their level, worked out from the stored volumes.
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
    // Clamped on reading as well, so a stored value outside 0..1 cannot pass; an unset track plays
    // at full volume.
    return Clamp01(Preferences::GetFloat(VolumeKey(track), 1));
}

void SoundManager::PauseAll() {
    State& s = S();
    if (s.open && !s.paused)
        Mix_Pause(-1);
    // Set without a device too; a successful Init clears it.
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
