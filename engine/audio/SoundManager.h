#pragma once
// Plays short clips once on the UI or effects track, and one looping music
// clip at a time on the music track (a new one cross-fades with the old).
// The master track scales the other three; muting it silences everything. Settings (master mute and each
// track's volume) live in Preferences, so they survive a restart once saved.
//
// Without a sound device (none present, or SDL cannot open one) Init logs one
// warning and every Play is a silent no-op; the game runs on.
#include "engine/base/EnumNames.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class SoundTrack { Master, UI, SoundEffects, Music };

const char* SoundTrackName(SoundTrack track);

// Track names as records write them ("UI").
template <> struct EnumNames<SoundTrack> {
    static constexpr std::pair<std::string_view, SoundTrack> values[] = {
        {"Master", SoundTrack::Master},
        {"UI", SoundTrack::UI},
        {"SoundEffects", SoundTrack::SoundEffects},
        {"Music", SoundTrack::Music}};
};

class SoundManager {
public:
    // A Play call as the game made it, kept for tests (whether or not a device
    // is open; the latest 512 at least). effectiveVolume is what the listener gets: volume x track x
    // master, 0 while muted.
    struct PlayRecord {
        std::string clip;
        float volume;
        SoundTrack track;
        float effectiveVolume;
    };

    // Opens the audio device through SDL_mixer; returns false (after one
    // warning) when there is none. Safe to call again after Shutdown.
    // headless uses SDL's dummy driver whatever SDL_AUDIODRIVER says: clips
    // load and play on a clock, nothing is heard.
    static bool Init(bool headless = false);
    static void Shutdown();
    // For a process about to end: every sound stops and the settings are
    // saved, but the device is left for the end of the process to release.
    // Closing it waits until the sound server has played out what it holds
    // (about 2 s with PulseAudio), which a player who closed the window
    // should not wait for. (Shutdown still closes it; Init takes it up again.)
    static void SilenceForExit();
    static bool IsOpen();

    // Plays the clip named by its file stem under assets/sounds (WAV or OGG)
    // once. volume is clamped to 0..1. Playing on the master track means no
    // track of its own, only the master volume. An unknown clip logs one
    // warning per name and plays nothing.
    static void Play(const std::string& clipName, float volume = 1,
                     SoundTrack track = SoundTrack::SoundEffects);
    // Stops the clips of the UI and effects tracks; the music plays on.
    static void StopAll();
    // UI and effect clips sounding now (0 without a device).
    static int PlayingCount();

    // Loops the clip named by its file stem on the music track, fading it in
    // over fadeSeconds while the music playing before fades out. The clip
    // already playing goes on undisturbed. Without a device the choice is
    // kept and the music starts when Init opens one.
    static void PlayMusic(const std::string& clipName, float fadeSeconds = 0.8f);
    static void StopMusic(float fadeSeconds = 0.8f);
    // The music asked for last ("" after StopMusic), device or not.
    static const std::string& CurrentMusic();
    // Music clips sounding now, a fading one included (0 without a device).
    static int MusicPlayingCount();

    // Calls back on the mixer's thread with every mixed block (interleaved
    // stereo 16-bit at 44.1 kHz), for tests that listen to the mix; nullptr
    // stops it. The callback must not call back into the sound manager.
    using MixListener = void (*)(void* user, const short* samples, int count);
    static void ListenToMix(MixListener listener, void* user);

    // Master mute; this is the game's "music on/off" setting.
    static void SetMuted(bool muted);
    static bool IsMuted();
    static void SetVolume(SoundTrack track, float volume);
    static float Volume(SoundTrack track);

    // Focus loss: pause every playing clip; ResumeAll carries on.
    static void PauseAll();
    static void ResumeAll();

    // Writes the settings to disk now (they are already in Preferences).
    static void SaveSettings();

    static const std::vector<PlayRecord>& Played();
    static void ClearPlayed();
};

} // namespace engine
