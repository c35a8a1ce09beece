/*
 * Plays value animations: once a frame it moves the clock of each running tween, turns that clock
 * into a leg and a time inside the leg, eases it and writes the result to a transform or a setter.
 * Tweens live in slots named by index and id; a handle is good while both match. A sequence is
 * itself a tween whose legs drive child tweens, which the frame loop skips. Game code can run in
 * the middle of nearly any step, so ended slots wait in _pendingFree until Reclaim, and methods
 * check Alive before they go on.
 */
#include "engine/tween/TweenManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsTransformKind(TweenManager::Kind kind) {
    using K = TweenManager::Kind;
    return kind == K::Position || kind == K::LocalPosition || kind == K::Rotation ||
           kind == K::LocalRotation || kind == K::LocalScale;
}
} // namespace

namespace {

// Handle ids are unique across engines, so a handle kept from an earlier
// engine never matches a slot of the current one.
uint32_t g_nextId = 1;

// Skips 0 on wrap-around, because id 0 marks a free slot and an empty handle: after 0xFFFFFFFF
// comes 1.
uint32_t NextId() {
    uint32_t id = g_nextId++;
    if (g_nextId == 0)
        g_nextId = 1;
    return id;
}

// In UTF-8 the bytes after the first of a multi-byte character have the form 10xxxxxx, so masking
// the top two bits tells them from a byte that starts a character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// Byte offset of the first `count` code points (the whole text if it has fewer).
std::size_t PrefixBytes(const std::string& text, int count) {
    // Stops at the first byte of the code point after the prefix, so a multi-byte character is not
    // split. With a two-byte character followed by "a" and count 1, byte 0 raises n to 1, byte 1
    // is a continuation, and byte 2 ends the loop: the result is 2.
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i]) && n++ == count)
            break;
    }
    return i;
}

// Returns b itself at e == 1, since a + (b - a) can miss b by a rounding error and a finished
// tween must land on its end value.
float Lerp(float a, float b, float e) {
    return e == 1 ? b : a + (b - a) * e;
}

TweenManager::Values ValuesOf(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}

} // namespace

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
    _hook = engine.AddHook(FramePhase::Tweens, [this] {
        auto& clock = _engine.GetClock();
        Advance(clock.deltaTime, clock.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    // The hook's lambda captures this, so it has to go before the manager does.
    _engine.RemoveHook(_hook);
}

TweenManager& TweenManager::Current() {
    return Engine::Current().Service<TweenManager>();
}

TweenManager* TweenManager::TryCurrent() {
    return Engine::HasCurrent() ? &Current() : nullptr;
}

// --- the frame -------------------------------------------------------------------

namespace {
// Tween callbacks are game code: a throw is logged and skipped, and the frame goes on.
void RunCallback(const std::function<void()>& callback, const char* which) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween's ") + which + " threw: " + e.what() + "; skipped");
    } catch (...) {
        Log::Error(std::string("A tween's ") + which + " threw an unknown exception; skipped");
    }
}
} // namespace

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    // Tweens that callbacks create now are appended beyond count: they wait for the next frame.
    std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t index = _active[i];
        const Slot& s = _slots[index];
        // A child of a sequence can stay in _active until the next Reclaim; its sequence moves it,
        // and stepping it here too would give it a second clock.
        if (s.id == 0 || s.owner >= 0)
            continue;
        // A tween that lost its target ends without OnComplete or OnKill.
        if (TargetLost(s)) {
            Release(index);
            continue;
        }
        if (s.paused)
            continue;
        // Getters and setters are game code too; a tween whose step throws ends.
        try {
            // Do not use s after this call: a callback may create a tween, which can grow _slots
            // and move every slot. The index stays good, because a slot freed during the loop is
            // not handed out again before Reclaim.
            Step(index, s.unscaled ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& e) {
            Log::Error(std::string("A tween's value access threw: ") + e.what() + "; the tween ends");
            Release(index);
        } catch (...) {
            Log::Error("A tween's value access threw an unknown exception; the tween ends");
            Release(index);
        }
    }
    Reclaim();
}

