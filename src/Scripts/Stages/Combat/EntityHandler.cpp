/*
 * Shows one combat entity on a scene object that later entities use again. SetupAsync turns the
 * entity into display values, writes them to the model context, moves the floating UI onto the HUD
 * and applies the stored death flag; ResetController undoes this for the pool. Movement and death
 * reach the animator and the context through SetIsMoving and SetIsDead. Callbacks wait under an
 * event name until the animation event component passes a clip's event up to the handler. Work
 * that finishes later holds a handle and looks the object up again, since it may be gone by then.
 */
#include "Scripts/Stages/Combat/EntityHandler.h"

#include <exception>

#include "EngineLib/Model/ModelContextObserver.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(EntityHandler, "Scripts.EntityHandler", Engine::Component,
                         QUARRIN_FIELDS(Field<&EntityHandler::m_localUIRoot>("m_localUIRoot", 0),
                                        Field<&EntityHandler::m_uiContents>("m_uiContents", 0),
                                        Field<&EntityHandler::m_hudText>("m_hudText", 0),
                                        Field<&EntityHandler::m_characterRenderer>("m_characterRenderer", 0),
                                        Field<&EntityHandler::m_modelContext>("m_modelContext", 0),
                                        Field<&EntityHandler::m_animator>("m_animator", 0),
                                        Field<&EntityHandler::m_spriteRenderer>("m_spriteRenderer", 0),
                                        Field<&EntityHandler::m_gridOccupier>("m_gridOccupier", 0)),
                         QUARRIN_OPERATIONS(Operation<&EntityHandler::PlayVisualEvent>("PlayVisualEvent")))

QUARRIN_DEFINE_COMPONENT(
    EntityAnimationEventHandler, "Scripts.EntityAnimationEventHandler", Engine::Component,
    QUARRIN_FIELDS(Field<&EntityAnimationEventHandler::m_cameraShake>("m_cameraShake", 0)),
    QUARRIN_OPERATIONS(Operation<&EntityAnimationEventHandler::PlayEvent>("PlayEvent"),
                       Operation<&EntityAnimationEventHandler::PlayAttackEvent>("PlayAttackEvent"),
                       Operation<&EntityAnimationEventHandler::PlayOnHitEvent>("PlayOnHitEvent"),
                       Operation<&EntityAnimationEventHandler::PlayCameraShake>("PlayCameraShake"),
                       Operation<&EntityAnimationEventHandler::SetSpriteColour>("SetSpriteColour")))

void EntityHandler::OnCreate()
{
    // Each search runs only for a handle that is still empty, so a reference set beforehand wins
    // over what the search would find. The UI handles and the grid occupier have no such search:
    // they may stay null, and their users check for that.
    if (m_characterRenderer.Get() == nullptr)
    {
        if (auto* found = Object().GetComponentInChildren<EngineLib::CharacterRenderer>(true))
        {
            m_characterRenderer = found->HandleAs<EngineLib::CharacterRenderer>();
        }
    }
    if (m_animator.Get() == nullptr)
    {
        if (auto* found = Object().GetComponentInChildren<Engine::Animator>(true))
        {
            m_animator = found->HandleAs<Engine::Animator>();
        }
    }
    if (m_spriteRenderer.Get() == nullptr)
    {
        if (auto* found = Object().GetComponentInChildren<Engine::SpriteRenderer>(true))
        {
            m_spriteRenderer = found->HandleAs<Engine::SpriteRenderer>();
        }
    }
    if (m_modelContext.Get() == nullptr)
    {
        if (auto* found = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_modelContext = found->HandleAs<EngineLib::ModelContext>();
        }
    }
}

glm::vec3 EntityHandler::worldPosition() const
{
    const EngineLib::GridOccupier* occupier = m_gridOccupier.Get();
    // With an occupier the grid's own answer counts; without one the object's transform stands in,
    // so a caller gets a usable position either way.
    return occupier != nullptr ? occupier->worldPosition() : Object().GetTransform().WorldPosition();
}

glm::vec3 EntityHandler::worldBounds() const
{
    const EngineLib::GridOccupier* occupier = m_gridOccupier.Get();
    // Without an occupier the bounds are 0.5 on each axis rather than zero, so the object still
    // takes up some room.
    return occupier != nullptr ? occupier->worldBounds() : glm::vec3(0.5F);
}

void EntityHandler::SetPosition(const glm::vec3& worldPosition)
{
    Object().GetTransform().SetWorldPosition(worldPosition);
}

float EntityHandler::radius() const
{
    const EngineLib::CharacterRenderer* renderer = m_characterRenderer.Get();
    return renderer != nullptr ? renderer->radius() : 0.0F;
}

