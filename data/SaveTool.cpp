/*
 * Runs the save subcommand: it prints a stored record as JSON, writes a new one from Key=Value
 * words, or deletes the player's. RunSaveTool deals with help and the data folder option, takes
 * off the command word and hands the rest to Show, Write or Reset, whose return value is the exit
 * code. Results go to out and complaints to err. Write looks up each key in the table from Keys,
 * collects the values in a Fields and touches the disk only once all of them are accepted. Write
 * and Reset take the folder lock before changing anything; Show takes none.
 */
#include "data/SaveTool.h"

#include "data/LocalDataManager.h"
#include "data/NrbfFormat.h"
#include "data/SaveFile.h"
#include "engine/content/FolderLock.h"
#include "engine/content/Paths.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace Brindlecap::BCLocalDataManager {

namespace {

namespace fs = std::filesystem;
using Clutchbound::General::Data::Save::UpgradeData;

// Goes to out when help is asked for and to err after a usage mistake. The keys and exit codes are
// spelled out by hand here, so a change to Keys or SaveToolExit needs a change here as well.
constexpr const char* kUsage =
    "usage: clutchbound save [--data-dir DIR] show [FILE]\n"
    "       clutchbound save [--data-dir DIR] write FILE Key=Value ...\n"
    "       clutchbound save [--data-dir DIR] reset\n"
    "  show   prints a record as JSON (default: the player's, in the data folder) and\n"
    "         names each value the game would not play as stored (and what it plays)\n"
    "  write  writes a new record into an existing folder; keys not named keep a new\n"
    "         record's values (keys: Version, IsFirstPlay, LoopCount, CheckPointIndex,\n"
    "         Coins, UpgradeData=null and the five *UpgradeAmount counts)\n"
    "  reset  deletes the player's record and the stored preferences\n"
    "--data-dir DIR, before or after the command, names the data folder.\n"
    "Exit codes: 0 done, 1 could not write or delete, 2 bad usage, 3 no file, 4 no save record,\n"
    "5 a game is running on the folder (write and reset refuse).\n";

// The fields of a record being written, before it becomes a UserData.
struct Fields {
    // These starting values are what a key left off the command line ends up with in the file.
    int version = LocalDataManager::kAuthoredVersion;
    bool isFirstPlay = true;
    int loopCount = 0;
    int checkPointIndex = 0;
    int coins = 0;
    bool hasUpgrades = true;
    // Kept apart from the counts themselves because a count given as 0 looks the same as one not
    // given.
    bool upgradesNamed = false; // a count was given
    UpgradeData upgrades;
};

// One settable key. set stores the parsed text in the Fields and returns true, or returns false
// with a reason in its last argument; Write puts the key's name in front of that reason.
struct Key {
    const char* name;
    std::function<bool(Fields&, const std::string&, std::string&)> set;
};

bool ParseInt(const std::string& text, int& value, std::string& error) {
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused. For "12x"
    // it stops at the x, which the comparison of at with end catches, and 2147483648 comes back as
    // an out-of-range error.
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) {
        error = "'" + text + "' is not a whole number from -2147483648 to 2147483647";
        return false;
    }
    return true;
}

// Wraps a setter with the parsing, so the setter runs only for a valid number and a bad one leaves
// the Fields untouched. The setter is captured by value because the returned Key outlives this
// call.
template <typename Setter> Key IntKey(const char* name, Setter setter) {
    return {name, [setter](Fields& f, const std::string& text, std::string& error) {
                int value = 0;
                if (!ParseInt(text, value, error))
                    return false;
                setter(f, value);
                return true;
            }};
}

// The setter is a template argument, so the lambda needs no capture. Each count also marks
// upgradesNamed, which Write needs to spot a clash with UpgradeData=null.
template <void (UpgradeData::*Set)(int)> Key CountKey(const char* name) {
    return IntKey(name, [](Fields& f, int v) {
        (f.upgrades.*Set)(v);
        f.upgradesNamed = true;
    });
}

const std::vector<Key>& Keys() {
    // Built on the first call and kept until the program ends, so the pointer to an entry that
    // Write holds stays valid.
    static const std::vector<Key> keys = {
        IntKey("Version", [](Fields& f, int v) { f.version = v; }),
        {"IsFirstPlay",
         [](Fields& f, const std::string& text, std::string& error) {
             if (text != "true" && text != "false") {
                 error = "'" + text + "' is not true or false";
                 return false;
             }
             f.isFirstPlay = text == "true";
             return true;
         }},
        IntKey("LoopCount", [](Fields& f, int v) { f.loopCount = v; }),
        IntKey("CheckPointIndex", [](Fields& f, int v) { f.checkPointIndex = v; }),
        IntKey("Coins", [](Fields& f, int v) { f.coins = v; }),
        {"UpgradeData",
         [](Fields& f, const std::string& text, std::string& error) {
             if (text != "null") {
                 error = "only null can be given (set the counts by their own keys)";
                 return false;
             }
             // Only the flag changes; counts already given stay in upgrades, and Write settles the
             // conflict after the last word.
             f.hasUpgrades = false;
             return true;
         }},
        CountKey<&UpgradeData::SetRefreshRateUpgradeAmount>("RefreshRateUpgradeAmount"),
        CountKey<&UpgradeData::SetMinionHealthUpgradeAmount>("MinionHealthUpgradeAmount"),
        CountKey<&UpgradeData::SetMinionDamageUpgradeAmount>("MinionDamageUpgradeAmount"),
        CountKey<&UpgradeData::SetPlayerHealthUpgradeAmount>("PlayerHealthUpgradeAmount"),
        CountKey<&UpgradeData::SetPlayerDamageUpgradeAmount>("PlayerDamageUpgradeAmount"),
    };
    return keys;
}

