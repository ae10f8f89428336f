/*
 * Simulates and draws a pool of particles in which the living ones fill the first m_count slots.
 * Play sizes the pool, seeds the generator and starts a cycle; each update then runs Step, which
 * ages and moves the living before it emits new ones from bursts and the rate. Births go through
 * Emit, which respects the pool's size, to Spawn. Stop ends only the emission, so Step and Draw go
 * on with the particles that remain. Draw turns each into a quad in the camera's plane.
 */
#include "Engine/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(EmitterShape)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Cone", 0}, {"Circle", 1}};
    return NAMES;
}

QUARRIN_DEFINE_RECORD(ParticleBurst, "Engine.ParticleBurst", void,
                      {Field<&ParticleBurst::time>("time", 0), Field<&ParticleBurst::count>("count", 0)})

QUARRIN_DEFINE_COMPONENT(
    ParticleSystem, "Engine.ParticleSystem", Drawable,
    QUARRIN_FIELDS(
        Field<&ParticleSystem::frames>("frames", 0), Field<&ParticleSystem::sprite>("sprite", 0),
        Field<&ParticleSystem::duration>("duration", 0), Field<&ParticleSystem::looping>("looping", 0),
        Field<&ParticleSystem::playOnEnable>("playOnEnable", 0),
        Field<&ParticleSystem::useUnscaledTime>("useUnscaledTime", 0),
        Field<&ParticleSystem::rateOverTime>("rateOverTime", 0), Field<&ParticleSystem::bursts>("bursts", 0),
        Field<&ParticleSystem::maxParticles>("maxParticles", 0), Field<&ParticleSystem::shape>("shape", 0),
        Field<&ParticleSystem::radius>("radius", 0), Field<&ParticleSystem::angleDegrees>("angle", 0),
        Field<&ParticleSystem::lifetimeMin>("lifetimeMin", 0), Field<&ParticleSystem::lifetimeMax>("lifetimeMax", 0),
        Field<&ParticleSystem::speedMin>("speedMin", 0), Field<&ParticleSystem::speedMax>("speedMax", 0),
        Field<&ParticleSystem::sizeMin>("sizeMin", 0), Field<&ParticleSystem::sizeMax>("sizeMax", 0),
        Field<&ParticleSystem::spinMinDegrees>("spinMin", 0), Field<&ParticleSystem::spinMaxDegrees>("spinMax", 0),
        Field<&ParticleSystem::startColor>("startColor", 0), Field<&ParticleSystem::startColorAlt>("startColorAlt", 0),
        Field<&ParticleSystem::gravity>("gravity", 0), Field<&ParticleSystem::drag>("drag", 0),
        Field<&ParticleSystem::endColor>("endColor", 0), Field<&ParticleSystem::endSize>("endSize", 0),
        Field<&ParticleSystem::worldSpace>("worldSpace", 0), Field<&ParticleSystem::blend>("blend", 0),
        Field<&ParticleSystem::randomSeed>("randomSeed", 0)),
    QUARRIN_OPERATIONS(Operation<&ParticleSystem::Play>("Play"), Operation<&ParticleSystem::StopEmitting>("Stop"),
                       Operation<&ParticleSystem::Clear>("Clear"), Operation<&ParticleSystem::Emit>("Emit")))

