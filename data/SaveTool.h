#pragma once
// The `clutchbound save` subcommand, for QA and support:
//   save show [FILE]               prints the record as JSON (default: the player's file),
//                                  and flags the values the game would move to play it
//   save write FILE Key=Value ...  writes a new record; keys not named keep a new
//                                  record's values; UpgradeData=null stores no counts
//   save reset                     deletes the player's record and the stored
//                                  preferences, as the game's DeleteDatabase does
//   --data-dir DIR, before the command, names the persistent data folder.
// Keys are the record's property names (Version, IsFirstPlay, LoopCount,
// CheckPointIndex, Coins, UpgradeData and the five *UpgradeAmount counts).
#include "data/PlayableRecord.h"
#include "data/UserData.h"

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Brindlecap::BCLocalDataManager {

// Exit codes scripts can test.
enum SaveToolExit : int {
    kSaveToolDone = 0,
    kSaveToolWriteFailed = 1, // the file could not be written or deleted
    kSaveToolUsage = 2,       // unknown command or key, bad value
    kSaveToolNoFile = 3,
    kSaveToolUnreadable = 4, // the file is no save record
    kSaveToolInUse = 5,      // a game is running on the folder
};

// args are the words after "save". write and reset hold the folder's lock
// (engine::FolderLock) from before they look at the record until they have
// written or deleted it, so a game starting meanwhile plays on a copy instead
// of loading the old record and saving over the new one. `save show` flags,
// on err, every value the game would not play as stored (PlayableRecord.h),
// checked against bounds, the level the game plays (none known when
// WaveCount is 0).
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const PlayableBounds& bounds = {});

// The record in the tool's JSON shape: the properties in file order, the
// counts as an object under UpgradeData (or null).
nlohmann::ordered_json ToJson(const UserData& data);

// Called by write and reset while they hold the lock, just before they write
// or delete: a test starts a rival program there.
inline std::function<void()> SaveToolWhileLocked;

} // namespace Brindlecap::BCLocalDataManager
