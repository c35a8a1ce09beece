#pragma once
// The home scene's shop: the five upgrades, how many of each the player
// owns and the next one's price. Buying stays in the game's upgrade panel;
// the screen reads the record each time it shows.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace Clutchbound::Home {

class ShopScreen : public engine::Component {
public:
    static constexpr int kUpgradeCount = 5;
    // One line per upgrade, in the order of UpgradeManager::UpgradeType.
    void SetLines(const std::array<engine::Text*, kUpgradeCount>& lines);
    void SetCoins(engine::Text* coins) { _coins = coins; }

    static const char* UpgradeName(int type);
    // The lines as shown now.
    std::string LineText(int type) const;

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }

private:
    void Refresh();

    std::array<engine::Ref<engine::Text>, kUpgradeCount> _lines;
    engine::Ref<engine::Text> _coins;
};

} // namespace Clutchbound::Home