glm::vec2 EntityHandler::size() const
{
    const EngineLib::CharacterRenderer* renderer = m_characterRenderer.Get();
    return renderer != nullptr ? renderer->size() : glm::vec2(1.0F);
}

// Needs the main thread for its scene work. The entity is noted first, the conversion awaited, and
// nothing in the scene is touched until the handler is known to be alive and still on the same
// entity. A failed conversion is thrown to the awaiting caller only when that check passes.
Core::Task<> EntityHandler::SetupAsync(Core::EntityPtr entity)
{
    // Set before the wait, as it is the mark the check afterwards compares with. If this object is
    // set up for A, reset and set up for B while A's conversion runs, A's routine finds B here and
    // ends without writing A's values over B's.
    m_entityInstance = entity;
    const Engine::Handle<EntityHandler> self = HandleAs<EntityHandler>();
    ModelBinding::DisplayDictionary display;
    std::exception_ptr failure;
    try
    {
        display = co_await ModelBinding::ToModeContextConversions::ToModelContext(entity);
    }
    catch (...)
    {
        // Kept instead of thrown on the spot, because whether the failure still matters is only
        // known after the check on the entity below.
        failure = std::current_exception();
    }
    EntityHandler* handler = self.Get();
    // The object may have gone back to its pool, or on to another entity, while the conversion ran. A conversion
    // that failed meanwhile failed for a fight this object no longer shows: a released fight empties the slots
    // that the conversion reads.
    if (handler == nullptr || handler->m_entityInstance != entity)
    {
        co_return;
    }
    if (failure != nullptr)
    {
        std::rethrow_exception(failure);
    }
    if (EngineLib::ModelContext* context = handler->modelContext())
    {
        if (display != nullptr)
        {
            context->SetValuesOf(Core::Value(display));
        }
        // Written after the entity's own values, so that these three keys hold the handler's state
        // even if the display values bring the same names.
        context->SetValue(SHOW_UI_KEY, Core::Value(true));
        context->SetValue(RUNNING_KEY, Core::Value(handler->m_isMoving));
        // Standing until told otherwise, so that views of the fall have a value to read from the start.
        context->SetValue(IS_DEAD_KEY, Core::Value(false));
    }
    if (Engine::SceneObject* ui = handler->m_uiContents.Get())
    {
        Engine::SceneObject* parent = nullptr;
        if (auto screens = Optional<IScreenManager>())
        {
            IScreenStack* layer = screens->GetLayer({});
            UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
            // A dynamic_cast of a null pointer gives null, so a missing layer, an empty one and a
            // top screen of another kind all end in the fallback to the screen manager's object.
            if (dynamic_cast<CombatHUDScreen*>(top) != nullptr)
            {
                parent = &top->Object();
            }
        }
        if (parent == nullptr)
        {
            if (ScreenManager* manager = ScreenManager::Instance().Get())
            {
                parent = &manager->Object();
            }
        }
        // With neither a HUD nor a screen manager the UI stays under its present parent and is
        // still switched on below.
        if (parent != nullptr)
        {
            handler->ParentUIContents(*parent);
        }
        ui->SetActive(true);
        if (Engine::SceneObject* local = handler->m_localUIRoot.Get())
        {
            local->SetActive(true);
        }
        handler->ObserveOwnContext();
    }
    bool dead = false;
    // No entity, no context, no stored value or a value that is not a bool all leave the fighter
    // standing.
    const Core::Value* flag =
        entity != nullptr && entity->context ? entity->context->Find(Core::GetID("Dead")) : nullptr;
    if (const bool* stored = flag != nullptr ? flag->Get<bool>() : nullptr)
    {
        dead = *stored;
    }
    handler->SetIsDead(dead);
}

void EntityHandler::OnStart()
{
    ObserveOwnContext();
}

void EntityHandler::ObserveOwnContext()
{
    Engine::SceneObject* ui = m_uiContents.Get();
    auto* observer = ui != nullptr ? ui->GetComponent<EngineLib::ModelContextObserver>() : nullptr;
    if (observer != nullptr)
    {
        observer->ListenFrom(modelContext());
    }
}

