/*
 * Turns a play record into two texts and puts them on screen. Show first looks at the number of
 * plays: with none, it empties both texts and switches their objects off; otherwise it fills them
 * from the two line builders and switches them on.
 */
#include "game/ui/PlayTotals.h"

#include "engine/scene/GameObject.h"

namespace Clutchbound::Home {

namespace {
// Uses the singular for exactly 1: "1 wave", but "0 waves" and "2 waves".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

std::string PlayTotals::BestWaveLine(const Gameplay::PlayStats& stats) {
    return "Best wave " + std::to_string(stats.Totals.BestWave);
}

std::string PlayTotals::TotalsLines(const Gameplay::PlayStats& stats) {
    const Gameplay::PlayNumbers& t = stats.Totals;
    // U+00B7, the middle dot, with a space on either side.
    const char* dot = " \u00b7 ";
    return Count(stats.Plays, "play", "plays") + dot + Count(t.WavesCleared, "wave", "waves") + dot +
           Gameplay::PlayTime(t.SecondsPlayed) + " played\n" + Count(t.EnemiesDefeated, "enemy", "enemies") +
           dot + Count(t.Allies(), "ally", "allies") + dot + Count(t.NestsCompleted, "nest", "nests") + "\n" +
           Count(t.CoinsEarned, "coin", "coins") + dot + Count(t.UpgradesBought, "upgrade", "upgrades") +
           dot + "best combo " + std::to_string(t.BestCombo);
}

void PlayTotals::Show(const Gameplay::PlayStats& stats) {
    const bool any = stats.Plays > 0;
    // The two texts are handled apart, so a missing one does not stop the other.
    if (engine::Text* best = _best.Get()) {
        best->SetText(any ? BestWaveLine(stats) : "");
        best->GetGameObject().SetActive(any);
    }
    if (engine::Text* totals = _totals.Get()) {
        totals->SetText(any ? TotalsLines(stats) : "");
        totals->GetGameObject().SetActive(any);
    }
}

} // namespace Clutchbound::Home
