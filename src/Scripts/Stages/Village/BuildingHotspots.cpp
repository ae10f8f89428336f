/*
 * Ties the buildings of a stage to their signs, their colliders and the building screen. Once a
 * hotspot's sprite can be measured, the collider is sized and the hotspot set up: it finds its
 * building, connects its sign and may start updating. Each update then looks for a new list of
 * owned buildings and refreshes the display values when a collection becomes ready or stops being
 * so. The screen opens by two routes: a selected hotspot hands its building to the screen
 * directly, while the upgrade component publishes it in the session first.
 */
#include "Scripts/Stages/Village/BuildingHotspots.h"

#include <limits>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Buildings/BuildingScreen.h"
#include "Scripts/Stages/Stage.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Buildings/BuildingCollectionInstance.h"
#include "SharedLib/Buildings/BuildingInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(BuildingStageUI, "Scripts.BuildingStageUI", Engine::Component,
                         QUARRIN_FIELDS(Field<&BuildingStageUI::_uiFollowScript>("_uiFollowScript", 0),
                                        Field<&BuildingStageUI::_observer>("_observer", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(BuildingStageInteractible, "Scripts.BuildingStageInteractible", Engine::Component,
                         QUARRIN_FIELDS(Field<&BuildingStageInteractible::modelContext>("modelContext", 0),
                                        Field<&BuildingStageInteractible::_buildingStageUI>("_buildingStageUI", 0),
                                        Field<&BuildingStageInteractible::buildingName>("buildingName", 0)),
                         QUARRIN_OPERATIONS(Operation<&BuildingStageInteractible::OnSelected>("OnSelected")))

QUARRIN_DEFINE_COMPONENT(ColliderAdjustment, "Scripts.ColliderAdjustment", Engine::Component,
                         QUARRIN_FIELDS(Field<&ColliderAdjustment::col>("col", 0),
                                        Field<&ColliderAdjustment::spriteRenderer>("spriteRenderer", 0),
                                        Field<&ColliderAdjustment::setupScript>("setupScript", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UpgradeBuilding, "Scripts.UpgradeBuilding", Engine::Component,
                         QUARRIN_FIELDS(Field<&UpgradeBuilding::modelContext>("modelContext", 0)),
                         QUARRIN_OPERATIONS(Operation<&UpgradeBuilding::PushBuildingScreen>("PushBuildingScreen"),
                                            Operation<&UpgradeBuilding::SetModelContext>("SetModelContext")))

namespace
{

using BuildingPtr = std::shared_ptr<Core::BuildingInstance>;

// Null when there is no registry yet, so callers test the result and do nothing without a session.
std::shared_ptr<ModelBinding::SessionData> Session()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    return systems != nullptr ? Actions::Optional<ModelBinding::SessionData>(*systems) : nullptr;
}

/// Publishes the building as the selected one and opens its screen without a set-up; the screen reads the
/// selection.
void OpenBuildingScreen(const BuildingPtr& building)
{
    const auto session = Session();
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    if (session == nullptr || layer == nullptr)
    {
        return;
    }
    // Published before the push, because the screen gets no building handed to it on this route.
    session->selectedBuilding.SetValue(building);
    layer->PushScreen(BuildingStageInteractible::BUILDING_SCREEN);
}

/// The display values of a building, with whether anything is ready and the soonest collection's timer beside
/// them, poured into the hotspot's context. A later refresh makes an earlier one stop before it writes.
Core::Task<> Refresh(BuildingPtr building, Engine::Handle<EngineLib::ModelContext> target, std::uint64_t number,
                     std::shared_ptr<std::uint64_t> latest)
{
    // The building is held by value, so it stays alive across this wait even if the hotspot binds
    // another one meanwhile.
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(building, true);
    EngineLib::ModelContext* context = target.Get();
    // All of this can have changed during the wait. If refresh 4 resumes after refresh 5 was
    // started, the shared counter reads 5 and refresh 4 leaves without writing its older values.
    if (context == nullptr || values == nullptr || *latest != number)
    {
        co_return;
    }
    bool ready = false;
    Core::Value soonest;
    // Starts at the largest value so that any real time beats it.
    std::int64_t soonestSeconds = std::numeric_limits<std::int64_t>::max();
    const std::size_t count = building->collections.size();
    const Core::Value* collections = ModelBinding::Find(*values, "Collections");
    const auto* list = collections != nullptr ? collections->GetList() : nullptr;
    // Entry i of the list belongs to collection i. With 120, 0 and 45 seconds left, the soonest
    // goes from 120 to 0 and stays there, so the second timer is shown and ready is true. On a tie
    // the earlier collection keeps its place.
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::int64_t seconds = building->collections[i]->SecondsForNextCollection(*building);
        ready = ready || seconds == 0;
        // The list may be missing or shorter than the collections; those without an entry still
        // count towards ready but offer no timer.
        if (seconds < soonestSeconds && list != nullptr && *list != nullptr && i < (*list)->size())
        {
            if (const auto* entry = (**list)[i].GetMap(); entry != nullptr && *entry != nullptr)
            {
                if (const Core::Value* timer = ModelBinding::Find(**entry, BuildingStageInteractible::TIMER_KEY))
                {
                    soonest = *timer;
                    // Lowered only when a timer was found. If a collection at 30 seconds has none,
                    // one at 60 seconds can still supply the timer.
                    soonestSeconds = seconds;
                }
            }
        }
    }
    ModelBinding::Put(*values, BuildingStageInteractible::CAN_COLLECT_KEY, Core::Value(ready));
    // Written even when no timer was found, so that an empty value replaces an older one.
    ModelBinding::Put(*values, BuildingStageInteractible::TIMER_KEY, soonest);
    context->SetValues(*values);
}

} // namespace

void BuildingStageUI::OnCreate()
{
    // A reference set by the template is kept; only an empty one is looked up on the sign's own
    // object.
    if (!_uiFollowScript)
    {
        if (auto* follow = Object().GetComponent<Engine::UIFollowTarget>())
        {
            _uiFollowScript = follow->HandleAs<Engine::UIFollowTarget>();
        }
    }
    if (!_observer)
    {
        if (auto* observer = Object().GetComponent<EngineLib::ModelContextObserver>())
        {
            _observer = observer->HandleAs<EngineLib::ModelContextObserver>();
        }
    }
}

EngineLib::ModelContext* BuildingStageUI::modelContext() const
{
    return Object().GetComponent<EngineLib::ModelContext>();
}

void BuildingStageUI::Setup(BuildingPtr building, EngineLib::ModelContext& context)
{
    _buildingInstance = std::move(building);
    if (EngineLib::ModelContextObserver* observer = _observer.Get())
    {
        // The observer listens to the hotspot's context and gets the sign's own context as its
        // receiver, or an empty handle if the sign has none. The receiver is set before the
        // listening starts.
        observer->m_receiverTarget = modelContext() != nullptr ? modelContext()->HandleAs<EngineLib::ModelContext>()
                                                               : Engine::Handle<EngineLib::ModelContext>();
        observer->ListenFrom(&context);
    }
}

void BuildingStageInteractible::OnCreate()
{
    if (!modelContext)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            modelContext = own->HandleAs<EngineLib::ModelContext>();
        }
    }
}

