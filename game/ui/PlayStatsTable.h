#pragma once
// The numbers of the play that just ended, under the game-over panel's
// title: one row per number, and a mark when the play reached a wave no play
// before it did. Filled from the PlayRecorder whenever the panel opens.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayStats.h"

#include <array>

namespace Clutchbound::Gameplay {

class PlayStatsTable : public engine::Component {
public:
    enum Row {
        BestWave,
        WavesCleared,
        Allies,
        AlliesByKind,
        Enemies,
        Coins,
        Upgrades,
        Nests,
        BestCombo,
        TimePlayed,
        RowCount
    };
    // The row's label ("Waves cleared"); "" for the allies' kinds under their count.
    static const char* Label(Row row);
    // The row's value as shown ("12", "weak 3 · normal 2", "4:05").
    static std::string Value(Row row, const PlayNumbers& play);

    void SetValueText(Row row, engine::Text* text) { _values[row] = text; }
    void SetNewBestMark(engine::GameObject* mark) { _newBest = mark; }
    engine::Text* ValueText(Row row) const { return _values[row].Get(); }
    engine::GameObject* NewBestMark() const { return _newBest.Get(); }

    void Show(const PlayNumbers& play, bool newBestWave);

protected:
    void OnEnable() override;

private:
    std::array<engine::Ref<engine::Text>, RowCount> _values;
    engine::Ref<engine::GameObject> _newBest;
};

// "weak 3 · normal 2 · strong 1": the three egg kinds in their order, then
// any other, leaving out kinds never summoned; "none" when there is none.
std::string AlliesByKindText(const PlayNumbers& play);

} // namespace Clutchbound::Gameplay
