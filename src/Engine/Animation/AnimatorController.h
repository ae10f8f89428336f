#pragma once
/// Animator controllers: parameters, named states that play clips, and the
/// transitions between them.
///
///     <AnimatorController name="slime">
///       <parameter name="move" type="Bool"/>
///       <parameter name="healthPercent" type="Float" default="1"/>
///       <parameter name="attack" type="Trigger"/>
///       <state name="idle" clipAddress="slime/idle"/>
///       <state name="damage"><reset>damage</reset><clip length="0.4" loop="false">...</clip></state>
///       <transition from="idle" to="damage"><condition parameter="damage" mode="If"/></transition>
///       <transition from="damage" to="idle" exitTime="1"/>
///       <transition from="*" to="death"><condition parameter="death" mode="If"/></transition>
///     </AnimatorController>
///
/// The first state is the default unless one says `default="true"`. A state
/// may list bool parameters it clears on entering ("reset"): callers that set a
/// flag and never clear it ("damage", "critDamage", "rez", the attacks) rely on
/// the state that plays it to do so. A transition is taken when all its
/// conditions hold and, with an exit time, once that fraction of the clip has
/// played; "*" transitions leave any state (but never re-enter their own
/// target unless `toSelf="true"`). The first transition that holds is taken,
/// one per step, and the triggers it tested are consumed. Transitions switch
/// at once; clips are not blended.

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Animation/AnimationClip.h"

namespace Engine
{

enum class ParameterType : std::uint8_t
{
    Bool,
    Float,
    Int,
    Trigger,
};

enum class ConditionMode : std::uint8_t
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(ParameterType);
std::span<const Core::Fields::EnumName> QuarrinEnumNames(ConditionMode);

struct AnimatorParameter final : Core::Record
{
    QUARRIN_RECORD(AnimatorParameter)

    std::string name;
    ParameterType type = ParameterType::Bool;
    /// The starting value: 0 or 1 for bools and triggers.
    float defaultValue = 0.0F;
};

struct TransitionCondition final : Core::Record
{
    QUARRIN_RECORD(TransitionCondition)

    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0F;
};

struct AnimatorTransition final : Core::Record
{
    QUARRIN_RECORD(AnimatorTransition)

    /// A state's name, or "*" for any state.
    std::string from;
    std::string to;
    /// The fraction of the clip that must have played first; negative: none.
    float exitTime = -1.0F;
    bool toSelf = false;
    std::vector<TransitionCondition> conditions;
};

struct AnimatorState final : Core::Record
{
    QUARRIN_RECORD(AnimatorState)

    std::string name;
    /// The clip, written inline, or loaded from `clipAddress`.
    std::shared_ptr<AnimationClip> clip;
    std::string clipAddress;
    float speed = 1.0F;
    bool isDefault = false;
    /// Bool parameters cleared on entering.
    std::vector<std::string> resets;
};

struct AnimatorController final : Core::Record
{
    QUARRIN_RECORD(AnimatorController)

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// The state's index, or -1.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    int DefaultState() const;

    /// Loads the clips named by address and every sprite the clips name, through `fetch`.
    void LoadAssets(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch);
};

} // namespace Engine

// Component fields hold controllers as assets named by address (see AnimationAssets.h).
template <>
struct Core::Fields::SharedStoredElsewhere<Engine::AnimatorController> : std::true_type
{
};