// Makes ended slots reusable, in three steps whose order matters: clear the extras, drop the
// indices from _active, then fill the free lists. An index that became reusable while still in
// _active would be listed twice by Create and stepped twice a frame.
void TweenManager::Reclaim() {
    // Clearing a callback may end more tweens (a captured object's destructor), hence the index loop.
    for (std::size_t k = 0; k < _pendingFree.size(); ++k) {
        Extra& x = _extras[_pendingFree[k]];
        x.onComplete = nullptr;
        x.onUpdate = nullptr;
        x.onKill = nullptr;
        x.accessor = std::monostate{};
        x.sequence.children.clear();
        x.sequence.callbacks.clear();
        x.sequence.lastStart = 0;
        x.sequence.leg = 0;
    }
    // Also drops tweens that were added to a sequence since the last advance; from then on only
    // the sequence's child list refers to them.
    std::erase_if(_active, [this](uint32_t i) { return _slots[i].id == 0 || _slots[i].owner >= 0; });
    // A slot that held a sequence keeps its lists' capacity for the next
    // sequence: a fight of hundreds starts sequences every frame, and handed
    // to plain tweens those slots would leave new sequences to grow lists.
    for (uint32_t index : _pendingFree) {
        const SequenceData& q = _extras[index].sequence;
        (q.children.capacity() > 0 || q.callbacks.capacity() > 0 ? _freeSequences : _free).push_back(index);
    }
    _pendingFree.clear();
}

void TweenManager::Step(uint32_t index, float delta) {
    uint32_t id = _slots[index].id;
    // The clock includes the delay. With delay 1, position 0.9 and delta 0.2 it reaches 1.1, so
    // the tween begins 0.1 seconds in and the excess is not lost.
    _slots[index].position += delta;
    if (!_slots[index].started) {
        if (_slots[index].position < _slots[index].delay)
            return;
        Begin(index);
        if (!Alive(index, id))
            return;
    }
    Slot& s = _slots[index];
    float time = s.position - s.delay;
    // The end is reached after all loops: with duration 2 and 3 loops, at time 6. Finish then
    // applies the exact end value, however far the frame overshot it.
    if (s.duration <= 0 || (s.loops > 0 && time >= s.duration * static_cast<float>(s.loops))) {
        Finish(index);
        return;
    }
    if (s.loops < 0) {
        // Keep the clock of an endless tween small, whole cycles at a time.
        int legsPerCycle = s.loopType == LoopType::Yoyo ? 2 : 1;
        // A yoyo cycle is two legs, so removing whole cycles keeps the direction. With duration 2,
        // delay 1 and position 10, time is 9, two cycles of 4 go, position becomes 2 and time 1.
        float cycle = s.duration * static_cast<float>(legsPerCycle);
        if (time >= cycle) {
            float cycles = std::floor(time / cycle);
            s.position -= cycles * cycle;
            time = std::max(0.0f, s.position - s.delay);
            // The stored leg must shift with the clock, as SequenceTo compares it with the leg
            // computed from time. It may turn negative: a yoyo in leg 1 whose time passes one
            // cycle gets leg -1, which is still odd, so SequenceTo first finishes that backward
            // leg and then enters leg 0.
            if (s.kind == Kind::Sequence)
                _extras[index].sequence.leg -= static_cast<int>(cycles) * legsPerCycle;
        }
    }
    ApplyTime(index, time);
}

