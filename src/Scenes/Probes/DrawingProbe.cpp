/*
 * Paints its textures texel by texel from constants and a fixed hash, then assembles them into
 * scene objects in one pass. BuildDrawingProbe runs in order, because later sections reuse what
 * earlier ones made: the monsters' frames and palettes return in the portrait, and the soft dot
 * serves sparks, smoke and firefly. After that the small components carry the motion, each setting
 * its object's position from the scene clock. A tap travels from TapPicker on the camera object
 * through a physics ray to the Wanderer it hits, which hops, while a second camera is switched on
 * for a moment.
 */
#include "Scenes/Probes/DrawingProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Frame/Application.h"
#include "Engine/Input/Input.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tiles/TileMap.h"
#include "EngineLib/Materials/MaterialCache.h"

namespace Scenes
{

namespace
{
using Engine::Color32;
using Engine::PackRgba;

// Counted in cells, yet the ground offset and the camera bounds use the same numbers as world
// units, so these agree only while a cell is one unit wide.
constexpr int MAP_WIDTH = 12;
constexpr int MAP_HEIGHT = 20;
constexpr int TILE_PIXELS = 16;
constexpr int MONSTER_PIXELS = 16;

/// A steady pseudo-random byte per texel, so the art looks the same every run.
uint32_t Hash(int x, int y, int salt)
{
    // The casts come before the multiplications so that the products wrap as unsigned values;
    // signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393U + static_cast<uint32_t>(y) * 668265263U +
                 static_cast<uint32_t>(salt) * 2246822519U;
    // The low bits of a product depend only on the low bits of its factors. Folding the high bits
    // down mixes them in before callers take small remainders of the result.
    h = (h ^ (h >> 13U)) * 1274126177U;
    return h ^ (h >> 16U);
}

// Moves red, green and blue by the same amount and keeps alpha. The clamp matters at the ends: 250
// + 60 stops at 255, where a bare cast to a byte would wrap 310 round to 54.
Color32 Shade(Color32 c, int delta)
{
    auto channel = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(int(v) + delta, 0, 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// Expects width * height packed colours, row after row. Smoothing is off unless the caller passes
// false for `sharp`, which the index sheet and the palettes depend on.
std::shared_ptr<Engine::Texture> Picture(Engine::Renderer& renderer, int width, int height,
                                         const std::vector<uint32_t>& pixels, const char* name, bool sharp = true)
{
    auto texture = renderer.CreateTexture(width, height, pixels, name);
    texture->SetSmooth(!sharp);
    return texture;
}

/// One ground tile: a base colour with speckles, or water with ripples.
std::shared_ptr<Engine::Tile> GroundTile(Engine::Renderer& renderer, const char* name, Color32 base, int salt,
                                         bool water)
{
    std::vector<uint32_t> pixels(TILE_PIXELS * TILE_PIXELS);
    for (int y = 0; y < TILE_PIXELS; ++y)
    {
        for (int x = 0; x < TILE_PIXELS; ++x)
        {
            const uint32_t h = Hash(x, y, salt);
            // The remainder runs from 0 to 16, so the base colour shifts by -8 to +8 and keeps its
            // average brightness.
            Color32 c = Shade(base, static_cast<int>(h % 17U) - 8);
            // Ripples lie on rows 0, 6 and 12 at columns 0 to 3 and 8 to 11. At columns 4 and 12
            // the added 1 moves the match to rows 5 and 11, which gives each dash a stepped end.
            if (water && (y + (x / 4) % 2) % 6 == 0 && x % 8 < 5)
            {
                c = Shade(base, 60);
            }
            else if (!water && h % 23U == 0)
            {
                // About one texel in 23 becomes a dark speckle, roughly 11 of the 256. It replaces
                // the jittered shade rather than adding to it.
                c = Shade(base, -40);
            }
            pixels[static_cast<size_t>(y * TILE_PIXELS + x)] = PackRgba(c);
        }
    }
    auto tile = std::make_shared<Engine::Tile>();
    tile->name = name;
    tile->sprite = Engine::Sprite::Whole(Picture(renderer, TILE_PIXELS, TILE_PIXELS, pixels, name),
                                         static_cast<float>(TILE_PIXELS));
    // Water alone gets a collider shape, so the tile map's collider blocks at the pond and leaves
    // grass and path open.
    tile->collider = water ? Engine::Tile::Collider::Grid : Engine::Tile::Collider::None;
    return tile;
}

/// The monster sheet as an index map: two frames side by side, each texel's red
/// byte naming a palette column (0 transparent, 1 outline, 2 body, 3 belly,
/// 4 eye, 5 pupil, 6 cheek).
std::shared_ptr<Engine::Texture> MonsterIndexSheet(Engine::Renderer& renderer)
{
    const int width = MONSTER_PIXELS * 2;
    // Starts fully transparent with index 0; the loops below then write both frames over it.
    std::vector<uint32_t> pixels(static_cast<size_t>(width * MONSTER_PIXELS), PackRgba({0, 0, 0, 0}));
    for (int frame = 0; frame < 2; ++frame)
    {
        // The second frame is squashed: wider and lower.
        const float rx = frame == 0 ? 6.5F : 7.3F;
        const float ry = frame == 0 ? 6.5F : 5.6F;
        // Centre plus vertical radius is 15 in both frames (8.5 + 6.5 and 9.4 + 5.6), so the feet
        // stay on the same row while the top sinks from 2 to 3.8. Change one value and the other
        // must follow, or the monster slides up and down as it walks.
        const float cy = frame == 0 ? 8.5F : 9.4F;
        for (int y = 0; y < MONSTER_PIXELS; ++y)
        {
            for (int x = 0; x < MONSTER_PIXELS; ++x)
            {
                // The added 0.5 samples the middle of the texel, and 8 is half the frame's width.
                // A horizontal radius above 8 would be cut off at the frame's edge.
                const float dx = (static_cast<float>(x) + 0.5F - 8.0F) / rx;
                const float dy = (static_cast<float>(y) + 0.5F - cy) / ry;
                const float d = dx * dx + dy * dy;
                int index = 0;
                if (d <= 1.0F)
                {
                    // The tests run from back to front, later ones overwriting earlier ones. The
                    // outline is the band where d exceeds 0.72, about the outer 15 percent of the
                    // radius; the belly's limit of 0.6 keeps a ring of body colour between the
                    // two.
                    index = d > 0.72F ? 1 : 2;
                    if (dy > 0.15F && std::abs(dx) < 0.55F && d < 0.6F)
                    {
                        index = 3;
                    }
                    // Truncation gives row 6 in the first frame and row 7 in the second, so the
                    // eyes sink by one texel with the squashed body.
                    const int eyeY = static_cast<int>(cy) - 2;
                    for (int eyeX : {5, 10})
                    {
                        if ((x == eyeX || x == eyeX + 1) && (y == eyeY || y == eyeY + 1))
                        {
                            // Each eye is two texels square, with the pupil in the corner of
                            // larger x and y.
                            index = (x == eyeX + 1 && y == eyeY + 1) ? 5 : 4;
                        }
                    }
                    if (y == eyeY + 3 && (x == 3 || x == 12))
                    {
                        index = 6;
                    }
                }
                // The second frame starts 16 texels to the right in the same row: frame 1, x 3, y
                // 2 lands at 2 * 32 + 16 + 3 = 83. The index is stored as the raw byte, not spread
                // over 0 to 255.
                pixels[static_cast<size_t>(y * width + frame * MONSTER_PIXELS + x)] =
                    PackRgba({static_cast<uint8_t>(index), 0, 0, static_cast<uint8_t>(index == 0 ? 0 : 255)});
            }
        }
    }
    // The sheet must stay unsmoothed: blending an outline texel (1) with a belly texel (3) would
    // read as body (2).
    return Picture(renderer, width, MONSTER_PIXELS, pixels, "monster_index");
}

// Makes a strip one texel high whose column order is the contract with MonsterIndexSheet: column n
// colours the texels of index n. Eye and pupil are fixed here, so they look alike in all palettes.
// A new index needs a new column at the same place.
std::shared_ptr<Engine::Texture> Palette(Engine::Renderer& renderer, const char* name, Color32 outline, Color32 body,
                                         Color32 belly, Color32 cheek)
{
    const std::vector<uint32_t> colours = {
        PackRgba({0, 0, 0, 0}),         PackRgba(outline),           PackRgba(body), PackRgba(belly),
        PackRgba({250, 250, 245, 255}), PackRgba({25, 20, 40, 255}), PackRgba(cheek)};
    return Picture(renderer, static_cast<int>(colours.size()), 1, colours, name);
}

/// A soft round dot for particles and fireflies.
std::shared_ptr<Engine::Sprite> SoftDot(Engine::Renderer& renderer)
{
    constexpr int SIZE = 16;
    std::vector<uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            // Maps texel centres to the range -1 to 1: column 0 gives -0.9375 and column 15 gives
            // 0.9375.
            const float dx = (static_cast<float>(x) + 0.5F) / (SIZE * 0.5F) - 1.0F;
            const float dy = (static_cast<float>(y) + 0.5F) / (SIZE * 0.5F) - 1.0F;
            // The clamp has to come before the squaring. A corner lies about 1.33 from the centre,
            // and squaring the negative remainder would light it faintly instead of leaving it
            // clear.
            const float fall = std::clamp(1.0F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            pixels[static_cast<size_t>(y * SIZE + x)] =
                PackRgba({255, 255, 255, static_cast<uint8_t>(255.0F * fall * fall)});
        }
    }
    return Engine::Sprite::Whole(Picture(renderer, SIZE, SIZE, pixels, "soft_dot", false), SIZE);
}

/// Walks its object to and fro, facing where it goes, and hops when asked.
class Wanderer : public Engine::Component
{
public:
    // Greatest distance to either side of the home position, in the parent's units.
    float stride = 1.5F;
    // Radians per second of the sine, not a walking speed: at 0.6 one round trip takes about 10.5
    // seconds.
    float speed = 0.6F;
    // Seconds added to the clock, so that several wanderers do not move in step.
    float phase = 0.0F;

    /// A short jump, as when the monster is tapped.
    void Hop() { m_hop = 0.45F; }

protected:
    void OnStart() override
    {
        // The position given at build time becomes the middle of the walk. OnUpdate sets an
        // absolute position from it, so a later move of the object from elsewhere is overwritten
        // unless m_home changes too.
        m_home = Object().GetTransform().LocalPosition();
        m_renderer = Object().GetComponentInChildren<Engine::SpriteRenderer>();
    }

    void OnUpdate() override
    {
        const auto time = static_cast<float>(Manager().Clock().time) + phase;
        const float along = std::sin(time * speed) * stride;
        m_hop = std::max(0.0F, m_hop - Manager().Clock().deltaTime);
        // The lift follows half a sine wave as m_hop runs from 0.45 down to 0: nothing at both
        // ends, 0.8 at 0.225. The divisor must equal the value set in Hop. A second tap in mid-air
        // restarts the arc from the ground.
        const float lift = std::sin(m_hop / 0.45F * 3.14159265F) * 0.8F;
        Object().GetTransform().SetLocalPosition(m_home + glm::vec3(along, lift, 0.0F));
        if (m_renderer != nullptr)
        {
            // The cosine is the slope of the sine above, so its sign tells the direction of
            // travel; negative means moving towards smaller x.
            m_renderer->flipX = std::cos(time * speed) < 0.0F;
        }
    }

private:
    glm::vec3 m_home{0.0F};
    Engine::SpriteRenderer* m_renderer = nullptr;
    // Seconds of the current hop still to run; 0 when the monster is on the ground.
    float m_hop = 0.0F;
};

/// A tap (a press released where it began) on a monster makes it hop and
/// shakes the view for a moment through the shake camera.
class TapPicker : public Engine::Component
{
public:
    // The object holding the second camera. It is held as a handle and looked up at each use, and
    // a lookup that yields null skips the shake.
    Engine::Handle<Engine::SceneObject> shake;

protected:
    void OnUpdate() override
    {
        const Engine::Input& input = Manager().Services().Get<Engine::Input>();
        const Engine::Pointer& pointer = input.Primary();
        // A release more than 8 away from its press counts as a drag, which belongs to panning the
        // camera and must not make a monster hop.
        if (!pointer.released || glm::length(pointer.position - pointer.pressPosition) > 8.0F)
        {
            return;
        }
        // The camera is sought on this component's own object, so the picker has to sit beside the
        // camera it picks through.
        const auto* camera = Object().GetComponent<Engine::Camera>();
        const Engine::Renderer* renderer = Manager().Services().Find<Engine::Renderer>();
        if (camera == nullptr || renderer == nullptr)
        {
            return;
        }
        const glm::ivec2 screen = renderer->Size();
        // Two points under the pointer at depths 0 and 1; their difference gives the ray its
        // direction, whatever way the camera looks.
        const glm::vec3 near = camera->ScreenToWorld(pointer.position, screen, 0.0F);
        const glm::vec3 far = camera->ScreenToWorld(pointer.position, screen, 1.0F);
        const Engine::RaycastHit2D hit =
            Manager().Services().Get<Engine::Physics2D>().GetRayIntersection(near, far - near, 100.0F);
        if (!hit)
        {
            return;
        }
        // Other colliders can be hit too, such as the pond's; they carry no Wanderer and the tap
        // then does nothing.
        if (auto* walker = hit.collider->Object().GetComponent<Wanderer>())
        {
            walker->Hop();
            if (Engine::SceneObject* shaker = shake.Get())
            {
                shaker->SetActive(true);
                // Cancels the timer of an earlier tap. With taps at 0 and 0.2 seconds, the old
                // routine would otherwise end the new shake at 0.3 instead of 0.5.
                StopAllRoutines();
                StartRoutine(StopShaking(shake));
            }
        }
    }

private:
    // Static, with the handle taken by value, so the suspended routine keeps its own copy and
    // needs nothing from the picker. The object is looked up again after the wait, since it may be
    // gone by then.
    static Engine::Routine StopShaking(Engine::Handle<Engine::SceneObject> shaker)
    {
        co_yield Engine::Waits::Seconds{0.3};
        if (Engine::SceneObject* object = shaker.Get())
        {
            object->SetActive(false);
        }
    }
};

/// Flies its object along a looping figure.
class Firefly : public Engine::Component
{
public:
    glm::vec3 centre{0.0F};
    glm::vec2 reach{2.5F, 1.2F};

protected:
    void OnUpdate() override
    {
        const auto t = static_cast<float>(Manager().Clock().time);
        // The vertical sine runs at twice the rate of the horizontal one, which draws a figure of
        // eight about every 7 seconds.
        Object().GetTransform().SetLocalPosition(
            centre + glm::vec3(std::sin(t * 0.9F) * reach.x, std::sin(t * 1.8F) * reach.y, 0.0F));
    }
};

/// A glow under the fire: a fan of triangles, warm in the middle and clear at the rim.
std::shared_ptr<Engine::Mesh> Glow(float radius, int segments)
{
    // Vertex 0 is the centre and 1 to `segments` form the rim, flattened to 0.6 of its height.
    // Alpha falls from 170 to 0 between them, so the fade comes from the vertex colours and needs
    // no texture.
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->positions.push_back({0, 0, 0});
    mesh->colors.push_back({255, 170, 60, 170});
    for (int i = 0; i < segments; ++i)
    {
        const float angle = static_cast<float>(i) / static_cast<float>(segments) * 6.2831853F;
        mesh->positions.push_back({std::cos(angle) * radius, std::sin(angle) * radius * 0.6F, 0});
        mesh->colors.push_back({255, 120, 30, 0});
    }
    for (int i = 0; i < segments; ++i)
    {
        const auto a = static_cast<uint32_t>(1 + i);
        // The remainder closes the fan: with 24 segments the last triangle has a = 24 and b = 1.
        const auto b = static_cast<uint32_t>(1 + (i + 1) % segments);
        mesh->triangles.insert(mesh->triangles.end(), {0U, a, b});
    }
    return mesh;
}
} // namespace

void BuildDrawingProbe(Engine::Application& app)
{
    Engine::Scene& scene = app.Scenes().ActiveScene();
    Engine::Renderer& renderer = app.GetRenderer();

    // Camera: the whole map's height at the start, movable within the map.
    Engine::SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // Half the view's height, so 10 shows all 20 rows. It matches maxZoom below, which keeps the
    // view from growing past the map's height.
    camera.orthographicSize = 10.0F;
    camera.backgroundColor = Engine::Color::FromBytes(30, 40, 55);
    auto& controller = cameraObject.AddComponent<Engine::TouchCameraController>();
    controller.minZoom = 3.0F;
    controller.maxZoom = 10.0F;
    controller.SetBoundaries({-MAP_WIDTH * 0.5F, -MAP_HEIGHT * 0.5F}, {MAP_WIDTH * 0.5F, MAP_HEIGHT * 0.5F});
    // A second camera, drawn over the first while it is active, jitters a copy of its view.
    Engine::SceneObject& shakeObject = scene.CreateObject("ShakeCamera");
    auto& shakeCamera = shakeObject.AddComponent<Engine::Camera>();
    shakeCamera.depth = 1.0F;
    shakeObject.AddComponent<Engine::CameraShake>().follow = camera.HandleAs<Engine::Camera>();
    // Inactive until TapPicker switches it on, so the plain view shows at the start.
    shakeObject.SetActive(false);
    cameraObject.AddComponent<TapPicker>().shake = shakeObject.GetHandle();

    // Ground: grass everywhere, a winding path, a pond that blocks.
    auto grass = GroundTile(renderer, "grass", {86, 150, 70, 255}, 1, false);
    // Each ground gets its own salt; with a shared one, grass and path would carry the same
    // speckles in the same places.
    auto path = GroundTile(renderer, "path", {176, 140, 92, 255}, 2, false);
    auto water = GroundTile(renderer, "water", {60, 110, 190, 255}, 3, true);
    Engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetLocalPosition({-MAP_WIDTH * 0.5F, -MAP_HEIGHT * 0.5F, 0});
    auto& map = ground.AddComponent<Engine::TileMap>();
    map.sortingLayer = -1;
    std::vector<glm::ivec2> cells;
    std::vector<std::shared_ptr<Engine::Tile>> tiles;
    for (int y = 0; y < MAP_HEIGHT; ++y)
    {
        // The rounded sine swings between -2 and 2, so the path's left column stays within 3 to 7
        // and its second column within the map.
        const int pathX = 5 + static_cast<int>(std::lround(std::sin(static_cast<float>(y) * 0.45F) * 2.0F));
        for (int x = 0; x < MAP_WIDTH; ++x)
        {
            const float px = static_cast<float>(x) - 8.5F;
            const float py = static_cast<float>(y) - 14.5F;
            std::shared_ptr<Engine::Tile> tile = grass;
            // Water is tested before the path, so the pond wins where they meet: in row 16 the
            // path would take columns 7 and 8, and both are water. The ellipse covers columns 7 to
            // 10 of rows 13 to 16.
            if ((px * px) / 6.0F + (py * py) / 4.0F < 1.0F)
            {
                tile = water;
            }
            else if (x == pathX || x == pathX + 1)
            {
                tile = path;
            }
            // Both lists grow together, so entry i of one belongs to entry i of the other.
            cells.push_back({x, y});
            tiles.push_back(tile);
        }
    }
    map.SetTiles(cells, tiles);
    ground.AddComponent<Engine::TilemapCollider2D>();

    // A fence around the pond.
    Engine::SceneObject& fenceObject = scene.CreateObject("Fence");
    auto& fence = fenceObject.AddComponent<Engine::LineRenderer>();
    for (int i = 0; i < 24; ++i)
    {
        const float angle = static_cast<float>(i) / 24.0F * 6.2831853F;
        fence.positions.push_back({2.5F + std::cos(angle) * 3.3F, 5.0F + std::sin(angle) * 2.7F, 0.0F});
    }
    // The points stop at 345 degrees; the loop draws the closing side, so the first point is not
    // repeated.
    fence.loop = true;
    fence.startWidth = fence.endWidth = 0.12F;
    fence.startColor = Engine::Color::FromBytes(120, 80, 45);
    fence.endColor = Engine::Color::FromBytes(150, 105, 60);

    // Monsters: one index sheet, three palettes, one shared material each.
    const auto sheet = MonsterIndexSheet(renderer);
    const auto frames = Engine::Sprite::Sheet(sheet, 2, 1, "monster", static_cast<float>(MONSTER_PIXELS));
    for (const auto& frame : frames)
    {
        // Puts the pivot near the feet, so monsters scale up from the ground. The frames are
        // shared, so the portrait's face gets this pivot too.
        frame->pivot = {0.5F, 0.1F};
    }
    struct Look
    {
        const char* name;
        std::shared_ptr<Engine::Texture> palette;
        glm::vec3 position;
        float scale;
    };
    // The order matters further down: the portrait takes its palette from entry 1.
    const Look looks[] = {
        {"Sprout",
         Palette(renderer, "palette_green", {30, 70, 30, 255}, {110, 200, 90, 255}, {200, 240, 160, 255},
                 {240, 140, 150, 255}),
         {-3.0F, -3.0F, 0},
         1.6F},
        {"Ember",
         Palette(renderer, "palette_red", {90, 20, 20, 255}, {225, 80, 60, 255}, {255, 190, 120, 255},
                 {255, 220, 90, 255}),
         {2.0F, -6.0F, 0},
         1.8F},
        {"Gloom",
         Palette(renderer, "palette_violet", {40, 20, 70, 255}, {140, 90, 210, 255}, {210, 180, 250, 255},
                 {120, 230, 240, 255}),
         {-1.0F, 1.5F, 0},
         1.4F},
    };
    // The walk: a controller whose one state keys the sheet's two frames.
    const auto walk = Engine::ReadAnimatorController(
        R"(<AnimatorController name="walk"><state name="walk" default="true"><clip name="walk" length="0.6" loop="true">
             <track path="" property="Sprite"><key time="0" sprite="monster/0"/><key time="0.3" sprite="monster/1"/></track>
           </clip></state></AnimatorController>)",
        "probe/walk.xml",
        [&frames](std::string_view address) -> std::shared_ptr<Engine::Asset>
        {
            auto asset = std::make_shared<Engine::SpriteAsset>();
            // Resolves the clip's addresses to the frames cut above instead of loading files. An
            // address other than "monster/1" falls back to the first frame.
            asset->sprite = frames[address == "monster/1" ? 1 : 0];
            return asset;
        });
    float phase = 0.0F;
    for (const Look& look : looks)
    {
        Engine::SceneObject& monster = scene.CreateObject(look.name);
        monster.GetTransform().SetLocalPosition(look.position);
        monster.GetTransform().SetLocalScale(glm::vec3(look.scale));
        auto& sprite = monster.AddComponent<Engine::SpriteRenderer>();
        sprite.sprite = frames[0];
        sprite.material = EngineLib::MaterialCache::GetMaterial(sheet, look.palette,
                                                                EngineLib::MaterialCache::DEFAULT_SPRITE_MATERIAL_3D());
        auto& walker = monster.AddComponent<Wanderer>();
        walker.phase = phase;
        auto& animator = monster.AddComponent<Engine::Animator>();
        animator.SetController(walk);
        // Advances the clip after its controller is set, so the monsters step out of time with one
        // another: 1.7 seconds into the looping 0.6 second clip is 0.5, the second frame.
        animator.Update(phase);
        phase += 1.7F;
        auto& tap = monster.AddComponent<Engine::BoxCollider2D>();
        tap.size = {1.0F, 0.9F};
        // Half the box's height, so the tap area stands on the pivot at the feet instead of
        // reaching below the ground.
        tap.offset = {0.0F, 0.45F};
    }

