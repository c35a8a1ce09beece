/*
 * Moves an element from a start pose to its rest pose with up to three tweens, for position, scale
 * and alpha. The rest values are captured once and are the target of each Play, so moving the
 * element later does not change where a motion ends. ResetToStart and Play both stop the player's
 * running tweens first, so old and new ones do not fight over a value.
 */
#include "engine/ui/UIMotionPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace engine {

void UIMotionPlayer::CaptureRest() {
    if (_captured)
        return;
    _captured = true;
    if (auto* rect = GetComponent<RectTransform>())
        _restPosition = rect->AnchoredPosition();
    _restScale = GetTransform().LocalScale();
    if (auto* group = GetComponent<CanvasGroup>())
        _restAlpha = group->Alpha();
}

void UIMotionPlayer::ResetToStart() {
    // Must come before the writes below, or the start pose would be captured as the rest pose.
    CaptureRest();
    Stop();
    if (auto* rect = GetComponent<RectTransform>())
        rect->SetAnchoredPosition(_restPosition + _motion.FromOffset);
    GetTransform().SetLocalScale(_restScale * _motion.FromScale);
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group && _motion.FromAlpha != 1)
        group = GetGameObject().AddComponent<CanvasGroup>();
    if (group)
        group->SetAlpha(_restAlpha * _motion.FromAlpha);
}

void UIMotionPlayer::Play() {
    CaptureRest();
    Stop();
    auto start = [this](Tween t) {
        t.SetEase(_motion.Ease).SetDelay(_motion.Delay).SetUpdate(_motion.Unscaled);
        return t;
    };
    // Only values away from rest get a tween, so Play on an element already at rest starts
    // nothing.
    if (auto* rect = GetComponent<RectTransform>(); rect && !(rect->AnchoredPosition() == _restPosition))
        _move = start(UITweens::AnchorPos(*rect, _restPosition, _motion.Duration));
    if (!(GetTransform().LocalScale() == _restScale))
        _scale = start(Tweens::Scale(GetTransform(), _restScale, _motion.Duration));
    if (auto* group = GetComponent<CanvasGroup>(); group && group->Alpha() != _restAlpha) {
        // A fade reads best without overshoot.
        _fade = UITweens::Fade(*group, _restAlpha, _motion.Duration)
                    .SetEase(engine::Ease::OutQuad)
                    .SetDelay(_motion.Delay)
                    .SetUpdate(_motion.Unscaled);
    }
}

void UIMotionPlayer::Stop() {
    _move.Kill();
    _scale.Kill();
    _fade.Kill();
}

void UIMotionPlayer::Complete() {
    _move.Complete();
    _scale.Complete();
    _fade.Complete();
}

bool UIMotionPlayer::IsPlaying() const {
    return _move.IsActive() || _scale.IsActive() || _fade.IsActive();
}

} // namespace engine