// Reads the start value when the delay has run out rather than at creation, so the tween sets off
// from whatever the property holds by then.
void TweenManager::Begin(uint32_t index) {
    Slot& s = _slots[index];
    s.started = true;
    // Only the transform kinds are bound to a Transform; others may target anything.
    auto* transform = IsTransformKind(s.kind) ? static_cast<Transform*>(s.target.Get()) : nullptr;
    Accessor& a = _extras[index].accessor;
    switch (s.kind) {
    case Kind::Position:
        if (transform)
            s.from = ValuesOf(transform->Position());
        break;
    case Kind::LocalPosition:
        if (transform)
            s.from = ValuesOf(transform->LocalPosition());
        break;
    case Kind::Rotation:
        if (transform)
            s.from.v[0] = transform->Rotation();
        break;
    case Kind::LocalRotation:
        if (transform)
            s.from.v[0] = transform->LocalRotation();
        break;
    case Kind::LocalScale:
        if (transform)
            s.from = ValuesOf(transform->LocalScale());
        break;
    case Kind::Float:
        // Getters run before the slot is indexed again: they may add tweens.
        _slots[index].from.v[0] = std::get<Access<float>>(a).get();
        break;
    case Kind::Vector2: {
        engine::Vector2 v = std::get<Access<engine::Vector2>>(a).get();
        _slots[index].from = {{v.x, v.y, 0, 0}};
        break;
    }
    case Kind::Vector3:
        // Since C++17 an assignment evaluates its right side first, so the getter has returned
        // before _slots is indexed, even if it made the vector grow.
        _slots[index].from = ValuesOf(std::get<Access<engine::Vector3>>(a).get());
        break;
    case Kind::Color: {
        engine::Color c = std::get<Access<engine::Color>>(a).get();
        _slots[index].from = {{c.r, c.g, c.b, c.a}};
        break;
    }
    case Kind::Text: {
        auto& text = std::get<TextAccess>(a);
        text.from = text.get();
        // No real count equals -1, so the first Write calls the setter even when it shows zero new
        // characters.
        text.count = -1;
        break;
    }
    case Kind::Sequence:
        break;
    }
}

// Splits the time after the delay into a leg and the seconds inside it: with duration 2 and 3
// loops, time 5 gives leg 2 and 1 second.
bool TweenManager::ApplyTime(uint32_t index, float time) {
    const Slot& s = _slots[index];
    float d = s.duration;
    if (d <= 0)
        return ApplyAt(index, s.loops > 0 ? s.loops - 1 : 0, 0);
    // The total time belongs to the end of the last leg. Plain division would turn time 6 of 3
    // loops of 2 seconds into the start of a fourth leg.
    if (s.loops > 0 && time >= d * static_cast<float>(s.loops))
        return ApplyAt(index, s.loops - 1, d);
    int leg = static_cast<int>(std::max(0.0f, time) / d);
    float local = std::max(0.0f, time - static_cast<float>(leg) * d);
    // Division and subtraction round separately, so local can come out as a full duration; that
    // moment is the start of the next leg.
    if (local >= d) {
        ++leg;
        local = 0;
    }
    return ApplyAt(index, leg, local);
}

bool TweenManager::ApplyAt(uint32_t index, int leg, float local) {
    const Slot& s = _slots[index];
    uint32_t id = s.id;
    if (s.kind == Kind::Sequence) {
        if (!SequenceTo(index, leg, local))
            return false;
    } else {
        // A tween without duration counts as complete, which also avoids dividing by zero.
        float p = s.duration > 0 ? local / s.duration : 1;
        // The flip comes before easing, so the way back retraces the same curve. In an odd leg of
        // 2 seconds, local 0.5 gives 0.25 and then 0.75.
        if (s.loopType == LoopType::Yoyo && (leg & 1))
            p = 1 - p;
        Write(index, Evaluate(s.ease, p, s.overshoot, s.period));
        // The setter may have killed this tween; its update callback must not run after that.
        if (!Alive(index, id))
            return false;
    }
    FireUpdate(index);
    return Alive(index, id);
}

