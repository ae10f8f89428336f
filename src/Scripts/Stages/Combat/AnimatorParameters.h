#pragma once
/// Two small drivers of a figure's animator: `SetAnimVariableToEntityHealth`
/// gives a float parameter the health of an entity and its equipment as a
/// fraction, and `AnimationParameterSetUp` holds a figure in one animation,
/// for previews of a look.
///
/// A parameter the animator's controller does not have is left alone.

#include <memory>
#include <string>

#include "CoreLib/Events/Delegate.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Variables/GameObjectVariables.h"

namespace Core
{
class EntityInstance;
using EntityPtr = std::shared_ptr<EntityInstance>;
} // namespace Core

namespace Scripts
{

class SetAnimVariableToEntityHealth final : public Engine::Component
{
    QUARRIN_COMPONENT(SetAnimVariableToEntityHealth)

public:
    Engine::Handle<Engine::Animator> animator;
    std::string animationVariable = "healthPercent";
    /// Each entity it changes to is shown; a change to no entity leaves the parameter as it was.
    Engine::Shared<ModelBinding::EntityInstanceVariable> entityVariable;

    /// The current health of `entity` and, depth first, all its equipment, over the "Health" stats of those that
    /// have one; 0 when that maximum is not above 0.
    static float HealthFraction(const Core::EntityInstance& entity);
    void Show(const Core::EntityPtr& entity);

protected:
    /// Listens to the variable, and shows the player's party at once when the session has one.
    void OnEnable() override;
    void OnDisable() override;

private:
    Core::Delegate<void(Core::EntityPtr)> m_listener{this, 1, [this](const Core::EntityPtr& entity) { Show(entity); }};
};

class AnimationParameterSetUp final : public Engine::Component
{
    QUARRIN_COMPONENT(AnimationParameterSetUp)

public:
    enum class Animations
    {
        idle = 0,
        death = 1,
        attackPhysical = 2,
        move = 3,
        attackSpecial = 4,
        attackRanged = 5,
        damage = 6,
        critDamage = 7,
        rez = 8,
        counter = 9,
    };

    /// The animator on the same object when the template names none.
    Engine::Handle<Engine::Animator> animator;
    Animations value = Animations::idle;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AnimationParameterSetUp::Animations);

} // namespace Scripts
