/*
 * Drives particle systems through an offscreen application and checks their counts, motion and
 * drawn pixels. Each system is set up on an inactive object, and activating it starts the effect.
 * Time then passes either through application frames, which also draw, or through Simulate on one
 * system alone.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
class ParticleSystemTest : public ::testing::Test
{
protected:
    ParticleSystemTest() : app(Settings())
    {
        // An orthographic size of 5 shows 10 units on 100 pixels, so a unit is 10 pixels and the
        // origin is pixel (50, 50).
        SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        cameraObject.AddComponent<Camera>().orthographicSize = 5.0F;
        std::vector<uint32_t> white(16, PackRgba({255, 255, 255, 255}));
        // Four pixels at 4 pixels a unit make the sprite one unit wide.
        dot = Sprite::Whole(app.GetRenderer().CreateTexture(4, 4, white, "dot"), 4.0F);
    }

    static ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    ParticleSystem& Make(uint32_t seed, const std::function<void(ParticleSystem&)>& setUp)
    {
        SceneObject& object = app.Scenes().ActiveScene().CreateObject("Sparks");
        // Adding the component to an active object could start it with default settings; this way
        // the seed, bursts and rates are set before it first plays.
        object.SetActive(false);
        auto& system = object.AddComponent<ParticleSystem>();
        system.sprite = dot;
        system.randomSeed = seed;
        setUp(system);
        object.SetActive(true);
        return system;
    }

    Application app;
    std::shared_ptr<Sprite> dot;
};
} // namespace

TEST_F(ParticleSystemTest, RateAndBurstsEmitOnTimeAndAOneShotEndsWhenItsParticlesDie)
{
    ParticleSystem& system = Make(7,
                                  [](ParticleSystem& s)
                                  {
                                      s.looping = false;
                                      s.duration = 1.0F;
                                      s.rateOverTime = 10.0F;
                                      s.bursts = {{0.0F, 5}, {0.5F, 20}};
                                      s.lifetimeMin = s.lifetimeMax = 0.8F;
                                  });
    EXPECT_EQ(system.ParticleCount(), 5); // the burst at time 0
    // 10 a second for 0.25 s is 2.5, of which only the whole 2 have been emitted.
    app.Frame(0.25F);
    EXPECT_EQ(system.ParticleCount(), 5 + 2);
    // At 0.5 s the rate has given 5 and the second burst 20. With a lifetime of 0.8 s the first 5
    // are still there.
    app.Frame(0.25F);
    EXPECT_EQ(system.ParticleCount(), 5 + 5 + 20);
    // At 1 s the duration is over and emission stops, but particles born after 0.2 s are still
    // within their lifetime.
    app.Frame(0.5F);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    EXPECT_EQ(app.LastDrawList().CommandCount(), static_cast<size_t>(system.ParticleCount()));
    // The last particles were born by 1 s and so are gone by 1.8 s; this frame ends at 2 s.
    app.Frame(1.0F);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(app.LastDrawList().CommandCount(), 0U);
    // Hidden and shown again, the effect starts over.
    system.Play();
    app.Frame(0.25F);
    system.Object().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Object().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    // Only the burst at time 0, emitted on activation without a frame; nothing is left of the
    // earlier run.
    EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesFollowTheirSettingsAndASeedRepeatsARun)
{
    auto setUp = [](ParticleSystem& s)
    {
        s.rateOverTime = 0.0F;
        s.bursts = {{0.0F, 40}};
        s.maxParticles = 30;
        s.angleDegrees = 10.0F;
        s.speedMin = 2.0F;
        s.speedMax = 4.0F;
        s.lifetimeMin = s.lifetimeMax = 10.0F;
        s.startColor = {1, 0, 0, 1};
        s.startColorAlt = {0, 0, 1, 1};
    };
    ParticleSystem& a = Make(42, setUp);
    ParticleSystem& b = Make(42, setUp);
    // The pool caps a burst.
    ASSERT_EQ(a.ParticleCount(), 30);
    a.Simulate(1.0F);
    b.Simulate(1.0F);
    for (int i = 0; i < a.ParticleCount(); ++i)
    {
        const Particle& p = a.GetParticle(i);
        EXPECT_EQ(p.position, b.GetParticle(i).position);
        // Up the y axis within 10 degrees, at 2 to 4 units a second.
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0F - 1e-4F);
        EXPECT_LE(speed, 4.0F + 1e-4F);
        // The y share of the velocity is the cosine of its angle to the y axis, so 10 degrees
        // allows no less than about 0.985.
        EXPECT_GE(p.velocity.y / speed, std::cos(glm::radians(10.0F)) - 1e-4F);
        EXPECT_NEAR(p.position.y, p.velocity.y * 1.0F, 1e-3F);
        // Each colour is a mix of red and blue: a quarter of the way gives 0.75 red and 0.25 blue,
        // which still sum to 1.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0F, 1e-5F);
    }
}

TEST_F(ParticleSystemTest, GravityPullsWorldParticlesWhileLocalOnesRideTheirObject)
{
    auto setUp = [](ParticleSystem& s)
    {
        s.rateOverTime = 0.0F;
        s.bursts = {{0.0F, 1}};
        s.speedMin = s.speedMax = 0.0F;
        s.lifetimeMin = s.lifetimeMax = 10.0F;
        s.gravity = 2.0F;
        s.sizeMin = s.sizeMax = 0.6F;
    };
    ParticleSystem& world = Make(1, setUp);
    ParticleSystem& local = Make(1,
                                 [&](ParticleSystem& s)
                                 {
                                     setUp(s);
                                     s.worldSpace = false;
                                     // Without gravity or speed, the object's own position alone
                                     // decides where this particle is drawn.
                                     s.gravity = 0.0F;
                                 });
    // With gravity 2 the exact fall is 0.5 * 2 * 1 = 1 unit. Thirty steps miss that by about
    // 0.033, which the tolerance of 0.05 covers.
    world.Simulate(1.0F);
    // Falling from rest: half g t squared, taken in steps of a thirtieth.
    EXPECT_NEAR(world.GetParticle(0).position.y, -1.0F, 0.05F);
    world.Object().GetTransform().SetLocalPosition({3, 0, 0});
    local.Object().GetTransform().SetLocalPosition({-3, 2, 0});
    app.Frame(1.0F / 60);
    // Emitted at x 0 before its object moved to x 3, and not carried along.
    EXPECT_NEAR(world.GetParticle(0).position.x, 0.0F, 1e-5F);
    // A local particle is drawn where its object is: (-3, 2) is pixel (20, 30).
    EXPECT_GT(app.GetRenderer().PixelAt(20, 30).g, 245);
    // Pixel (80, 50) is the object's new place (3, 0), which must stay empty.
    EXPECT_EQ(app.GetRenderer().PixelAt(80, 50), (Color32{0, 0, 0, 255}));
}
