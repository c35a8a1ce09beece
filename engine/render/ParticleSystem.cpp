/*
 * Turns authored settings into moving particles and draws them. Update passes the frame's time to
 * Simulate, which first ages and moves the live particles and then emits for the same step, so a
 * newborn is not moved until the next one. Timed emission runs through EmitSegment and Emit to
 * Spawn, where the particle limit is enforced. Simulate and Spawn store the size and colour that
 * Draw reads. Removal swaps particles about, so their order in the buffer means nothing.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Affine.h"
#include "engine/base/Random.h"
#include "engine/content/Content.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// The rate's running count is compared with this slack, so that 10 per
// second over 60 frames of 1/60 s gives 10, not 9.999.
constexpr double kRateSlack = 1e-4;

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

// --- curves --------------------------------------------------------------------

float FloatRange::Pick() const {
    // Equal ends return without a random draw, so turning a range into a fixed value also shifts
    // the later draws of a seeded run.
    return Min == Max ? Min : EffectRandom::Range(Min, Max);
}

Color ColorGradient::Evaluate(float t) const {
    // This also guards front() and back() below, which need at least one key.
    if (Keys.empty())
        return Color::White();
    if (t <= Keys.front().Time)
        return Keys.front().Color;
    // With keys at 0, 0.5 and 1, t = 0.75 stops at the last key and blends (0.75 - 0.5) / 0.5 =
    // halfway. Two keys at the same time make a hard step.
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        if (t <= b.Time) {
            float span = b.Time - a.Time;
            return span > 0 ? Color::LerpUnclamped(a.Color, b.Color, (t - a.Time) / span) : b.Color;
        }
    }
    return Keys.back().Color;
}

// --- records ---------------------------------------------------------------------

void ReadValue(RecordReader& r, FloatRange& out) {
    // A bare number sets both ends, so 3 means Min = Max = 3; an object must give both.
    if (!r.Json().is_object()) {
        float v = 0;
        ReadValue(r, v);
        out = FloatRange(v);
        return;
    }
    out.Min = r.Required<float>("Min");
    out.Max = r.Required<float>("Max");
    r.ExpectAllFieldsRead();
}

void FloatOverLife::Read(RecordReader& r) {
    Start = r.Optional("Start", 1.0f);
    End = r.Optional("End", 1.0f);
}

void ColorGradient::Key::Read(RecordReader& r) {
    Time = r.Required<float>("Time");
    Color = r.Required<engine::Color>("Color");
}

void ColorGradient::Read(RecordReader& r) {
    Keys = r.Array<Key>("Keys");
    // Evaluate stops at the first key at or after t, so it relies on this order. Equal times pass.
    for (std::size_t i = 1; i < Keys.size(); ++i)
        if (Keys[i].Time < Keys[i - 1].Time)
            r.FailAt("Keys", "key times must not decrease");
}

void ParticleBurst::Read(RecordReader& r) {
    Time = r.Optional("Time", 0.0f);
    Count = r.Required<int>("Count");
    Cycles = r.Optional("Cycles", 1);
    Interval = r.Optional("Interval", 0.1f);
}

template <> struct EnumNames<ParticleSpace> {
    static constexpr std::pair<std::string_view, ParticleSpace> values[] = {{"Local", ParticleSpace::Local},
                                                                            {"World", ParticleSpace::World}};
};

void ParticleSettings::Read(RecordReader& r) {
    // A default-built object supplies the fallbacks, which keeps the defaults in one place: the
    // member initialisers of the struct.
    ParticleSettings d;
    Duration = r.Optional("Duration", d.Duration);
    Looping = r.Optional("Looping", d.Looping);
    PlayOnAwake = r.Optional("PlayOnAwake", d.PlayOnAwake);
    MaxParticles = r.Optional("MaxParticles", d.MaxParticles);
    Lifetime = r.Optional("Lifetime", d.Lifetime);
    Speed = r.Optional("Speed", d.Speed);
    Size = r.Optional("Size", d.Size);
    StartColor = r.Optional("StartColor", d.StartColor);
    RateOverTime = r.Optional("RateOverTime", d.RateOverTime);
    Bursts = r.Optional("Bursts", d.Bursts);
    Direction = r.Optional("Direction", d.Direction);
    Spread = r.Optional("Spread", d.Spread);
    EmitArea = r.Optional("EmitArea", d.EmitArea);
    Gravity = r.Optional("Gravity", d.Gravity);
    Drag = r.Optional("Drag", d.Drag);
    SizeOverLife = r.Optional("SizeOverLife", d.SizeOverLife);
    ColorOverLife = r.Optional("ColorOverLife", d.ColorOverLife);
    Space = r.Optional("Space", d.Space);
    Sprite = r.Optional<SpriteName>("Sprite", {}).value;
    if (MaxParticles < 0)
        r.FailAt("MaxParticles", "must not be negative");
}

// --- the emitter -------------------------------------------------------------------

void ParticleSystem::SetSettings(ParticleSettings settings) {
    // Live particles stay. They keep their own lifetime and start values but follow the new
    // gravity, drag and curves from the next step.
    _settings = std::move(settings);
    LoadSprite(); // now, while the scene is built, not in the middle of play
    _particles.reserve(static_cast<std::size_t>(std::max(_settings.MaxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    _particles.reserve(static_cast<std::size_t>(std::max(_settings.MaxParticles, 0)));
    if (_settings.PlayOnAwake) {
        // Drops what Emit may have added while the component was disabled.
        Clear();
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // Stop lets Play start afresh at the next enable, and Clear keeps old particles from
    // reappearing then.
    Stop();
    Clear();
}

void ParticleSystem::Play() {
    if (_emitting)
        return;
    _emitting = true;
    _cycleTime = 0;
    _rateCarry = 0;
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// A count of zero or less does nothing; particles beyond the limit are dropped, not queued.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0)
        return;
    const ParticleSettings& s = _settings;
    // Age and move what is alive; the dead leave by swapping with the last.
    float keep = s.Drag > 0 ? std::max(0.0f, 1.0f - s.Drag * dt) : 1.0f;
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, because the particle moved into this slot has not been aged
            // yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so this step already moves with the new speed. Drag 2
        // over 0.1 s keeps 0.8 of it; the clamp at 0 stops a long step from reversing the motion.
        p.velocity = (p.velocity + s.Gravity * dt) * keep;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.size = p.startSize * s.SizeOverLife.Evaluate(t);
        p.color = Modulate(p.startColor, s.ColorOverLife.Evaluate(t));
        ++i;
    }

    // Emit over the step, cycle by cycle.
    float left = dt;
    // A step may cross the end of a cycle. With Duration 1, _cycleTime 0.9 and dt 0.3, it emits
    // for 0.9..1 and then, if looping, for 0..0.2; a single run stops at 1 and drops the rest.
    while (_emitting && left > 0) {
        float remaining = s.Duration - _cycleTime;
        if (s.Duration <= 0 || left < remaining) { // endless, or the cycle goes on
            EmitSegment(_cycleTime, _cycleTime + left);
            _cycleTime += left;
            break;
        }
        EmitSegment(_cycleTime, s.Duration);
        left -= remaining;
        _cycleTime = 0;
        if (!s.Looping)
            _emitting = false;
    }
}

void ParticleSystem::EmitSegment(float from, float to) {
    for (const ParticleBurst& b : _settings.Bursts)
        for (int k = 0; k < std::max(b.Cycles, 1); ++k) {
            // Time 0.2, Cycles 3 and Interval 0.1 fire at 0.2, 0.3 and 0.4. The span includes its
            // start but not its end, so a burst on the seam between two steps fires once.
            float at = b.Time + static_cast<float>(k) * b.Interval;
            if (at >= from && at < to)
                Emit(b.Count);
        }
    _rateCarry += static_cast<double>(_settings.RateOverTime) * static_cast<double>(to - from);
    int due = static_cast<int>(std::floor(_rateCarry + kRateSlack));
    if (due > 0) {
        // The count is paid off even if Spawn finds no room, so a full buffer builds up no
        // backlog. The slack can leave a tiny negative carry, which the next step makes good.
        _rateCarry -= due;
        Emit(due);
    }
}

void ParticleSystem::Spawn() {
    const ParticleSettings& s = _settings;
    // Staying under the limit also keeps push_back within the reserved capacity.
    if (static_cast<int>(_particles.size()) >= s.MaxParticles)
        return;
    Particle p;
    float angle = s.Direction + (s.Spread > 0 ? EffectRandom::Range(-s.Spread / 2, s.Spread / 2) : 0.0f);
    float speed = s.Speed.Pick();
    Vector2 velocity{std::cos(angle * kDegToRad) * speed, std::sin(angle * kDegToRad) * speed};
    Vector2 position;
    if (s.EmitArea.x > 0 || s.EmitArea.y > 0)
        position = {EffectRandom::Range(-s.EmitArea.x / 2, s.EmitArea.x / 2),
                    EffectRandom::Range(-s.EmitArea.y / 2, s.EmitArea.y / 2)};
    if (s.Space == ParticleSpace::World) {
        // Born where the emitter is now, heading as it faces; then free of it.
        const Transform& t = GetTransform();
        position = Vector2(t.TransformPoint(position));
        // The velocity is turned but not scaled. In Local space the values stay in the emitter's
        // frame and Draw applies its transform, so the particles move along with it.
        velocity = Rotate(velocity, t.Rotation());
    }
    p.position = position;
    p.velocity = velocity;
    // The lower bound keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(s.Lifetime.Pick(), 1e-4f);
    p.startSize = s.Size.Pick();
    p.startColor = s.StartColor;
    // Draw may come before the next Simulate, so the curves' birth values are set here.
    p.size = p.startSize * s.SizeOverLife.Evaluate(0);
    p.color = Modulate(p.startColor, s.ColorOverLife.Evaluate(0));
    _particles.push_back(p);
}

// --- drawing -----------------------------------------------------------------------

void ParticleSystem::LoadSprite() const {
    // The name is remembered even when loading gives null, so a missing sprite is not looked up
    // again on each draw.
    if (_spriteName != _settings.Sprite) {
        _spriteName = _settings.Sprite;
        _sprite = _settings.Sprite.empty() ? nullptr : Sprite::Load(_settings.Sprite);
    }
}

void ParticleSystem::Draw(DrawList& list) const {
    if (_particles.empty())
        return;
    LoadSprite();
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    float sizeScale = std::abs(scale.x);
    Affine2 toWorld = _settings.Space == ParticleSpace::Local
                          ? Affine2::TRS(t.Position(), t.Rotation(), {scale.x, scale.y})
                          : Affine2{};
    // Color() here is the inherited getter for the tint, not a new colour; it hides the type's
    // name, hence engine::Color.
    engine::Color tint = Color();
    TextureRegion texture;
    float spriteExtent = 1;
    if (_sprite) {
        // A particle's size is the longer side of its sprite: a 2 x 1 sprite at size 0.5 is drawn
        // 0.5 x 0.25.
        spriteExtent = std::max({_sprite->Size().x, _sprite->Size().y, 1e-6f});
        float largest = 0;
        for (const Particle& p : _particles)
            largest = std::max(largest, p.size * sizeScale);
        // One raster serves the whole batch, chosen for the largest particle. At 100 screen pixels
        // per unit, size 0.5, extent 1 and 50 art pixels per unit, the scale is 50 / 50 = 1.
        texture =
            _sprite->RegionFor(list.PixelsPerUnit() * largest / (spriteExtent * _sprite->PixelsPerUnit()));
    }
    for (const Particle& p : _particles) {
        Vector2 at = toWorld.Apply(p.position);
        float size = p.size * sizeScale;
        engine::Color color = Modulate(p.color, tint);
        if (_sprite) {
            float k = size / spriteExtent;
            // The sprite's pivot lands on the particle's position, and the emitter's rotation
            // moves particles without turning their pictures.
            AddSpriteQuads(list, texture, *_sprite, _sprite->Bounds(), SpriteDrawMode::Simple,
                           1.0f / _sprite->PixelsPerUnit(), Affine2::TRS(at, 0, {k, k}), color);
        } else {
            list.AddRect(nullptr, {at.x - size / 2, at.y - size / 2, size, size}, {0, 0, 1, 1}, color);
        }
    }
}

} // namespace engine
