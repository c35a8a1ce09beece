#pragma once
// Home's line of records: the best wave ever reached, and the totals of every
// play, read from the play record whenever the home screen shows. Hidden
// before the first play.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayStats.h"

namespace Clutchbound::Home {

class PlayTotals : public engine::Component {
public:
    void SetTexts(engine::Text* bestWave, engine::Text* totals) {
        _best = bestWave;
        _totals = totals;
    }
    engine::Text* BestWaveText() const { return _best.Get(); }
    engine::Text* TotalsText() const { return _totals.Get(); }

    void Show(const Gameplay::PlayStats& stats);
    // "Best wave 12"; the totals in three lines.
    static std::string BestWaveLine(const Gameplay::PlayStats& stats);
    static std::string TotalsLines(const Gameplay::PlayStats& stats);

protected:
    void OnEnable() override { Show(Gameplay::PlayStats::Load()); }

private:
    engine::Ref<engine::Text> _best, _totals;
};

} // namespace Clutchbound::Home
