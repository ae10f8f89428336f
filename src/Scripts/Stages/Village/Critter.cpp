/*
 * Moves a critter either by walking over a tile map or by leaping from a water line. OnStart finds
 * the map and settles the local space in which later positions are read. After that OnUpdate
 * starts a walking step whenever none is in progress, and the Move routine carries it over as many
 * frames as it needs, with isMoving as the lock between the two. A fish needs no routine: Jump
 * runs straight from OnUpdate, and a fish that appears at random has its moveType switched between
 * fish and none while spawnTimer counts down the hidden time.
 */
#include "Scripts/Stages/Village/Critter.h"

#include <cmath>
#include <vector>

#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

// The numbers repeat the values of MoveType by hand, so a value added or renumbered there needs
// the same change here.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(Critter::MoveType)
{
    // Static, because the returned span only points at the array and must not outlive it.
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"horizontal", 0}, {"vertical", 1}, {"random", 2}, {"fish", 3}, {"none", 4}};
    return NAMES;
}

// Working state such as timer, tempJumpSpeed and inipos is not listed; it starts from the header's
// defaults or is set in OnStart.
QUARRIN_DEFINE_COMPONENT(
    Critter, "Scripts.Critter", Engine::Component,
    QUARRIN_FIELDS(Field<&Critter::moveTime>("moveTime", 0), Field<&Critter::moveType>("moveType", 0),
                   Field<&Critter::tilemapName>("tilemapName", 0), Field<&Critter::spriteRenderer>("spriteRenderer", 0),
                   Field<&Critter::canWooble>("canWooble", 0), Field<&Critter::waterSplash>("waterSplash", 0),
                   Field<&Critter::isRandom>("isRandom", 0), Field<&Critter::randomBaseTime>("randomBaseTime", 0),
                   Field<&Critter::randomenessMargin>("randomenessMargin", 0), Field<&Critter::xDir>("xDir", 0),
                   Field<&Critter::yDir>("yDir", 0), Field<&Critter::timeToFlip>("timeToFlip", 0),
                   Field<&Critter::wobbleSpeed>("wobbleSpeed", 0), Field<&Critter::wobbleTime>("wobbleTime", 0),
                   Field<&Critter::jumpSpeed>("jumpSpeed", 0), Field<&Critter::gravity>("gravity", 0)),
    QUARRIN_OPERATIONS())

namespace
{

/// The tile map on the first object of that name in the critter's scene, looked for breadth first.
Engine::TileMap* FindTileMap(Engine::SceneObject& from, const std::string& name)
{
    Engine::Scene& scene = from.GetScene();
    std::vector<Engine::SceneObject*> open;
    for (size_t i = 0; i < scene.RootCount(); ++i)
    {
        open.push_back(&scene.Root(i));
    }
    // The list grows while it is walked, which gives the breadth-first order. It is read by index
    // because push_back may move its storage.
    for (size_t next = 0; next < open.size(); ++next)
    {
        Engine::SceneObject* object = open[next];
        if (object->Name() == name)
        {
            // An object with the right name but no tile map does not end the search.
            if (auto* map = object->GetComponent<Engine::TileMap>())
            {
                return map;
            }
        }
        for (size_t i = 0; i < object->ChildCount(); ++i)
        {
            open.push_back(&object->Child(i));
        }
    }
    return nullptr;
}

} // namespace

// Relative to the parent, which is the map's object once OnStart has found one, so the result can
// go straight into LocalToCell.
glm::vec2 Critter::Position() const
{
    const glm::vec3& local = Object().GetTransform().LocalPosition();
    return {local.x, local.y};
}

void Critter::SetPosition(glm::vec2 position)
{
    Object().GetTransform().SetLocalPosition(glm::vec3(position, 0.0F));
}

void Critter::ShowSprite(bool shown)
{
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get())
    {
        sprite->SetEnabled(shown);
    }
}

