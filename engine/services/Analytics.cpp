#include "engine/services/Analytics.h"

#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"
#include "engine/services/Preferences.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

const char* const RecordingKey = "Analytics.Recording";

struct State {
    std::vector<AnalyticsEvent> recorded;
    // The file whose write failed: nothing more is written to it this run,
    // since on a full disk the player's save needs the space more than the
    // log does. Another data folder (a test's) starts afresh.
    std::string failedPath;
    // The settings file that held no readable privacy choice when this run
    // read it (per file, so that a test's folder starts afresh).
    std::string choiceLostIn;
};

State& S() {
    static State state;
    return state;
}

std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Only the fields that belong to the kind are added, so a custom event that happens to be named
// game_started carries no level, while a real start writes its level even when it is 0. The time
// is taken as the line is built.
nlohmann::json ToJson(const AnalyticsEvent& e) {
    nlohmann::json line = {{"event", e.name}};
    if (e.kind == AnalyticsEventKind::GameStarted)
        line["level"] = e.level;
    if (e.kind == AnalyticsEventKind::GameFinished) {
        line["level_completed"] = e.levelCompleted;
        line["score"] = e.score;
    }
    line["properties"] = e.properties;
    line["utc"] = UtcNow();
    return line;
}

void Record(AnalyticsEvent e) {
    if (e.name.empty()) {
        Log::Warning("An analytics event without a name was dropped");
        return;
    }
    if (!Analytics::IsRecording())
        return;
    State& s = S();
    std::string path = Analytics::FilePath();
    // error_handler replace: a name with broken UTF-8 must not throw mid-game.
    std::string line = ToJson(e).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!path.empty() && path != s.failedPath) {
        // Bounded: a full file becomes the one older copy, and a new one begins.
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        if (!ec && size + line.size() + 1 > Analytics::kMaxFileBytes) {
            std::filesystem::rename(path, path + ".1", ec);
            if (ec)
                std::filesystem::remove(path, ec);
        }
        if (!AppendLine(path, line)) {
            s.failedPath = path;
            Log::Warning("Could not write analytics to " + path);
        }
    }
    s.recorded.push_back(std::move(e));
}

} // namespace

void Analytics::GameStarted(int levelNumber, const Properties& properties) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::GameStarted;
    e.name = "game_started";
    e.level = levelNumber;
    e.properties = properties;
    Record(std::move(e));
}

void Analytics::GameFinished(bool levelCompleted, float score, const Properties& properties) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::GameFinished;
    e.name = "game_finished";
    e.levelCompleted = levelCompleted;
    e.score = score;
    e.properties = properties;
    Record(std::move(e));
}

void Analytics::CustomEvent(const std::string& name, const Properties& properties) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Custom;
    e.name = name;
    e.properties = properties;
    Record(std::move(e));
}

bool Analytics::SetRecording(bool recording) {
    S().choiceLostIn.clear();
    Preferences::SetInt(RecordingKey, recording ? 1 : 0);
    return Preferences::Save();
}

bool Analytics::IsRecording() {
    if (Preferences::HasInt(RecordingKey))
        return Preferences::GetInt(RecordingKey) != 0;
    if (!Preferences::HasKey(RecordingKey) && !Preferences::FileExisted()) {
        // Never asked: on, as the privacy screen says. The default is stored
        // with the next save, so that a settings file without the choice is
        // one that lost it.
        Preferences::SetInt(RecordingKey, 1);
        return true;
    }
    // The player's choice is lost (a broken file, an emptied one, a misspelt
    // key) or unreadable (a value of another kind): it may have been "off",
    // so recording stays off until the player turns it on again, and the off
    // is written back so that the next start reads it without a word.
    (void)Preferences::GetInt(RecordingKey); // warns about a value of another kind
    Log::Warning("The privacy choice could not be read; recording is off until the player turns it on");
    Preferences::SetInt(RecordingKey, 0);
    Preferences::Save();
    S().choiceLostIn = Preferences::FilePath();
    return false;
}

bool Analytics::TakeLostChoice() {
    (void)IsRecording();
    const bool lost = !S().choiceLostIn.empty() && S().choiceLostIn == Preferences::FilePath();
    S().choiceLostIn.clear();
    return lost;
}

std::string Analytics::FilePath() {
    const std::string& folder = Paths::PersistentDataPath();
    return folder.empty() ? "" : folder + "/analytics.jsonl";
}

bool Analytics::DeleteRecordedFile() {
    std::error_code ec, older;
    std::filesystem::remove(FilePath(), ec);
    std::filesystem::remove(FilePath() + ".1", older);
    return !ec && !older;
}

std::string Analytics::PrivacyStatement() {
    return "What this game records\n"
           "\n"
           "While recording is on, the game writes a line, with its time, when a play starts, when it "
           "ends (with the moves made and the play time in seconds) and at moments such as a wave "
           "starting, an upgrade bought or the music switched off (with a few whole numbers: the wave, the "
           "loop, the coins spent).\n"
           "\n"
           "Nothing about you or your device is recorded and nothing is sent anywhere. The lines stay on "
           "this device, in:\n" +
           FilePath() +
           "\n"
           "\n" +
           (IsRecording() ? "Recording is on: switch it off to stop it."
                          : "Recording is off: nothing new is written. Switch it on to help us improve the "
                            "game.") +
           " Lines already written stay until you delete them.";
}

// This refers to the live list: a later event or ClearRecorded changes what the caller sees.
const std::vector<AnalyticsEvent>& Analytics::Recorded() {
    return S().recorded;
}
void Analytics::ClearRecorded() {
    S().recorded.clear();
}

} // namespace engine
