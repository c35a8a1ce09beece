#pragma once
// The analytics service: game started, game finished and custom events with
// integer properties. Each event is appended as one JSON line to
// analytics.jsonl in the persistent data folder and kept in memory (Recorded)
// for tests. Nothing leaves the device. The player can stop the recording on
// the privacy screen; that choice is remembered in Preferences, and while it
// is off nothing is written or kept.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AnalyticsEventKind { GameStarted, GameFinished, Custom };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    // "game_started", "game_finished", or the custom event's own name.
    std::string name;
    std::map<std::string, int> properties;
    int level = 0;               // game started
    bool levelCompleted = false; // game finished
    float score = 0;             // game finished

    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
public:
    using Properties = std::map<std::string, int>;

    static void GameStarted(int levelNumber = 0, const Properties& properties = {});
    static void GameFinished(bool levelCompleted, float score, const Properties& properties = {});
    static void CustomEvent(const std::string& name, const Properties& properties = {});

    // Consent switch; saved to disk at once. Returns false when the choice
    // could not be saved (it holds for this run only).
    static bool SetRecording(bool recording);
    // On until the player turns it off. A choice that cannot be read (a
    // broken preferences file, a file without it, a value of another kind)
    // turns it off until the player turns it on, with one warning.
    static bool IsRecording();
    // Whether the settings this run read held no readable choice (a damaged
    // or emptied file, a misspelt key): recording is off, and the privacy
    // screen should ask again. Told once; choosing clears it too.
    static bool TakeLostChoice();

    // The file events are appended to ("" without a data folder). At
    // kMaxFileBytes it becomes FilePath() + ".1" (replacing the older copy)
    // and a new file begins. After a failed write nothing more is written in
    // this run: a full disk's last space is the save's.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    static std::string FilePath();
    // Removes that file (the player's "delete my data"); false if it stayed.
    static bool DeleteRecordedFile();
    // The privacy screen's text: what is recorded, where (the real path), and
    // how to stop it.
    static std::string PrivacyStatement();

    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecorded();
};

} // namespace engine