void BuildingStageInteractible::Setup()
{
    // Null when the hotspot stands under no stage; the sign is then still set up, but its cameras
    // are left as they are.
    m_stage = Object().GetComponentInParent<Stage>();
    // Binding by name comes first, so that the context is searched only if this gave no building.
    BindBuilding();
    EngineLib::ModelContext* context = modelContext.Get();
    // A hotspot that names no building takes the one its context holds.
    if (_buildingInstance == nullptr && context != nullptr)
    {
        Actions::Search(context, "Instance", _buildingInstance);
    }
    BuildingStageUI* ui = _buildingStageUI.Get();
    if (context == nullptr || ui == nullptr)
    {
        // A hotspot without a sign or a context still counts as set up, and its updates go on
        // binding the building.
        m_setUp = true;
        return;
    }
    ui->Setup(_buildingInstance, *context);
    if (Engine::UIFollowTarget* follow = ui->_uiFollowScript.Get())
    {
        // The sign follows the hotspot's own object, seen through the stage's world camera.
        follow->target = Object().GetHandle();
        if (m_stage != nullptr && m_stage->mainCamera() != nullptr)
        {
            follow->gameCamera = m_stage->mainCamera()->HandleAs<Engine::Camera>();
        }
        // A stage without a UI camera of its own leaves the sign on the screens' camera.
        if (m_stage != nullptr && m_stage->uiCamera() != nullptr)
        {
            follow->uiCamera = m_stage->uiCamera()->HandleAs<Engine::UICamera>();
        }
    }
    m_setUp = true;
}

void BuildingStageInteractible::BindBuilding()
{
    const auto session = Session();
    if (session == nullptr || buildingName.empty())
    {
        return;
    }
    const auto& owned = session->playerOwnedBuildings.Value();
    // This runs every frame, so the list's address is compared first and the search is repeated
    // only when the session holds another list object. The stored address serves for this
    // comparison alone.
    if (owned.get() == m_boundList)
    {
        return;
    }
    m_boundList = owned.get();
    BuildingPtr found;
    if (owned != nullptr)
    {
        for (const BuildingPtr& building : *owned)
        {
            const auto definition = building != nullptr ? building->GetData() : nullptr;
            // The first owned building whose definition has the name wins; entries without a
            // building or a definition are passed over.
            if (definition != nullptr && definition->name.str() == buildingName)
            {
                found = building;
                break;
            }
        }
    }
    if (found == _buildingInstance)
    {
        return;
    }
    _buildingInstance = found;
    // Forgetting the last state forces a refresh. If the old and the new building both had a
    // collection ready, the comparison in OnUpdate would find no change and the context would keep
    // the old building's values.
    _canCollect.reset();
    if (EngineLib::ModelContext* context = modelContext.Get())
    {
        // When the building is no longer among the owned ones, an empty value takes its place in
        // the context.
        context->SetValue("Instance", found != nullptr ? Core::Value(found) : Core::Value());
    }
}

