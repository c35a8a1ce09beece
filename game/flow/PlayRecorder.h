#pragma once
// Counts the numbers of the play running in this scene and keeps them, with
// the totals of the plays before it, in the play record (PlayStats). The
// record is written when a wave is cleared, when the play ends and when the
// scene goes, by a durable writer of its own (off the frame, as the save),
// never while another game holds the save folder.
//
// It only listens: the board, the stage, the coins and the driver report
// what they do anyway, and nothing here changes the game or its save file.
#include "core/Singleton.h"
#include "game/flow/PlayStats.h"

#include <memory>

namespace engine {
class DurableWriter;
}

namespace Clutchbound::Gameplay {

class Unit;

class PlayRecorder : public Brindlecap::BCHelpers::Base::Singleton<PlayRecorder> {
public:
    // This play's numbers so far.
    const PlayNumbers& Play() const { return _play; }
    // The record as it was before this play began.
    const PlayStats& Before() const { return _before; }
    // This play reached a wave no play before it did.
    bool IsNewBestWave() const { return _play.BestWave > _before.Totals.BestWave; }
    bool HasEnded() const { return _ended; }
    // The record with this play in it, as Save writes it.
    PlayStats WithThisPlay() const;
    // Hands the record to its writer (off the frame in the app, in the call
    // in tests); false when nothing may be written.
    bool Save();
    ~PlayRecorder() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    // Whether this game holds the save folder, once the save manager has loaded.
    void LookAtTheFolder();
    // A failed write is said once.
    void TellFailures();

    PlayStats _before;
    PlayNumbers _play;
    bool _loaded = false;
    bool _ended = false;
    bool _ownsFolder = false;
    bool _toldFailure = false;
    std::unique_ptr<engine::DurableWriter> _writer;
    struct Listeners;
    std::shared_ptr<Listeners> _listeners;
};

} // namespace Clutchbound::Gameplay