namespace
{
constexpr float DEGREES = 3.14159265F / 180.0F;

// Nothing is clamped: a `t` outside 0 to 1 goes past the two colours.
Color Lerp(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

float ParticleSystem::Random01()
{
    // xorshift32: small, fast and the same everywhere.
    m_state ^= m_state << 13U;
    // A state of 0 would stay 0 for good under these shifts, so the seed must not be 0; Play takes
    // `randomSeed` only when it is set.
    m_state ^= m_state >> 17U;
    m_state ^= m_state << 5U;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 gives 0 up to, but never quite,
    // 1.
    return static_cast<float>(m_state >> 8U) / static_cast<float>(1U << 24U);
}

void ParticleSystem::OnEnable()
{
    Drawable::OnEnable();
    if (playOnEnable)
    {
        Play();
    }
}

void ParticleSystem::OnDisable()
{
    // A hidden effect starts over when it is shown again.
    Stop(true);
    Drawable::OnDisable();
}

void ParticleSystem::Play()
{
    // A second Play neither restarts the cycle nor reseeds; that takes a Stop first.
    if (m_playing)
    {
        return;
    }
    m_particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    // When the pool has shrunk, the particles past its new end are dropped.
    m_count = std::min(m_count, static_cast<int>(m_particles.size()));
    m_state = randomSeed != 0 ? randomSeed : static_cast<uint32_t>(PresentationRandom::Range(1, 0x7FFFFFFF));
    m_playing = true;
    m_cycleTime = 0.0F;
    m_emitDebt = 0.0F;
    // Bursts at the very start go out with the first step.
    for (const ParticleBurst& burst : bursts)
    {
        // Step takes only bursts later than the time it starts from, which is 0 at first, so it
        // would pass over these.
        if (burst.time <= 0.0F)
        {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Stop(bool clear)
{
    m_playing = false;
    if (clear)
    {
        Clear();
    }
}

void ParticleSystem::Clear()
{
    m_count = 0;
}

void ParticleSystem::Emit(int count)
{
    // Emit may be called before Play, or after `maxParticles` was changed, so the pool is fitted
    // here too.
    if (m_particles.size() != static_cast<size_t>(std::max(maxParticles, 0)))
    {
        m_particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
        m_count = std::min(m_count, static_cast<int>(m_particles.size()));
    }
    // A full pool drops the rest without notice: with 498 of 500 alive, Emit(10) makes 2. A
    // negative count makes none.
    for (int i = 0; i < count && m_count < static_cast<int>(m_particles.size()); ++i)
    {
        Spawn();
    }
}

void ParticleSystem::Spawn()
{
    // Emit has checked that a slot is free. The slot may still hold a dead particle, so each field
    // has to be set below.
    Particle& p = m_particles[static_cast<size_t>(m_count++)];
    glm::vec3 position{0.0F};
    glm::vec3 direction{0.0F, 1.0F, 0.0F};
    if (shape == EmitterShape::Cone)
    {
        position.x = Between(-radius, radius);
        // Measured from the y axis, hence sine for x and cosine for y: 0 heads straight up, and
        // positive angles lean towards +x.
        const float angle = Between(-angleDegrees, angleDegrees) * DEGREES;
        direction = {std::sin(angle), std::cos(angle), 0.0F};
    }
    else
    {
        const float angle = Random01() * 360.0F * DEGREES;
        direction = {std::cos(angle), std::sin(angle), 0.0F};
        position = direction * radius;
    }
    // The order of the random draws is part of the result: moving, adding or removing one changes
    // what a fixed `randomSeed` produces.
    const float speed = Between(speedMin, speedMax);
    if (worldSpace)
    {
        const glm::mat4& world = Object().GetTransform().WorldMatrix();
        p.position = glm::vec3(world * glm::vec4(position, 1.0F));
        // With w = 0 the velocity takes the object's rotation and scale but not its translation,
        // unlike the position above with w = 1.
        p.velocity = glm::vec3(world * glm::vec4(direction * speed, 0.0F));
    }
    else
    {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.age = 0.0F;
    // The floor keeps the division by the lifetime in Draw from being one by zero.
    p.lifetime = std::max(Between(lifetimeMin, lifetimeMax), 1e-3F);
    p.size = Between(sizeMin, sizeMax);
    p.rotation = 0.0F;
    p.spin = Between(spinMinDegrees, spinMaxDegrees) * DEGREES;
    p.color = Lerp(startColor, startColorAlt, Random01());
}

void ParticleSystem::Simulate(float seconds)
{
    // Long jumps go in small steps so that bursts and rates stay right.
    while (seconds > 0.0F)
    {
        // New particles start at age 0 when a step ends, so short steps spread their births. 0.05
        // seconds run as one step of about 0.033 and one of about 0.017.
        const float step = std::min(seconds, 1.0F / 30.0F);
        Step(step);
        seconds -= step;
    }
}

void ParticleSystem::OnUpdate()
{
    const FrameClock& clock = Manager().Clock();
    Step(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

void ParticleSystem::Step(float seconds)
{
    if (seconds <= 0.0F)
    {
        return;
    }
    // Age and move; the dead swap with the last living particle.
    const float keep = std::pow(std::clamp(drag, 0.0F, 1.0F), seconds);
    // The index advances only past a survivor, because a removal moves another particle into this
    // slot, and that one still has to be aged.
    for (int i = 0; i < m_count;)
    {
        Particle& p = m_particles[static_cast<size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime)
        {
            // The count drops first, so it then names the last living slot. If that is this very
            // slot, the particle is copied onto itself and the loop ends.
            p = m_particles[static_cast<size_t>(--m_count)];
            continue;
        }
        p.velocity.y -= gravity * seconds;
        // `keep` is drag to the power of the step's seconds, so the loss does not depend on the
        // step's length: with drag 0.5, two half-second steps keep about 0.707 each, 0.5 together.
        p.velocity *= keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        ++i;
    }
    if (!m_playing)
    {
        return;
    }
    const float before = m_cycleTime;
    const float after = before + seconds;
    for (const ParticleBurst& burst : bursts)
    {
        // Open at the start and closed at the end, so a burst on the border of two steps fires
        // once: one at 0.5 goes out with the step that ends at 0.5, not with the next.
        if (burst.time > before && burst.time <= after)
        {
            Emit(burst.count);
        }
    }
    // The fraction left over is carried on. At 10 per second and steps of 1/60 second, each adds
    // about 0.17, so a particle is born about every sixth step; without the carry there would be
    // none.
    m_emitDebt += rateOverTime * seconds;
    const int due = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(due);
    Emit(due);
    m_cycleTime = after;
    if (m_cycleTime >= duration)
    {
        // The duration check also keeps fmod from dividing by zero; a looping system without a
        // duration stops after one step.
        if (looping && duration > 0.0F)
        {
            m_cycleTime = std::fmod(m_cycleTime, duration);
            for (const ParticleBurst& burst : bursts)
            {
                // The new cycle has already run this far, and the next step looks only beyond it.
                // With duration 2, a time of 2.01 wraps to 0.01, and a burst at 0 would be missed
                // if it were not emitted here.
                if (burst.time <= m_cycleTime)
                {
                    Emit(burst.count);
                }
            }
        }
        else
        {
            m_playing = false;
        }
    }
}

void ParticleSystem::Draw(DrawContext& context)
{
    if (m_count == 0 || (sprite == nullptr && frames.empty()))
    {
        return;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // One key from the object's origin serves all the quads, so the system sorts as a whole and
    // not particle by particle.
    const SortKey key = context.Key(sortingLayer, orderInLayer, glm::vec3(world[3]));
    // Quads face the camera: their corners run along its right and up axes.
    const glm::vec3 right{context.view[0][0], context.view[1][0], context.view[2][0]};
    // glm indexes by column first, so this picks the second row of the view matrix, the camera's
    // up axis in world space.
    const glm::vec3 up{context.view[0][1], context.view[1][1], context.view[2][1]};
    for (int i = 0; i < m_count; ++i)
    {
        const Particle& p = m_particles[static_cast<size_t>(i)];
        const float t = p.age / p.lifetime;
        const Sprite* look = sprite.get();
        if (!frames.empty())
        {
            // With 4 frames, t = 0.5 picks frame 2. The cap covers a t of 1, which would give 4,
            // one past the end.
            const auto frame = std::min(static_cast<size_t>(t * static_cast<float>(frames.size())), frames.size() - 1);
            look = frames[frame].get();
        }
        if (look == nullptr || look->texture == nullptr)
        {
            continue;
        }
        const glm::vec3 centre = worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0F));
        // The factor runs from 1 at birth to `endSize`: with `endSize` 0, a particle halfway
        // through its life has half its size.
        const float half = 0.5F * p.size * (1.0F + (endSize - 1.0F) * t);
        // `size` sets the height and the sprite's rectangle gives the width: 64 by 32 pixels is
        // drawn twice as wide as high. A rectangle without height counts as square.
        const float aspect = look->rect.w > 0.0F ? look->rect.z / look->rect.w : 1.0F;
        const float c = std::cos(p.rotation);
        const float s = std::sin(p.rotation);
        // Both axes turn by the same angle within the camera's plane, so a spinning quad goes on
        // facing the camera.
        const glm::vec3 across = (right * c + up * s) * (half * aspect);
        const glm::vec3 along = (up * c - right * s) * half;
        const glm::vec3 corners[4] = {centre - across + along, centre + across + along, centre + across - along,
                                      centre - across - along};
        const auto width = static_cast<float>(look->texture->Width());
        const auto height = static_cast<float>(look->texture->Height());
        // The pixel rectangle becomes left, top, right and bottom as fractions of the texture: x =
        // 32 in a texture 128 wide gives 0.25.
        const glm::vec4 uv{look->rect.x / width, look->rect.y / height, (look->rect.x + look->rect.z) / width,
                           (look->rect.y + look->rect.w) / height};
        const Color colour = p.color * Lerp(Color{}, endColor, t);
        EmitQuad(context, look->texture.get(), key, corners, uv, colour.ToColor32(), blend);
    }
}

} // namespace Engine
