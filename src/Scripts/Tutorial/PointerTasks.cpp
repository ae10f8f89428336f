// The tasks of tutorial graphs that show where to tap: a pointer on a tagged widget, and a tile button with its
// pointer on the dungeon map.

#include <glm/gtc/matrix_transform.hpp>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UIWidget.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Tutorial/CommandTags.h"
#include "Scripts/Tutorial/TutorialPointer.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/Tutorial/TutorialTilemapButton.h"
#include "SharedLib/Dungeons/DungeonSession.h"

namespace Scripts
{

// Shows the player where to tap, on a widget or on a dungeon tile. The attach action takes the
// first active object under a tag, creates or reuses the pointer held in a graph variable, and
// sets it just outside the widget's edge; the detach action destroys that pointer and clears the
// same variable. The tile action builds a button on the map with a separate target object for its
// pointer, and gives the button a callback that removes both. Two conditions read the state of the
// walk that the dungeon stage shows. The tables of enum names serve the placement fields of the
// records.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(NCAttachSceneObject::AttachmentPoint)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"TopLeft", 0},      {"TopMiddle", 1},   {"TopRight", 2},
                                                       {"CenterLeft", 3},   {"CenterRight", 4}, {"BottomLeft", 5},
                                                       {"BottomMiddle", 6}, {"BottomRight", 7}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(NCCreateTilemapButton::PointerPlacement)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"Top", 0}, {"Right", 1}, {"Left", 2}, {"Bottom", 3}, {"Center", 4}};
    return NAMES;
}

QUARRIN_DEFINE_RECORD(NCAttachSceneObject, "Scripts.Tutorial.NCAttachSceneObject", Engine::Graphs::GraphAction,
                      {Field<&NCAttachSceneObject::attachmentPoint>("attachmentPoint", 0),
                       Field<&NCAttachSceneObject::arrowTemplate>("arrowTemplate", 0),
                       Field<&NCAttachSceneObject::arrowInstance>("arrowInstance", 0),
                       Field<&NCAttachSceneObject::targetObjectTag>("targetObjectTag", 0)})
QUARRIN_DEFINE_RECORD(NCDetachSceneObject, "Scripts.Tutorial.NCDetachSceneObject", Engine::Graphs::GraphAction,
                      {Field<&NCDetachSceneObject::arrowInstance>("arrowInstance", 0)})
QUARRIN_DEFINE_RECORD(NCCreateTilemapButton, "Scripts.Tutorial.NCCreateTilemapButton", Engine::Graphs::GraphAction,
                      {Field<&NCCreateTilemapButton::pointerPlacement>("pointerPlacement", 0),
                       Field<&NCCreateTilemapButton::buttonTemplate>("buttonTemplate", 0),
                       Field<&NCCreateTilemapButton::tileCoord>("tileCoord", 0),
                       Field<&NCCreateTilemapButton::buttonTag>("buttonTag", 0)})
QUARRIN_DEFINE_RECORD(NCIsWalkIdle, "Scripts.Tutorial.NCIsWalkIdle", Engine::Graphs::GraphCondition,
                      {Field<&NCIsWalkIdle::dungeonName>("dungeonName", 0)})
QUARRIN_DEFINE_RECORD(NCIsTileVisited, "Scripts.Tutorial.NCIsTileVisited", Engine::Graphs::GraphCondition,
                      {Field<&NCIsTileVisited::tileCoord>("tileCoord", 0)})

using Core::Systems::GameSystems;

namespace
{

/// The dungeon stage while it is the current stage and shows a walk; null otherwise.
DungeonStage* ShownWalk()
{
    auto stages = OptionalSystem<IStageManager>();
    // A missing service and a current stage of another type both end as null here, so one test
    // below covers them.
    auto* dungeon = stages != nullptr ? dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) : nullptr;
    return dungeon != nullptr && dungeon->DungeonLoaded() ? dungeon : nullptr;
}

