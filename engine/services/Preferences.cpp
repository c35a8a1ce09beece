#include "engine/services/Preferences.h"

#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Store {
    std::string folder; // the data folder the values belong to; "" before first use
    json values = json::object();
    bool dirty = false;
    bool unreadable = false;             // the folder's file was set aside when read
    bool existed = false;                // the folder had a file when it was read
    std::vector<std::string> warnedKeys; // keys of the wrong kind, warned about once
};

Store& State() {
    static Store store;
    return store;
}

std::string FileIn(const std::string& folder) {
    return folder + "/prefs.json";
}

bool WriteTo(const std::string& folder, const json& values) {
    if (folder.empty())
        return false; // no data folder: Paths said so, and nothing is kept
    std::string path = FileIn(folder);
    if (!WriteFileAtomically(path, values.dump(2) + "\n")) {
        Log::Warning("Could not write the preferences to " + path);
        return false;
    }
    return true;
}

// A file that cannot be read as a JSON object is moved aside, not lost: the
// player (or a bug report) may still need it. Each broken copy keeps a name
// of its own.
void SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    std::string aside = KeepAside(path, "broken", error);
    if (aside.empty())
        Log::Warning("Preferences file " + path + " is unreadable (" + reason +
                     "); starting with empty preferences (" + error + ")");
    else
        Log::Warning("Preferences file " + path + " is unreadable (" + reason + "); kept it as " + aside +
                     " and started with empty preferences");
}

// Settings are one flat object; anything nested deeper than this is no file
// of ours, and the JSON library walks nested values by recursion (a file of
// 100,000 brackets ran the stack out when it was printed or freed).
constexpr int kMaxDepth = 16;

// Whether the brackets of text (outside its strings) nest deeper than limit.
bool NestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// A value as a warning shows it: short values whole, long ones cut (the
// depth is bounded when the file is read).
std::string Shown(const json& value) {
    constexpr std::size_t kShown = 40;
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    return text;
}

// The folder's values; unreadable is set when its file had to be set aside.
json ReadFrom(const std::string& folder, bool& unreadable, bool& existed) {
    unreadable = false;
    if (folder.empty())
        return json::object();
    std::string path = FileIn(folder);
    std::error_code ec;
    existed = fs::exists(path, ec);
    if (!existed)
        return json::object();
    unreadable = true;
    std::string text;
    if (!ReadSmallFile(path, text)) {
        SetAside(path, "cannot be read or is too large");
        return json::object();
    }
    if (NestsDeeperThan(text, kMaxDepth)) {
        SetAside(path, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return json::object();
    }
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        SetAside(path, "not valid JSON");
        return json::object();
    }
    if (!parsed.is_object()) {
        SetAside(path, "not a JSON object");
        return json::object();
    }
    unreadable = false;
    return parsed;
}

// The store for the current data folder, reloaded when the folder changes.
Store& Current() {
    Store& s = State();
    const std::string& folder = Paths::PersistentDataPath();
    if (s.folder != folder) {
        // Unsaved changes go to the folder they belong to, unless it is gone
        // (a test's temporary folder): never recreate a removed folder.
        std::error_code ec;
        if (s.dirty && !s.folder.empty() && std::filesystem::is_directory(s.folder, ec))
            WriteTo(s.folder, s.values);
        s.folder = folder;
        s.values = ReadFrom(folder, s.unreadable, s.existed);
        s.dirty = false;
        s.warnedKeys.clear();
    }
    return s;
}

const json* Find(const std::string& key) {
    auto& values = Current().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// The value of key if it is of the kind asked for; a value of another kind
// is warned about (once per key) and reads as absent.
const json* FindOfKind(const std::string& key, bool (*fits)(const json&), const char* kind) {
    const json* v = Find(key);
    if (!v || fits(*v))
        return v;
    Store& s = Current();
    if (std::find(s.warnedKeys.begin(), s.warnedKeys.end(), key) == s.warnedKeys.end()) {
        s.warnedKeys.push_back(key);
        Log::Warning("Preferences: \"" + key + "\" holds " + Shown(*v) + ", not " + kind +
                     "; its default is used");
    }
    return nullptr;
}
bool IsInt(const json& v) {
    if (!v.is_number_integer())
        return false;
    long long n = v.get<long long>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}
bool IsNumber(const json& v) {
    return v.is_number();
}
bool IsString(const json& v) {
    return v.is_string();
}

void Put(const std::string& key, json value) {
    Store& s = Current();
    auto it = s.values.find(key);
    // Of the same kind too: 0.0 equals 0, but a whole number read as 0.0 is
    // not the one asked to be stored, and would warn at every start.
    if (it != s.values.end() && *it == value && it->type() == value.type())
        return;
    s.values[key] = std::move(value);
    s.dirty = true;
}

// The shortest decimal that reads back as value, widened to a double.
double ShortestWidened(float value) {
    char text[32];
#ifdef __EMSCRIPTEN__
    // The browser build's libc++ has no floating-point to_chars: take the
    // first precision whose decimal reads back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return std::strtod(text, nullptr);
#else
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = value;
    std::from_chars(text, end, widened);
    return widened;
#endif
}
} // namespace

int Preferences::GetInt(const std::string& key, int fallback) {
    const json* v = FindOfKind(key, IsInt, "a whole number");
    return v ? static_cast<int>(v->get<long long>()) : fallback;
}

bool Preferences::HasInt(const std::string& key) {
    const json* v = Find(key);
    return v && IsInt(*v);
}

bool Preferences::FileWasUnreadable() {
    return Current().unreadable;
}

bool Preferences::FileExisted() {
    return Current().existed;
}

void Preferences::SetInt(const std::string& key, int value) {
    Put(key, value);
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    const json* v = FindOfKind(key, IsNumber, "a number");
    return v ? v->get<float>() : fallback;
}

void Preferences::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; such a value would not read back.
    if (!std::isfinite(value))
        value = 0;
    // Stored as the shortest decimal that reads back as this float, so the
    // file shows 0.3 rather than 0.30000001192092896.
    Put(key, ShortestWidened(value));
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    const json* v = FindOfKind(key, IsString, "a text");
    return v ? v->get<std::string>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
    Store& s = Current();
    if (s.values.erase(key) > 0)
        s.dirty = true;
}

void Preferences::DeleteAll() {
    Store& s = Current();
    s.values = json::object();
    s.dirty = !WriteTo(s.folder, s.values);
}

bool Preferences::Save() {
    Store& s = Current();
    if (!s.dirty)
        return true;
    if (!WriteTo(s.folder, s.values))
        return false;
    s.dirty = false;
    return true;
}

std::string Preferences::FilePath() {
    return FileIn(Paths::PersistentDataPath());
}

} // namespace engine
