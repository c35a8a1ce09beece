#include "data/LocalDataManager.h"

#include "data/NrbfFormat.h"
#include "data/PlayableRecord.h"
#include "data/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/content/FolderLock.h"
#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"
#include "engine/scene/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Preferences.h"

#include <cerrno>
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

void LocalDataManager::Update() {
    TakeOutcomes();
}

void LocalDataManager::OnDestroy() {
    if (_focusListener >= 0 && engine::Engine::HasCurrent())
        engine::Engine::Current().FocusChanged().Remove(_focusListener);
    // The last save reaches the disk before the folder is let go.
    _writer.reset();
    // The folder belonged to this run's manager; the next one finds its own.
    if (_ownsFullPath)
        _fullPath.clear();
    _lock.reset();
}

engine::Routine LocalDataManager::StartUp() {
    _writer = std::make_unique<engine::DurableWriter>(engine::DurableWriter::BackgroundByDefault());
    // A window that loses the focus may be closed or killed next: what was
    // saved is on the disk before it goes.
    _focusListener = engine::Engine::Current().FocusChanged().Add([this](bool focused) {
        if (!focused)
            WaitForSaves();
    });
    _fullPath = DefaultDirectory();
    _ownsFullPath = true;
    // The folder is this game's while it runs: another game on it, or the
    // save tool, must not write the record under it.
    std::error_code ec;
    if (engine::Paths::PersistentDataPath().empty()) {
        // Paths said why; nothing is read or written.
        _saveProblem = "Progress can't be saved: there is no folder to keep it in";
    } else if (fs::create_directories(_fullPath, ec); fs::is_directory(_fullPath, ec)) {
        _lock = std::make_unique<engine::FolderLock>(_fullPath);
        switch (_lock->State()) {
        case engine::LockState::Held:
            // Every writer of the record holds this lock: a temporary nobody
            // holds was left by a program killed mid-write.
            // The preferences beside the folder are written by a second game
            // too, which holds no lock: only its old temporaries go.
            if (int removed =
                    engine::RemoveStaleTemporaries(FilePath()) +
                    engine::RemoveStaleTemporaries(engine::Preferences::FilePath(), std::chrono::minutes(10));
                removed > 0)
                engine::Log::Info("Removed " + std::to_string(removed) +
                                  " temporary file(s) left by an interrupted write");
            break;
        case engine::LockState::HeldElsewhere:
            _shared = true;
            _saveProblem = "Progress can't be saved: another game is running on it";
            break;
        case engine::LockState::Failed:
            // Not another game: the folder itself. Saving goes on where it can,
            // and a save that fails says why.
            engine::Log::Warning("The save folder " + _fullPath + " cannot be locked: " + _lock->Failure());
            break;
        }
    }
    if (engine::Paths::PersistentDataPath().empty()) {
        _userData.emplace(_version);
    } else if (_shared) {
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
    return SaveAndWait() ? 2 : 0;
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
    DeleteDatabase();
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
    SaveAndWait();
}

bool LocalDataManager::Save() {
    if (!_userData || _shared || !_writer || engine::Paths::PersistentDataPath().empty())
        return false; // the folder's game, or the missing folder, was said at start
    _writer->Write(FilePath(), Nrbf::Save(*_userData));
    const bool lastOk = TakeOutcomes();
    return _writer->Background() ? _saveProblem.empty() : lastOk;
}

bool LocalDataManager::SaveAndWait() {
    if (!Save())
        return false;
    WaitForSaves();
    return _saveProblem.empty();
}

void LocalDataManager::WaitForSaves() {
    if (!_writer)
        return;
    _writer->Wait();
    TakeOutcomes();
}

bool LocalDataManager::TakeOutcomes() {
    bool ok = true;
    if (!_writer)
        return ok; // a second manager on its way out, or one not started
    for (const auto& outcome : _writer->TakeOutcomes()) {
        ok = outcome.ok;
        if (outcome.ok) {
            if (!_saveProblem.empty())
                engine::Log::Info("Progress is saved again");
            _saveProblem.clear();
            continue;
        }
        // A full disk fails every save until space comes back: said once, not
        // at every kill.
        std::string notice = ProblemNotice(outcome.code);
        if (notice != _saveProblem)
            engine::Log::Error(outcome.error);
        _saveProblem = notice;
    }
    return ok;
}

std::string LocalDataManager::ProblemNotice(int code) {
    const std::string prefix = "Progress can't be saved: ";
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return prefix + "the disk is full";
    default:
        return prefix + engine::FolderLock::FailureText(code);
    }
}

void LocalDataManager::Overwrite(const BCLocalDataManager::UserData& userData) {
    _userData = userData.Clone();
    Save();
}

bool LocalDataManager::DeleteDatabase() {
    // A save still on its way would bring the file back.
    if (engine::Engine::HasCurrent())
        if (LocalDataManager* manager = Instance())
            manager->WaitForSaves();
    std::error_code ec;
    fs::remove(FilePath(), ec);
    if (ec)
        engine::Log::Error("Could not delete " + FilePath() + ": " + ec.message());
    // The privacy choice is the player's, not the progress's: a reset (or a
    // broken save) clears the other preferences but keeps the choice as it
    // was. Cleared, an opted-out player would be recorded again, and an
    // emptied settings file reads as a lost choice at the next start.
    const bool recording = engine::Analytics::IsRecording();
    engine::Preferences::DeleteAll();
    engine::Analytics::SetRecording(recording);
    return !ec;
}

} // namespace Brindlecap::BCLocalDataManager