void Critter::OnStart()
{
    if (!spriteRenderer)
    {
        if (auto* own = Object().GetComponent<Engine::SpriteRenderer>())
        {
            spriteRenderer = own->HandleAs<Engine::SpriteRenderer>();
        }
    }
    // Without a map the critter keeps its parent and still walks, but Step then finds no edges and
    // only timeToFlip turns it round.
    if (Engine::TileMap* map = FindTileMap(Object(), tilemapName))
    {
        tilemap = map->HandleAs<Engine::TileMap>();
        if (Object().Parent() != &map->Object())
        {
            Object().SetParent(&map->Object());
        }
    }
    glm::vec3 local = Object().GetTransform().LocalPosition();
    local.z = 0.0F;
    Object().GetTransform().SetLocalPosition(local);
    tempJumpSpeed = jumpSpeed;
    // Read after the change of parent, so that the water line lies in the same space as the
    // positions Jump compares with it.
    inipos = Position();
    if (moveType == MoveType::fish)
    {
        Engine::SceneObject* parent = Object().Parent();
        // The splash becomes a sibling of the fish, not its child, so it stays at the water line
        // while the fish rises.
        Engine::SceneObject* splash =
            waterSplash.IsSet() && parent != nullptr ? waterSplash.Instantiate(*parent) : nullptr;
        if (splash != nullptr)
        {
            splash->GetTransform().SetLocalPosition(glm::vec3(inipos, 0.0F));
            splash->GetTransform().SetLocalEulerDegrees({90.0F, 0.0F, 0.0F});
            splash->SetActive(false);
            waterParticle = splash->GetHandle();
        }
        // Has to come last in this branch: for a random fish it changes moveType to none, and the
        // fish begins hidden.
        RandomWait();
    }
}

void Critter::RandomWait()
{
    if (!isRandom)
    {
        return;
    }
    const int a = Engine::PresentationRandom::Range(0, 50);
    const float share = static_cast<float>(a) / 100.0F;
    // The wait is drawn from a window as long as randomBaseTime, whose start is itself random.
    // With a base of 120 and a draw of 20, share is 0.2 and the wait lies between 24 and 144
    // seconds.
    spawnTimer = Engine::PresentationRandom::Range(randomBaseTime * share, randomBaseTime * (share + 1.0F));
    moveType = MoveType::none;
    ShowSprite(false);
}

void Critter::OnUpdate()
{
    const float deltaTime = Manager().Clock().deltaTime;
    if (!isMoving)
    {
        switch (moveType)
        {
        case MoveType::random:
            StepRandom();
            break;
        case MoveType::vertical:
            StepVertical();
            break;
        case MoveType::horizontal:
            StepHorizontal();
            break;
        default:
            break;
        }
    }
    if (canWooble && moveType == MoveType::horizontal)
    {
        Bob(deltaTime);
    }
    if (moveType == MoveType::fish)
    {
        Jump(deltaTime);
    }
    // Checked after the jump, so a fish that comes out of hiding here makes its first move in the
    // next frame.
    if (moveType == MoveType::none && isRandom)
    {
        spawnTimer -= deltaTime;
        if (spawnTimer <= 0.0F)
        {
            // RandomWait sets moveType to none and hides the sprite, so the lines that make it a
            // visible fish again must follow it.
            RandomWait();
            moveType = MoveType::fish;
            if (Engine::SceneObject* splash = waterParticle.Get())
            {
                splash->SetActive(true);
            }
            ShowSprite(true);
        }
    }
}

void Critter::StepHorizontal()
{
    const glm::vec2 here = Position();
    Step(here + glm::vec2(static_cast<float>(xDir), 0.0F), here + glm::vec2(2.0F * static_cast<float>(xDir), 0.0F),
         true);
}

void Critter::StepVertical()
{
    const glm::vec2 here = Position();
    Step(here + glm::vec2(0.0F, static_cast<float>(yDir)), here + glm::vec2(0.0F, 2.0F * static_cast<float>(yDir)),
         false);
}

// Only the axis is drawn. The direction along it stays with xDir or yDir, which keep their signs
// from step to step.
void Critter::StepRandom()
{
    // The whole part of a draw in [-1, 2]: 0 about two thirds of the time, 1 about one third. The draw's very ends
    // give -1 or 2, which are read as the nearer axis rather than as a step to nowhere.
    ran = static_cast<int>(Engine::PresentationRandom::Range(-1.0F, 2.0F));
    ran = ran < 0 ? 0 : (ran > 1 ? 1 : ran);
    if (ran == 0)
    {
        StepVertical();
    }
    else
    {
        StepHorizontal();
    }
}