std::string KeyNames() {
    std::string names;
    for (const auto& key : Keys())
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    return names;
}

// The JSON goes to out and the fixes to err, so out stays parseable even for a record with bad
// values. Such a record still returns kSaveToolDone, because it could be read.
int Show(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
         const PlayableBounds& bounds) {
    if (words.size() > 1) {
        err << "save show: takes at most one FILE\n" << kUsage;
        return kSaveToolUsage;
    }
    std::string path = words.empty() ? LocalDataManager::FilePath() : words[0];
    std::error_code ec;
    // With an error code the call does not throw; a path that cannot be examined counts as not
    // existing and ends here too.
    if (!fs::exists(path, ec)) {
        err << "save show: no save file at " << path << "\n";
        return kSaveToolNoFile;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SaveFile::Read(path, bytes, error)) {
        err << "save show: " << error << "\n";
        return kSaveToolUnreadable;
    }
    if (bytes.empty()) {
        err << "save show: " << path << " is empty; the game replaces it by a new record\n";
        return kSaveToolUnreadable;
    }
    auto restored = Nrbf::Restore(bytes);
    if (!restored.data) {
        err << "save show: " << path << " is no save record: " << restored.error << "\n";
        return kSaveToolUnreadable;
    }
    out << ToJson(*restored.data).dump(2) << "\n";
    // The record as stored; what the game would play instead is said apart.
    UserData played = restored.data->Clone();
    // Clone shares the counts object, and MakePlayable would write its zeros through it into the
    // restored record. A copy of its own keeps the stored counts as they were read.
    if (played.UpgradeData())
        played.SetUpgradeData(std::make_shared<UpgradeData>(*played.UpgradeData()));
    // Coins stored as -5 appear as -5 in the JSON, and a line here says they are played as 0.
    for (const RecordFix& fix : MakePlayable(played, bounds))
        err << "save show: " << fix.Line() << "\n";
    return kSaveToolDone;
}

// Checks every word first, then the folder, then the lock, and writes last, so a refused command
// leaves an existing file as it was. Values are not held to the playable range: Coins=-5 is stored
// as given, which lets a tester make a record that show flags.
int Write(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        err << "save write: needs a FILE\n" << kUsage;
        return kSaveToolUsage;
    }
    // A value where the file should be ("save write Coins=5") would otherwise
    // become a file of that name in the current folder.
    if (auto eq = words[0].find('='); eq != std::string::npos) {
        // Only a known key name before the sign is refused, so a file called a=b.sav can still be
        // written.
        const std::string name = words[0].substr(0, eq);
        for (const auto& k : Keys())
            if (name == k.name) {
                err << "save write: needs a FILE before its values ('" << words[0] << "' is a value)\n"
                    << kUsage;
                return kSaveToolUsage;
            }
    }
    Fields fields;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Splits at the first equals sign, so later ones belong to the value. "Coins=" gives an
        // empty value, which ParseInt refuses, and "=5" an empty name, which matches no key.
        auto eq = word.find('=');
        if (eq == std::string::npos) {
            err << "save write: '" << word << "' is not Key=Value\n";
            return kSaveToolUsage;
        }
        std::string name = word.substr(0, eq);
        const Key* key = nullptr;
        for (const auto& k : Keys())
            if (name == k.name)
                key = &k;
        if (!key) {
            err << "save write: unknown key '" << name << "' (keys: " << KeyNames() << ")\n";
            return kSaveToolUsage;
        }
        std::string error;
        // Words apply from left to right, so with "Coins=5 Coins=7" the record gets 7.
        if (!key->set(fields, word.substr(eq + 1), error)) {
            err << "save write: bad value for " << name << ": " << error << "\n";
            return kSaveToolUsage;
        }
    }
    // Tested after the loop so that the order of the words does not matter: null before a count
    // and null after it are both refused.
    if (!fields.hasUpgrades && fields.upgradesNamed) {
        err << "save write: upgrade counts were given, but UpgradeData=null stores none\n";
        return kSaveToolUsage;
    }
    auto data = UserData::FromFields(
        fields.version, fields.isFirstPlay, fields.loopCount, fields.checkPointIndex, fields.coins,
        fields.hasUpgrades ? std::make_shared<UpgradeData>(fields.upgrades) : nullptr);
    const std::string& path = words[0];
    std::error_code ec;
    // A mistyped folder is refused rather than made: the record would be written where nobody looks.
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty() && !fs::is_directory(parent, ec)) {
        err << "save write: there is no folder " << parent.string() << " to write " << path << " into\n";
        return kSaveToolWriteFailed;
    }
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent path, and the lock needs a folder to work on: "my.sav" locks
    // ".", "saves/my.sav" locks "saves".
    const std::string folder = parent.empty() ? "." : parent.string();
    engine::FolderLock lock(folder); // held until the record is on disk
    if (lock.State() == engine::LockState::HeldElsewhere) {
        err << "save write: a game is running on " << folder
            << " and would save over the record; close it first\n";
        return kSaveToolInUse;
    }
    // A lock that failed for another reason (a read-only folder) lets the
    // write itself say what is wrong.
    if (SaveToolWhileLocked)
        SaveToolWhileLocked();
    std::string error;
    if (!SaveFile::WriteDurably(path, Nrbf::Save(data), error)) {
        err << "save write: " << error << "\n";
        return kSaveToolWriteFailed;
    }
    out << "Wrote " << path << "\n";
    return kSaveToolDone;
}

