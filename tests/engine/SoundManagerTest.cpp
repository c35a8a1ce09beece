#include "engine/audio/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/services/Preferences.h"
#include "support/TempFolders.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <thread>

using namespace engine;

namespace {

// The real clips, a fresh data folder and an open (dummy) device.
struct Sound : ::testing::Test {
    // These members are built before the constructor body calls Init and destroyed after the
    // destructor body calls Shutdown, so the manager has its folders and log for its whole open
    // life.
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    LogCapture log;
    Sound() {
        // The tests index and count Played() from zero, so plays left from an earlier test must
        // go.
        SoundManager::ClearPlayed();
        SoundManager::Init();
    }
    ~Sound() override { SoundManager::Shutdown(); }
};

TEST_F(Sound, TheDummyDeviceOpensAndAClipSounds) {
    // An assertion that stops the test, since the counts below mean nothing without an open
    // device.
    ASSERT_TRUE(SoundManager::IsOpen()) << testing::PrintToString(log.Texts());
    SoundManager::Play("game_over", 0.5f, SoundTrack::UI);
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
    ASSERT_EQ(SoundManager::Played().size(), 1u);
    EXPECT_EQ(SoundManager::Played()[0].clip, "game_over");
    EXPECT_EQ(SoundManager::Played()[0].track, SoundTrack::UI);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Sound, EveryCommittedClipLoads) {
    for (const char* clip : {"bow", "coin", "game_over", "hit", "nest_complete", "nest_place", "sword",
                             "ui_click", "upgrade_success", "wave_start", "whoosh"}) {
        // Without this an earlier clip that is still sounding would be counted, and the expected 1
        // would not show that the current clip started.
        SoundManager::StopAll();
        SoundManager::Play(clip);
        EXPECT_EQ(SoundManager::PlayingCount(), 1) << clip;
    }
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
}

// One row of the mixing table: three track settings, the track and volume of a single play, and in
// heard the effective volume expected.
struct Mix {
    float master, ui, effects;
    SoundTrack track;
    float volume;
    float heard;
};
// GoogleTest finds this by argument lookup and prints the row in words when a case fails, instead
// of as raw bytes.
void PrintTo(const Mix& m, std::ostream* os) {
    *os << "master " << m.master << ", UI " << m.ui << ", effects " << m.effects << ", play " << m.volume
        << " on " << SoundTrackName(m.track);
}

// Adds GetParam to the existing fixture, so each row also gets a freshly opened device.
class TrackVolumes : public Sound, public ::testing::WithParamInterface<Mix> {};

TEST_P(TrackVolumes, ScaleTheClipByItsTrackAndTheMaster) {
    const Mix& m = GetParam();
    SoundManager::SetVolume(SoundTrack::Master, m.master);
    SoundManager::SetVolume(SoundTrack::UI, m.ui);
    SoundManager::SetVolume(SoundTrack::SoundEffects, m.effects);
    SoundManager::Play("coin", m.volume, m.track);
    // Even the rows that end at volume 0 must leave an entry: silence is recorded, not dropped.
    ASSERT_EQ(SoundManager::Played().size(), 1u);
    EXPECT_FLOAT_EQ(SoundManager::Played()[0].effectiveVolume, m.heard);
}

// NaN fails every ordered comparison, so a clamp built from plain comparisons could let it
// through; hence its own row.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// The expected value is master times track times play volume, each held between 0 and 1. Row two
// gives 0.5 * 0.4 * 0.4 = 0.08; in the last row a master of 7 counts as 1, leaving 0.5. A play on
// the master track ignores the other two, so 0.5 * 0.6 = 0.3 although both are 0.
INSTANTIATE_TEST_SUITE_P(Cases, TrackVolumes,
                         ::testing::Values(Mix{1, 1, 1, SoundTrack::SoundEffects, 0.3f, 0.3f},
                                           Mix{0.5f, 0.4f, 1, SoundTrack::UI, 0.4f, 0.08f},
                                           Mix{0.5f, 0.4f, 0.2f, SoundTrack::SoundEffects, 1, 0.1f},
                                           // the master track has no volume of its own beyond the master's
                                           Mix{0.5f, 0, 0, SoundTrack::Master, 0.6f, 0.3f},
                                           // out-of-range volumes are clamped, NaN is silence
                                           Mix{1, 1, 1, SoundTrack::UI, 2.0f, 1.0f},
                                           Mix{1, 1, 1, SoundTrack::UI, -1.0f, 0.0f},
                                           Mix{1, 1, 1, SoundTrack::UI, NaN, 0.0f},
                                           Mix{7, 1, 1, SoundTrack::UI, 0.5f, 0.5f}));

TEST_F(Sound, MutingTheMasterSilencesEveryTrackAndStartsNothing) {
    EXPECT_FALSE(SoundManager::IsMuted());
    SoundManager::SetMuted(true);
    EXPECT_TRUE(SoundManager::IsMuted());
    SoundManager::Play("game_over", 1, SoundTrack::UI);
    SoundManager::Play("game_over", 1, SoundTrack::SoundEffects);
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    ASSERT_EQ(SoundManager::Played().size(), 2u);
    // The request is kept with volume 0, which is how a muted play differs from an unknown clip.
    EXPECT_EQ(SoundManager::Played()[1].effectiveVolume, 0.0f);
    SoundManager::SetMuted(false);
    SoundManager::Play("game_over");
    // One, not three: the plays made while muted do not begin to sound after unmuting.
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
}

TEST_F(Sound, SavedSettingsAreThereAfterARestart) {
    SoundManager::SetMuted(true);
    SoundManager::SetVolume(SoundTrack::UI, 0.25f);
    SoundManager::SetVolume(SoundTrack::Music, 0.4f);
    SoundManager::SaveSettings();
    SoundManager::Shutdown();
    data.Restart();
    SoundManager::Init();
    EXPECT_TRUE(SoundManager::IsMuted());
    EXPECT_EQ(SoundManager::Volume(SoundTrack::UI), 0.25f);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::SoundEffects), 1.0f);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Music), 0.4f);
}

