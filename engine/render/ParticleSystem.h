#pragma once
// A small particle emitter for dust, trails, highlights and sparks. It
// emits at a rate and in bursts over a cycle of Duration seconds (looping or
// once), and each particle flies for its lifetime with gravity and drag while
// its size and colour follow simple curves over its life. Stop ends the
// emission only: particles already out live on and fade as authored.
//
// Runs on game time in Update; random values come from engine::Random, so a
// seeded run is the same every time. The particle buffer is sized to
// MaxParticles up front: a running system does not allocate.
#include "engine/base/Vector.h"
#include "engine/render/Renderable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class RecordReader;
class Sprite;

// A value drawn uniformly between Min and Max.
struct FloatRange {
    float Min = 0, Max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float both) : Min(both), Max(both) {}
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
    float Pick() const;
};
// Written as one number or as {"Min", "Max"}.
void ReadValue(RecordReader& r, FloatRange& out);

// A straight line from Start (birth) to End (death).
struct FloatOverLife {
    float Start = 1, End = 1;
    constexpr float Evaluate(float t) const { return Start + (End - Start) * t; }
    void Read(RecordReader& r);
};

// Colour keys at increasing times in 0..1, blended linearly; white without keys.
struct ColorGradient {
    struct Key {
        float Time = 0;
        engine::Color Color;
        void Read(RecordReader& r);
    };
    std::vector<Key> Keys;
    engine::Color Evaluate(float t) const;
    // From a at birth to b at death.
    static ColorGradient Between(engine::Color a, engine::Color b) { return {{{0, a}, {1, b}}}; }
    void Read(RecordReader& r);
};

struct ParticleBurst {
    float Time = 0; // seconds into the cycle
    int Count = 1;
    int Cycles = 1;        // repeats of the burst
    float Interval = 0.1f; // seconds between repeats
    void Read(RecordReader& r);
};

enum class ParticleSpace { Local, World };

// The authored look of an emitter (readable from a content record; field
// names are the record's keys).
struct ParticleSettings {
    float Duration = 1; // one emission cycle
    bool Looping = true;
    bool PlayOnAwake = true; // plays (from the start) each time it is enabled
    int MaxParticles = 100;
    FloatRange Lifetime{1};
    FloatRange Speed{1};
    FloatRange Size{0.1f}; // world units, times the emitter's scale
    engine::Color StartColor;
    float RateOverTime = 10; // particles per second
    std::vector<ParticleBurst> Bursts;
    float Direction = 90; // degrees in the emitter's frame; 90 is up
    float Spread = 0;     // full width of the cone of directions, degrees
    Vector2 EmitArea;     // box about the emitter that particles start in; 0 = a point
    Vector2 Gravity;      // units/s^2
    float Drag = 0;       // share of the velocity lost per second
    FloatOverLife SizeOverLife;
    ColorGradient ColorOverLife;
    ParticleSpace Space = ParticleSpace::Local;
    std::string Sprite; // drawn per particle; a plain square without one
    void Read(RecordReader& r);
};

class ParticleSystem : public Renderable {
public:
    struct Particle {
        Vector2 position; // in the emitter's space (Local) or the world's
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 0.1f;
        engine::Color startColor;
        // This frame's values, from the curves.
        float size = 0.1f;
        engine::Color color;
    };

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(ParticleSettings settings);

    // Starts emitting from the start of the cycle; does nothing while emitting.
    void Play();
    // Stops emitting; live particles carry on to the end of their lives.
    void Stop();
    // Removes every live particle at once (emission goes on if playing).
    void Clear();
    // Emits count particles now, whether playing or not.
    void Emit(int count);

    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by dt seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    void Draw(DrawList& list) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitSegment(float from, float to);
    void Spawn();
    void LoadSprite() const;

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    bool _emitting = false;
    float _cycleTime = 0;
    double _rateCarry = 0; // fractional particles owed by the rate
    // Loaded with the settings, and again when Settings().Sprite changes.
    mutable std::shared_ptr<engine::Sprite> _sprite;
    mutable std::string _spriteName;
};

} // namespace engine
