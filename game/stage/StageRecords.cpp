/*
 * Loads stage records by name and keeps them for the life of the program. The public methods pick
 * a record type and pass the name to one cached loader, which reads the file on the first request
 * and returns the same shared object afterwards. Faults leave as exceptions, except through
 * LoadMinion, which logs them and returns null.
 */
#include "StageRecords.h"

#include "UnitConfig.h"
#include "Weapon.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"

#include <map>

namespace Clutchbound::Gameplay {

namespace {

std::string RecordPath(const std::string& name) {
    return std::string(engine::AssetDatabase::FolderOf(engine::AssetKind::Record)) + "/" + name + ".json";
}

// Records are immutable once read, so one cache per kind serves every scene.
template <class T> std::shared_ptr<const T> Cached(const std::string& name) {
    // Each record type gets its own map, so one name may be used for two types without a clash.
    static std::map<std::string, std::shared_ptr<const T>> cache;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    // If the read throws, nothing has been stored yet, and the next request for the name tries the
    // file again.
    auto record = std::make_shared<T>(engine::ReadRecord<T>(RecordPath(name)));
    // Types derived from UnitConfig learn their name here, while the record is still writable;
    // callers receive it as const.
    if constexpr (std::is_base_of_v<UnitConfig, T>)
        record->SetName(name);
    cache[name] = record;
    return record;
}

} // namespace

// Adds the "assets/" prefix for messages only; the loader itself reads the path without it.
std::string StageRecords::FileOf(const std::string& name) {
    return "assets/" + RecordPath(name);
}

std::shared_ptr<const MinionConfig> StageRecords::Minion(const std::string& name) {
    return Cached<MinionConfig>(name);
}

std::shared_ptr<const PlayerConfig> StageRecords::Player(const std::string& name) {
    return Cached<PlayerConfig>(name);
}

std::shared_ptr<const WeaponConfig> StageRecords::Weapon(const std::string& name) {
    return Cached<WeaponConfig>(name);
}

std::shared_ptr<const HealthBarConfig> StageRecords::HealthBar(const std::string& name) {
    return Cached<HealthBarConfig>(name);
}

std::shared_ptr<const Gameplay::Speech> StageRecords::Speech(const std::string& name) {
    return Cached<Gameplay::Speech>(name);
}

std::shared_ptr<const MinionConfig> StageRecords::LoadMinion(const std::string& name) {
    try {
        return Minion(name);
    } catch (const std::exception& e) {
        engine::LogContentFailure(FileOf(name), e);
        return nullptr;
    }
}

} // namespace Clutchbound::Gameplay
