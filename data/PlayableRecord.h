#pragma once
// A record can read well and still hold values the game cannot play: a
// flipped sign bit makes the checkpoint -1 (an index before the first wave),
// a checkpoint past the level's last wave leaves the level standing still.
// MakePlayable moves each such value to the nearest one the game can play and
// says which field it moved, so the game warns and the save tool flags it.
#include "data/UserData.h"

#include <string>
#include <vector>

namespace Brindlecap::BCLocalDataManager {

// What the level being played allows; WaveCount 0 when no level is known.
struct PlayableBounds {
    int WaveCount = 0;
    // The index of the level's last checkpoint wave; 0 when it has none.
    int LastCheckPoint = 0;
};

// One value moved: the field's property name, what was stored, what is played.
struct RecordFix {
    std::string Field;
    int Stored = 0;
    int Played = 0;
    // "The save record's CheckPointIndex -1 is out of range; it is played as 0"
    std::string Line() const;
};

// Negative counts, loop, checkpoint and coins become 0 (the game never writes
// one); with a level, a checkpoint at or past its end becomes its last
// checkpoint. Changes only the record in memory.
std::vector<RecordFix> MakePlayable(UserData& record, const PlayableBounds& bounds = {});

} // namespace Brindlecap::BCLocalDataManager