// Listens to what the mixer sends to the device: a second of the mix, after
// the blocks that were already mixed when the settings changed.
class MixMeter {
public:
    MixMeter() { SoundManager::ListenToMix(&MixMeter::Hear, this); }
    ~MixMeter() { SoundManager::ListenToMix(nullptr, nullptr); }

    struct Level {
        double rms = 0;  // 0..1 of full scale, both channels
        int peak = 0;    // largest sample, in 16-bit steps
        long frames = 0; // stereo frames heard
    };
    // The level of the next `seconds` of the mix (the dummy device plays in
    // real time); frames stays short if the mixer stops calling.
    Level Next(double seconds = 1) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _skip = 4096; // the blocks mixed before the change
            _heard = {};
            _sum = 0;
        }
        const long wanted = std::lround(seconds * 44100);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard<std::mutex> lock(_mutex);
            if (_heard.frames >= wanted)
                break;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        Level level = _heard;
        if (level.frames > 0)
            level.rms = std::sqrt(_sum / (2.0 * level.frames)) / 32768.0;
        return level;
    }

private:
    static void Hear(void* user, const short* samples, int count) {
        auto* self = static_cast<MixMeter*>(user);
        std::lock_guard<std::mutex> lock(self->_mutex);
        for (int i = 0; i + 1 < count; i += 2) {
            if (self->_skip > 0) {
                --self->_skip;
                continue;
            }
            for (int c = 0; c < 2; ++c) {
                self->_sum += double(samples[i + c]) * samples[i + c];
                self->_heard.peak = std::max(self->_heard.peak, std::abs(int(samples[i + c])));
            }
            ++self->_heard.frames;
        }
    }

    std::mutex _mutex;
    long _skip = 0;
    Level _heard;
    double _sum = 0;
};

// A stereo 16-bit WAV at the mixer's rate: a square wave of the given
// amplitude, so its RMS is the amplitude over any whole number of periods.
std::string SquareWav(double seconds, int amplitude) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100), bytes = frames * 4;
    std::string wav = "RIFF";
    auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&wav](std::uint16_t v) {
        wav += char(v & 0xff);
        wav += char(v >> 8);
    };
    u32(36 + bytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(bytes);
    for (std::uint32_t f = 0; f < frames; ++f) {
        auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>((f / 50) % 2 ? amplitude : -amplitude));
        u16(v);
        u16(v);
    }
    return wav;
}

struct MusicMix {
    float master, music, effects;
    bool muted;
    double heard; // the mix's RMS over the tone's
};
void PrintTo(const MusicMix& m, std::ostream* os) {
    *os << "master " << m.master << ", music " << m.music << ", effects " << m.effects
        << (m.muted ? ", muted" : "");
}

// The music track of the real mixer, rendered by the dummy device, follows
// the music slider and the master mute, and the effects slider leaves it be.
class MusicTone : public ::testing::Test {
protected:
    static constexpr int kTone = 8192; // a quarter of full scale
    MusicTone() {
        assets.Write("sounds/tone.wav", SquareWav(2, kTone));
        assets.Write("sounds/tone2.wav", SquareWav(2, kTone));
        SoundManager::Init();
    }
    ~MusicTone() override {
        SoundManager::StopMusic(0);
        SoundManager::SetMuted(false);
        SoundManager::Shutdown();
    }
    testsupport::TempAssetRoot assets;
    testsupport::TempDataFolder data;
};
class MusicLevel : public MusicTone, public ::testing::WithParamInterface<MusicMix> {};

