/*
 * Runs one fight described in a JSON file on the game's stage without a display and prints what
 * happened as JSON. RunBattleLab loads the stage layout and the effects, parses the file into a
 * LabFile and hands all three to a Lab. The Lab builds the stage and subscribes to its events,
 * then places the listed fighters, then steps the engine while the handlers collect blows, deaths
 * and spawned minions. That order matters: a handler sees only what happens after it is added, and
 * fighters must be on the stage before the loop first counts the sides.
 */
#include "lab/BattleLab.h"

#include "core/ObjectPooler.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/Level.h"
#include "game/stage/Minion.h"
#include "game/stage/StageBuilder.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/Unit.h"
#include "game/stage/effects/EffectContent.h"
#include "lab/LabJson.h"

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace Clutchbound::Gameplay {

namespace {

using Json = nlohmann::ordered_json;
using Brindlecap::BCObjectPooler::ObjectPooler;
using Brindlecap::BCObjectPooler::ObjectPoolsSO;

struct LabFighter {
    std::string Record;
    std::shared_ptr<const MinionConfig> Config; // the record Record names
    // Empty means the fighter keeps the faction of its own record.
    std::optional<Faction> Side;
    engine::Vector2 Position;
    // Empty means Place makes up a name from the record and the fighter's position in the list.
    std::string Name;
    void Read(engine::RecordReader& r) {
        // Read here, so that a name of another kind of record is told as this field's fault.
        Config = engine::ReadNamedField(r, "Record", "a minion record",
                                        [](const std::string& name) { return StageRecords::Minion(name); });
        Record = r.Required<engine::RecordName>("Record").value;
        if (r.Has("Side"))
            Side = r.Required<Faction>("Side");
        else
            r.Optional("Side", 0);
        Position = r.Required<engine::Vector2>("Position");
        Name = r.Optional("Name", "");
    }
};

// Limits the listed fighters only; minions that come from Waves are not counted against it.
constexpr std::size_t kMaxFighters = 1000;

struct LabFile {
    uint64_t Seed = 1;
    float TimeLimit = 60;
    float Difficulty = 1;
    std::vector<LabFighter> Fighters;
    std::vector<UnitWave> Waves;
    void Read(engine::RecordReader& r) {
        // A negative seed is accepted and wraps: -1 becomes the largest 64-bit value.
        Seed = static_cast<uint64_t>(r.Optional<long long>("Seed", 1));
        TimeLimit = r.Optional("TimeLimit", 60.0f);
        // Written as a negated comparison so that NaN is refused too; exactly 3600 is still
        // allowed.
        if (!(TimeLimit > 0) || TimeLimit > 3600)
            r.FailAt("TimeLimit", "must be between 0 and 3600 seconds");
        Difficulty = r.Optional("Difficulty", 1.0f);
        if (!(Difficulty > 0))
            r.FailAt("Difficulty", "must be greater than 0");
        // Each fighter is a whole body on the stage (about 200 KB); a fight
        // larger than the largest the game meets is no lab case.
        if (r.Has("Fighters") && r.Field("Fighters").ArraySize() > kMaxFighters)
            r.FailAt("Fighters", "holds " + std::to_string(r.Field("Fighters").ArraySize()) +
                                     " fighters; a lab places at most " + std::to_string(kMaxFighters));
        Fighters = r.Optional("Fighters", std::vector<LabFighter>{});
        Waves = r.Optional("Waves", std::vector<UnitWave>{});
        // A misspelt field first: it may be why nothing is there.
        r.ExpectAllFieldsRead();
        if (Fighters.empty() && Waves.empty())
            r.Fail("the lab needs fighters or waves");
    }
};

// Times to the millisecond: fixed steps make them exact enough to compare.
double Seconds(float t) {
    // Widened to double before scaling, so the printed number has no float tail: 1.23456 becomes
    // 1234.56, then 1235, then 1.235.
    return std::round(static_cast<double>(t) * 1000) / 1000;
}

double Round(float v) {
    return std::round(static_cast<double>(v) * 1000) / 1000;
}

// Gives the part after the last slash, so "a/b/c" becomes "c"; a name without a slash comes back
// whole.
std::string BaseName(const std::string& record) {
    auto slash = record.rfind('/');
    return slash == std::string::npos ? record : record.substr(slash + 1);
}

// One fight from start to finish: construct, call Place once, then Run once. The event handlers
// hold this object's address, so it must stay where it was built.
class Lab {
public:
    Lab(const LabFile& file, const StageLayout& layout, const EffectContent& effects) : _run(file.Seed) {
        effects.RegisterPools();
        StageBuilder::RegisterPoolTemplates(effects.Arrow);
        auto* pooler = engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        for (const char* record : {"pools/effects", "pools/projectiles"})
            if (auto pools = ObjectPoolsSO::Load(record))
                pooler->PoolsCollection().push_back(pools);
        pooler->Initialize();
        _parts = StageBuilder::Build(layout, false);
        // Copied so that the provider holds the value itself, not a reference to the file.
        const float difficulty = file.Difficulty;
        _parts.Stage->SetDifficultyProvider([difficulty] { return difficulty; });
        _parts.Stage->BlowStruck().Add([this](const Blow& blow) {
            _blows.push_back({{"time", Seconds(Now())},
                              {"attacker", NameOf(blow.Attacker)},
                              {"target", NameOf(blow.Target)},
                              {"damage", blow.Damage},
                              {"splash", blow.Splash}});
        });
        // The second argument is stored with the death as "coins", so the report shows the figure
        // the stage sent.
        _parts.Stage->UnitDied().Add([this](Unit& unit, int coins) {
            _deaths.push_back({{"time", Seconds(Now())}, {"fighter", NameOf(&unit)}, {"coins", coins}});
        });
        _parts.Stage->MinionSpawned().Add([this](Minion& minion) {
            // The index stays 0 until Run starts the first wave, so fighters from Place skip this
            // naming and get theirs there. Later ones are numbered within their wave: the third
            // minion of wave 2 ends in " w2.3".
            if (_waveIndex > 0)
                minion.GetGameObject().SetName(BaseName(minion.Config()->Name()) + " w" +
                                               std::to_string(_waveIndex) + "." +
                                               std::to_string(++_waveCount));
            _fighters.push_back(engine::Ref<Minion>(&minion));
        });
        _run.Step();
        // Taken after the first step, so reported times leave that step out.
        _start = engine::Time::GameTime();
    }

    // Puts the file's fighters on the stage: copies of their records with
    // the side the file gives.
    void Place(const LabFile& file) {
        for (std::size_t i = 0; i < file.Fighters.size(); ++i) {
            const LabFighter& f = file.Fighters[i];
            // A copy, because the loaded record is const and may be shared by several fighters,
            // while the side is set for this one alone.
            auto record = std::make_shared<MinionConfig>(*f.Config);
            record->SetName(f.Record);
            if (f.Side)
                record->SetFaction(*f.Side);
            // The stage is given only a raw pointer, so the list must own the copy for as long as
            // the minion may use it.
            _records.push_back(record);
            Minion* minion = _parts.Stage->SpawnMinion(record.get(), {f.Position.x, f.Position.y, 0});
            // The number is the place in the whole list, not a count per record: "a/archer" listed
            // second becomes "archer 2" even if it is the only archer.
            minion->GetGameObject().SetName(f.Name.empty() ? BaseName(f.Record) + " " + std::to_string(i + 1)
                                                           : f.Name);
        }
    }

    Json Run(const LabFile& file) {
        std::size_t nextWave = 0;
        engine::RoutineHandle spawning;
        // Sixty frames to a second, rounded up so that a tiny limit still gets a frame: 0.01 gives
        // 0.6, hence 1. The longest limit, 3600, gives 216000.
        const int maxFrames = static_cast<int>(std::ceil(file.TimeLimit * 60));
        std::string winner = "none";
        int frame = 0;
        for (; frame < maxFrames; ++frame) {
            // A wave starts once the routine of the one before has ended, whether or not its
            // minions are still alive.
            if (!spawning.IsRunning() && nextWave < file.Waves.size()) {
                // Set before the spawn call, since the spawn handler reads both counters to name
                // the minions. The index counts from 1, hence the -1 when the wave is looked up.
                _waveIndex = static_cast<int>(++nextWave);
                _waveCount = 0;
                spawning = _parts.Stage->SpawnUnitWave(file.Waves[nextWave - 1]);
            }
            // Without this, a side that is empty between waves, or before the first one, would end
            // the fight early.
            const bool wavesDone = nextWave == file.Waves.size() && !spawning.IsRunning();
            const std::size_t allies = Unit::Units.Count(Faction::Player);
            const std::size_t enemies = Unit::Units.Count(Faction::Enemy);
            if (wavesDone && (allies == 0 || enemies == 0)) {
                // If both sides are empty at the same check, the winner stays "none".
                winner = allies > 0 ? "Player" : enemies > 0 ? "Enemy" : "none";
                break;
            }
            _run.Step();
        }
        Json end = Json::array();
        for (const auto& ref : _fighters) {
            Minion* m = ref.Get();
            // A reference may come back null for a fighter that is gone, so that is tested before
            // asking whether it is dead.
            if (!m || m->IsDead())
                continue;
            engine::Vector3 p = m->GetTransform().Position();
            end.push_back({{"fighter", NameOf(m)},
                           {"side", engine::EnumName(m->Config()->Faction())},
                           {"x", Round(p.x)},
                           {"y", Round(p.y)},
                           {"health", m->Health()}});
        }
        Json result;
        result["blows"] = _blows;
        result["deaths"] = _deaths;
        result["end"] = end;
        // A decided fight breaks out with frame below maxFrames, so reaching maxFrames means the
        // loop ran out.
        result["winner"] = frame >= maxFrames ? "time limit" : winner;
        result["time"] = Seconds(Now());
        return result;
    }

private:
    float Now() const { return engine::Time::GameTime() - _start; }
    static std::string NameOf(const Unit* unit) { return unit ? unit->GetGameObject().Name() : "none"; }

    // Before the runner: the records outlive the fighters the engine tears down.
    std::vector<std::shared_ptr<MinionConfig>> _records;
    // Declared before the stage parts and fighter references, so it is built before them and
    // destroyed after them.
    engine::HeadlessRunner _run;
    StageParts _parts;
    float _start = 0;
    int _waveIndex = 0;
    int _waveCount = 0;
    std::vector<engine::Ref<Minion>> _fighters;
    Json _blows = Json::array();
    Json _deaths = Json::array();
};

} // namespace

// Returns 0 after a fight or the help text, 1 when content, the file or the fight fails, and 2 for
// wrong arguments. The JSON is written only once the run has finished, so a failure during the
// fight leaves no partial report on out.
int RunBattleLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: clutchbound battle-lab FILE.json\n";
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << usage
                << "Runs a fight from a file on the real stage headless and prints every blow, death\n"
                << "and the end as JSON (the file's format is described in lab/BattleLab.h; examples\n"
                << "in tests/lab/battle_lab).\n";
            return 0;
        }
    // A leading dash is taken for an unknown option, not a file name.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << usage;
        return 2;
    }
    const std::string& path = args[0];
    // Holds log lines back from the output; they are shown only if the layout or effects fail to
    // load.
    engine::LogCapture quiet;
    std::optional<StageLayout> layout = StageLayout::Load();
    // Effects are tried only when the layout loaded, so a layout failure is reported without
    // further errors from the effects.
    std::optional<EffectContent> effects = layout ? EffectContent::Load() : std::nullopt;
    if (!layout || !effects) {
        for (const auto& line : quiet.Lines())
            err << "battle-lab: " << line.text << "\n";
        return 1;
    }
    try {
        engine::RecordDocument document = engine::RecordDocument::LoadFile(path, path);
        const LabFile file = document.Root().As<LabFile>();
        Lab lab(file, *layout, *effects);
        lab.Place(file);
        out << LabPretty(lab.Run(file));
        return 0;
    } catch (const std::exception& e) {
        err << "battle-lab: " << e.what() << "\n";
        return 1;
    }
}

} // namespace Clutchbound::Gameplay
