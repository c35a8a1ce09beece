#pragma once
// The home scene's shop: the three kinds of upgrade a player buys, how many
// of each are owned, the bonus they give now and the next one's price. A
// health or damage purchase raises the allies and the king together, so each
// is one row. Buying stays in the game's upgrade panel; the screen reads the
// record each time it shows, with the same rules the game prices by.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/progress/UpgradeConfig.h"
#include "game/progress/UpgradeManager.h"

#include <array>
#include <string>

namespace Clutchbound::General::Data::Save {
class UpgradeData;
}

namespace Clutchbound::Home {

class ShopScreen : public engine::Component {
public:
    using UpgradeType = Gameplay::UpgradeManager::UpgradeType;
    static constexpr int kRowCount = 3;
    // The rows, top to bottom.
    static constexpr std::array<UpgradeType, kRowCount> kRows{
        UpgradeType::RefreshRate, UpgradeType::MinionHealth, UpgradeType::MinionDamage};

    void SetLines(const std::array<engine::Text*, kRowCount>& lines);
    void SetCoins(engine::Text* coins) { _coins = coins; }
    void SetConfig(const Gameplay::UpgradeConfig& config) { _config = config; }

    static const char* UpgradeName(UpgradeType type);
    // A row as shown for these counts: name and bonus, then owned and price.
    static std::string RowText(const Gameplay::UpgradeConfig& config,
                               const General::Data::Save::UpgradeData& counts, UpgradeType type);
    // Row `row` as shown now, from the saved record.
    std::string LineText(int row) const;

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }

private:
    void Refresh();

    std::array<engine::Ref<engine::Text>, kRowCount> _lines;
    engine::Ref<engine::Text> _coins;
    Gameplay::UpgradeConfig _config;
};

} // namespace Clutchbound::Home
