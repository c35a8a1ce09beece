#pragma once
// The record of the player's plays, kept in stats.json in the data folder,
// apart from the save file (whose bytes stay those of the record alone).
// Each play counts its waves cleared, allies summoned by kind, enemies
// defeated, coins earned, upgrades bought, nests completed, best combo, the
// best wave it reached and the seconds it lasted; the file keeps the last
// play, the totals of every play and the best wave ever reached.
//
// Written whole and durably (a temporary file renamed over the old one); a
// file that cannot be read is kept aside as stats.json.broken-<UTC time>
// with one warning, and the record starts empty.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

struct PlayNumbers {
    int WavesCleared = 0;
    std::map<std::string, int> AlliesSummoned; // by egg kind ("weak")
    int EnemiesDefeated = 0;
    int CoinsEarned = 0;
    int UpgradesBought = 0;
    int NestsCompleted = 0;
    int BestCombo = 0;
    int BestWave = 0; // the wave number the banner showed, counting across loops
    double SecondsPlayed = 0;

    int Allies() const;
    // Sums the counts; the best combo and the best wave are the larger.
    void Add(const PlayNumbers& play);
    bool operator==(const PlayNumbers&) const = default;
};

struct PlayStats {
    int Plays = 0;
    PlayNumbers Totals; // every play; its BestWave is the best ever reached
    PlayNumbers Last;   // the play that ran last (or runs now)

    static constexpr const char* File = "stats.json";
    // In the persistent data folder.
    static std::string FilePath();
    // The file's record; empty when there is none, or when it is unreadable
    // (then kept aside, said once).
    static PlayStats Load();
    // False, after a warning, when the file cannot be written.
    bool Save() const;

    std::string ToJson() const;
    // Nullopt and a one-line reason when the text is not such a record.
    static std::optional<PlayStats> FromJson(const std::string& text, std::string& error);
    // For `clutchbound stats show`: one line per number.
    std::string Describe() const;
    bool operator==(const PlayStats&) const = default;
};

// "1:05" (minutes and seconds), "1:02:05" past an hour.
std::string PlayTime(double seconds);

// `clutchbound stats show [--data-dir D]`: prints the record and changes
// nothing (an unreadable file stays where it is). Exit codes: 0 shown, 2 a
// wrong command, 4 the file is no play record.
int RunStatsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Clutchbound::Gameplay