    // The campfire: a glowing mesh, sparks that add light, smoke that drifts up.
    const auto dot = SoftDot(renderer);
    Engine::SceneObject& fire = scene.CreateObject("Campfire");
    fire.GetTransform().SetLocalPosition({-3.0F, -7.5F, 0});
    auto& glow = fire.AddComponent<Engine::MeshRenderer>();
    glow.mesh = Glow(1.6F, 24);
    // Within the fire the drawing order runs from the glow at -1 through the logs and the smoke at
    // 1 to the sparks at 2.
    glow.orderInLayer = -1;
    // Two crossed logs under the flames.
    std::vector<uint32_t> logPixels(16 * 4, PackRgba({92, 56, 30, 255}));
    for (int x = 0; x < 16; ++x)
    {
        logPixels[static_cast<size_t>(x)] = PackRgba({130, 84, 46, 255});
        // Index 48 is the start of the fourth row (3 * 16): one edge of the log is light, the
        // opposite one dark.
        logPixels[static_cast<size_t>(48 + x)] = PackRgba({60, 36, 20, 255});
    }
    const auto log = Engine::Sprite::Whole(Picture(renderer, 16, 4, logPixels, "log"), 12.0F);
    for (float angle : {18.0F, -18.0F})
    {
        Engine::SceneObject& piece = fire.CreateChild("Log");
        piece.GetTransform().SetLocalPosition({0, -0.1F, 0});
        piece.GetTransform().SetLocalEulerDegrees({0, 0, angle});
        auto& wood = piece.AddComponent<Engine::SpriteRenderer>();
        wood.sprite = log;
    }
    Engine::SceneObject& sparksObject = fire.CreateChild("Sparks");
    // Kept inactive while its settings are filled in, so the system does not begin with half of
    // them. At 40 a second and a mean life of 0.8 seconds, about 32 sparks are alive at once.
    sparksObject.SetActive(false);
    auto& sparks = sparksObject.AddComponent<Engine::ParticleSystem>();
    sparks.sprite = dot;
    sparks.blend = Engine::BlendMode::Additive;
    sparks.rateOverTime = 40.0F;
    sparks.lifetimeMin = 0.5F;
    sparks.lifetimeMax = 1.1F;
    sparks.speedMin = 1.0F;
    sparks.speedMax = 2.4F;
    sparks.angleDegrees = 20.0F;
    sparks.radius = 0.3F;
    sparks.sizeMin = 0.25F;
    sparks.sizeMax = 0.5F;
    sparks.startColor = Engine::Color::FromBytes(255, 200, 80);
    sparks.startColorAlt = Engine::Color::FromBytes(255, 110, 40);
    sparks.endColor = {1.0F, 0.4F, 0.2F, 0.0F};
    sparks.endSize = 0.3F;
    sparks.orderInLayer = 2;
    sparksObject.SetActive(true);
    Engine::SceneObject& smokeObject = fire.CreateChild("Smoke");
    smokeObject.GetTransform().SetLocalPosition({0, 0.6F, 0});
    smokeObject.SetActive(false);
    auto& smoke = smokeObject.AddComponent<Engine::ParticleSystem>();
    smoke.sprite = dot;
    smoke.rateOverTime = 6.0F;
    smoke.lifetimeMin = 2.0F;
    smoke.lifetimeMax = 3.0F;
    smoke.speedMin = 0.5F;
    smoke.speedMax = 0.9F;
    smoke.angleDegrees = 12.0F;
    smoke.sizeMin = 0.6F;
    smoke.sizeMax = 0.9F;
    smoke.startColor = Engine::Color::FromBytes(150, 150, 160, 150);
    smoke.startColorAlt = Engine::Color::FromBytes(110, 110, 120, 120);
    smoke.endSize = 3.0F;
    smoke.orderInLayer = 1;
    // Runs the smoke ahead by its longest lifetime, so the first frame shows a full column of
    // about 15 puffs (6 a second for 2.5 seconds on average). It must follow the settings above,
    // which it uses.
    smoke.Simulate(3.0F);
    smokeObject.SetActive(true);

