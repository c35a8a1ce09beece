/*
 * Holds the arithmetic, the JSON form and the printed form of the play record. Text from the file
 * goes through FromJson, which checks each field by way of ReadNumbers and Count and gives either
 * a whole record or a reason. Load and the stats tool both build on it but treat a bad file
 * differently: Load moves it aside and starts empty, while the tool reports it and leaves it in
 * place. ToJson writes the same keys that the readers look up, so a key must be changed on both
 * sides.
 */
#include "game/flow/PlayStats.h"

#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Clutchbound::Gameplay {

namespace {
using nlohmann::json;

json NumbersJson(const PlayNumbers& n) {
    return json{{"waves_cleared", n.WavesCleared},
                {"allies_summoned", n.AlliesSummoned},
                {"enemies_defeated", n.EnemiesDefeated},
                {"coins_earned", n.CoinsEarned},
                {"upgrades_bought", n.UpgradesBought},
                {"nests_completed", n.NestsCompleted},
                {"best_combo", n.BestCombo},
                {"best_wave", n.BestWave},
                {"seconds_played", n.SecondsPlayed}};
}

// A count the file holds: a whole number from 0 up; missing reads as 0.
bool Count(const json& j, const char* key, int& out, std::string& error, const std::string& where) {
    // Tested first because operator[] on a const json must not be given a missing key. The field
    // then keeps its default, so a record lacking a newer count still loads.
    if (!j.contains(key))
        return true;
    const json& v = j[key];
    // The type test comes first, as get would throw on a string. 3.0 is refused because it is
    // stored as a float, and 2147483648 because it is one past the largest int.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT32_MAX) {
        error = where + "/" + key + ": not a count (" + v.dump() + ")";
        return false;
    }
    out = v.get<int>();
    return true;
}

// On failure n may already hold some of the fields, so the caller must drop it, as FromJson does.
bool ReadNumbers(const json& j, PlayNumbers& n, std::string& error, const std::string& where) {
    if (!j.is_object()) {
        error = where + ": not an object";
        return false;
    }
    if (!Count(j, "waves_cleared", n.WavesCleared, error, where) ||
        !Count(j, "enemies_defeated", n.EnemiesDefeated, error, where) ||
        !Count(j, "coins_earned", n.CoinsEarned, error, where) ||
        !Count(j, "upgrades_bought", n.UpgradesBought, error, where) ||
        !Count(j, "nests_completed", n.NestsCompleted, error, where) ||
        !Count(j, "best_combo", n.BestCombo, error, where) ||
        !Count(j, "best_wave", n.BestWave, error, where))
        return false;
    if (j.contains("allies_summoned")) {
        const json& allies = j["allies_summoned"];
        if (!allies.is_object()) {
            error = where + "/allies_summoned: not an object";
            return false;
        }
        // Kinds are not checked against a list: each key in the object becomes an entry, and its
        // value must be a count like the others.
        for (auto it = allies.begin(); it != allies.end(); ++it)
            if (!Count(allies, it.key().c_str(), n.AlliesSummoned[it.key()], error,
                       where + "/allies_summoned"))
                return false;
    }
    if (j.contains("seconds_played")) {
        const json& v = j["seconds_played"];
        // Written as a negated >= so that NaN is refused too, since every ordered comparison with
        // NaN is false.
        if (!v.is_number() || !(v.get<double>() >= 0) || !std::isfinite(v.get<double>())) {
            error = where + "/seconds_played: not a time (" + v.dump() + ")";
            return false;
        }
        n.SecondsPlayed = v.get<double>();
    }
    return true;
}

// Adds without running past the largest int: a count stops there.
int Sum(int a, int b) {
    // The sum is made in long long, where 2147483647 + 1 is still 2147483648, and then cut back to
    // 2147483647. Only the upper end is limited, which is enough for counts from 0 up.
    return static_cast<int>(std::min<long long>(static_cast<long long>(a) + b, INT32_MAX));
}
} // namespace

int PlayNumbers::Allies() const {
    int all = 0;
    for (const auto& [kind, count] : AlliesSummoned)
        all = Sum(all, count);
    return all;
}

void PlayNumbers::Add(const PlayNumbers& p) {
    WavesCleared = Sum(WavesCleared, p.WavesCleared);
    // operator[] starts an unseen kind at 0, so adding weak 3 and strong 1 to weak 2 gives weak 5
    // and strong 1.
    for (const auto& [kind, count] : p.AlliesSummoned)
        AlliesSummoned[kind] = Sum(AlliesSummoned[kind], count);
    EnemiesDefeated = Sum(EnemiesDefeated, p.EnemiesDefeated);
    CoinsEarned = Sum(CoinsEarned, p.CoinsEarned);
    UpgradesBought = Sum(UpgradesBought, p.UpgradesBought);
    NestsCompleted = Sum(NestsCompleted, p.NestsCompleted);
    BestCombo = std::max(BestCombo, p.BestCombo);
    BestWave = std::max(BestWave, p.BestWave);
    SecondsPlayed += p.SecondsPlayed;
}

std::string PlayStats::FilePath() {
    return engine::Paths::PersistentDataPath() + "/" + File;
}