void TweenManager::Write(uint32_t index, float e) {
    const Slot& s = _slots[index];
    float v[4];
    // All four values are computed before any setter runs, because a setter may create tweens and
    // leave s dangling.
    for (int i = 0; i < 4; ++i)
        v[i] = Lerp(s.from.v[i], s.to.v[i], e);
    // Only the transform kinds are bound to a Transform; others may target anything.
    auto* transform = IsTransformKind(s.kind) ? static_cast<Transform*>(s.target.Get()) : nullptr;
    // Only the generic kinds touch the cold extras.
    auto a = [this, index]() -> Accessor& { return _extras[index].accessor; };
    switch (s.kind) {
    case Kind::Position:
        if (transform)
            transform->SetPosition({v[0], v[1], v[2]});
        break;
    case Kind::LocalPosition:
        if (transform)
            transform->SetLocalPosition({v[0], v[1], v[2]});
        break;
    case Kind::Rotation:
        if (transform)
            transform->SetRotation(v[0]);
        break;
    case Kind::LocalRotation:
        if (transform)
            transform->SetLocalRotation(v[0]);
        break;
    case Kind::LocalScale:
        if (transform)
            transform->SetLocalScale({v[0], v[1], v[2]});
        break;
    case Kind::Float:
        std::get<Access<float>>(a()).set(v[0]);
        break;
    case Kind::Vector2:
        std::get<Access<engine::Vector2>>(a()).set({v[0], v[1]});
        break;
    case Kind::Vector3:
        std::get<Access<engine::Vector3>>(a()).set({v[0], v[1], v[2]});
        break;
    case Kind::Color:
        std::get<Access<engine::Color>>(a()).set({v[0], v[1], v[2], v[3]});
        break;
    case Kind::Text: {
        auto& text = std::get<TextAccess>(a());
        // Replaces the old text from the front, by code points. From "abcd" to "WXYZ" at e 0.5 the
        // count is 2 and "WXcd" is shown. The clamp keeps the count in range if the ease leaves 0
        // to 1.
        int count =
            std::clamp(static_cast<int>(std::floor(e * static_cast<float>(text.length))), 0, text.length);
        // The setter runs when the count changes, not on each frame.
        if (count == text.count)
            break;
        text.count = count;
        text.shown.assign(text.to, 0, PrefixBytes(text.to, count));
        text.shown.append(text.from, std::min(text.from.size(), PrefixBytes(text.from, count)));
        text.set(text.shown);
        break;
    }
    case Kind::Sequence:
        break;
    }
}

void TweenManager::FireUpdate(uint32_t index) {
    if (!_slots[index].hasUpdateCallback)
        return;
    // Run from a local: the callback may replace or clear itself. Put it back
    // unless it did, or its tween ended.
    const uint32_t id = _slots[index].id;
    std::function<void()> callback = std::move(_extras[index].onUpdate);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
    // test after the call relies on empty meaning that no new callback was set.
    _extras[index].onUpdate = nullptr;
    RunCallback(callback, "OnUpdate");
    if (_slots[index].id == id && _slots[index].hasUpdateCallback && !_extras[index].onUpdate)
        _extras[index].onUpdate = std::move(callback);
}

// Ends a tween at its final value, for Step when time is up and for Kill with complete set. Either
// may come before the tween has begun, so the start value is read first if needed: a yoyo with two
// loops ends on it.
void TweenManager::Finish(uint32_t index) {
    uint32_t id = _slots[index].id;
    if (TargetLost(_slots[index])) {
        Release(index);
        return;
    }
    if (!_slots[index].started) {
        Begin(index);
        if (!Alive(index, id))
            return;
    }
    const Slot& s = _slots[index];
    // The last leg decides the end value: 3 yoyo loops end in leg 2 at the target, 2 loops end in
    // leg 1 back at the start.
    int leg = s.loops > 0 ? s.loops - 1 : 0;
    if (s.loops < 0 && s.duration > 0) {
        // An endless tween completes at the end of the leg it is in.
        leg = s.kind == Kind::Sequence ? _extras[index].sequence.leg
                                       : static_cast<int>(std::max(0.0f, s.position - s.delay) / s.duration);
    }
    if (!ApplyAt(index, leg, s.duration))
        return;
    Extra& x = _extras[index];
    // The callbacks are moved out and run after Release, so inside them the handle already reads
    // inactive and killing it again does nothing.
    auto onComplete = std::move(x.onComplete);
    auto onKill = std::move(x.onKill);
    Release(index);
    if (onComplete)
        RunCallback(onComplete, "OnComplete");
    if (onKill)
        RunCallback(onKill, "OnKill");
}

