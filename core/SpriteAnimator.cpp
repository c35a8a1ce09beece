/*
 * Steps through the sprites of one selected list and shows them on the renderer. Listen subscribes
 * to the animator's events, whose names are mapped to the four stepping methods. Those move _index
 * and draw through Show, while Selected guards against a missing or empty list.
 */
#include "core/SpriteAnimator.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Brindlecap::BCHelpers::Component {

void SpriteAnimator::SetAnimator(engine::Animator* a) {
    animator = a;
    // Before Awake the subscription can wait, since Awake calls Listen itself. Once something is
    // listened to, a new animator must replace it even while this component is disabled.
    if (IsActiveAndEnabled() || _listened)
        Listen();
}

void SpriteAnimator::SetAnimations(std::vector<SpriteAnimation> anims) {
    animations = std::move(anims);
    _selectedAnimation = 0;
    _index = 0;
}

void SpriteAnimator::SelectAnimation(int index) {
    _selectedAnimation = index;
    _index = 0;
    Show(0);
}

void SpriteAnimator::NextSprite() {
    const SpriteAnimation* anim = Selected();
    if (!anim)
        return;
    const int n = anim->Length();
    // With 3 sprites the index runs 0, 1, 2 and then (2 + 1) % 3 = 0. Selected has ruled out an
    // empty list, so n is never 0 here.
    _index = (_index + 1) % n;
    if (_index != 0) {
        Show(_index);
        return;
    }
    // Wrapped: without an end trigger the last sprite simply stays a step longer.
    if (anim->TriggerOnEnd.empty())
        return;
    if (engine::Animator* a = animator.Get())
        a->SetTrigger(anim->TriggerOnEnd);
    // The last sprite stays on show while _index is already 0, so the next step goes to sprite 1
    // unless a new selection resets it.
    Show(n - 1);
}

void SpriteAnimator::PreviousSprite() {
    const SpriteAnimation* anim = Selected();
    if (!anim)
        return;
    const int n = anim->Length();
    // Adding n keeps the left side of % from going negative: from 0 with 3 sprites, (0 - 1 + 3) %
    // 3 = 2.
    _index = (_index - 1 + n) % n;
    Show(_index);
}

void SpriteAnimator::FirstSprite() {
    _index = 0;
    Show(0);
}

void SpriteAnimator::LastSprite() {
    const SpriteAnimation* anim = Selected();
    if (!anim)
        return;
    _index = anim->Length() - 1;
    Show(_index);
}

void SpriteAnimator::Awake() {
    Listen();
}

void SpriteAnimator::OnDestroy() {
    if (engine::Animator* a = _listened.Get())
        a->OnAnimationEvent.Remove(_listener);
}

const SpriteAnimation* SpriteAnimator::Selected() const {
    if (_selectedAnimation < 0 || _selectedAnimation >= static_cast<int>(animations.size()) ||
        animations[static_cast<std::size_t>(_selectedAnimation)].sprites.empty()) {
        engine::Log::Error("Sprite animator " + GetGameObject().Name() + " has no sprites in animation " +
                           std::to_string(_selectedAnimation));
        return nullptr;
    }
    return &animations[static_cast<std::size_t>(_selectedAnimation)];
}

void SpriteAnimator::Show(int index) {
    const SpriteAnimation* anim = Selected();
    if (!anim || index < 0 || index >= anim->Length())
        return;
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get())
        renderer->SetSprite((*anim)[index]);
}

void SpriteAnimator::Listen() {
    // Dropping the old subscription first keeps one listener per component, so calling Listen
    // twice does not make each event step twice.
    if (engine::Animator* old = _listened.Get())
        old->OnAnimationEvent.Remove(_listener);
    // Remembers where _listener belongs, as its id is only meaningful to that animator's event;
    // OnDestroy removes it from there.
    _listened = animator;
    engine::Animator* a = animator.Get();
    if (!a)
        return;
    // The authored clips call the stepping operations by name.
    engine::Ref<SpriteAnimator> self(this);
    _listener = a->OnAnimationEvent.Add([self](const std::string& name) {
        SpriteAnimator* s = self.Get();
        if (!s)
            return;
        if (name == "NextSprite")
            s->NextSprite();
        else if (name == "PreviousSprite")
            s->PreviousSprite();
        else if (name == "FirstSprite")
            s->FirstSprite();
        else if (name == "LastSprite")
            s->LastSprite();
    });
}

} // namespace Brindlecap::BCHelpers::Component

namespace Brindlecap::BCHelpers::AnimationBehaviours {

void SpriteAnimatorAnimationSelector::OnStateEnter(engine::Animator& animator, const std::string&) {
    if (auto* sprites = animator.GetComponent<Component::SpriteAnimator>())
        sprites->SelectAnimation(animationIndex);
}

} // namespace Brindlecap::BCHelpers::AnimationBehaviours