TEST_P(MusicLevel, OfASecondOfTheMix) {
    const MusicMix& m = GetParam();
    ASSERT_TRUE(SoundManager::IsOpen());
    SoundManager::PlayMusic("tone", 0);
    MixMeter meter;
    SoundManager::SetVolume(SoundTrack::Master, m.master);
    SoundManager::SetVolume(SoundTrack::Music, m.music);
    SoundManager::SetVolume(SoundTrack::SoundEffects, m.effects);
    SoundManager::SetMuted(m.muted);
    MixMeter::Level level = meter.Next();
    ASSERT_GE(level.frames, 44100);
    EXPECT_NEAR(level.rms / (kTone / 32768.0), m.heard, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicLevel,
                         ::testing::Values(MusicMix{1, 1, 1, false, 1}, MusicMix{1, 0.5f, 1, false, 0.5},
                                           MusicMix{0.5f, 0.5f, 1, false, 0.25},
                                           MusicMix{1, 1, 0, false, 1}, // effects off: the music plays on
                                           MusicMix{1, 0, 1, false, 0}, MusicMix{1, 1, 1, true, 0}));

// A fade owns the channel's volume in SDL_mixer and puts it back when it
// ends: a mute or a slider moved during a cross-fade must hold after it.
TEST_F(MusicTone, AMuteOrASliderDuringACrossFadeHoldsAfterIt) {
    ASSERT_TRUE(SoundManager::IsOpen());
    SoundManager::PlayMusic("tone", 0);
    SoundManager::PlayMusic("tone2", 0.3f);
    MixMeter meter;
    SoundManager::SetMuted(true);
    EXPECT_EQ(meter.Next(0.2).rms, 0) << "during the fade";
    EXPECT_EQ(meter.Next(0.5).rms, 0) << "after it";
    SoundManager::SetMuted(false);
    SoundManager::PlayMusic("tone", 0.3f);
    SoundManager::SetVolume(SoundTrack::Music, 0.5f);
    meter.Next(0.5); // the fade is over
    EXPECT_NEAR(meter.Next(0.5).rms / (kTone / 32768.0), 0.5, 0.02);
}

TEST_F(Sound, TheMusicCrossFadesAndTheSameMusicGoesOnUndisturbed) {
    ASSERT_TRUE(SoundManager::IsOpen());
    SoundManager::PlayMusic("music_home", 0.2f);
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 1);
    SoundManager::PlayMusic("music_home", 0.2f); // no restart, no second copy
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 1);
    SoundManager::PlayMusic("music_game", 0.2f);
    EXPECT_EQ(SoundManager::CurrentMusic(), "music_game");
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 2); // the old one fading out
    SoundManager::StopAll();                         // the effects only
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 2);
    MixMeter meter;
    meter.Next(0.5);
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 1);
    SoundManager::StopMusic(0);
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 0);
    EXPECT_EQ(SoundManager::CurrentMusic(), "");
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
}

// Both loops are heard at a music level, never clipped, and loop on: the
// level of a second past the loop's end is that of the music.
TEST_F(Sound, TheCommittedLoopsPlayAtAMusicLevel) {
    for (const char* clip : {"music_home", "music_game"}) {
        SoundManager::PlayMusic(clip, 0);
        MixMeter meter;
        MixMeter::Level level = meter.Next();
        ASSERT_GE(level.frames, 44100) << clip;
        double db = 20 * std::log10(level.rms);
        EXPECT_GT(db, -30) << clip;
        EXPECT_LT(db, -14) << clip;
        EXPECT_LT(level.peak, 32000) << clip;
        SoundManager::StopMusic(0);
    }
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
}

// The app opens the device after the first frame, when a scene has already
// asked for its music: the music starts then.
TEST(SoundLate, MusicAskedForBeforeTheDeviceOpensStartsWithIt) {
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    SoundManager::PlayMusic("music_home");
    EXPECT_EQ(SoundManager::CurrentMusic(), "music_home");
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 0);
    ASSERT_TRUE(SoundManager::Init(true));
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 1);
    SoundManager::StopMusic(0);
    SoundManager::Shutdown();
}

TEST_F(Sound, SilencedForTheProcessEndNothingSoundsAndTheSettingsAreSaved) {
    ASSERT_TRUE(SoundManager::IsOpen());
    SoundManager::SetVolume(SoundTrack::UI, 0.5f);
    SoundManager::Play("game_over", 1, SoundTrack::UI);
    ASSERT_EQ(SoundManager::PlayingCount(), 1);
    SoundManager::SilenceForExit();
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    EXPECT_FALSE(SoundManager::IsOpen());
    SoundManager::Play("game_over", 1, SoundTrack::UI); // nothing starts
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    data.Restart();
    EXPECT_EQ(SoundManager::Volume(SoundTrack::UI), 0.5f);
    // A later start takes the device up again.
    ASSERT_TRUE(SoundManager::Init());
    SoundManager::Play("game_over", 1, SoundTrack::UI);
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
}

