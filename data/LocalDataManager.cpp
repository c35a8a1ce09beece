#include "data/LocalDataManager.h"

#include "data/NrbfFormat.h"
#include "data/PlayableRecord.h"
#include "data/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/content/FolderLock.h"
#include "engine/content/Paths.h"
#include "engine/services/Analytics.h"
#include "engine/services/Preferences.h"

#include <filesystem>
#include <vector>

namespace Brindlecap::BCLocalDataManager {

namespace fs = std::filesystem;

std::string LocalDataManager::DefaultDirectory() {
    return (fs::path(engine::Paths::PersistentDataPath()) / Directory).string();
}

std::string LocalDataManager::FilePath() {
    return (_fullPath.empty() ? DefaultDirectory() : _fullPath) + "/" + File;
}

engine::Routine LocalDataManager::Wait() {
    for (;;) {
        LocalDataManager* manager = Instance();
        if (manager && manager->_isCompleted)
            co_return;
        engine::Log::Info("Waiting Local DataManager...");
        co_await engine::NextFrame{};
    }
}

void LocalDataManager::Start() {
    // A second manager is on its way out (the first one persists); it must not load.
    if (Instance() != this)
        return;
    StartRoutine(StartUp());
}

void LocalDataManager::OnDestroy() {
    // The folder belonged to this run's manager; the next one finds its own.
    if (_ownsFullPath)
        _fullPath.clear();
    _lock.reset();
}

engine::Routine LocalDataManager::StartUp() {
    _fullPath = DefaultDirectory();
    _ownsFullPath = true;
    // The folder is this game's while it runs: another game on it, or the
    // save tool, must not write the record under it.
    std::error_code ec;
    if (fs::create_directories(_fullPath, ec); fs::is_directory(_fullPath, ec)) {
        _lock = std::make_unique<engine::FolderLock>(_fullPath);
        _shared = !_lock->Held();
    }
    if (_shared) {
        engine::Log::Warning("Another game is running on the save folder " + _fullPath +
                             ": this one plays on a copy of its record and saves nothing");
        LoadCopy();
    } else if (CreateDatabase() == 0) {
        CreateDatabase();
    } else {
        Load();
    }
    if (!_userData) {
        // Neither the folder nor the file could be had: play on with a new
        // record; every Save will report its failure.
        engine::Log::Warning("No save file can be used; this play starts from a new record.");
        _userData.emplace(_version);
    }
    // A record that reads well may still hold what no play can start from.
    for (const RecordFix& fix : MakePlayable(*_userData))
        engine::Log::Warning(fix.Line());
    UpdateDatabase();
    _isCompleted = true;
    co_return;
}

int LocalDataManager::CreateDatabase() {
    std::error_code ec;
    if (fs::exists(FilePath(), ec))
        return 1;
    fs::create_directories(_fullPath, ec);
    if (ec || !fs::is_directory(_fullPath)) {
        // Said once: start-up tries twice, and the second try fails alike.
        std::string line = "Could not make the save folder " + _fullPath + ": " +
                           (ec ? ec.message() : std::string("a file of that name is in the way"));
        if (line != _lastError)
            engine::Log::Error(line);
        _lastError = line;
        return 0;
    }
    _userData.emplace(_version);
    return Save() ? 2 : 0;
}

void LocalDataManager::Load() {
    std::string path = FilePath();
    std::vector<uint8_t> bytes;
    std::string error;
    if (SaveFile::Read(path, bytes, error)) {
        if (bytes.empty()) {
            engine::Log::Warning("The save file " + path + " was empty; a new record replaces it");
            ReplaceByNewRecord();
            return;
        }
        auto restored = Nrbf::Restore(bytes);
        if (restored.data) {
            _userData = std::move(*restored.data);
            return;
        }
        error = restored.error;
    }
    engine::Log::Error(error);
    // The player's progress may still be in there: keep the bytes for support
    // before a new record takes the file's place.
    std::string keptError;
    std::string kept = SaveFile::KeepAside(path, keptError);
    if (kept.empty())
        engine::Log::Error(keptError);
    else
        engine::Log::Warning("The unreadable save file was kept as " + kept);
    ReplaceByNewRecord();
}

void LocalDataManager::ReplaceByNewRecord() {
    // The privacy choice is the player's, not the record's: a broken save
    // clears the other preferences but keeps the choice as it was (an
    // emptied settings file would read as a lost choice at the next start).
    const bool recording = engine::Analytics::IsRecording();
    DeleteDatabase();
    engine::Analytics::SetRecording(recording);
    CreateDatabase();
}

void LocalDataManager::LoadCopy() {
    std::vector<uint8_t> bytes;
    std::string error;
    if (SaveFile::Read(FilePath(), bytes, error) && !bytes.empty())
        if (auto restored = Nrbf::Restore(bytes); restored.data)
            _userData = std::move(*restored.data);
}

void LocalDataManager::UpdateDatabase() {
    if (_userData->Version() == _version)
        return;
    // No other field changes: an older record keeps all its values.
    _userData->SetVersion(_version);
    Save();
}

bool LocalDataManager::Save() {
    if (!_userData || _shared)
        return false; // the folder's game said so at start

    std::string error;
    if (!SaveFile::WriteDurably(FilePath(), Nrbf::Save(*_userData), error)) {
        engine::Log::Error(error);
        return false;
    }
    return true;
}

void LocalDataManager::Overwrite(const BCLocalDataManager::UserData& userData) {
    _userData = userData.Clone();
    Save();
}

void LocalDataManager::DeleteDatabase() {
    std::error_code ec;
    fs::remove(FilePath(), ec);
    if (ec)
        engine::Log::Error("Could not delete " + FilePath() + ": " + ec.message());
    engine::Preferences::DeleteAll();
}

} // namespace Brindlecap::BCLocalDataManager
