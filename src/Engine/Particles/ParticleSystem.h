#pragma once
/// Sparks, dust and smoke: many small sprites born by an emitter, moving,
/// fading and shrinking over their lifetimes.
///
/// Particles live in a pool of `maxParticles` made when the system first plays,
/// so a running effect allocates nothing. They are drawn as quads facing the
/// camera. Draws come from the system's own generator, seeded from the
/// presentation random numbers when it plays, or from `randomSeed` when that
/// is set, so a test or a replayed effect can repeat itself.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Fields/Record.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Texture.h"

namespace Core::Fields
{
struct EnumName;
}

namespace Engine
{

struct ParticleBurst final : Core::Record
{
    QUARRIN_RECORD(ParticleBurst)

    ParticleBurst() = default;
    ParticleBurst(float time, int count) : time(time), count(count) {}

    /// Seconds into each cycle.
    float time = 0.0F;
    int count = 10;
};

enum class EmitterShape
{
    /// From a disc of `radius` across the object's x axis, heading up its y
    /// axis within `angleDegrees` either side.
    Cone,
    /// From a circle of `radius` in the object's x/y plane, heading outwards.
    Circle,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(EmitterShape);

struct Particle
{
    glm::vec3 position{0.0F};
    glm::vec3 velocity{0.0F};
    float age = 0.0F;
    float lifetime = 1.0F;
    float size = 1.0F;
    float rotation = 0.0F;
    float spin = 0.0F;
    Color color;
};

class ParticleSystem : public Drawable
{
    QUARRIN_COMPONENT(ParticleSystem)

public:
    // Timing.
    float duration = 2.0F;
    bool looping = true;
    bool playOnEnable = true;
    bool useUnscaledTime = false;
    // Birth.
    float rateOverTime = 10.0F;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.0F;
    float angleDegrees = 25.0F;
    float lifetimeMin = 1.0F;
    float lifetimeMax = 1.0F;
    float speedMin = 1.0F;
    float speedMax = 1.0F;
    float sizeMin = 0.2F;
    float sizeMax = 0.2F;
    float spinMinDegrees = 0.0F;
    float spinMaxDegrees = 0.0F;
    /// Each particle's colour is drawn between these two.
    Color startColor;
    Color startColorAlt;
    // Over the lifetime.
    /// World units per second squared along the world's -y.
    float gravity = 0.0F;
    /// Fraction of speed kept per second (1 keeps it all).
    float drag = 1.0F;
    /// The colour and size a particle reaches at the end of its life, as factors.
    Color endColor{1.0F, 1.0F, 1.0F, 0.0F};
    float endSize = 1.0F;
    /// Particles stay where they were born when the system moves.
    bool worldSpace = true;
    // Looks.
    std::shared_ptr<Sprite> sprite;
    /// Frames shown one after the other over each particle's life, instead of `sprite`.
    std::vector<std::shared_ptr<Sprite>> frames;
    BlendMode blend = BlendMode::Alpha;
    /// 0 seeds from the presentation random numbers.
    uint32_t randomSeed = 0;

    void Play();
    /// Ends emission; living particles fade out unless `clear`.
    void Stop(bool clear = false);
    /// Stop for bound calls: emission ends, living particles fade out.
    void StopEmitting() { Stop(false); }
    void Clear();
    /// Emits `count` particles at once, playing or not.
    void Emit(int count);
    /// Advances the simulation without waiting for frames.
    void Simulate(float seconds);

    bool IsPlaying() const { return m_playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return m_playing || m_count > 0; }
    int ParticleCount() const { return m_count; }
    const Particle& GetParticle(int index) const { return m_particles[static_cast<size_t>(index)]; }

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float Random01();
    float Between(float low, float high) { return low + (high - low) * Random01(); }
    void Spawn();
    void Step(float seconds);

    std::vector<Particle> m_particles;
    int m_count = 0;
    bool m_playing = false;
    float m_cycleTime = 0.0F;
    float m_emitDebt = 0.0F;
    uint32_t m_state = 1;
};

} // namespace Engine