// The silence for the process's end halts the music too; a later start
// takes the device up again with the music the game asked for.
TEST_F(Sound, TheMusicStopsInTheSilenceForTheEndAndComesBackWithTheDevice) {
    ASSERT_TRUE(SoundManager::IsOpen());
    SoundManager::PlayMusic("music_home", 0);
    ASSERT_EQ(SoundManager::MusicPlayingCount(), 1);
    SoundManager::SilenceForExit();
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 0);
    SoundManager::PlayMusic("music_home"); // still the one asked for: kept, not started
    ASSERT_TRUE(SoundManager::Init());
    EXPECT_EQ(SoundManager::MusicPlayingCount(), 1);
    EXPECT_EQ(SoundManager::CurrentMusic(), "music_home");
    SoundManager::StopMusic(0);
}

TEST_F(Sound, PausedSoundStartsNothingUntilResumed) {
    SoundManager::PauseAll();
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    SoundManager::ResumeAll();
    SoundManager::Play("game_over");
    // One, not two: a play requested during the pause is dropped rather than queued.
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
}

TEST_F(Sound, AnUnknownClipWarnsOnceAndPlaysNothing) {
    SoundManager::Play("no_such_clip");
    SoundManager::Play("no_such_clip");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"No sound named \"no_such_clip\" in assets/sounds"});
    // A name with no file behind it is not recorded, unlike a muted play.
    EXPECT_TRUE(SoundManager::Played().empty());
}

TEST(SoundBroken, AClipThatIsNotAudioWarnsOnceAndPlaysNothing) {
    testsupport::TempAssetRoot assets;
    testsupport::TempDataFolder data;
    // The text starts like a wave file, but no valid audio follows, so the file is found and fails
    // on loading.
    assets.Write("sounds/broken.wav", "RIFF but not really");
    LogCapture log;
    ASSERT_TRUE(SoundManager::Init());
    SoundManager::Play("broken");
    SoundManager::Play("broken");
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 tests for a prefix; the reason after the colon comes from the decoder
    // and is left open.
    EXPECT_EQ(warnings[0].rfind("Cannot load sound " + assets.Path() + "/sounds/broken.wav: ", 0), 0u)
        << warnings[0];
    SoundManager::Shutdown();
}

// SDL reads the driver name from the environment when audio starts.
struct AudioDriver {
    std::string old;
    // Keeps an unset variable apart from one set to an empty string, since old is empty in both
    // cases.
    bool had;
    explicit AudioDriver(const char* name) {
        const char* now = std::getenv("SDL_AUDIODRIVER");
        had = now != nullptr;
        old = now ? now : "";
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Puts the environment back, so that later tests in the same process get the driver they
    // expect.
    ~AudioDriver() {
        if (had)
            setenv("SDL_AUDIODRIVER", old.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};

TEST(SoundWithoutDevice, InitWarnsOnceAndEveryPlayIsSilent) {
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    // Must stand before Init, which is when the name is read; no driver has this name, so opening
    // fails.
    AudioDriver driver("no_such_driver");
    LogCapture log;
    EXPECT_FALSE(SoundManager::Init());
    EXPECT_FALSE(SoundManager::Init()); // a second try does not warn again
    SoundManager::Play("coin", 1, SoundTrack::UI);
    SoundManager::PauseAll();
    SoundManager::ResumeAll();
    SoundManager::SetMuted(true);
    EXPECT_FALSE(SoundManager::IsOpen());
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log.Texts());
    // The start and the end of the message are checked separately, as the text between them is the
    // driver's own error.
    EXPECT_EQ(warnings[0].rfind("No sound device (", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("); the game runs without sound"), std::string::npos) << warnings[0];
    // Counts lines of all levels, so the calls on the closed manager must not log anything either.
    EXPECT_EQ(log.Lines().size(), 1u);
    SoundManager::Shutdown();
}

TEST(SoundHeadless, UsesTheDummyDriverWhateverTheEnvironmentSays) {
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    AudioDriver driver("no_such_driver");
    LogCapture log;
    // True asks for the headless mode, which ignores the bad driver name set above.
    ASSERT_TRUE(SoundManager::Init(true));
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
    SoundManager::Shutdown();
    // A later windowed start listens to the environment again.
    EXPECT_FALSE(SoundManager::Init());
    // The single warning belongs to the second Init; the headless start added none.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    SoundManager::Shutdown();
}

} // namespace
