/*
 * Runs the banner as a single routine: texts and alphas are prepared, the title rises while the
 * group fades in, the line follows, and the group fades out. Each awaited step starts when the one
 * before it has ended, about 3.25 s in all (0.45 + 0.5 + 0.3 + 1.6 + 0.4). Play stops a running
 * routine before starting the next, so two never move the title at once.
 */
#include "game/ui/LevelClearedBanner.h"

#include "engine/audio/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Clutchbound::Gameplay {

std::string LevelClearedBanner::LoopLine(int nextLoop) {
    return "Loop " + std::to_string(nextLoop) + ": the enemies grow stronger";
}

engine::RoutineHandle LevelClearedBanner::Play(int nextLoop) {
    StopRoutine(_playing);
    _playing = StartRoutine(Celebrate(nextLoop));
    return _playing;
}

engine::Routine LevelClearedBanner::Celebrate(int nextLoop) {
    engine::CanvasGroup* group = _parts.group;
    if (!group || !_parts.title || !_parts.line)
        co_return;
    _parts.title->SetText(kTitle);
    _parts.line->SetText(LoopLine(nextLoop));
    // The line has an alpha of its own, so it stays unseen while the group around it fades in.
    _parts.line->SetAlpha(0);
    group->SetAlpha(0);
    engine::SoundManager::Play(kSound, 1, engine::SoundTrack::UI);
    // The confetti bursts from behind the banner, wherever the screen put it.
    if (engine::ParticleSystem* confetti = _parts.confetti) {
        if (engine::Camera* camera = engine::Camera::Main()) {
            const engine::Vector2 at = _parts.title->GetRectTransform()->ScreenPosition();
            // The distance from the camera to the plane z = 0, for a camera looking straight along
            // z: at z = -10 the depth is 10. Without a main camera the confetti still bursts, from
            // wherever the emitter stands.
            const float depth = -camera->GetTransform().Position().z;
            const engine::Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, depth});
            confetti->GetTransform().SetPosition({world.x, world.y, 0});
        }
        confetti->Emit(kConfetti);
    }
    engine::RectTransform& rect = *_parts.title->GetRectTransform();
    const engine::Vector2 rest = rect.AnchoredPosition();
    rect.SetAnchoredPosition({rest.x, rest.y - 30});
    // Not awaited: its 0.35 s pass within the 0.45 s rise, which is the one waited for.
    engine::UITweens::Fade(*group, 1, 0.35f).SetEase(engine::Ease::OutQuint);
    engine::Tween rise = engine::UITweens::AnchorPosY(rect, rest.y, 0.45f).SetEase(engine::Ease::OutBack);
    co_await rise.WaitForCompletion();
    co_await engine::TimedWait{0.5f};
    co_await engine::UITweens::Fade(*_parts.line, 1, 0.3f)
        .SetEase(engine::Ease::OutQuint)
        .WaitForCompletion();
    co_await engine::TimedWait{1.6f};
    co_await engine::UITweens::Fade(*group, 0, 0.4f).SetEase(engine::Ease::InQuint).WaitForCompletion();
    rect.SetAnchoredPosition(rest);
    _playing = {};
}

} // namespace Clutchbound::Gameplay