bool BuildingStageInteractible::AnyCollectionReady() const
{
    // Needs a bound building, which OnUpdate makes sure of. A building without collections is
    // never ready.
    for (const auto& collection : _buildingInstance->collections)
    {
        if (collection->SecondsForNextCollection(*_buildingInstance) == 0)
        {
            return true;
        }
    }
    return false;
}

void BuildingStageInteractible::OnUpdate()
{
    // The buildings' values read the game data and the player's rows, whole only once loading has ended; a soft
    // restart loads them again.
    if (!m_setUp || Core::Systems::GameSystems::StaticInstance() == nullptr || !EngineLib::PostLoad::IsLoaded())
    {
        return;
    }
    // Repeated on every update, because the session may replace its list at any time.
    BindBuilding();
    if (_buildingInstance == nullptr)
    {
        return;
    }
    const bool ready = AnyCollectionReady();
    // An unset state matches nothing, so the first pass always refreshes. With readiness false,
    // false, true over three frames, refreshes start in the first and the third.
    if (_canCollect.has_value() && *_canCollect == ready)
    {
        return;
    }
    _canCollect = ready;
    if (EngineLib::ModelContext* context = modelContext.Get())
    {
        // The counter is raised before the refresh starts, which makes the earlier ones still
        // waiting out of date.
        const std::uint64_t number = ++*m_latestRefresh;
        // Nobody waits for this task. It is given the building, a handle and the shared counter by
        // value and does not touch the hotspot, which may be destroyed before it ends.
        static_cast<void>(
            Refresh(_buildingInstance, context->HandleAs<EngineLib::ModelContext>(), number, m_latestRefresh));
    }
}

void BuildingStageInteractible::OnSelected()
{
    StartRoutine(OpenBuildingScreen());
}

Engine::Routine BuildingStageInteractible::OpenBuildingScreen()
{
    // The checks below come after this wait, so they see the screens as they are one frame after
    // the selection, including any push begun in between.
    co_yield Engine::Waits::NextFrame{};
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    // A hotspot whose building the player does not own has nothing to show.
    if (screens == nullptr || layer == nullptr || screens->AnyScreenTransitioning() || layer->IsPendingScreenPush() ||
        _buildingInstance == nullptr)
    {
        co_return;
    }
    // The set-up function holds its own reference to the building, so it does not depend on what
    // the hotspot is bound to when it runs.
    layer->PushScreen<BuildingScreen>(BUILDING_SCREEN, [building = _buildingInstance](BuildingScreen& screen)
                                      { screen.Setup(building); });
}

void ColliderAdjustment::OnUpdate()
{
    Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    // Tried again on each update until there is an enabled renderer with a sprite to measure.
    if (sprite == nullptr || sprite->sprite == nullptr || !sprite->Enabled())
    {
        return;
    }
    if (Engine::BoxCollider2D* box = col.Get())
    {
        const glm::vec4 bounds = sprite->LocalBounds();
        const glm::vec3 scale = Object().GetTransform().LocalScale();
        // The bounds hold the least x and y, then the greatest. Bounds of -1, -0.5, 1, 1.5 with a
        // scale of 2 by 1 give a box of 4 by 2.
        box->size = glm::vec2((bounds.z - bounds.x) * scale.x, (bounds.w - bounds.y) * scale.y);
    }
    if (BuildingStageInteractible* hotspot = setupScript.Get())
    {
        // This call comes after the sizing and lets the hotspot's updates begin; until then they
        // return at once.
        hotspot->Setup();
    }
    // The work is done once. Turning the component off ends the updates, so a sprite changed later
    // is not measured again unless the component is enabled anew.
    SetEnabled(false);
}

void UpgradeBuilding::PushBuildingScreen()
{
    EngineLib::ModelContext* context = modelContext.Get();
    BuildingPtr building;
    // The building is looked up at the moment of the call, so it is whichever one the context
    // holds then.
    if (context == nullptr || !Actions::Search(context, "Instance", building) || building == nullptr)
    {
        return;
    }
    Scripts::OpenBuildingScreen(building);
}

void UpgradeBuilding::SetModelContext(EngineLib::ModelContext* other)
{
    // Passing null clears the handle, after which PushBuildingScreen does nothing.
    modelContext =
        other != nullptr ? other->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
}

} // namespace Scripts