PlayStats PlayStats::Load() {
    const std::string path = FilePath();
    std::error_code ec;
    // With the error code exists does not throw; if the check itself fails, the result is the same
    // empty record as for no file, without a warning.
    if (!std::filesystem::exists(path, ec))
        return {};
    std::string text, error;
    if (!engine::ReadSmallFile(path, text, 1u << 20)) {
        error = "cannot be read";
    } else if (std::optional<PlayStats> stats = FromJson(text, error)) {
        return *stats;
    }
    std::string asideError;
    // Moved away before the empty record is returned, because the next save writes to this same
    // path. An empty result means the move failed, and asideError then says why.
    const std::string aside = engine::KeepAside(path, "broken", asideError);
    engine::Log::Warning("Play record " + path + " is unreadable (" + error + "); " +
                         (aside.empty() ? "could not keep it aside: " + asideError : "kept it as " + aside) +
                         " and started a new one");
    return {};
}

// Writes within the call; PlayRecorder instead passes ToJson's text to its own writer.
bool PlayStats::Save() const {
    if (!engine::WriteFileAtomically(FilePath(), ToJson())) {
        engine::Log::Warning("Could not write the play record " + FilePath());
        return false;
    }
    return true;
}

std::string PlayStats::ToJson() const {
    json j{
        {"version", 1}, {"plays", Plays}, {"totals", NumbersJson(Totals)}, {"last_play", NumbersJson(Last)}};
    // Indents by two spaces. The json type keeps object keys sorted, so the file lists last_play,
    // plays, totals, version, whatever the order above.
    return j.dump(2) + "\n";
}

std::optional<PlayStats> PlayStats::FromJson(const std::string& text, std::string& error) {
    // The false turns exceptions off: broken text gives a discarded value, which the next line
    // tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PlayStats stats;
    // Checked before any number is read, so a record of another version is refused as a whole and
    // not read in part.
    if (!j.contains("version") || j["version"] != 1) {
        error = "/version: not 1";
        return std::nullopt;
    }
    // The empty prefix makes the reason start at the root, as in "/plays: not a count (-1)".
    if (!Count(j, "plays", stats.Plays, error, ""))
        return std::nullopt;
    // A missing section is allowed and leaves its numbers at 0; one that is present must pass in
    // full.
    if (j.contains("totals") && !ReadNumbers(j["totals"], stats.Totals, error, "/totals"))
        return std::nullopt;
    if (j.contains("last_play") && !ReadNumbers(j["last_play"], stats.Last, error, "/last_play"))
        return std::nullopt;
    return stats;
}

std::string PlayTime(double seconds) {
    // The comparison also sends negative times and NaN to 0, shown as "0:00". 65.9 becomes 65 and
    // prints "1:05"; 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "1:02:05".
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0; // play times truncate
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

namespace {
constexpr const char* kStatsUsage =
    "Usage: clutchbound stats show [--data-dir DIR]\n"
    "  Prints the play record (stats.json in the data folder): this many plays,\n"
    "  the best wave ever reached, the totals and the last play.\n";
} // namespace

int RunStatsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words = args;
    // Help wins wherever it stands, even beside a wrong command, and exits with 0.
    for (const std::string& word : words)
        if (word == "--help" || word == "-h" || word == "help") {
            out << kStatsUsage;
            return 0;
        }
    // Done before FilePath is asked for, so that the path follows the chosen folder. It works on
    // the copy in words, and what remains must be the command alone.
    if (!engine::Paths::UseDataDirArgument(words)) { // says why
        err << kStatsUsage;
        return 2;
    }
    if (words.size() != 1 || words[0] != "show") {
        err << (words.empty() ? std::string() : "stats: unknown command '" + words[0] + "'\n") << kStatsUsage;
        return 2;
    }
    const std::string path = PlayStats::FilePath();
    std::error_code ec;
    PlayStats stats;
    // Reads the file itself instead of calling Load, which would move an unreadable one aside. No
    // file is not an error: the zeros of an empty record are shown and the exit code is 0.
    if (std::filesystem::exists(path, ec)) {
        std::string text, error;
        std::optional<PlayStats> read;
        if (!engine::ReadSmallFile(path, text, 1u << 20))
            error = "cannot be read";
        else
            read = PlayStats::FromJson(text, error);
        if (!read) {
            err << "Play record " << path << " is unreadable: " << error << "\n";
            return 4;
        }
        stats = *read;
    }
    out << "Play record: " << path << (stats.Plays == 0 ? " (no play yet)" : "") << "\n" << stats.Describe();
    return 0;
}

std::string PlayStats::Describe() const {
    std::ostringstream out;
    auto numbers = [&out](const char* heading, const PlayNumbers& n) {
        out << heading << "\n";
        out << "  waves cleared     " << n.WavesCleared << "\n";
        out << "  allies summoned   " << n.Allies();
        if (!n.AlliesSummoned.empty()) {
            out << " (";
            bool first = true;
            // The map is ordered by kind, so the line reads like "5 (strong 2, weak 3)", with the
            // total from Allies in front.
            for (const auto& [kind, count] : n.AlliesSummoned) {
                out << (first ? "" : ", ") << kind << " " << count;
                first = false;
            }
            out << ")";
        }
        out << "\n";
        out << "  enemies defeated  " << n.EnemiesDefeated << "\n";
        out << "  coins earned      " << n.CoinsEarned << "\n";
        out << "  upgrades bought   " << n.UpgradesBought << "\n";
        out << "  nests completed   " << n.NestsCompleted << "\n";
        out << "  best combo        " << n.BestCombo << "\n";
        out << "  best wave         " << n.BestWave << "\n";
        out << "  time played       " << PlayTime(n.SecondsPlayed) << "\n";
    };
    out << "Plays: " << Plays << "\n";
    out << "Best wave ever reached: " << Totals.BestWave << "\n";
    numbers("Totals:", Totals);
    // With no play recorded Last holds only zeros, so its block is left out.
    if (Plays > 0)
        numbers("Last play:", Last);
    return out.str();
}

} // namespace Clutchbound::Gameplay
