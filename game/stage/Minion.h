#pragma once
// A walking fighter: an ally summoned by a completed nest or an enemy of a
// wave. Allies grow with the minion upgrades, enemies with the level's
// difficulty; a minion of either side that dies drops the coins its record
// names, credited at once and flying to the coin counter; between waves a
// minion can be teleported back to its side's spawn area.
#include "Unit.h"

#include <string>

namespace Clutchbound::Gameplay {

class Minion : public Unit {
public:
    const std::string& coinSound() const { return _coinSound; }
    void SetCoinSound(std::string clip) { _coinSound = std::move(clip); }
    // The record as a minion record; null for any other.
    const Gameplay::MinionConfig* MinionConfig() const;

    int HeathBoost() const override;
    int DamageBoost() const override;
    engine::Routine BehaviourOrder() override;
    void OnDie() override;
    // Back to its template's pool (a minion of no template is destroyed).
    void RemoveFromPlay() override;
    // In the pool: the state of a minion new from the template, so that the
    // next one taken fights as a new one does.
    void OnParked();

    // Flies the minion as a soul back to its side's spawn area; replaces a
    // running teleport. Runs on the stage, apart from the minion's own routines.
    engine::RoutineHandle Teleport();

    // The boost of a base value at an upgrade rate: nearest integer, halves to even.
    static int Boost(float rate, int value);
    // One coin every 0.1 s after the coins are credited and saved.
    static engine::Routine LootDrop(int coins, engine::Vector3 at, std::string coinSound);

private:
    engine::Routine TeleportRoutine();

    std::string _coinSound;
    engine::RoutineHandle _teleportRoutine;
};

} // namespace Clutchbound::Gameplay
