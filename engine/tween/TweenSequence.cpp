/*
 * Builds a sequence by handing each element to the current TweenManager, which keeps the timeline;
 * the handle itself stores no elements. Adding calls return the same handle for chaining and do
 * nothing when no engine runs.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

Sequence Tweens::NewSequence() {
    return TweenManager::Current().CreateSequence();
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* m = TweenManager::TryCurrent())
        m->AddToSequence(*this, tween, -1, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // The -1 gives no time of its own; the join flag makes the manager use the last start.
    if (auto* m = TweenManager::TryCurrent())
        m->AddToSequence(*this, tween, -1, true);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    // Clamped because the manager reads a negative time as append: Insert(-0.5, t) starts at 0,
    // not at the end.
    if (auto* m = TweenManager::TryCurrent())
        m->AddToSequence(*this, tween, std::max(0.0f, time), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* m = TweenManager::TryCurrent())
        m->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* m = TweenManager::TryCurrent())
        m->AddCallback(*this, -1, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto* m = TweenManager::TryCurrent())
        m->AddCallback(*this, std::max(0.0f, time), std::move(callback));
    return *this;
}

} // namespace engine