// Frees the slot's id at once, which makes handles stale, but leaves its data for Reclaim. Calling
// it again on a freed slot has no effect. It runs no callbacks; callers that want OnKill take it
// out first.
void TweenManager::Release(uint32_t index) {
    Slot& s = _slots[index];
    if (s.id == 0)
        return;
    s.id = 0;
    _pendingFree.push_back(index);
    if (s.kind != Kind::Sequence)
        return;
    // The children end with their sequence, silently. One level is enough, as AddToSequence
    // refuses sequences as children.
    for (const Child& ch : _extras[index].sequence.children)
        if (ch.callback < 0 && _slots[ch.slot].id == ch.id) {
            _slots[ch.slot].id = 0;
            _pendingFree.push_back(ch.slot);
        }
}

// --- sequences -------------------------------------------------------------------

bool TweenManager::SequenceTo(uint32_t index, int leg, float inner) {
    // Plays every leg between the stored one and the wanted one to its end, so a long frame does
    // not skip the callbacks in them. From leg 0 to leg 2 at 0.5 with duration 3, the passes run
    // leg 0 to 3, leg 1 to 3 and leg 2 to 0.5.
    for (;;) {
        const Slot& s = _slots[index];
        int current = _extras[index].sequence.leg;
        bool backward = s.loopType == LoopType::Yoyo && (current & 1);
        float d = s.duration;
        float time = current < leg ? d : inner;
        // On a backward leg the timeline position counts down: 1 second into a leg of 3 is
        // position 2.
        if (!(backward ? BackwardPass(index, d - time) : ForwardPass(index, time)))
            return false;
        SequenceData& q = _extras[index].sequence;
        if (q.leg >= leg)
            return true;
        ++q.leg;
        // A restart has to put the children back to their starts. A yoyo needs no reset, since the
        // backward pass takes them there itself.
        if (_slots[index].loopType == LoopType::Restart && !Rewind(index))
            return false;
    }
}

bool TweenManager::ForwardPass(uint32_t index, float time) {
    uint32_t id = _slots[index].id;
    // This reference survives callbacks: a deque's elements stay in place when it grows at the
    // end, and FindSequence refuses changes to a started sequence.
    auto& children = _extras[index].sequence.children;
    for (std::size_t c = 0; c < children.size(); ++c) {
        Child ch = children[c];
        if (ch.done || time < ch.start)
            continue;
        if (ch.callback >= 0) {
            children[c].done = true;
            RunCallback(_extras[index].sequence.callbacks[static_cast<std::size_t>(ch.callback)],
                        "sequence callback");
            if (!Alive(index, id))
                return false;
            continue;
        }
        if (!Alive(ch.slot, ch.id) || TargetLost(_slots[ch.slot])) {
            children[c].done = true;
            continue;
        }
        // A child that the frame jumped over still lands on its end: with start 1, length 2 and
        // time 4, local is 3, the child is marked done and gets 2.
        float local = time - ch.start;
        bool ended = local >= ch.length;
        if (ended)
            children[c].done = true;
        ChildTo(ch.slot, std::min(local, ch.length));
        if (!Alive(index, id))
            return false;
        // The callback stays stored, unlike in Finish, because a looping sequence runs it again on
        // each forward pass that ends the child.
        if (ended && _extras[ch.slot].onComplete) {
            RunCallback(_extras[ch.slot].onComplete, "OnComplete");
            if (!Alive(index, id))
                return false;
        }
    }
    return true;
}

