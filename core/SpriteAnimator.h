#pragma once
// Frame-by-frame sprite animation driven from outside: animation events of
// the animator on the same object ("NextSprite", "PreviousSprite",
// "FirstSprite", "LastSprite") step through the selected sprite list, and
// the selector behaviour below picks the list when a state is entered. A
// list whose TriggerOnEnd is set fires that animator trigger when it wraps.
//     auto* frames = go->AddComponent<SpriteAnimator>();
//     frames->SetAnimator(animator);
//     frames->SetSpriteRenderer(renderer);
//     frames->SetAnimations({{{idle0, idle1}, ""}, {{hit0, hit1, hit2}, "HitDone"}});
//     animator->AddBehaviour<SpriteAnimatorAnimationSelector>("Hit", 1);
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Brindlecap::BCHelpers::Component {

struct SpriteAnimation {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::string TriggerOnEnd;

    int Length() const { return static_cast<int>(sprites.size()); }
    std::shared_ptr<engine::Sprite>& operator[](int index) {
        return sprites.at(static_cast<std::size_t>(index));
    }
    const std::shared_ptr<engine::Sprite>& operator[](int index) const {
        return sprites.at(static_cast<std::size_t>(index));
    }
};

class SpriteAnimator : public engine::Component {
public:
    engine::Animator* Animator() const { return animator.Get(); }
    void SetAnimator(engine::Animator* a);
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.Get(); }
    void SetSpriteRenderer(engine::SpriteRenderer* renderer) { spriteRenderer = renderer; }
    const std::vector<SpriteAnimation>& Animations() const { return animations; }
    int SelectedAnimation() const { return _selectedAnimation; }
    int Index() const { return _index; }

    // Replaces the lists and starts at sprite 0 of list 0; the shown sprite stays.
    void SetAnimations(std::vector<SpriteAnimation> anims);
    void SelectAnimation(int index);
    void NextSprite();
    void PreviousSprite();
    void FirstSprite();
    void LastSprite();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The selected list, or null (after an error line) when it is missing or empty.
    const SpriteAnimation* Selected() const;
    void Show(int index);
    void Listen();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<SpriteAnimation> animations;
    int _selectedAnimation = 0;
    int _index = 0;
    engine::Ref<engine::Animator> _listened;
    engine::Event<const std::string&>::Id _listener = 0;
};

} // namespace Brindlecap::BCHelpers::Component

namespace Brindlecap::BCHelpers::AnimationBehaviours {

// On a state of an animator: entering the state selects list
// animationIndex of the SpriteAnimator on the animator's object.
class SpriteAnimatorAnimationSelector : public engine::StateMachineBehaviour {
public:
    explicit SpriteAnimatorAnimationSelector(int animationIndex = 0) : animationIndex(animationIndex) {}
    int AnimationIndex() const { return animationIndex; }
    void OnStateEnter(engine::Animator& animator, const std::string& state) override;

private:
    int animationIndex;
};

} // namespace Brindlecap::BCHelpers::AnimationBehaviours
