#pragma once
// The Music and Effects sliders of both settings panels, built the same way
// in each: a label with the percentage at the left, the bar at the right.
#include "engine/base/Vector.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/VolumeControl.h"

namespace Clutchbound::General {

// Rows of the given width whose tops sit musicTop and effectsTop below the
// card's top edge; the control sits on the card.
Gameplay::VolumeControl* AddVolumeRows(engine::RectTransform* card, float musicTop, float effectsTop,
                                       float width, engine::Color ink);

} // namespace Clutchbound::General