void EntityHandler::ResetController()
{
    // The waiting actions are dropped, not run: whoever registered one will not be called back
    // after a reset.
    m_pendingVisualEventsByName.clear();
    if (EngineLib::CharacterRenderer* renderer = characterRenderer())
    {
        renderer->ClearSprite();
    }
    // A figure that fell in the last fight would stand faded in the next one: its kind keeps its animator, and
    // the fall's state and colour stay with it. Back in the pool, it stands again as its animator begins.
    if (Engine::Animator* animator = m_animator.Get(); animator != nullptr && animator->HasController())
    {
        animator->SetController(animator->controller);
    }
    if (Engine::SpriteRenderer* sprite = m_spriteRenderer.Get())
    {
        sprite->SetColor(Engine::Color{1.0F, 1.0F, 1.0F, 1.0F});
    }
    if (EngineLib::ModelContext* context = modelContext())
    {
        context->ClearValues(true);
    }
    Engine::SceneObject* ui = m_uiContents.Get();
    Engine::SceneObject* local = m_localUIRoot.Get();
    // Undoes ParentUIContents: the UI leaves the HUD, hangs under the handler's local root again
    // and takes back that root's layer. Left on the HUD, it would not go along with its object.
    // Without a local root it stays where it is.
    if (ui != nullptr && local != nullptr)
    {
        ui->SetParent(local);
        TakeLayer(*ui, local->Layer());
    }
    // Also stops a set-up that is still converting its entity: it finds null in place of its
    // entity and ends without touching the pooled object.
    m_entityInstance = nullptr;
    // If the fighter was dead and its animator is usable, this raises "rez" as a real revival
    // would, which is why the controller is set once more further down, after both flags have been
    // written.
    SetIsDead(false);
    SetIsMoving(false);
    // An animator keeps its flags while its object is inactive, and a visual waits in the pool inactive: without
    // this the next fighter shown on it would start fallen, or rising from a fall it never had.
    if (Engine::Animator* animator = m_animator.Get(); animator != nullptr && animator->HasController())
    {
        animator->SetController(animator->controller);
    }
}

// Stricter than the test in SetIsMoving: the animator must exist, have a controller and also be
// active and enabled. The death flags go through this test, while "move" is written to an inactive
// animator too.
bool EntityHandler::AnimatorUsable() const
{
    const Engine::Animator* animator = m_animator.Get();
    return animator != nullptr && animator->HasController() && animator->IsActiveAndEnabled();
}

// May be called from a worker thread. The flag changes at once, so isDead answers correctly right
// away, while the animator and the context wait for the main thread.
void EntityHandler::SetIsDead(bool dead)
{
    // The exchange stores the new value and returns the old one in a single step, so two threads
    // cannot both take the same change for theirs. The old value travels along because m_isDead
    // may have changed again by the time posted work runs.
    const bool wasDead = m_isDead.exchange(dead);
    if (Core::MainThreadContext::IsMainThread())
    {
        ApplyDead(dead, wasDead);
        return;
    }
    // The posted work holds a handle and not the bare pointer, since the object may be destroyed
    // before the main thread gets to it.
    Core::MainThreadContext::Post(
        [self = HandleAs<EntityHandler>(), dead, wasDead]
        {
            if (EntityHandler* handler = self.Get())
            {
                handler->ApplyDead(dead, wasDead);
            }
        });
}

void EntityHandler::ApplyDead(bool dead, bool wasDead)
{
    if (!AnimatorUsable())
    {
        return;
    }
    Engine::Animator& animator = *m_animator.Get();
    if (dead)
    {
        animator.SetBool("death", true);
    }
    else if (wasDead)
    {
        // Reached only on a change from dead to alive. False after true raises "rez" and lowers
        // "death"; false after false, as in a first set-up of a living fighter, leaves both alone,
        // so nobody rises who never fell.
        animator.SetBool("rez", true);
        animator.SetBool("death", false);
    }
    if (EngineLib::ModelContext* context = modelContext())
    {
        context->SetValue(IS_DEAD_KEY, Core::Value(dead));
    }
}

// For the main thread only: unlike the death flag, m_isMoving is a plain bool, and the animator
// and the context are written directly.
void EntityHandler::SetIsMoving(bool moving)
{
    m_isMoving = moving;
    if (Engine::Animator* animator = m_animator.Get(); animator != nullptr && animator->HasController())
    {
        animator->SetBool("move", moving);
    }
    if (EngineLib::ModelContext* context = modelContext())
    {
        context->SetValue(RUNNING_KEY, Core::Value(moving));
    }
}

void EntityHandler::OnUpdate()
{
    // Repeated on each update while the fighter is dead. A death reported while the animator was
    // inactive set nothing on it, and this makes up for that once the animator can be used.
    if (m_isDead && AnimatorUsable())
    {
        m_animator.Get()->SetBool("death", true);
    }
}

// The result is a reference and so needs no null check. A character without a bone collection and
// a name the collection does not know also lead to the object itself.
Engine::SceneObject& EntityHandler::GetBone(const std::string& boneName)
{
    if (EngineLib::CharacterRenderer* renderer = characterRenderer(); renderer != nullptr && !boneName.empty())
    {
        if (EngineLib::BoneCollection* bones = renderer->m_boneCollection.Get())
        {
            if (Engine::SceneObject* bone = bones->GetBone(boneName))
            {
                return *bone;
            }
        }
    }
    return Object();
}

