#pragma once
// The home scene's farm: each egg kind beside the ally its completed nest
// summons, with that ally's health, damage and weapon as a new ally of the
// kind would fight now, the player's upgrades included. Read anew each time
// the screen shows, so a reset or a purchase made in the game is reflected.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/progress/UpgradeConfig.h"

#include <string>
#include <vector>

namespace Clutchbound::General::Data::Save {
class UpgradeData;
}

namespace Clutchbound::Gameplay {
class ElementType;
}

namespace Clutchbound::Home {

class FarmScreen : public engine::Component {
public:
    struct Row {
        std::string Grade; // "Weak", "Normal", "Strong"
        const Gameplay::ElementType* Kind = nullptr;
        engine::Ref<engine::Text> Line;
    };

    void AddRow(std::string grade, const Gameplay::ElementType* kind, engine::Text* line);
    void SetConfig(const Gameplay::UpgradeConfig& config) { _config = config; }

    // A row's text for these counts: the egg, then the ally's health, its
    // damage and its weapon, a line each.
    static std::string RowText(const std::string& grade, const Gameplay::ElementType& kind,
                               const Gameplay::UpgradeConfig& config,
                               const General::Data::Save::UpgradeData& counts);
    // Row `row` as shown now, from the saved record.
    std::string LineText(std::size_t row) const;
    std::size_t RowCount() const { return _rows.size(); }

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }

private:
    void Refresh();

    std::vector<Row> _rows;
    Gameplay::UpgradeConfig _config;
};

} // namespace Clutchbound::Home
