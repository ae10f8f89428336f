/*
 * Writes game state into animator parameters through two components. The health one recomputes its
 * fraction whenever its entity variable changes, and once on being enabled, with a listener that
 * is registered and unregistered in step with the component. The preview one settles its animator
 * in OnStart and then, on every update, pushes the chosen animation again, so a change of its
 * value takes effect at the next update.
 */
#include "Scripts/Stages/Combat/AnimatorParameters.h"

#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

// The argument only selects the overload. The numbers must match the Animations enum, so a new
// animation has to be added in both places; the array is static so that the returned span stays
// valid.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(AnimationParameterSetUp::Animations)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"idle", 0},         {"death", 1},  {"attackPhysical", 2}, {"move", 3}, {"attackSpecial", 4},
        {"attackRanged", 5}, {"damage", 6}, {"critDamage", 7},     {"rez", 8},  {"counter", 9}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(SetAnimVariableToEntityHealth, "Scripts.SetAnimVariableToEntityHealth", Engine::Component,
                         QUARRIN_FIELDS(Field<&SetAnimVariableToEntityHealth::animator>("animator", 0),
                                        Field<&SetAnimVariableToEntityHealth::animationVariable>("animationVariable",
                                                                                                 0),
                                        Field<&SetAnimVariableToEntityHealth::entityVariable>("entityVariable", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(AnimationParameterSetUp, "Scripts.AnimationParameterSetUp", Engine::Component,
                         QUARRIN_FIELDS(Field<&AnimationParameterSetUp::animator>("animator", 0),
                                        Field<&AnimationParameterSetUp::value>("value", 0)),
                         QUARRIN_OPERATIONS())

float SetAnimVariableToEntityHealth::HealthFraction(const Core::EntityInstance& entity)
{
    std::vector<Core::EntityPtr> equipment;
    entity.GetChildren(equipment);
    double total = 0.0;
    double maximum = 0.0;
    // Sums both sides before dividing, so large pools weigh more. An entity at 60 of 80 with one
    // piece at 10 of 20 gives 70 / 100 = 0.7, not the mean of 0.75 and 0.5.
    const auto add = [&](const Core::EntityInstance& part)
    {
        std::int64_t health = 0;
        // A part without the stat adds to neither sum, so its current health cannot push the
        // fraction up.
        if (part.TryGetStat("Health", health))
        {
            maximum += static_cast<double>(health);
            total += part.health;
        }
    };
    add(entity);
    for (const Core::EntityPtr& part : equipment)
    {
        add(*part);
    }
    return maximum > 0.0 ? static_cast<float>(total / maximum) : 0.0F;
}

void SetAnimVariableToEntityHealth::Show(const Core::EntityPtr& entity)
{
    Engine::Animator* shown = animator.Get();
    if (entity == nullptr || shown == nullptr || !shown->HasParameter(animationVariable))
    {
        return;
    }
    shown->SetFloat(animationVariable, HealthFraction(*entity));
}

void SetAnimVariableToEntityHealth::OnEnable()
{
    if (entityVariable)
    {
        // The same m_listener is given to both calls, which lets OnDisable remove exactly what was
        // added here.
        entityVariable->RegisterVariableChangeListener(m_listener);
    }
    std::shared_ptr<ModelBinding::SessionData> session;
    // Changes made while the component was disabled were not heard, so the current party is read
    // once here, even when no entityVariable is set.
    if (Core::Systems::GameSystems::TryGet(session) && session->playerLoadout.Value() != nullptr)
    {
        Show(session->playerLoadout.Value());
    }
}

void SetAnimVariableToEntityHealth::OnDisable()
{
    if (entityVariable)
    {
        entityVariable->UnregisterVariableChangeListener(m_listener);
    }
}

namespace
{
/// Fires a trigger; a controller that keeps the flag as a bool gets it set.
void Raise(Engine::Animator& animator, std::string_view name)
{
    // The index is used without a test, so callers must check HasParameter first, as each call
    // below does.
    const int index = animator.controller->FindParameter(name);
    if (animator.controller->parameters[static_cast<size_t>(index)].type == Engine::ParameterType::Trigger)
    {
        animator.SetTrigger(name);
    }
    else
    {
        animator.SetBool(name, true);
    }
}
} // namespace

void AnimationParameterSetUp::OnStart()
{
    // An animator already set is kept; the one on this object is only a fallback.
    if (animator.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::Animator>())
        {
            animator = own->HandleAs<Engine::Animator>();
        }
    }
}

void AnimationParameterSetUp::OnUpdate()
{
    Engine::Animator* shown = animator.Get();
    if (shown == nullptr || !shown->HasController())
    {
        return;
    }
    // Each preview acts only when the animator has a parameter of that name. A state is entered only when the
    // figure is not in it already, so a looping preview plays on and a one-shot one starts again once it has gone
    // back to rest.
    const auto play = [shown](std::string_view state)
    {
        // The same name must exist both as a parameter and as a state, since the parameter is the
        // opt-in and the state is what gets played.
        if (shown->HasParameter(state) && shown->controller->FindState(state) >= 0 && !shown->IsInState(state))
        {
            shown->Play(state);
        }
    };
    switch (value)
    {
    // Both cases write the same bool, so switching from move to idle clears it; the other previews
    // leave it as it was.
    case Animations::idle:
    case Animations::move:
        if (shown->HasParameter("move"))
        {
            shown->SetBool("move", value == Animations::move);
        }
        break;
    case Animations::death:
        if (shown->HasParameter("death"))
        {
            Raise(*shown, "death");
        }
        // Once the fall is over it is played again, through the revival.
        if (shown->NormalizedTime() > 1.0F)
        {
            if (shown->HasParameter("death"))
            {
                Raise(*shown, "death");
            }
            if (shown->HasParameter("rez"))
            {
                Raise(*shown, "rez");
            }
        }
        break;
    case Animations::attackPhysical:
        // State names are the controller's own and contain a space, unlike the enum name
        // attackPhysical.
        play("attack physical");
        break;
    case Animations::attackSpecial:
        play("attack special");
        break;
    case Animations::attackRanged:
        play("attack ranged");
        break;
    case Animations::damage:
        play("damage");
        break;
    case Animations::critDamage:
        play("critDamage");
        break;
    case Animations::counter:
        play("counter");
        break;
    // Nothing is played for this value; the revival is raised only as part of the death preview.
    case Animations::rez:
        break;
    }
}

} // namespace Scripts