void EntityHandler::RegisterVisualEvent(const std::string& eventName, std::function<void()> callback)
{
    auto& waiting = m_pendingVisualEventsByName[eventName];
    // A capacity of zero means the lookup above has just made the entry. Room for four callbacks
    // is taken at once, so the vector first has to grow at the fifth.
    if (waiting.capacity() == 0)
    {
        waiting.reserve(4);
    }
    waiting.push_back(std::move(callback));
}

// A name nobody waits for is ignored, so clips may send events freely. Each registered action runs
// once, as its entry is gone before the first one starts.
void EntityHandler::PlayVisualEvent(const std::string& eventName)
{
    auto found = m_pendingVisualEventsByName.find(eventName);
    if (found == m_pendingVisualEventsByName.end())
    {
        return;
    }
    // Taken out first: an action may register the next wait under the same name.
    std::vector<std::function<void()>> actions = std::move(found.value());
    // The map's iterators give only const access through the arrow, hence value() for the move
    // above. If the first of two "Attack" actions registers a third, that one lands in a new entry
    // and waits for the next "Attack", while this loop still runs exactly two.
    m_pendingVisualEventsByName.erase(found);
    for (const auto& action : actions)
    {
        action();
    }
}

size_t EntityHandler::PendingVisualEventCount() const
{
    size_t count = 0;
    for (const auto& [name, actions] : m_pendingVisualEventsByName)
    {
        // Counts actions and not names: two waiting for "Attack" and one for "OnHit" make 3.
        count += actions.size();
    }
    return count;
}

void EntityHandler::TakeLayer(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        TakeLayer(object.Child(i), layer);
    }
}

void EntityHandler::ParentUIContents(Engine::SceneObject& parent)
{
    Engine::SceneObject* ui = m_uiContents.Get();
    if (ui == nullptr)
    {
        return;
    }
    ui->SetParent(&parent);
    // A layer picks the camera that draws an object: on the HUD the floating UI is drawn by the screens' camera,
    // over the arena, and not by the stage's among the fighters, whose figures covered it.
    TakeLayer(*ui, parent.Layer());
    // GLM takes w first, so this is the identity rotation: the UI lies flat against its new parent
    // whatever turn it had before.
    ui->GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    if (auto* follow = ui->GetComponent<Engine::UIFollowTarget>())
    {
        if (auto screens = Optional<IScreenManager>())
        {
            if (Engine::UICamera* camera = screens->screenCamera())
            {
                follow->uiCamera = camera->HandleAs<Engine::UICamera>();
            }
        }
        // Called after the camera has been replaced, so that the position is worked out with the
        // camera that now draws the UI.
        follow->Follow();
    }
}

void EntityAnimationEventHandler::OnStart()
{
    // Looked up once, at the start. Without a handler above this object, the events and the tint
    // do nothing.
    if (auto* handler = Object().GetComponentInParent<EntityHandler>())
    {
        m_entityHandler = handler->HandleAs<EntityHandler>();
    }
}

void EntityAnimationEventHandler::PlayEvent(const std::string& eventName)
{
    if (EntityHandler* handler = m_entityHandler.Get())
    {
        handler->PlayVisualEvent(eventName);
    }
}

void EntityAnimationEventHandler::PlayCameraShake()
{
    if (m_cameraShake)
    {
        m_cameraShake->InvokeChangeEvent();
    }
}

// Takes the name by value, because the tint may run long after the caller's string is gone.
void EntityAnimationEventHandler::SetSpriteColour(std::string colourName)
{
    const Engine::Handle<EntityHandler> handler = m_entityHandler;
    Core::Task<std::shared_ptr<EngineLib::GameColorDefinition>> colours = EngineLib::GameColorDefinition::Load();
    // Loaded before, the colours are there at once; the tint then lands in this very frame.
    const auto tint = [handler, colours, colourName]
    {
        // A load that failed or was cancelled gives no table and the sprite keeps its colour. The
        // handler is looked up here and not before the load, since the fighter may have gone in
        // the meantime.
        const auto table = colours.IsCompletedSuccessfully() ? colours.Get() : nullptr;
        Engine::SpriteRenderer* sprite = handler.Get() != nullptr ? handler->spriteRenderer() : nullptr;
        if (table != nullptr && sprite != nullptr)
        {
            sprite->color = table->GetTintForColorID(colourName);
        }
    };
    colours.OnEnded(
        [tint]
        {
            if (Core::MainThreadContext::IsMainThread())
            {
                tint();
                return;
            }
            // The load may end on another thread, and the sprite may only be touched on the main
            // one.
            Core::MainThreadContext::Post(tint);
        });
}

} // namespace Scripts
