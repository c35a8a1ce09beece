#pragma once
// Plays one authored entrance motion on a UI element: from an offset
// position, a scale and an alpha to the element's rest state (as it was
// when the player first woke). ResetToStart puts the element at the start
// of the motion; Play runs it. Unscaled time by default, so a motion plays
// on a panel that pauses the game.
//     auto* motion = panel->GetGameObject().AddComponent<UIMotionPlayer>();
//     motion->SetMotion({.FromOffset = {0, -200}, .FromScale = 0.8f, .FromAlpha = 0});
//     motion->ResetToStart();
//     motion->Play();
#include "engine/base/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class RectTransform;

class UIMotionPlayer : public Component {
public:
    struct Motion {
        Vector2 FromOffset;  // canvas units from the rest position
        float FromScale = 1; // times the rest scale
        float FromAlpha = 1; // of a canvas group on the element (added when needed)
        float Duration = 0.3f;
        float Delay = 0;
        engine::Ease Ease = engine::Ease::OutBack;
        bool Unscaled = true;
    };

    const Motion& GetMotion() const { return _motion; }
    void SetMotion(const Motion& motion) { _motion = motion; }

    void ResetToStart();
    void Play();
    // Stops where it is; Complete jumps to the rest state.
    void Stop();
    void Complete();
    bool IsPlaying() const;

protected:
    void Awake() override { CaptureRest(); }
    void OnDestroy() override { Stop(); }

private:
    void CaptureRest();

    Motion _motion;
    bool _captured = false;
    Vector2 _restPosition;
    Vector3 _restScale;
    float _restAlpha = 1;
    Tween _move, _scale, _fade;
};

} // namespace engine