glm::ivec2 TileOf(glm::vec2 coordinate)
{
    // The cast cuts toward zero and does not round: (3.9, 2.0) becomes tile (3, 2), and -0.5
    // becomes 0. Whole coordinates pass through unchanged.
    return {static_cast<int>(coordinate.x), static_cast<int>(coordinate.y)};
}

const Engine::TemplateRef* GraphTemplate(const Engine::Graphs::GraphTask& task, std::string_view variable)
{
    // The argument is the name of a graph variable, not of a template. Null means that the agent
    // has no GraphOwner or that the variable yields no template, and callers treat the two alike.
    const auto* owner = task.Agent().GetComponent<Engine::Graphs::GraphOwner>();
    return owner != nullptr ? owner->TemplateOf(variable) : nullptr;
}

/// The point on a widget's rectangle where a pointer attaches, in the widget's own space.
bool AttachmentPointOf(NCAttachSceneObject::AttachmentPoint point, const glm::vec4& rect, glm::vec2& out)
{
    using Point = NCAttachSceneObject::AttachmentPoint;
    // The rectangle is packed as left, bottom, right, top, with y growing upward. For (0, 0, 200,
    // 100) the middles below come to 100 and 50, so TopMiddle is (100, 100) and CenterLeft is (0,
    // 50).
    const float left = rect.x;
    const float bottom = rect.y;
    const float right = rect.z;
    const float top = rect.w;
    const float middleX = left + 0.5F * (right - left);
    const float middleY = bottom + 0.5F * (top - bottom);
    switch (point)
    {
    case Point::TopLeft:
        out = {left, top};
        return true;
    case Point::TopMiddle:
        out = {middleX, top};
        return true;
    case Point::TopRight:
        out = {right, top};
        return true;
    case Point::CenterLeft:
        out = {left, middleY};
        return true;
    case Point::CenterRight:
        out = {right, middleY};
        return true;
    case Point::BottomLeft:
        out = {left, bottom};
        return true;
    case Point::BottomMiddle:
        out = {middleX, bottom};
        return true;
    case Point::BottomRight:
        out = {right, bottom};
        return true;
    }
    // Reached only by a number that matches none of the enumerators. The output is left untouched,
    // so the caller has to give it a starting value.
    return false;
}

/// How far out from its attachment point a pointer sits: half its own width, even a width of 0, and 45 only
/// when the pointer has no widget to measure.
float PointerDistance(std::optional<float> pointerWidth)
{
    return pointerWidth.has_value() ? 0.5F * *pointerWidth : 45.0F;
}

} // namespace

// Moves outward along the line from the rectangle's centre through the attachment point. With the
// rectangle (-100, -50, 100, 50) and a pointer 60 wide, the distance is 30: TopMiddle attaches at
// (0, 50) and lands at (0, 80), while TopRight attaches at (100, 50) and lands at about (126.8,
// 63.4). For an unknown point, known becomes false and the result is worked out from the
// attachment (0, 0).
glm::vec3 PointerPlacementFor(NCAttachSceneObject::AttachmentPoint point, const glm::vec4& rect,
                              std::optional<float> pointerWidth, bool& known)
{
    glm::vec2 attach{0.0F};
    known = AttachmentPointOf(point, rect, attach);
    const glm::vec2 centre{0.5F * (rect.x + rect.z), 0.5F * (rect.y + rect.w)};
    glm::vec2 direction = attach - centre;
    // A rectangle without any size has its attachment point on its centre. Normalizing that zero
    // vector would divide by zero, so the pointer goes straight down instead.
    direction = glm::length(direction) > 0.0F ? glm::normalize(direction) : glm::vec2(0.0F, -1.0F);
    return glm::vec3(attach + direction * PointerDistance(pointerWidth), 0.0F);
}

