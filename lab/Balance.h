#pragma once
// The balance report: the bot plays the game, entering it as a player does
// (loading screen, home screen, Play), over several seeds at several paces
// (one process per seed, a few at a time), and the report gathers how far
// each got over play time and how the result meets the designed curve.
//
//   clutchbound balance --seeds N --minutes M --out DIR [--paces LIST]
//                       [--careless] [--no-upgrades] [--jobs J]
//
// LIST is a comma-separated list of seconds between drops, `idle` (no drop
// after the first-play lesson) and `full` (as fast as the board settles).
// With neither --careless nor --no-upgrades, a pace of 2.5 also brings the
// careless player (any group onto a random empty tile) and a pace of 5 the
// player who never buys an upgrade, the two players the curve compares
// against; with one of them every pace is played that way alone.
//
// Writes DIR/balance.csv (every trace row of every player and seed),
// DIR/seeds.csv (per player and seed), DIR/summary.csv (per player: the
// median and range over the seeds of minutes to finish loop 1, the first
// game-over minute, game overs, waves, allies alive, out-of-moves, coins and
// upgrades), DIR/balance.png (wave over minutes of play, one panel per
// player) and DIR/curve.md (each target of the designed curve beside its
// measured figure, pass or miss).
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

int RunBalance(const std::string& program, std::vector<std::string> args);

} // namespace Clutchbound::Gameplay