// The aim was worked out before the turn, so a reversal here takes effect with the next step. At x
// = 3 with xDir -1 the aim is 2 and the probe 1; if 1 has no tile, the critter still walks to 2
// and then heads back to 3.
void Critter::Step(glm::vec2 aim, glm::vec2 probe, bool horizontal)
{
    if (Engine::TileMap* map = tilemap.Get(); map != nullptr && !map->HasTile(map->LocalToCell(probe)))
    {
        // Restarting the count keeps a timed reversal from undoing the turn at the edge shortly
        // afterwards.
        timer = 0.0F;
        if (horizontal)
        {
            xDir = -xDir;
        }
        else
        {
            yDir = -yDir;
        }
    }
    StartRoutine(Move(aim, horizontal));
}

Engine::Routine Critter::Move(glm::vec2 aim, bool horizontal)
{
    isMoving = true;
    while (true)
    {
        const glm::vec2 here = Position();
        // Bobbing moves a horizontal walker up and down; only the walking axis counts towards the aim.
        const float distance = horizontal ? std::abs(aim.x - here.x) : std::abs(aim.y - here.y);
        if (distance <= 0.0F)
        {
            break;
        }
        const float deltaTime = Manager().Clock().deltaTime;
        // The count runs on from one step to the next. With the defaults, one second per unit and
        // a flip after three, a walker reverses after about three units. The step in progress
        // still ends at its old aim.
        timer += deltaTime;
        if (timer >= timeToFlip)
        {
            timer = 0.0F;
            if (horizontal)
            {
                xDir = -xDir;
            }
            else
            {
                yDir = -yDir;
            }
        }
        // moveTime is the seconds taken per unit: at 0.5, a frame of 0.02 seconds moves the
        // critter 0.04 units.
        const float step = deltaTime / moveTime;
        glm::vec2 next = here;
        if (horizontal)
        {
            // The last stretch lands exactly on the aim. Without that the critter could overshoot
            // back and forth and the distance would never reach zero, which is what ends the loop.
            next.x = distance <= step ? aim.x : here.x + std::copysign(step, aim.x - here.x);
        }
        else
        {
            next.y = distance <= step ? aim.y : here.y + std::copysign(step, aim.y - here.y);
        }
        SetPosition(next);
        co_yield Engine::Waits::NextFrame{};
    }
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get())
    {
        // Set after any reversal, so the picture already faces the way of the next horizontal
        // step.
        sprite->SetFlipX(xDir == 1);
    }
    isMoving = false;
}

// Changes only the height, which Move reads afresh each frame and leaves alone on a horizontal
// step, so the two movements add up. With the defaults the critter rises about 0.25 units, then
// sinks as far.
void Critter::Bob(float deltaTime)
{
    wobbleTimer += deltaTime;
    glm::vec2 here = Position();
    here.y += wobbleSpeed * deltaTime;
    SetPosition(here);
    if (wobbleTimer >= wobbleTime)
    {
        wobbleTimer = 0.0F;
        wobbleSpeed = -wobbleSpeed;
    }
}

void Critter::Jump(float deltaTime)
{
    // Speed changes before position. With the default speed of 10 and gravity of 9.8, a leap peaks
    // about 5 units up and lasts about two seconds.
    tempJumpSpeed -= gravity * deltaTime;
    glm::vec2 here = Position();
    here.y += tempJumpSpeed * deltaTime;
    SetPosition(here);
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get())
    {
        sprite->flipY = tempJumpSpeed <= 0.0F;
    }
    // Strictly below, so a fish resting exactly on the line in a frame of zero length has not
    // landed.
    if (here.y < inipos.y)
    {
        tempJumpSpeed = jumpSpeed;
        SetPosition({here.x, inipos.y});
        if (Engine::SceneObject* splash = waterParticle.Get())
        {
            splash->GetTransform().SetLocalPosition(glm::vec3(here.x, inipos.y, 0.0F));
            splash->SetActive(true);
        }
        // Does nothing for a fish that is not random, which leaps again in the next frame with the
        // speed restored above.
        RandomWait();
    }
}

void Critter::OnDisable()
{
    // A step's routine does not outlive its object's deactivation; without this the critter would wait for ever for
    // a step that no longer runs, and never walk again once the village had been hidden.
    isMoving = false;
}

void Critter::OnDestroy()
{
    // As a sibling, the splash would outlive the fish. The check skips one that is already going,
    // for instance together with their shared parent.
    if (Engine::SceneObject* splash = waterParticle.Get(); splash != nullptr && !splash->IsDestroying())
    {
        Manager().Destroy(*splash);
    }
}

} // namespace Scripts
