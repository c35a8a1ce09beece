/*
 * Checks haptics through the record of what was played and the log. Presets and authored clips go
 * through the same two outputs, so an empty record with an empty log shows that a play was dropped
 * silently, while an empty record with an error line shows a clip that could not be used. The
 * on/off switch is kept in preferences and the clips are JSON assets, so the fixture gives each
 * test temporary folders for both.
 */
#include "engine/audio/Haptics.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The aliases of this fixture give their tests separate suite names with the same set-up. The
// destructor's body runs before the members are destroyed, so Haptics shuts down while the folders
// and the log capture still exist.
struct HapticsFixture : ::testing::Test {
    testsupport::TempAssetRoot assets;
    testsupport::TempDataFolder data;
    LogCapture log;
    HapticsFixture() {
        Haptics::Init();
        Haptics::ClearPlayed();
        // Drops whatever was logged during set-up, because the tests compare the whole log.
        log.Clear();
    }
    ~HapticsFixture() override { Haptics::Shutdown(); }
    void SkipWithDevice() {
        if (Haptics::HasDevice())
            GTEST_SKIP() << "a rumble device is attached";
    }
};

using HapticsSwitch = HapticsFixture;

TEST_F(HapticsSwitch, WithoutADeviceEachPlayIsOneInfoLine) {
    SkipWithDevice();
    Haptics::Play(HapticPreset::Warning);
    Haptics::Play(HapticPreset::SoftImpact);
    Haptics::Update();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Haptic Warning (no device)", "Haptic SoftImpact (no device)"}));
    // This counts lines of every level, so neither the plays nor Update wrote anything beyond the
    // two Info lines.
    EXPECT_EQ(log.Lines().size(), 2u);
    ASSERT_EQ(Haptics::Played().size(), 2u);
    EXPECT_EQ(Haptics::Played()[1].name, "SoftImpact");
}

TEST_F(HapticsSwitch, OffMeansNothingIsFeltOrLogged) {
    Haptics::SetEnabled(false);
    Haptics::Play(HapticPreset::Warning);
    Haptics::Play(HapticPreset::LightImpact);
    // Registered first, so that the silence comes from the switch and not from an unknown name.
    Haptics::RegisterClip("knock", {{{0, 0.05f, 1, 1}}});
    Haptics::PlayClip("knock");
    EXPECT_TRUE(Haptics::Played().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HapticsSwitch, IsRememberedAcrossARestart) {
    EXPECT_TRUE(Haptics::IsEnabled()); // on for a new player
    Haptics::SetEnabled(false);
    data.Restart();
    // On is also the default, so it is reading off here that proves the value was stored.
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::SetEnabled(true);
    data.Restart();
    EXPECT_TRUE(Haptics::IsEnabled());
}

TEST_F(HapticsSwitch, NoneIsNoVibration) {
    Haptics::Play(HapticPreset::None);
    EXPECT_TRUE(Haptics::Played().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(HapticPresets, EachHasAShortPatternWithinMotorRange) {
    // Walks the enum's name table, so a preset added there is checked without a change here, and
    // its name must map both ways.
    for (auto& [name, preset] : EnumNames<HapticPreset>::values) {
        EXPECT_EQ(HapticPresetByName(std::string(name)), preset);
        EXPECT_EQ(HapticPresetName(preset), name);
        const HapticClip& clip = Haptics::PresetClip(preset);
        // None is the one preset that must have no pulses; the rest need a length above 0 and up
        // to 0.5 s.
        if (preset == HapticPreset::None) {
            EXPECT_TRUE(clip.pulses.empty());
            continue;
        }
        ASSERT_FALSE(clip.pulses.empty()) << name;
        EXPECT_GT(clip.Length(), 0.0f) << name;
        EXPECT_LE(clip.Length(), 0.5f) << name;
        for (auto& p : clip.pulses) {
            EXPECT_GE(p.low, 0.0f);
            EXPECT_LE(p.low, 1.0f);
            EXPECT_GE(p.high, 0.0f);
            EXPECT_LE(p.high, 1.0f);
        }
    }
    // The whole name is needed: the beginning of SoftImpact finds nothing.
    EXPECT_EQ(HapticPresetByName("Soft"), std::nullopt);
}

using HapticClips = HapticsFixture;

TEST_F(HapticClips, AnAuthoredClipFileIsReadAndPlayed) {
    SkipWithDevice();
    // The file appears after Init has run, and the clip is still found. The pulses show that
    // Start, Low and High may each be left out.
    assets.Write("haptics/heartbeat.json", R"({"Pulses": [{"Duration": 0.05, "Low": 0.8},
                                                          {"Start": 0.2, "Duration": 0.08, "High": 0.4}]})");
    Haptics::PlayClip("heartbeat");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Haptic heartbeat (no device)"});
    ASSERT_EQ(Haptics::Played().size(), 1u);
    EXPECT_TRUE(Haptics::Played()[0].clip);
}

TEST_F(HapticClips, ABrokenOrMissingClipIsOneErrorLineHoweverOftenPlayed) {
    assets.Write("haptics/bad.json", R"({"Pulses": [{"Duration": 0}]})");
    // Six plays give two lines, one for each name, so a failure has to be remembered after the
    // first try.
    for (int i = 0; i < 3; ++i) {
        Haptics::PlayClip("bad");
        Haptics::PlayClip("absent");
    }
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "assets/haptics/bad.json: /Pulses/0/Duration: must be more than 0 and at most 5 seconds",
                  "No haptic clip named \"absent\" in assets/haptics"}));
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(HapticClips, ARecordNamesAPresetByNameAndAClipByAsset) {
    assets.Write("haptics/knock.json", R"({"Pulses": [{"Duration": 0.02}]})");
    auto doc = RecordDocument::Parse(R"({"Preset": "SoftImpact", "Clip": "knock"})", "player.json");
    EXPECT_EQ(doc.Root().Required<HapticPreset>("Preset"), HapticPreset::SoftImpact);
    EXPECT_EQ(doc.Root().Required<HapticName>("Clip").value, "knock");
    // The misspelt name parses as plain JSON; the error comes when the field is read as a
    // HapticName, which needs a clip of that name to exist. That is why knock.json is written
    // before its record is read.
    auto bad = RecordDocument::Parse(R"({"Clip": "knok"})", "player.json");
    EXPECT_THROW(bad.Root().Required<HapticName>("Clip"), ContentError);
}

} // namespace
