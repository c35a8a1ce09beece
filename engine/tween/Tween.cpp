/*
 * Forwards the calls on a tween handle to the TweenManager of the current engine. A handle holds
 * just a slot and an id, so operations look the manager up again through TryCurrent; without an
 * engine, setters and controls do nothing and queries return false or 0. The creation functions go
 * through Current instead, put a numeric end value into the four floats of Values and leave
 * reading the start value to the manager. Chained setters return the same handle, so a chain still
 * runs through when the tween has already ended.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

using Kind = TweenManager::Kind;
using Values = TweenManager::Values;

// The manager interpolates all four floats whatever the kind and then uses those the kind needs,
// so the spare ones are set to zero.
Values Of(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}
Values Of(float v) {
    return {{v, 0, 0, 0}};
}

} // namespace

// --- handle ------------------------------------------------------------------------

bool Tween::IsActive() const {
    auto* m = TweenManager::TryCurrent();
    return m && m->IsActive(*this);
}

bool Tween::IsPlaying() const {
    auto* m = TweenManager::TryCurrent();
    return m && m->IsPlaying(*this);
}

float Tween::Duration() const {
    auto* m = TweenManager::TryCurrent();
    return m ? m->Duration(*this) : 0;
}

// Replaces both parameters of an earlier call as well: SetEase(Ease::OutBack) stores overshoot
// 1.70158 and period 0, whatever was set before.
Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, DefaultOvershoot(ease), 0);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetEase(*this, ease, overshootOrAmplitude, period);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetDelay(*this, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetLoops(*this, loops, type);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetUpdate(*this, unscaled);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetTarget(*this, target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // The number selects the callback in SetCallback: 0 is completion, 1 is update and any other
    // value is kill.
    if (auto* m = TweenManager::TryCurrent())
        m->SetCallback(*this, 0, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetCallback(*this, 1, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* m = TweenManager::TryCurrent())
        m->SetCallback(*this, 2, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* m = TweenManager::TryCurrent())
        m->Kill(*this, complete);
}

void Tween::Complete() {
    Kill(true);
}

// The tween's clock keeps its position while paused, so Play goes on from there without reading
// the start value again.
void Tween::Pause() {
    if (auto* m = TweenManager::TryCurrent())
        m->SetPaused(*this, true);
}

void Tween::Play() {
    if (auto* m = TweenManager::TryCurrent())
        m->SetPaused(*this, false);
}

// Builds a handle from the stored numbers at each test, so a waiting routine does not depend on a
// Tween object that may be gone.
bool TweenActive::operator()() const {
    return Tween(slot, id).IsActive();
}

WaitWhile<TweenActive> Tween::WaitForCompletion() const {
    return WaitWhile<TweenActive>{TweenActive{_slot, _id}};
}

// --- creation ----------------------------------------------------------------------

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    // Just the end value and the target are stored here. The start is read once the delay is over,
    // so moving the transform before then changes where the tween starts.
    return TweenManager::Current().CreateTransform(Kind::Position, transform, Of(end), duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return TweenManager::Current().CreateTransform(Kind::LocalPosition, transform, Of(end), duration);
}

Tween Tweens::Rotate(Transform& transform, float degrees, float duration) {
    return TweenManager::Current().CreateTransform(Kind::Rotation, transform, Of(degrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, float degrees, float duration) {
    return TweenManager::Current().CreateTransform(Kind::LocalRotation, transform, Of(degrees), duration);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    // The z scale is animated to end too, not only x and y.
    return Scale(transform, Vector3{end, end, end}, duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return TweenManager::Current().CreateTransform(Kind::LocalScale, transform, Of(end), duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return TweenManager::Current().CreateGeneric(
        Kind::Float, TweenManager::Access<float>{std::move(getter), std::move(setter)}, Of(end), duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return TweenManager::Current().CreateGeneric(
        Kind::Vector2, TweenManager::Access<Vector2>{std::move(getter), std::move(setter)},
        Values{{end.x, end.y, 0, 0}}, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration) {
    return TweenManager::Current().CreateGeneric(
        Kind::Vector3, TweenManager::Access<Vector3>{std::move(getter), std::move(setter)}, Of(end),
        duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
    // Color is the one kind here that fills all four floats, alpha included.
    return TweenManager::Current().CreateGeneric(
        Kind::Color, TweenManager::Access<Color>{std::move(getter), std::move(setter)},
        Values{{end.r, end.g, end.b, end.a}}, duration);
}

Tween Tweens::Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                   std::string end, float duration) {
    TweenManager::TextAccess text;
    text.get = std::move(getter);
    text.set = std::move(setter);
    text.to = std::move(end);
    // The end text travels inside the accessor because Values can hold only floats; the empty
    // Values has no effect on a text tween.
    return TweenManager::Current().CreateGeneric(Kind::Text, std::move(text), Values{}, duration);
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    auto* m = TweenManager::TryCurrent();
    return m ? m->KillTweensOf(target, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (auto* m = TweenManager::TryCurrent())
        m->KillAll(complete);
}

int Tweens::ActiveCount() {
    auto* m = TweenManager::TryCurrent();
    return m ? m->ActiveCount() : 0;
}

} // namespace engine