void NCAttachSceneObject::OnExecute()
{
    const Engine::TemplateRef* arrow = GraphTemplate(*this, arrowTemplate);
    // No arrow template counts as nothing to show and succeeds. An empty tag, tested next, is an
    // error in the graph's settings and fails.
    if (arrow == nullptr)
    {
        EndAction(true);
        return;
    }
    if (targetObjectTag.empty())
    {
        Core::Debug::LogError("Missing tag info for target object");
        EndAction(false);
        return;
    }
    Engine::SceneObject* target = nullptr;
    // This is the registry's own list, which grows if something registers during the walk. A range
    // loop will do because the body only reads. Inactive objects, such as pooled widgets, can be
    // listed too, so the first active one in registration order is taken.
    for (Engine::SceneObject* candidate : CommandTags::GetObjectsWithTag(targetObjectTag))
    {
        if (candidate->ActiveInHierarchy())
        {
            target = candidate;
            break;
        }
    }
    // A target that is not there at the moment is no failure. The graph goes on, and a pointer
    // made earlier stays where it is.
    if (target == nullptr)
    {
        EndAction(true);
        return;
    }
    Engine::SceneObject* pointer = Run().GetObject(arrowInstance);
    // A pointer already held in the variable is moved to the new target, so repeated attaching
    // does not leave a trail of pointers. A new one is stored under that name, which is how
    // NCDetachSceneObject finds it.
    if (pointer == nullptr)
    {
        pointer = arrow->Instantiate(*target);
        if (pointer == nullptr)
        {
            EndAction(false);
            return;
        }
        Run().SetObject(arrowInstance, pointer);
    }
    else
    {
        pointer->SetParent(target);
    }
    const auto* widget = target->GetComponent<Engine::UIWidget>();
    const auto* own = pointer->GetComponent<Engine::UIWidget>();
    const std::optional<float> ownWidth = own != nullptr ? std::optional<float>(own->Width()) : std::nullopt;
    bool known = true;
    // This place holds only for a target without a widget: straight below its origin, at (0, -30,
    // 0) for a pointer 60 wide and at (0, -45, 0) for one that has no widget either. The flag
    // stays true in that case, so the action logs an error but succeeds.
    glm::vec3 place{0.0F, -PointerDistance(ownWidth), 0.0F};
    if (widget != nullptr)
    {
        place = PointerPlacementFor(attachmentPoint, widget->LocalRect(), ownWidth, known);
        if (!known)
        {
            Core::Debug::LogError("Unhandled AttachmentPoint type: " +
                                  std::to_string(static_cast<std::int32_t>(attachmentPoint)));
        }
    }
    else
    {
        Core::Debug::LogError("The pointer's target " + target->Name() +
                              " has no widget: there is not enough information to attach to it");
    }
    // The place is measured from the target, so it is set only once the pointer is the target's
    // child. Set before the change of parent, it would refer to the old one.
    pointer->GetTransform().SetLocalPosition(place);
    pointer->SetActive(true);
    if (auto* behaviour = pointer->GetComponent<TutorialPointer>())
    {
        behaviour->SetUITarget(target);
    }
    // With an unknown attachment point the pointer is still placed and shown, but the action
    // reports failure.
    EndAction(known);
}

void NCDetachSceneObject::OnExecute()
{
    if (Engine::SceneObject* pointer = Run().GetObject(arrowInstance))
    {
        pointer->GetScene().Manager().Destroy(*pointer);
        // The variable is cleared along with the object, so that the next attach creates a new
        // pointer instead of reaching for the destroyed one.
        Run().SetObject(arrowInstance, nullptr);
    }
    EndAction(true);
}

