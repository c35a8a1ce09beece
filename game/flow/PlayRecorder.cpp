/*
 * Turns what the wave, board, unit and coin events report into one play's numbers and writes them
 * together with the record of earlier plays. Start loads that record into _before and then
 * subscribes; the callbacks change only _play, and Save hands the sum of both to a writer. Since
 * _before stays as loaded, every save is built anew from the same base. Update runs the clock and
 * reports failed writes; OnDestroy unsubscribes, saves once more and waits for the writer.
 */
#include "game/flow/PlayRecorder.h"

#include "data/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/content/DurableWriter.h"
#include "engine/scene/Time.h"
#include "game/board/BoardEvents.h"
#include "game/flow/GameEvents.h"
#include "game/progress/CurrencyManager.h"
#include "game/stage/Faction.h"
#include "game/stage/StageManager.h"
#include "game/stage/Unit.h"
#include "game/stage/UnitConfig.h"

#include <algorithm>

namespace Clutchbound::Gameplay {

namespace {
// "stage/minions/ally_weak" counts as "weak".
std::string KindOf(const MinionConfig* minion) {
    if (!minion)
        return "unknown";
    std::string name = minion->Name();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    name = name.substr(name.find_last_of('/') + 1);
    if (name.rfind("ally_", 0) == 0)
        name = name.substr(5);
    // A name that is just "ally_" has nothing left here and counts as "unknown".
    return name.empty() ? "unknown" : name;
}
} // namespace

// Who listens where, to be undone on the same hubs.
struct PlayRecorder::Listeners {
    engine::Ref<StageManager> stage;
    engine::Ref<CurrencyManager> coins;
    GameEvents* game = nullptr;
    BoardEvents* board = nullptr;
    int waveStarted = 0, waveCleared = 0, ally = 0, ended = 0, nest = 0, combo = 0, died = 0, gain = 0,
        spend = 0;
};

// Defined here, where DurableWriter is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PlayRecorder::~PlayRecorder() = default;

// Works on a copy, so saving many times counts the play once: with 4 plays and 100 coins before
// and 20 coins now, each call gives 5 plays and 120 coins.
PlayStats PlayRecorder::WithThisPlay() const {
    PlayStats stats = _before;
    stats.Plays += 1;
    stats.Totals.Add(_play);
    stats.Last = _play;
    return stats;
}

void PlayRecorder::LookAtTheFolder() {
    using Brindlecap::BCLocalDataManager::LocalDataManager;
    // Without a save manager or its loaded data the last answer stands, so the final save can
    // still go out after the manager is gone.
    if (LocalDataManager* data = LocalDataManager::Instance(); data && data->UserData())
        _ownsFolder = !data->IsShared();
}

bool PlayRecorder::Save() {
    LookAtTheFolder();
    // Another game's folder, or the save manager was never seen (it may go
    // before this one when the game closes): nothing is written there.
    if (!_loaded || !_ownsFolder)
        return false;
    if (!_writer) // off the frame where the game writes its saves so, as the save does
        _writer = std::make_unique<engine::DurableWriter>(engine::DurableWriter::BackgroundByDefault());
    // The text is made now, so events that change _play later don't reach a write still under way.
    const std::string text = WithThisPlay().ToJson();
    _writer->Write(PlayStats::FilePath(), std::vector<std::uint8_t>(text.begin(), text.end()));
    TellFailures();
    // True means handed over; whether the write worked comes later through TellFailures.
    return true;
}

void PlayRecorder::TellFailures() {
    if (!_writer)
        return;
    for (const engine::DurableWriter::Outcome& o : _writer->TakeOutcomes()) {
        if (!o.ok && !_toldFailure)
            engine::Log::Warning("Could not write the play record " + o.path + ": " + o.error);
        // Once set this stays set, so later failures are taken from the writer but not logged.
        _toldFailure = _toldFailure || !o.ok;
    }
}

void PlayRecorder::Start() {
    _before = PlayStats::Load();
    // Save refuses until this is set; otherwise a record with this play alone could replace the
    // earlier totals.
    _loaded = true;
    auto l = std::make_shared<Listeners>();
    l->game = &GameEvents::Current();
    l->board = &BoardEvents::Current();
    l->waveStarted =
        l->game->WaveStarted.Add([this](int wave) { _play.BestWave = std::max(_play.BestWave, wave); });
    l->waveCleared = l->game->WaveCleared.Add([this](int) {
        if (_ended)
            return;
        _play.WavesCleared += 1;
        Save();
    });
    l->ally = l->game->AllySummoned.Add([this](const MinionConfig* minion) {
        if (!_ended)
            _play.AlliesSummoned[KindOf(minion)] += 1;
    });
    l->ended = l->game->GameEnded.Add([this](bool) {
        if (_ended)
            return;
        // From here on cleared waves, summoned allies, nests, defeated enemies and seconds no
        // longer count.
        _ended = true;
        Save();
    });
    l->nest = l->board->NestCleared.Add([this](Tile&, SortContainer&, bool completed) {
        if (completed && !_ended)
            _play.NestsCompleted += 1;
    });
    // Combo steps count from 0 within one drop's sorting: step 2 is the third nest.
    l->combo = l->board->ComboPlayed.Add(
        [this](Tile&, int step) { _play.BestCombo = std::max(_play.BestCombo, step + 1); });
    // A missing manager leaves its reference empty, and Unsubscribe then skips it.
    if (StageManager* stage = StageManager::Instance()) {
        l->stage = stage;
        l->died = stage->UnitDied().Add([this](Unit& unit, int) {
            if (!_ended && unit.Config() && unit.Config()->Faction() == Faction::Enemy)
                _play.EnemiesDefeated += 1;
        });
    }
    if (CurrencyManager* coins = CurrencyManager::Instance()) {
        l->coins = coins;
        l->gain = coins->OnGainCoins.Add([this](int amount) {
            if (amount > 0)
                _play.CoinsEarned += amount;
        });
        // Coins buy upgrades and nothing else.
        l->spend = coins->OnSpendCoins.Add([this](int) { _play.UpgradesBought += 1; });
    }
    _listeners = std::move(l);
}

void PlayRecorder::Update() {
    // Asked each frame until the folder is known to be ours; after that only Save asks again.
    if (!_ownsFolder)
        LookAtTheFolder();
    TellFailures();
    if (_loaded && !_ended)
        _play.SecondsPlayed += engine::Time::UnscaledDeltaTime();
}

void PlayRecorder::Unsubscribe() {
    // Moving the pointer out leaves _listeners null, so a second call returns at once. The
    // callbacks hold a bare this and must be removed before the recorder goes.
    std::shared_ptr<Listeners> l = std::move(_listeners);
    if (!l)
        return;
    // The engine's hubs outlive the scene; the scene's managers may be gone already.
    l->game->WaveStarted.Remove(l->waveStarted);
    l->game->WaveCleared.Remove(l->waveCleared);
    l->game->AllySummoned.Remove(l->ally);
    l->game->GameEnded.Remove(l->ended);
    l->board->NestCleared.Remove(l->nest);
    l->board->ComboPlayed.Remove(l->combo);
    if (StageManager* stage = l->stage.Get())
        stage->UnitDied().Remove(l->died);
    if (CurrencyManager* coins = l->coins.Get()) {
        coins->OnGainCoins.Remove(l->gain);
        coins->OnSpendCoins.Remove(l->spend);
    }
}

void PlayRecorder::OnDestroy() {
    Unsubscribe();
    Save();
    // Outcomes are read after the wait, since no later Update will report a failure of this last
    // write.
    if (_writer)
        _writer->Wait(); // the last play's numbers are on disk before the scene is gone
    TellFailures();
}

} // namespace Clutchbound::Gameplay