// Deletes the record under the folder's lock. With no data folder it goes on without a lock, since
// DeleteDatabase also clears the preferences.
int Reset(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (!words.empty()) {
        err << "save reset: takes no arguments\n" << kUsage;
        return kSaveToolUsage;
    }
    std::string path = LocalDataManager::FilePath();
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    // No folder, no record: the lock would need the folder made first.
    std::optional<engine::FolderLock> lock;
    if (fs::is_directory(folder, ec))
        lock.emplace(folder); // held until the record is gone
    if (lock && lock->State() == engine::LockState::HeldElsewhere) {
        err << "save reset: a game is running on " << folder << "; close it first\n";
        return kSaveToolInUse;
    }
    // Has to be asked before the delete, as the closing message depends on whether there was a
    // file.
    bool existed = fs::exists(path, ec);
    if (SaveToolWhileLocked)
        SaveToolWhileLocked();
    // What the delete itself did, not what is there afterwards.
    if (!LocalDataManager::DeleteDatabase()) {
        err << "save reset: could not delete " << path << "\n";
        return kSaveToolWriteFailed;
    }
    out << (existed ? "Deleted " + path : "No save file at " + path)
        << "; the stored preferences are cleared\n";
    return kSaveToolDone;
}

} // namespace

// ordered_json keeps keys in the order they are inserted, so the order of these assignments is the
// order of the printed properties.
nlohmann::ordered_json ToJson(const UserData& data) {
    nlohmann::ordered_json json;
    json["Version"] = data.Version();
    json["IsFirstPlay"] = data.IsFirstPlay();
    json["LoopCount"] = data.LoopCount();
    json["CheckPointIndex"] = data.CheckPointIndex();
    json["Coins"] = data.Coins();
    if (const auto& u = data.UpgradeData()) {
        nlohmann::ordered_json counts;
        counts["RefreshRateUpgradeAmount"] = u->RefreshRateUpgradeAmount();
        counts["MinionHealthUpgradeAmount"] = u->MinionHealthUpgradeAmount();
        counts["MinionDamageUpgradeAmount"] = u->MinionDamageUpgradeAmount();
        counts["PlayerHealthUpgradeAmount"] = u->PlayerHealthUpgradeAmount();
        counts["PlayerDamageUpgradeAmount"] = u->PlayerDamageUpgradeAmount();
        json["UpgradeData"] = counts;
    } else {
        // An explicit null keeps a record without counts distinct from one whose counts are all 0.
        json["UpgradeData"] = nullptr;
    }
    return json;
}

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const PlayableBounds& bounds) {
    // A copy, because the option handling and the removal of the command word both change the
    // list.
    std::vector<std::string> words = args;
    // Before anything else: "save write --help" must not write a file named --help.
    for (const std::string& word : words)
        if (word == "--help" || word == "-h" || word == "help") {
            out << kUsage;
            return kSaveToolDone;
        }
    // Comes before words[0] is read as the command, because the option may stand in front of it.
    if (!engine::Paths::UseDataDirArgument(words)) { // says why
        err << kUsage;
        return kSaveToolUsage;
    }
    if (words.empty()) {
        err << kUsage;
        return kSaveToolUsage;
    }
    std::string command = words[0];
    // Leaves only the command's own arguments, so words[0] is the FILE in Show and Write, and
    // Reset can insist on an empty list.
    words.erase(words.begin());
    if (command == "show")
        return Show(words, out, err, bounds);
    if (command == "write")
        return Write(words, out, err);
    if (command == "reset")
        return Reset(words, out, err);
    err << "save: unknown command '" << command << "'\n" << kUsage;
    return kSaveToolUsage;
}

} // namespace Brindlecap::BCLocalDataManager
