#pragma once
// Holds the player's record and keeps it in the save file
// <persistent data>/Brindlecap/data.bcd. A persistent singleton: it loads or
// creates the record on its first frame, and others read and change the
// record in memory and call Save() after each change that must last.
//
//     co_await LocalDataManager::Wait();   // before the first read
//     LocalDataManager::Instance()->UserData()->GainCoins(5);
//     LocalDataManager::Instance()->Save();
#include "core/Singleton.h"
#include "data/UserData.h"
#include "engine/content/DurableWriter.h"
#include "engine/content/FolderLock.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>

namespace Brindlecap::BCLocalDataManager {

class LocalDataManager : public BCHelpers::Base::Singleton<LocalDataManager> {
public:
    static constexpr const char* Directory = "Brindlecap";
    static constexpr const char* File = "data.bcd";
    // The record version the game's scene gives its manager.
    static constexpr int kAuthoredVersion = 1;

    explicit LocalDataManager(int version = kAuthoredVersion) : _version(version) {}

    int Version() const { return _version; }
    // The record; null until start-up has run. It stays at this address for
    // the manager's life (Overwrite copies into it).
    BCLocalDataManager::UserData* UserData() { return _userData ? &*_userData : nullptr; }

    // Completes once the live manager has loaded the record; logs one line
    // per frame it waits. Static, so that it also waits for a manager that
    // does not exist yet.
    static engine::Routine Wait();

    // Writes the record. False, silently, when there is no record or another
    // game runs on the folder (said once at start-up). The record in memory is
    // the truth at once; its bytes go to a writer that, in the app, writes
    // them off the frame (several saves before it gets to them make one
    // write), and then Save is true once they are handed over and no save is
    // failing. A writer that writes in the call returns the write's outcome.
    // A failed write leaves the old file whole; the next save tries again.
    // The failure is logged once, and SaveProblem says it until a write
    // succeeds.
    bool Save();
    // Another game holds the save folder: this one saves nothing there.
    bool IsShared() const { return _shared; }
    // Returns once every save handed over has reached the disk (or failed):
    // before the process ends and when the window loses the focus.
    void WaitForSaves();
    // The notice for the player while saves fail ("Progress can't be saved:
    // the disk is full"), else empty.
    const std::string& SaveProblem() const { return _saveProblem; }
    // What the notice says for a write that failed with errno code.
    static std::string ProblemNotice(int code);
    // Replaces the record by a member-wise copy of userData and writes it.
    void Overwrite(const BCLocalDataManager::UserData& userData);
    // Deletes the save file and clears every stored preference; false when
    // the file is still there (logged).
    static bool DeleteDatabase();

    // The save folder; empty until a manager started.
    static const std::string& FullPath() { return _fullPath; }
    // The save file: in the started manager's folder, else where it will be.
    static std::string FilePath();
    static std::string DefaultDirectory();

protected:
    bool DontDestroy() const override { return true; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    // 0 failed, 1 the file exists, 2 a new file was written.
    int CreateDatabase();
    void Load();
    // Deletes the file and the preferences (but for the privacy choice) and
    // writes a new record.
    void ReplaceByNewRecord();
    // Reads the record without touching the folder (another game owns it).
    void LoadCopy();
    void UpdateDatabase();
    // Save, waiting for the write: start-up decides on its outcome.
    bool SaveAndWait();
    // Takes the writer's outcomes; false when the last one failed.
    bool TakeOutcomes();

    static inline std::string _fullPath;
    int _version;
    std::optional<BCLocalDataManager::UserData> _userData;
    bool _isCompleted = false;
    bool _ownsFullPath = false; // this manager's start-up set _fullPath
    std::string _lastError;     // the folder failure logged last
    // Held on the save folder from start-up on; _shared when another game
    // holds it, and then nothing is saved.
    std::unique_ptr<engine::FolderLock> _lock;
    bool _shared = false;
    std::unique_ptr<engine::DurableWriter> _writer;
    std::string _saveProblem;
    int _focusListener = -1;
};

} // namespace Brindlecap::BCLocalDataManager