// Mirror of ForwardPass: it goes from the last child to the first and touches children already
// passed whose end lies after time. With start 1 and length 2, time 2.5 puts the child at 1.5.
// Sequence callbacks are not run on the way back.
bool TweenManager::BackwardPass(uint32_t index, float time) {
    uint32_t id = _slots[index].id;
    auto& children = _extras[index].sequence.children;
    for (std::size_t c = children.size(); c-- > 0;) {
        Child ch = children[c];
        if (!ch.done || time >= ch.start + ch.length)
            continue;
        float local = time - ch.start;
        // Back before its start, the child is held at 0 and its flag cleared, so that the next
        // forward leg plays it again.
        if (local <= 0) {
            children[c].done = false;
            local = 0;
        }
        if (ch.callback >= 0 || !Alive(ch.slot, ch.id) || TargetLost(_slots[ch.slot]))
            continue;
        ChildTo(ch.slot, local);
        if (!Alive(index, id))
            return false;
    }
    return true;
}

// Prepares the next forward leg. If one child took a property from 0 to 5 and a later one from 5
// to 9, the later one writes 5 first and the earlier one then leaves it at 0.
bool TweenManager::Rewind(uint32_t index) {
    uint32_t id = _slots[index].id;
    auto& children = _extras[index].sequence.children;
    // Latest first, so that the earliest tween of a shared property sets it last.
    for (std::size_t c = children.size(); c-- > 0;) {
        Child ch = children[c];
        // Cleared before the checks below, so that sequence callbacks and children not yet begun
        // are open for the next leg too. A child that has not begun has no start value to write.
        children[c].done = false;
        if (ch.callback >= 0 || !Alive(ch.slot, ch.id) || TargetLost(_slots[ch.slot]) ||
            !_slots[ch.slot].started)
            continue;
        ApplyTime(ch.slot, 0);
        if (!Alive(index, id))
            return false;
    }
    return true;
}

// Here local still includes the child's own delay: with delay 0.5, local 0.8 applies time 0.3.
// Inside the delay a child that has begun is held at its start value, and one that has not is left
// alone.
bool TweenManager::ChildTo(uint32_t child, float local) {
    uint32_t id = _slots[child].id;
    if (local < _slots[child].delay)
        return _slots[child].started ? ApplyTime(child, 0) : true;
    if (!_slots[child].started) {
        Begin(child);
        if (!Alive(child, id))
            return false;
    }
    return ApplyTime(child, local - _slots[child].delay);
}

// --- creation ----------------------------------------------------------------------

Tween TweenManager::Create(Kind kind, Object* target, float duration) {
    uint32_t index;
    std::vector<uint32_t>& preferred = kind == Kind::Sequence ? _freeSequences : _free;
    std::vector<uint32_t>& other = kind == Kind::Sequence ? _free : _freeSequences;
    // Takes a slot from the other list before growing storage. _slots and _extras grow together,
    // so an index is valid in both.
    if (std::vector<uint32_t>& free = preferred.empty() ? other : preferred; !free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        _extras.emplace_back();
    }
    Slot& s = _slots[index];
    // Only the slot needs a reset here; Reclaim has already cleared the extras of a reused one.
    s = Slot{};
    s.id = NextId();
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    if (target) {
        s.target = Ref<Object>(target);
        s.bound = true;
    }
    _active.push_back(index);
    return Tween(index, s.id);
}

Sequence TweenManager::CreateSequence() {
    return Sequence(Create(Kind::Sequence, nullptr, 0));
}

Tween TweenManager::CreateTransform(Kind kind, Transform& transform, Values end, float duration) {
    Tween tween = Create(kind, &transform, duration);
    _slots[tween._slot].to = end;
    return tween;
}