    // A firefly over the pond, leaving a trail.
    Engine::SceneObject& firefly = scene.CreateObject("Firefly");
    auto& flight = firefly.AddComponent<Firefly>();
    // The same centre as the fence's ellipse; the default reach of 2.5 by 1.2 keeps the flight
    // inside the fence.
    flight.centre = {2.5F, 5.0F, 0};
    auto& body = firefly.AddComponent<Engine::SpriteRenderer>();
    body.sprite = dot;
    body.color = Engine::Color::FromBytes(255, 250, 150);
    body.blend = Engine::BlendMode::Additive;
    firefly.GetTransform().SetLocalScale(glm::vec3(0.5F));
    auto& trail = firefly.AddComponent<Engine::TrailRenderer>();
    trail.time = 0.8F;
    trail.minVertexDistance = 0.08F;
    trail.startWidth = 0.18F;
    trail.startColor = Engine::Color::FromBytes(255, 240, 120, 220);
    trail.endColor = {1.0F, 0.9F, 0.3F, 0.0F};
    trail.blend = Engine::BlendMode::Additive;

    // A portrait window in the top corner: its mask shows a large monster only within the frame.
    Engine::SceneObject& window = scene.CreateObject("Portrait");
    window.GetTransform().SetLocalPosition({-3.4F, 7.2F, 0});
    auto& frameSprite = window.AddComponent<Engine::SpriteRenderer>();
    std::vector<uint32_t> framePixels(32 * 32, PackRgba({70, 50, 40, 255}));
    // The mask has the frame's size and a clear border two texels wide, so the face is cut at the
    // inner field and the frame's brown edge stays visible.
    std::vector<uint32_t> maskPixels(32 * 32, PackRgba({255, 255, 255, 0}));
    for (int y = 2; y < 30; ++y)
    {
        for (int x = 2; x < 30; ++x)
        {
            framePixels[static_cast<size_t>(y * 32 + x)] = PackRgba({235, 220, 180, 255});
            maskPixels[static_cast<size_t>(y * 32 + x)] = PackRgba({255, 255, 255, 255});
        }
    }
    frameSprite.sprite = Engine::Sprite::Whole(Picture(renderer, 32, 32, framePixels, "portrait_frame"), 12.0F);
    frameSprite.sortingLayer = 1;
    auto& mask = window.AddComponent<Engine::SpriteMask>();
    mask.sprite = Engine::Sprite::Whole(Picture(renderer, 32, 32, maskPixels, "portrait_mask"), 12.0F);
    Engine::SceneObject& portrait = window.CreateChild("Face");
    // Set low because the pivot is near the feet: at four times the size the head fills the window
    // and the mask cuts off what hangs below.
    portrait.GetTransform().SetLocalPosition({0.4F, -1.8F, 0});
    portrait.GetTransform().SetLocalScale(glm::vec3(4.0F));
    auto& face = portrait.AddComponent<Engine::SpriteRenderer>();
    // No Animator and no Wanderer are added, so the face holds the first frame and stays still.
    face.sprite = frames[0];
    face.material = EngineLib::MaterialCache::GetMaterial(sheet, looks[1].palette,
                                                          EngineLib::MaterialCache::DEFAULT_SPRITE_MATERIAL_3D());
    face.maskInteraction = Engine::MaskInteraction::VisibleInsideMask;
    face.sortingLayer = 1;
    // Same layer as the frame but one step above it; with equal order the frame's opaque field
    // could cover the face.
    face.orderInLayer = 1;
}

} // namespace Scenes
