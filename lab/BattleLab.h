#pragma once
// The battle lab, `clutchbound battle-lab FILE.json`: puts fighters on the
// real stage headless (the game's fighter template, weapons, arrows and
// effect pools), optionally runs unit waves, steps at fixed 1/60 s until
// one side is gone or the time limit, and prints what happened as JSON:
// every blow (time, attacker, target, damage, splash), every death with its
// coins, where each fighter stands at the end, the winner and the time. For
// designers tuning fighters, and for our own regression cases.
//
//   {
//     "Seed": 1, "TimeLimit": 30, "Difficulty": 1,
//     "Fighters": [
//       {"Record": "stage/minions/ally_normal", "Side": "Player", "Position": {"x": -1, "y": 1.75}},
//       {"Record": "stage/minions/goblin", "Side": "Enemy", "Position": {"x": 1, "y": 1.75}, "Name": "grunt"}
//     ],
//     "Waves": [{"UnitGroups": [{"SpawnCooldown": 1, "Minions": ["stage/minions/goblin"]}]}]
//   }
//
// Side is optional (the record's own by default): any fighter may stand on
// either side. Waves come one after another, each when the one before has
// spawned its last group, at random points of the stage's spawn areas.
// Fighters are named after their record and their place in the file unless
// named ("goblin 2"; wave minions "goblin w1.3"). Times in seconds of game time.
#include <iosfwd>
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

// args are the words after "battle-lab". Returns 0 on success, 1 when the
// file cannot be used (one line on err naming the field), 2 on bad usage.
int RunBattleLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Clutchbound::Gameplay