Tween TweenManager::CreateGeneric(Kind kind, Accessor accessor, Values end, float duration) {
    Tween tween = Create(kind, nullptr, duration);
    _slots[tween._slot].to = end;
    // Counted once here, as Write needs the length at each step; it must be stored before the
    // accessor is moved away.
    if (auto* text = std::get_if<TextAccess>(&accessor))
        text->length = CodePoints(text->to);
    _extras[tween._slot].accessor = std::move(accessor);
    return tween;
}

// --- handle operations ---------------------------------------------------------------

const TweenManager::Slot* TweenManager::Find(const Tween& tween) const {
    // The id check rejects a handle whose slot has since been given to another tween.
    if (tween._id == 0 || tween._slot >= _slots.size())
        return nullptr;
    const Slot& s = _slots[tween._slot];
    // A tween whose target is gone reads inactive at once; its slot goes at the next advance.
    return s.id == tween._id && !TargetLost(s) ? &s : nullptr;
}

TweenManager::Slot* TweenManager::Find(const Tween& tween) {
    return const_cast<Slot*>(static_cast<const TweenManager*>(this)->Find(tween));
}

bool TweenManager::IsPlaying(const Tween& tween) const {
    const Slot* s = Find(tween);
    if (!s)
        return false;
    // A child has no pause state of its own; it plays when its sequence does.
    return s->owner >= 0 ? !_slots[static_cast<std::size_t>(s->owner)].paused : !s->paused;
}

float TweenManager::Duration(const Tween& tween) const {
    const Slot* s = Find(tween);
    return s ? s->duration : 0;
}

void TweenManager::SetEase(const Tween& tween, Ease ease, float overshoot, float period) {
    if (Slot* s = Find(tween)) {
        s->ease = ease;
        s->overshoot = overshoot;
        s->period = period;
    }
}

void TweenManager::SetDelay(const Tween& tween, float seconds) {
    if (Slot* s = Find(tween))
        s->delay = std::max(0.0f, seconds);
}

void TweenManager::SetLoops(const Tween& tween, int loops, LoopType type) {
    if (Slot* s = Find(tween)) {
        // Any negative count means endless and is stored as -1; 0 becomes 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
}

void TweenManager::SetUpdate(const Tween& tween, bool unscaled) {
    if (Slot* s = Find(tween))
        s->unscaled = unscaled;
}

void TweenManager::SetTarget(const Tween& tween, Object* target) {
    if (Slot* s = Find(tween)) {
        s->target = Ref<Object>(target);
        // Tells a tween that has no target from one whose target is gone: after passing null, the
        // tween runs on unbound instead of ending.
        s->bound = target != nullptr;
    }
}

void TweenManager::SetCallback(const Tween& tween, int which, std::function<void()> callback) {
    Slot* s = Find(tween);
    if (!s)
        return;
    Extra& x = _extras[tween._slot];
    if (which == 0) {
        x.onComplete = std::move(callback);
    } else if (which == 1) {
        // The flag lets FireUpdate skip the cold extras, and it has to be read before the callback
        // is moved.
        s->hasUpdateCallback = static_cast<bool>(callback);
        x.onUpdate = std::move(callback);
    } else {
        x.onKill = std::move(callback);
    }
}

// Does nothing for a child, whose timeline belongs to its sequence. With complete set, Finish
// applies the end value and runs OnComplete before OnKill; otherwise the value stays where it is
// and just OnKill runs.
void TweenManager::Kill(const Tween& tween, bool complete) {
    Slot* s = Find(tween);
    if (!s || s->owner >= 0)
        return;
    if (complete) {
        Finish(tween._slot);
        return;
    }
    auto onKill = std::move(_extras[tween._slot].onKill);
    Release(tween._slot);
    if (onKill)
        RunCallback(onKill, "OnKill");
}

void TweenManager::SetPaused(const Tween& tween, bool paused) {
    Slot* s = Find(tween);
    if (s && s->owner < 0)
        s->paused = paused;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target)
        return 0;
    int killed = 0;
    std::size_t count = _active.size(); // not the tweens their callbacks start
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t index = _active[i];
        const Slot& s = _slots[index];
        // Children are passed over, so a sequence is killed here when its own target, set through
        // SetTarget, matches.
        if (s.id == 0 || s.owner >= 0 || !s.bound || s.target.Get() != target)
            continue;
        ++killed;
        Kill(Tween(index, s.id), complete);
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t index = _active[i];
        // Slots are read anew on each turn, because an earlier callback may have ended this tween
        // or moved _slots.
        if (_slots[index].id != 0 && _slots[index].owner < 0)
            Kill(Tween(index, _slots[index].id), complete);
    }
}

