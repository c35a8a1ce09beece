#pragma once
// The board lab, `clutchbound board-lab FILE.json`: sets up a board from a
// file (grid size, nests on tiles, a list of drops), runs the real board
// headless, every drop through Tile.Place and the sort queue until the board
// is at rest, and prints what happened as JSON: the final board, every egg
// hand-over in order, the clears and completions with their combo numbers,
// and the log lines. For designers, QA and regression cases.
//
//   {
//     "Size": {"x": 3, "y": 1},
//     "Kinds": ["A", "B", "C"],
//     "Nests": [{"Tile": {"x": 1, "y": 0}, "Eggs": ["A", "B", "C"]}],
//     "Drops": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["A"]}]
//   }
//
// Kinds is optional (the game's own kinds by default). A nest's eggs are
// given in slot order; a drop's eggs are laid out by kind name, as a fresh
// nest from a container group is. A drop may instead name a group of nests
// with their cells, cell (0, 0) on its Tile, placed as one move through the
// game's own group placement (GridManager::CanPlace, then PlaceAll):
//
//     {"Tile": {"x": 0, "y": 0}, "Cells": [{"Cell": {"x": 0, "y": 0}, "Eggs": ["A"]},
//                                          {"Cell": {"x": 1, "y": 0}, "Eggs": ["B"]}]}
//
// Times in the output count from the drop (taskStartsAfter, to its first
// sort task) and then from the start of the sort task running.
#include <iosfwd>
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

// args are the words after "board-lab". Returns 0 on success, 1 when the
// file cannot be used (one line on err naming the field), 2 on bad usage.
int RunBoardLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Clutchbound::Gameplay
