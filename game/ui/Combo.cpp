/*
 * Shows a combo badge by instantiating a template under the tile and leaving two scale tweens to
 * grow, shrink and finally destroy it. The last index is kept between calls so that the next pick
 * can avoid it.
 */
#include "game/ui/Combo.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/Tile.h"

namespace Clutchbound::Gameplay {

int Combo::Pick() {
    const int count = static_cast<int>(comboList.size());
    // With a single badge a second pick could never differ: show it again
    // rather than search for ever.
    if (count < 2)
        return 0;
    // The initial -1 matches no index, so the first draw always stands. After badge 1 of three, it
    // draws again until it gets 0 or 2.
    int pick = engine::Random::Range(0, count);
    while (pick == _lastPicked)
        pick = engine::Random::Range(0, count);
    return pick;
}

void Combo::ShowCombo(Tile& tile, int combo) {
    if (comboList.empty()) {
        engine::Log::Warning("Combo has no badges to show");
        return;
    }
    // 1.
    _lastPicked = Pick();
    // 2.
    engine::GameObject* badge =
        comboList[static_cast<std::size_t>(_lastPicked)].Instantiate(&tile.GetTransform());
    if (!badge)
        return;
    engine::Transform& transform = badge->GetTransform();
    // 3.
    transform.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(transform, engine::Vector3{1.2f, 1.2f, 1.2f}, 0.5f).SetEase(engine::Ease::OutBack);
    if (auto* renderer = badge->GetComponent<engine::SpriteRenderer>())
        renderer->SetSortingOrder(combo);
    // 4. One second from this call.
    engine::Ref<engine::GameObject> ref(badge);
    // Growing ends at 0.5 s and shrinking runs from 1 s to 1.5 s, so the two tweens never set the
    // scale together.
    engine::Tweens::Scale(transform, 0, 0.5f).SetEase(engine::Ease::InBack).SetDelay(1).OnComplete([ref] {
        if (engine::GameObject* go = ref.Get())
            engine::Destroy(go);
    });
}

} // namespace Clutchbound::Gameplay
