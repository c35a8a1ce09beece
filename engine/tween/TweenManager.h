#pragma once
// The tweens of one engine: slot storage, the per-frame advance and the
// sequence timeline behind the Tween and Sequence handles (semantics in
// Tween.h and TweenSequence.h). The engine owns it as a service and runs its
// advance in the Tweens phase. Slots and their lists are recycled, so a warm
// manager advancing or creating transform tweens allocates nothing.
#include "engine/base/Vector.h"
#include "engine/scene/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine, made on first use.
    static TweenManager& Current();
    // As Current, or null when no engine runs.
    static TweenManager* TryCurrent();

    // One frame: advances every top-level tween by its delta.
    void Advance(float deltaTime, float unscaledDeltaTime);
    int ActiveCount() const;

    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        Float,
        Vector2,
        Vector3,
        Color,
        Text,
        Sequence,
    };

    // Interpolated values, up to four floats.
    struct Values {
        float v[4] = {0, 0, 0, 0};
    };
    template <typename T> struct Access {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    struct TextAccess {
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
        std::string from, to, shown;
        int length = 0; // code points in `to`
        int count = -1; // code points of `to` shown last
    };
    using Accessor = std::variant<std::monostate, Access<float>, Access<engine::Vector2>,
                                  Access<engine::Vector3>, Access<engine::Color>, TextAccess>;

    Tween Create(Kind kind, Object* target, float duration);
    Sequence CreateSequence();
    Tween CreateTransform(Kind kind, Transform& transform, Values end, float duration);
    Tween CreateGeneric(Kind kind, Accessor accessor, Values end, float duration);

    // Handle operations (the handle's checks live here).
    bool IsActive(const Tween& tween) const { return Find(tween) != nullptr; }
    bool IsPlaying(const Tween& tween) const;
    float Duration(const Tween& tween) const;
    void SetEase(const Tween& tween, Ease ease, float overshoot, float period);
    void SetDelay(const Tween& tween, float seconds);
    void SetLoops(const Tween& tween, int loops, LoopType type);
    void SetUpdate(const Tween& tween, bool unscaled);
    void SetTarget(const Tween& tween, Object* target);
    void SetCallback(const Tween& tween, int which, std::function<void()> callback);
    void Kill(const Tween& tween, bool complete);
    void SetPaused(const Tween& tween, bool paused);
    int KillTweensOf(const Object* target, bool complete);
    void KillAll(bool complete);

    // Sequence building; time < 0 appends, join puts it at the last start.
    void AddToSequence(const Sequence& sequence, Tween tween, float time, bool join);
    void AddInterval(const Sequence& sequence, float seconds);
    void AddCallback(const Sequence& sequence, float time, std::function<void()> callback);

private:
    struct Slot {
        uint32_t id = 0; // 0 while free
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool started = false; // the start value has been read
        bool paused = false;
        bool unscaled = false;
        bool bound = false; // ends silently once target reads empty
        bool hasUpdateCallback = false;
        int32_t loops = 1;
        int32_t owner = -1; // slot of the sequence holding this tween
        float duration = 0;
        float delay = 0;
        float position = 0; // the tween's clock, delay included
        float overshoot = 0;
        float period = 0;
        Ref<Object> target;
        Values from, to;
    };
    struct Child {
        uint32_t slot = 0;
        uint32_t id = 0;
        float start = 0;
        float length = 0;
        int callback = -1; // index in SequenceData::callbacks, or -1 for a tween
        bool done = false; // passed in the timeline's current direction
    };
    struct SequenceData {
        std::vector<Child> children;
        std::vector<std::function<void()>> callbacks;
        float lastStart = 0; // where Join places
        int leg = 0;         // the leg the timeline stands in
    };
    // Rarely touched data, apart from the hot slots.
    struct Extra {
        std::function<void()> onComplete, onUpdate, onKill;
        Accessor accessor;
        SequenceData sequence;
    };

    const Slot* Find(const Tween& tween) const;
    Slot* Find(const Tween& tween);
    // The slot of a sequence that has not started yet, or null (logged).
    Slot* FindSequence(const Sequence& sequence);
    bool Alive(uint32_t index, uint32_t id) const { return _slots[index].id == id; }
    bool TargetLost(const Slot& s) const { return s.bound && !s.target; }

    void Step(uint32_t index, float delta);
    void Begin(uint32_t index);
    // Applies the value at leg `leg`, `local` seconds into it; false if a
    // callback ended the tween or its sequence.
    bool ApplyAt(uint32_t index, int leg, float local);
    bool ApplyTime(uint32_t index, float time);
    void Write(uint32_t index, float eased);
    void Finish(uint32_t index);
    void Release(uint32_t index);
    void FireUpdate(uint32_t index);
    void Reclaim();

    bool SequenceTo(uint32_t index, int leg, float inner);
    bool ForwardPass(uint32_t index, float time);
    bool BackwardPass(uint32_t index, float time);
    bool Rewind(uint32_t index);
    bool ChildTo(uint32_t child, float local);

    Engine& _engine;
    int _hook = 0;
    std::vector<Slot> _slots;
    std::deque<Extra> _extras;            // a deque: callbacks run in place while new tweens are added
    std::vector<uint32_t> _active;        // top-level slots in creation order, compacted after each advance
    std::vector<uint32_t> _free;          // slots to reuse
    std::vector<uint32_t> _freeSequences; // slots to reuse whose sequence lists have room
    std::vector<uint32_t> _pendingFree;   // freed since the last advance; reused after it
};

} // namespace engine