// A sequence counts as one tween. The filter is needed since _active keeps ended and adopted slots
// until the next Reclaim.
int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_active.begin(), _active.end(), [this](uint32_t i) {
        return _slots[i].id != 0 && _slots[i].owner < 0 && !TargetLost(_slots[i]);
    }));
}

// --- sequence building ---------------------------------------------------------------

TweenManager::Slot* TweenManager::FindSequence(const Sequence& sequence) {
    Slot* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence)
        return nullptr;
    // The position test also locks a sequence that is still inside its delay.
    if (s->started || s->position > 0) {
        Log::Error("A sequence cannot be changed once it has started.");
        return nullptr;
    }
    return s;
}

void TweenManager::AddToSequence(const Sequence& sequence, Tween tween, float time, bool join) {
    Slot* s = FindSequence(sequence);
    if (!s)
        return;
    Slot* t = Find(tween);
    if (!t || t->kind == Kind::Sequence || t->owner >= 0) {
        Log::Error("Only an active tween outside any sequence can be added to a sequence.");
        return;
    }
    // An endless child would have no finite length, and the timeline needs one.
    if (t->loops < 0)
        t->loops = 1;
    t->owner = static_cast<int32_t>(sequence._slot);
    t->position = 0;
    t->paused = false;
    SequenceData& q = _extras[sequence._slot].sequence;
    Child ch;
    ch.slot = tween._slot;
    ch.id = tween._id;
    // In a sequence of duration 3, a negative time starts the child at 3, while join reuses the
    // start of the last entry.
    ch.start = join ? q.lastStart : (time < 0 ? s->duration : time);
    // Measured once, when the tween is added: delay 0.5 and 3 loops of 2 seconds give 6.5.
    ch.length = t->delay + t->duration * static_cast<float>(t->loops);
    q.children.push_back(ch);
    q.lastStart = ch.start;
    s->duration = std::max(s->duration, ch.start + ch.length);
}

void TweenManager::AddInterval(const Sequence& sequence, float seconds) {
    Slot* s = FindSequence(sequence);
    if (!s)
        return;
    // The gap counts as the last entry. After an interval of 1 in a sequence of duration 3, a join
    // starts at 3 and an append at 4.
    _extras[sequence._slot].sequence.lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
}

void TweenManager::AddCallback(const Sequence& sequence, float time, std::function<void()> callback) {
    Slot* s = FindSequence(sequence);
    if (!s || !callback)
        return;
    SequenceData& q = _extras[sequence._slot].sequence;
    Child ch;
    ch.start = time < 0 ? s->duration : time;
    // A callback entry has zero length and leaves slot and id at 0, so code that walks the
    // children must test callback before it looks at the slot.
    ch.callback = static_cast<int>(q.callbacks.size());
    q.callbacks.push_back(std::move(callback));
    q.children.push_back(ch);
    q.lastStart = ch.start;
    // A callback placed past the end lengthens the sequence, so that the timeline reaches it.
    s->duration = std::max(s->duration, ch.start);
}

} // namespace engine
