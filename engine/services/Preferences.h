#pragma once
// Key-value preferences, stored as one JSON object in prefs.json in the
// persistent data folder. Values change in memory; Save writes them (to a
// temporary file first, then renamed over the old one). The file is read on
// first use and again whenever the persistent data path changes (unsaved
// changes for the old folder are saved there first). A broken file is kept
// aside as prefs.json.broken-<UTC time>, with one warning line, and the store
// starts empty (FileWasUnreadable tells); so is one nested deeper than a
// settings file ever is. Nothing throws. A value of another
// kind than asked for reads as the fallback, with one warning per key.
#include <string>

namespace engine {

class Preferences {
public:
    // A key holding a value of another kind reads as the fallback.
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float fallback = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    // The key holds a whole number that fits an int.
    static bool HasInt(const std::string& key);
    // The data folder's file existed but could not be read, so its values
    // are lost for this run (the file was kept aside).
    static bool FileWasUnreadable();
    // The data folder had a preferences file when it was read (readable or not).
    static bool FileExisted();
    static void DeleteKey(const std::string& key);
    // Clears every key and writes the empty store at once.
    static void DeleteAll();
    // Writes pending changes; returns false (after a warning) if the file
    // cannot be written.
    static bool Save();

    static std::string FilePath();
};

} // namespace engine
