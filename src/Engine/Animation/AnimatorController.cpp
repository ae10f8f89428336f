/*
 * Describes how controllers are read as data and answers the lookups that Animator makes on them.
 * States and parameters are found by name but handed out as indices, and Animator sizes its own
 * arrays by the same lists. Those lists must therefore not be reordered or resized while an
 * animator plays the controller. LoadAssets has to run before playing if states name their clips
 * by address.
 */
#include "Engine/Animation/AnimatorController.h"

#include "CoreLib/Log/Debug.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(ParameterType)
{
    // The numbers must match the order of the enumerators; after a reorder there, a name would be
    // read as a different type.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Bool", 0}, {"Float", 1}, {"Int", 2}, {"Trigger", 3}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(ConditionMode)
{
    // Tied to the order of ConditionMode in the same way.
    static constexpr Core::Fields::EnumName NAMES[] = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                                                       {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
    return NAMES;
}

// The quoted names are the keys in the data and may differ from the members: `defaultValue` and
// `isDefault` are both written as "default". The unwrapped lists appear as repeated elements
// directly under their parent, without an element around the list.
QUARRIN_DEFINE_RECORD(AnimatorParameter, "Engine.AnimatorParameter", void,
                      {Field<&AnimatorParameter::name>("name", 0), Field<&AnimatorParameter::type>("type", 0),
                       Field<&AnimatorParameter::defaultValue>("default", 0)})

QUARRIN_DEFINE_RECORD(TransitionCondition, "Engine.TransitionCondition", void,
                      {Field<&TransitionCondition::parameter>("parameter", 0),
                       Field<&TransitionCondition::mode>("mode", 0),
                       Field<&TransitionCondition::threshold>("threshold", 0)})

QUARRIN_DEFINE_RECORD(AnimatorTransition, "Engine.AnimatorTransition", void,
                      {Field<&AnimatorTransition::from>("from", 0), Field<&AnimatorTransition::to>("to", 0),
                       Field<&AnimatorTransition::exitTime>("exitTime", 0),
                       Field<&AnimatorTransition::toSelf>("toSelf", 0),
                       Field<&AnimatorTransition::conditions>("condition", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AnimatorState, "Engine.AnimatorState", void,
                      {Field<&AnimatorState::name>("name", 0), Field<&AnimatorState::clip>("clip", 0),
                       Field<&AnimatorState::clipAddress>("clipAddress", 0), Field<&AnimatorState::speed>("speed", 0),
                       Field<&AnimatorState::isDefault>("default", 0),
                       Field<&AnimatorState::resets>("reset", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AnimatorController, "Engine.AnimatorController", void,
                      {Field<&AnimatorController::name>("name", 0),
                       Field<&AnimatorController::parameters>("parameter", 0, XML_UNWRAPPED),
                       Field<&AnimatorController::states>("state", 0, XML_UNWRAPPED),
                       Field<&AnimatorController::transitions>("transition", 0, XML_UNWRAPPED)})

int AnimatorController::FindState(std::string_view stateName) const
{
    // Names are compared exactly, and the first of two states with the same name wins.
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].name == stateName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    // Animator uses the result as an index into its values, and a duplicate name always leads to
    // the first entry.
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].name == parameterName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// If several states are marked, the first of them counts. An empty controller gives -1, which
// Animator::Enter accepts as no state.
int AnimatorController::DefaultState() const
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].isDefault)
        {
            return static_cast<int>(i);
        }
    }
    return states.empty() ? -1 : 0;
}

void AnimatorController::LoadAssets(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch)
{
    for (AnimatorState& state : states)
    {
        // An inline clip takes precedence: once a clip is present, the address is not looked at.
        if (state.clip == nullptr && !state.clipAddress.empty())
        {
            // A missing `fetch`, an address that yields nothing and an asset of another type all
            // end as null here and share one error.
            const auto asset =
                std::dynamic_pointer_cast<AnimationClipAsset>(fetch ? fetch(state.clipAddress) : nullptr);
            if (asset == nullptr)
            {
                Core::Debug::LogErrorF("The state {} of {} plays '{}', which is no animation clip", state.name, name,
                                       state.clipAddress);
                // The state stays without a clip and the rest still load. Animator treats such a
                // state as already played to its end.
                continue;
            }
            // The state shares the asset's clip rather than copying it, so a change to the clip
            // reaches every user of it.
            state.clip = asset->clip;
        }
        else if (state.clip != nullptr)
        {
            state.clip->LoadSprites(fetch);
        }
    }
}

} // namespace Engine
