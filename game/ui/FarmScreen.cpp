/*
 * Builds the text of the farm's rows from egg kinds, the upgrade config and the saved upgrade
 * counts. AddRow and the config setter only store what they are given; OnEnable and Start run
 * Refresh, which asks LineText for every row that still has a label. LineText passes the saved
 * counts to RowText, which works from its arguments and keeps no state.
 */
#include "game/ui/FarmScreen.h"

#include "engine/base/EnumNames.h"
#include "game/board/ElementType.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Minion.h"
#include "game/stage/UnitConfig.h"
#include "game/stage/Weapon.h"

namespace Clutchbound::Home {

namespace {
using Clutchbound::General::Data::Save::UpgradeData;
using Gameplay::UpgradeManager;

// A missing weapon and one of type None both count as unarmed.
std::string WeaponName(const Gameplay::WeaponConfig* weapon) {
    using Type = Gameplay::WeaponConfig::WeaponType;
    if (!weapon || weapon->Type == Type::None)
        return "bare fists";
    std::string name(engine::EnumName(weapon->Type));
    // tolower is undefined for negative values, so each char passes through unsigned char first.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
} // namespace

// Writes nothing to the label; the row gets its text at the next Refresh.
void FarmScreen::AddRow(std::string grade, const Gameplay::ElementType* kind, engine::Text* line) {
    _rows.push_back({std::move(grade), kind, line});
}

std::string FarmScreen::RowText(const std::string& grade, const Gameplay::ElementType& kind,
                                const Gameplay::UpgradeConfig& config, const UpgradeData& counts) {
    std::string text = grade + " egg";
    const Gameplay::MinionConfig* ally = kind.Minion();
    if (!ally)
        return text + "\nsummons no ally";
    // As a freshly summoned ally computes them: configured value plus its boost.
    const int health = ally->Health();
    const int damage = ally->Damage();
    const int boostedHealth =
        health +
        Gameplay::Minion::Boost(
            UpgradeManager::RateOf(config, counts, UpgradeManager::UpgradeType::MinionHealth), health);
    const int boostedDamage =
        damage +
        Gameplay::Minion::Boost(
            UpgradeManager::RateOf(config, counts, UpgradeManager::UpgradeType::MinionDamage), damage);
    return text + "\nhealth " + std::to_string(boostedHealth) + "\ndamage " + std::to_string(boostedDamage) +
           "\nweapon: " + WeaponName(ally->Weapon().get());
}

// An index past the end or a row without a kind gives an empty string, which Refresh then writes
// to the label.
std::string FarmScreen::LineText(std::size_t row) const {
    if (row >= _rows.size() || !_rows[row].Kind)
        return {};
    return RowText(_rows[row].Grade, *_rows[row].Kind, _config, UpgradeManager::SavedCounts());
}

void FarmScreen::Refresh() {
    for (std::size_t i = 0; i < _rows.size(); ++i)
        if (engine::Text* text = _rows[i].Line.Get())
            text->SetText(LineText(i));
}

} // namespace Clutchbound::Home
