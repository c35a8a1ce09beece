// The haptic player: its preset first, else its clip, else nothing; and the
// switch of the haptics library silences it.
#include "game/ui/HapticPlayer.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/audio/Haptics.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

using Clutchbound::Gameplay::HapticPlayer;

// Runs one player component through a table of preset and clip pairs, comparing the names recorded
// by the haptics library after each Play, then plays once more with the library switched off. The
// switch and the record are reached through static calls rather than the player, so the test sets
// or clears them itself between steps.
TEST(HapticPlayer, PlaysItsPresetElseItsClipElseNothingAndOnlyWhileVibrationIsOn) {
    engine::HeadlessRunner run{1};
    engine::LogCapture log;
    engine::Haptics::SetEnabled(true);
    engine::Haptics::RegisterClip("test_tap", engine::HapticClip{{{0, 0.05f, 0.5f, 0.5f}}});
    auto* player = engine::GameObject::Create("Haptic")->AddComponent<HapticPlayer>();
    struct Case {
        engine::HapticPreset preset;
        const char* clip;
        std::vector<std::string> played;
    };
    // The last row sets both sources and expects one name, so playing the clip as well as the
    // preset would fail.
    for (const Case& c : {Case{engine::HapticPreset::None, "", {}},
                          Case{engine::HapticPreset::None, "test_tap", {"test_tap"}},
                          Case{engine::HapticPreset::LightImpact, "test_tap", {"LightImpact"}}}) {
        engine::Haptics::ClearPlayed();
        player->SetPresetType(c.preset);
        player->SetHapticClip(c.clip);
        player->Play();
        std::vector<std::string> played;
        for (const auto& record : engine::Haptics::Played())
            played.push_back(record.name);
        EXPECT_EQ(played, c.played) << c.clip;
    }
    engine::Haptics::SetEnabled(false);
    engine::Haptics::ClearPlayed();
    // The player still holds LightImpact and test_tap from the last row, so an empty record here
    // is not for want of something to play.
    player->Play();
    EXPECT_TRUE(engine::Haptics::Played().empty());
    // The EXPECT checks above do not return on failure, so the switch is turned back on even then.
    engine::Haptics::SetEnabled(true);
}

} // namespace
