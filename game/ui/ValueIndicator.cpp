/*
 * Fills a floating text for one use and starts its animation; the text mesh and the animator are
 * both optional, and a missing one does not stop the other from being set.
 */
#include "game/ui/ValueIndicator.h"

#include "core/ObjectPooler.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace Brindlecap::BCEffects {

void ValueIndicator::SetParts(engine::TextMesh* text, engine::Animator* a) {
    valueText = text;
    animator = a;
}

void ValueIndicator::Set(const std::string& text, engine::Vector3 position, float size,
                         std::optional<engine::Color> color, Effect effect, float speed) {
    GetTransform().SetPosition(position);
    GetTransform().SetLocalScale({size, size, size});
    if (engine::TextMesh* mesh = valueText.Get()) {
        mesh->SetText(text);
        // Without a color the mesh keeps its present one, which on a reused indicator can come
        // from an earlier use.
        if (color)
            mesh->SetColor(*color);
    }
    engine::Animator* a = animator.Get();
    if (!a)
        return;
    if (effect == Effect::MoveUpAndFadeOut)
        a->SetTrigger("MoveUpAndFadeOut");
    else if (effect == Effect::ScaleUpAndFadeIn)
        a->SetTrigger("ScaleUpAndFadeIn");
    // Set for Effect::None too, which fires no trigger.
    a->SetSpeed(speed);
}

void ValueIndicator::AddToPool() {
    BCObjectPooler::ObjectPooler::Add(this);
}

} // namespace Brindlecap::BCEffects
