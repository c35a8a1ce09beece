/*
 * Loads an egg kind from its record: the name must be present and non-empty, the sprite and minion
 * name may be absent.
 */
#include "game/board/ElementType.h"

#include "engine/content/Content.h"

namespace Clutchbound::Gameplay {

void ElementType::Read(engine::RecordReader& r) {
    _name = r.Required<std::string>("Name");
    if (_name.empty())
        r.FailAt("Name", "must not be empty");
    _sprite = r.Optional("Sprite", engine::SpriteName{}).value;
    _minionName = r.Optional("Minion", "");
}

} // namespace Clutchbound::Gameplay