void NCCreateTilemapButton::OnExecute()
{
    auto stages = OptionalSystem<IStageManager>();
    auto* dungeon = stages != nullptr ? dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) : nullptr;
    const Engine::TemplateRef* button = GraphTemplate(*this, buttonTemplate);
    Engine::SceneObject* marker = dungeon != nullptr ? dungeon->GetPlayerTransform() : nullptr;
    // The new objects become siblings of the player's marker and so share its space on the map.
    // Without a marker, or with one that has no parent, there is nowhere to put them and the
    // action ends with nothing built.
    if (button == nullptr || marker == nullptr || marker->Parent() == nullptr)
    {
        EndAction(true);
        return;
    }
    Engine::SceneObject& parent = *marker->Parent();
    const glm::ivec2 tile = TileOf(tileCoord);
    // The pointer may stand on a neighbouring tile, so the tile to tap gets an object of its own
    // for the pointer to aim at.
    Engine::SceneObject& target = parent.CreateChild("TutorialPointerTarget");
    target.GetTransform().SetWorldPosition(dungeon->GetWorldPosition(tile));

    glm::ivec2 pointerTile = tile;
    // Only the button object is shifted. For tile (4, 7) it stands on (4, 8) with Top, (5, 7) with
    // Right, (3, 7) with Left and (4, 6) with Bottom, while the tile passed to Setup and the
    // target object stay at (4, 7).
    switch (pointerPlacement)
    {
    case PointerPlacement::Top:
        pointerTile.y += 1;
        break;
    case PointerPlacement::Right:
        pointerTile.x += 1;
        break;
    case PointerPlacement::Left:
        pointerTile.x -= 1;
        break;
    case PointerPlacement::Bottom:
        pointerTile.y -= 1;
        break;
    case PointerPlacement::Center:
        break;
    }
    Engine::SceneObject* made = button->Instantiate(parent);
    if (made == nullptr)
    {
        // The target was created before the button. It has to go here, because the callback that
        // would remove it is never set up on this path.
        parent.GetScene().Manager().Destroy(target);
        EndAction(false);
        return;
    }
    made->GetTransform().SetWorldPosition(dungeon->GetWorldPosition(pointerTile));
    if (auto* pointer = made->GetComponent<TutorialPointer>())
    {
        pointer->SetDungeonMarkerTarget(&target);
    }
    auto& tileButton = made->AddComponent<TutorialTilemapButton>();
    // The callback runs later, when either object may already be gone. It therefore keeps handles,
    // which it checks one by one, and not raw pointers or the reference to the target, which would
    // dangle.
    Engine::Handle<Engine::SceneObject> madeHandle = made->GetHandle();
    Engine::Handle<Engine::SceneObject> targetHandle = target.GetHandle();
    // Both objects hang under the same parent and neither is the other's child, so destroying one
    // would leave the other on the map. The callback removes the two together.
    tileButton.Setup(dungeon, tile,
                     [madeHandle, targetHandle]
                     {
                         for (const auto& held : {madeHandle, targetHandle})
                         {
                             if (Engine::SceneObject* object = held.Get())
                             {
                                 object->GetScene().Manager().Destroy(*object);
                             }
                         }
                     });
    // A template that brings its own CommandTags keeps it, and the tag is added to that one; a
    // second component is avoided.
    CommandTags* tags = made->GetComponent<CommandTags>();
    if (tags == nullptr)
    {
        tags = &made->AddComponent<CommandTags>();
    }
    // This comes after the tile button was added. The registry lists an object among the buttons
    // only if it carries one, and the tasks that wait for clicks look there.
    tags->AddTag(buttonTag, "NCCreateTileMapButton OnExecute()");
    EndAction(true);
}

bool NCIsWalkIdle::OnCheck()
{
    const DungeonStage* walk = ShownWalk();
    // Standing still is not enough to be idle. With two steps left in pendingSteps the answer is
    // false even while isMoving is false, and the same goes for entries still to be handled.
    if (walk == nullptr || walk->isMoving() || walk->entriesPending() || !walk->pendingSteps().empty())
    {
        return false;
    }
    const auto data = OptionalSystem<ModelBinding::SessionData>();
    const auto session = data != nullptr ? data->currentDungeonSession.Value() : nullptr;
    // An empty dungeonName accepts whichever dungeon is being walked, but a current session is
    // needed even then.
    return session != nullptr &&
           (dungeonName.empty() || session->dungeonInstance().dungeonDefinitionName() == dungeonName);
}

bool NCIsTileVisited::OnCheck()
{
    const DungeonStage* walk = ShownWalk();
    // Without a loaded walk on the current stage the answer is false, whatever tiles were visited
    // before. The test also has to come first, since the tile index is asked of that walk.
    return walk != nullptr && walk->tileStates().Is(walk->GetTileIndex(TileOf(tileCoord)), TileState::Visited);
}

} // namespace Scripts
