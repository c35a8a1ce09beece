#pragma once
// A template with the world size of its sprite at the template's own scale:
// what layouts read of a template before any copy of it exists.
#include "engine/base/Vector.h"
#include "engine/scene/Template.h"

namespace Clutchbound::Gameplay {

struct SizedTemplate {
    engine::Template Template;
    engine::Vector2 Size;
};

} // namespace Clutchbound::Gameplay
