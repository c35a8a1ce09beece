#include "engine/audio/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/services/Preferences.h"
#include "support/TempFolders.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// The real clips, a fresh data folder and an open (dummy) device.
struct Sound : ::testing::Test {
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    LogCapture log;
    Sound() {
        SoundManager::ClearPlayed();
        SoundManager::Init();
    }
    ~Sound() override { SoundManager::Shutdown(); }
};

TEST_F(Sound, TheDummyDeviceOpensAndAClipSounds) {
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
        SoundManager::StopAll();
        SoundManager::Play(clip);
        EXPECT_EQ(SoundManager::PlayingCount(), 1) << clip;
    }
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
}

struct Mix {
    float master, ui, effects;
    SoundTrack track;
    float volume;
    float heard;
};
void PrintTo(const Mix& m, std::ostream* os) {
    *os << "master " << m.master << ", UI " << m.ui << ", effects " << m.effects << ", play " << m.volume
        << " on " << SoundTrackName(m.track);
}

class TrackVolumes : public Sound, public ::testing::WithParamInterface<Mix> {};

TEST_P(TrackVolumes, ScaleTheClipByItsTrackAndTheMaster) {
    const Mix& m = GetParam();
    SoundManager::SetVolume(SoundTrack::Master, m.master);
    SoundManager::SetVolume(SoundTrack::UI, m.ui);
    SoundManager::SetVolume(SoundTrack::SoundEffects, m.effects);
    SoundManager::Play("coin", m.volume, m.track);
    ASSERT_EQ(SoundManager::Played().size(), 1u);
    EXPECT_FLOAT_EQ(SoundManager::Played()[0].effectiveVolume, m.heard);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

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
    EXPECT_EQ(SoundManager::Played()[1].effectiveVolume, 0.0f);
    SoundManager::SetMuted(false);
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
}

TEST_F(Sound, SavedSettingsAreThereAfterARestart) {
    SoundManager::SetMuted(true);
    SoundManager::SetVolume(SoundTrack::UI, 0.25f);
    SoundManager::SaveSettings();
    SoundManager::Shutdown();
    data.Restart();
    SoundManager::Init();
    EXPECT_TRUE(SoundManager::IsMuted());
    EXPECT_EQ(SoundManager::Volume(SoundTrack::UI), 0.25f);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::SoundEffects), 1.0f);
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

TEST_F(Sound, PausedSoundStartsNothingUntilResumed) {
    SoundManager::PauseAll();
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    SoundManager::ResumeAll();
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
}

TEST_F(Sound, AnUnknownClipWarnsOnceAndPlaysNothing) {
    SoundManager::Play("no_such_clip");
    SoundManager::Play("no_such_clip");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"No sound named \"no_such_clip\" in assets/sounds"});
    EXPECT_TRUE(SoundManager::Played().empty());
}

TEST(SoundBroken, AClipThatIsNotAudioWarnsOnceAndPlaysNothing) {
    testsupport::TempAssetRoot assets;
    testsupport::TempDataFolder data;
    assets.Write("sounds/broken.wav", "RIFF but not really");
    LogCapture log;
    ASSERT_TRUE(SoundManager::Init());
    SoundManager::Play("broken");
    SoundManager::Play("broken");
    EXPECT_EQ(SoundManager::PlayingCount(), 0);
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Cannot load sound " + assets.Path() + "/sounds/broken.wav: ", 0), 0u)
        << warnings[0];
    SoundManager::Shutdown();
}

// SDL reads the driver name from the environment when audio starts.
struct AudioDriver {
    std::string old;
    bool had;
    explicit AudioDriver(const char* name) {
        const char* now = std::getenv("SDL_AUDIODRIVER");
        had = now != nullptr;
        old = now ? now : "";
        setenv("SDL_AUDIODRIVER", name, 1);
    }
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
    EXPECT_EQ(warnings[0].rfind("No sound device (", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("); the game runs without sound"), std::string::npos) << warnings[0];
    EXPECT_EQ(log.Lines().size(), 1u);
    SoundManager::Shutdown();
}

TEST(SoundHeadless, UsesTheDummyDriverWhateverTheEnvironmentSays) {
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
    AudioDriver driver("no_such_driver");
    LogCapture log;
    ASSERT_TRUE(SoundManager::Init(true));
    SoundManager::Play("game_over");
    EXPECT_EQ(SoundManager::PlayingCount(), 1);
    SoundManager::Shutdown();
    // A later windowed start listens to the environment again.
    EXPECT_FALSE(SoundManager::Init());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    SoundManager::Shutdown();
}

} // namespace
