#pragma once
// The balance report: the bot plays the game over several seeds at a given
// pace (one process per seed, a few at a time) and the report gathers how
// far each got over play time.
//
//   clutchbound balance --seeds N --minutes M --out DIR [--bot-pace S] [--jobs J]
//
// writes DIR/balance.csv (every wave change of every seed), DIR/summary.csv
// (per seed: minutes to finish the first loop, game overs, waves reached,
// coins, upgrades) and DIR/balance.png (wave over play time, one line per
// seed over the band between the lowest and the highest), and prints the
// median and spread of the first loop's length and the game overs per hour.
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

int RunBalance(const std::string& program, std::vector<std::string> args);

} // namespace Clutchbound::Gameplay
